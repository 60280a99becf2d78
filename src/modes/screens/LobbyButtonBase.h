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
