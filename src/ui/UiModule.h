#pragma once
// The menu framework's part of the game: the UI manager, top panels, currency bar, tabs, overlay
// messages, shared popups and widgets, and the services the lower layers reach through it (the
// transport's messages, start-up's login and the race's notices).
class GameFeatures;

void RegisterUiFeature(GameFeatures& features);
