#pragma once
// The track's part of the game: maps, ground drawing, parallax, props and pick-ups.
class GameFeatures;

void RegisterTrackFeature(GameFeatures& features);
