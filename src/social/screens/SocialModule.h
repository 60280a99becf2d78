#pragma once
// The social part of the game: the mail, the achievements with their reached-achievement toasts,
// and the players' ranking.
class GameFeatures;

void RegisterSocialFeature(GameFeatures& features);
