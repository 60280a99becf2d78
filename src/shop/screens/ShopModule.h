#pragma once
// The shop's part of the game: the market models and the reward popups (chest opening, a
// reward, the possible rewards).
class GameFeatures;

void RegisterShopFeature(GameFeatures& features);
