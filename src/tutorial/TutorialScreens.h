#pragma once
// What the tutorial's steps ask of the menu's screens. Screens that are not in the game yet are
// reached through these hooks; a hook that nobody installed logs that its screen is missing and
// does nothing, so the tutorial waits at that step rather than failing.
#include <functional>
#include <string>

namespace Menu::Tutorial {

struct TutorialScreens {
  /// Opens the workspace with that car selected.
  std::function<void(int clickCarId)> openWorkspace;
  /// Clicks a part slot of the workspace's car upgrade block.
  std::function<void(int slot, const std::string& part)> clickOnPart;
  /// Locks the scroll of the workspace's skin list.
  std::function<void()> lockSkinsScroll;
  /// Opens the campaign screen (not from a race).
  std::function<void()> openCampaign;
  /// Opens the new-content popup for that car skin.
  std::function<void(int skinSubId)> openNewSkinContent;

  static TutorialScreens& Current();
  static void Install(TutorialScreens screens);
};

/// The log line of a screen hook that nobody installed.
void LogMissingScreen(const char* what);

/// Runs the hook when installed; otherwise logs that the screen is not in the game yet.
template <class F, class... Args>
void CallScreen(const F& hook, const char* what, Args&&... args) {
  if (hook) {
    hook(std::forward<Args>(args)...);
    return;
  }
  LogMissingScreen(what);
}

}  // namespace Menu::Tutorial
