#pragma once
// The car's part of the game: the car in the race, its wheels, engine, skills, drawings,
// effects and camera, and the ground zones it drives through.
class GameFeatures;

void RegisterCarFeature(GameFeatures& features);
