#pragma once
// The garage's part of the game: the player's cars and their upgrade requests, the garage list,
// the select-car screen and the workspace.
class GameFeatures;

void RegisterGarageFeature(GameFeatures& features);
