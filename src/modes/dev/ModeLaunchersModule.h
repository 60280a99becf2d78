#pragma once
// Developer builds: the interim race and screen launchers that hang on the lobby.
class GameFeatures;

void RegisterModeLaunchersFeature(GameFeatures& features);
