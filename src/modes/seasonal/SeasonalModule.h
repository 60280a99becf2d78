#pragma once
// The seasonal week's lobby button and offer popup, and the new-content popup.
class GameFeatures;

void RegisterSeasonalFeature(GameFeatures& features);
