#pragma once
// The popups of the rewards the ping brings: a new player level and a friend who joined.
class GameFeatures;

void RegisterRewardsFeature(GameFeatures& features);
