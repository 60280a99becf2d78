#pragma once
// The achievements' part of the game: their models, the screen with its ranking, and the
// toast an answer's reached achievement raises.
class GameFeatures;

void RegisterAchievementsFeature(GameFeatures& features);
