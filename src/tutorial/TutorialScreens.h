#pragma once
// What the tutorial's steps ask of the menu's screens, which sit beside the tutorial and may not
// be included by it (engine::Hook<TutorialScreens>, installed by the composition root). Each
// default logs that its screen is missing and does nothing, so the tutorial waits at that step
// rather than failing.
#include <string>

namespace Menu::Tutorial {

/// The log line of a screen that is not in the game.
void LogMissingScreen(const char* what);

class TutorialScreens {
 public:
  virtual ~TutorialScreens() = default;
  /// Opens the workspace with that car selected.
  virtual void OpenWorkspace(int clickCarId) {
    (void)clickCarId;
    LogMissingScreen("the workspace screen");
  }
  /// Clicks a part slot of the workspace's car upgrade block.
  virtual void ClickOnPart(int slot, const std::string& part) {
    (void)slot;
    (void)part;
    LogMissingScreen("the car upgrade block");
  }
  /// Locks the scroll of the workspace's skin list.
  virtual void LockSkinsScroll() { LogMissingScreen("the workspace's skin list"); }
  /// Opens the campaign screen (not from a race).
  virtual void OpenCampaign() { LogMissingScreen("the campaign screen"); }
  /// Opens the new-content popup for that car skin; false when the game has no such popup.
  virtual bool OpenNewSkinContent(int skinSubId) {
    (void)skinSubId;
    LogMissingScreen("the new-content popup");
    return false;
  }
};

}  // namespace Menu::Tutorial
