#pragma once
// The server data layer's part of the game: the transport, the data-model registry, the login
// and player-state models, the ping and the static-table loaders.
class GameFeatures;

void RegisterDataFeature(GameFeatures& features);
