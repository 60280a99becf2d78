#pragma once
// The mail's part of the game: its models and its screen.
class GameFeatures;

void RegisterMailFeature(GameFeatures& features);
