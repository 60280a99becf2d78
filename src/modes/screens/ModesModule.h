#pragma once
// The game modes' part of the game: the campaign progress, the lobby with its mode buttons, the
// campaign screen and the win and lose screens after a race.
class GameFeatures;

void RegisterModesFeature(GameFeatures& features);
