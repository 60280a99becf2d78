#pragma once
// The settings screen and the profile's popups: the avatar and language choosers, the name and
// gift-code popups, the invite and rate popups; the overlay's language chooser.
class GameFeatures;

void RegisterSettingsFeature(GameFeatures& features);
