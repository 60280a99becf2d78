#pragma once
// The core services' part of the game: start-up's persistent managers, the loading screen, the
// timer, sound, analytics, the tutorial driver and the shared widgets.
class GameFeatures;

void RegisterCoreFeature(GameFeatures& features);
