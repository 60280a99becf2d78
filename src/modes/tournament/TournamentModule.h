#pragma once
// The tournament's part of the game: its models, its screen, the countdown, the three tab pages and the
// run's state report.
class GameFeatures;

void RegisterTournamentFeature(GameFeatures& features);
