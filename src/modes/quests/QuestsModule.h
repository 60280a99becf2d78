#pragma once
// The quests' part of the game: the daily quests and the seven-day quest, their models and the
// quests screen.
class GameFeatures;

void RegisterQuestsFeature(GameFeatures& features);
