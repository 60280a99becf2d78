#pragma once
// The events' part of the game: their model, the events screen and its popups.
class GameFeatures;

void RegisterEventsFeature(GameFeatures& features);
