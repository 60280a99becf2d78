#pragma once
// The loot search's part of the game: its model, its screen and the rows of the places to look.
class GameFeatures;

void RegisterLootSearchFeature(GameFeatures& features);
