#pragma once
// The hard tutorial's part of the game: its step kinds and stage restores.
class GameFeatures;

void RegisterTutorialFeature(GameFeatures& features);
