#pragma once
// The orchestrators' part of the game: the loader scene's root and the menu scene's root, the
// services the menu root drives, and the player's line of the state report.
class GameFeatures;

void RegisterFlowFeature(GameFeatures& features);
