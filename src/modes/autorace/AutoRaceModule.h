#pragma once
// The automatic races' part of the game: their models and their screen.
class GameFeatures;

void RegisterAutoRaceFeature(GameFeatures& features);
