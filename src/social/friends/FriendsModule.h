#pragma once
// The friends' part of the game: their models, the friends screen and its rows.
class GameFeatures;

void RegisterFriendsFeature(GameFeatures& features);
