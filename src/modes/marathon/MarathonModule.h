#pragma once
// The marathon's part of the game: its models and its screen.
class GameFeatures;

void RegisterMarathonFeature(GameFeatures& features);
