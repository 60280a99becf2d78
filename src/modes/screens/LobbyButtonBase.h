#pragma once
// What the lobby asks of each of its mode buttons: set up once, refresh on every opening, and
// refresh the red badge.
#include <string>

#include "engine/core/Component.h"

namespace Menu {
class UIManager;
}

namespace Menu::Lobby {

class LobbyView;

class LobbyButtonBase : public engine::Component {
 public:
  /// Once, when the lobby is set up; grayscaleMaterial is the look of a locked button.
  virtual void Init(LobbyView* lobby, Menu::UIManager* uiManager, const std::string& grayscaleMaterial) = 0;
  /// On every lobby opening: the lock, the text and the badge.
  virtual void Open() = 0;
  /// Refreshes the red badge; the number of pending things behind it.
  virtual int GetRedAlert() = 0;
};

}  // namespace Menu::Lobby

namespace Menu::Lobby {

/// A lobby button that opens one screen under the lobby's back-chain entry, closing the lobby,
/// standing in for the mode buttons of the garage and the shop until they come.
class LobbyLinkButton : public LobbyButtonBase {
 public:
  /// Authored values: "openViewType" (view name or number), "button" (path, "." by default).
  void Configure(const engine::Json& values) override;
  void Init(LobbyView* lobby, Menu::UIManager* uiManager, const std::string& grayscaleMaterial) override;
  void Open() override {}
  int GetRedAlert() override { return 0; }
  /// Unless the lobby's buttons are locked: closes the lobby and opens the screen.
  void Click();

 private:
  int openViewType_ = 0;
  std::string buttonPath_ = ".";
  LobbyView* lobby_ = nullptr;
};

}  // namespace Menu::Lobby
