#pragma once
// The publisher kit's part of the game: the ads and extras components and the error reports of
// unexpected server answers and escaped exceptions.
class GameFeatures;

void RegisterPublisherFeature(GameFeatures& features);
