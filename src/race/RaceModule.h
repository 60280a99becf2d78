#pragma once
// The race's part of the game: the race scene's service and managers, the in-race display and
// windows, the race requests and ghost downloads, and the last race's state report.
class GameFeatures;

void RegisterRaceFeature(GameFeatures& features);
