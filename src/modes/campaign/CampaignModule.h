#pragma once
// The campaign's part of the game: its progress models, the campaign screen with its level path,
// and the instant-race and heroic-tries popups.
class GameFeatures;

void RegisterCampaignFeature(GameFeatures& features);
