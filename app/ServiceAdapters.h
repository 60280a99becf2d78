#pragma once
// The hooks between peer feature screens, which may not include each other: the campaign hands
// its mission to the select-car screen, the workspace opens the campaign, the chest-open popup
// lets the seasonal button offer its week, and the tutorial's steps open the screens it leads
// through. Also the race's way back into whichever mode screen started it.
class GameFeatures;

void RegisterPeerHooks(GameFeatures& features);
/// The story's trigger events reach the screens they wait on (app/StoryAdapters.cpp).
void RegisterStoryScreenHooks(GameFeatures& features);
