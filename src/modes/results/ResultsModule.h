#pragma once
// The win and lose screens that a race's outcome opens in the menu.
class GameFeatures;

void RegisterResultsFeature(GameFeatures& features);
