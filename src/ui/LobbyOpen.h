#pragma once
// How other screens open the lobby on one of its tab pages.
#include "ui/IOpenInfo.h"

namespace Menu::Lobby {

enum class LobbyTabType : int { Home = 0, Game = 1, PVP = 2 };

class LobbyOpen : public IOpenInfo {
 public:
  LobbyOpen() = default;
  explicit LobbyOpen(LobbyTabType tab) : lobbyTabType(tab) {}
  /// The tab shown when the lobby opens with it.
  LobbyTabType lobbyTabType = LobbyTabType::Home;
};

}  // namespace Menu::Lobby
