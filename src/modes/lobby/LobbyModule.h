#pragma once
// The lobby: its view, tabs, chests block and the player's card, and its mode buttons.
class GameFeatures;

void RegisterLobbyFeature(GameFeatures& features);
