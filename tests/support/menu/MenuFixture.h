#pragma once
// A menu scene built in code for the view framework's tests: views described by a few flags,
// the UI manager over them and key presses through the input feed.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "support/core/StartupFixture.h"
#include "ui/BaseView.h"
#include "ui/UIManager.h"

namespace menutest {

/// How a test view is built.
struct ViewSpec {
  Menu::ViewType type = Menu::ViewType::Lobby;
  int canvases = 1;
  bool waterfall = false;
  /// A left top panel holding an item named "BackItem".
  bool backItem = true;
  /// A left top panel whose only item is not named with "Back" (ignored with backItem).
  bool otherItem = false;
  bool fader = false;
  /// A canvas group on the view's object (what the fader fades).
  bool group = true;
  /// The registered view component to use.
  std::string component = "Menu::PlaceholderView";
};

/// A marker open-info carrying a number.
class TagInfo : public IOpenInfo {
 public:
  explicit TagInfo(int v) : value(v) {}
  int value;
};

class MenuFixture : public testsupport::StartupFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  /// An inactive view object at the scene root named after its type.
  BaseView* AddView(const ViewSpec& spec);
  /// The manager over every view added so far (it initialises them as it wakes).
  Menu::UIManager* MakeManager(const engine::Json& values = engine::Json::object());
  /// Presses the back key for one frame and lets it go on the next.
  void PressBack();
  /// Runs frames of dt seconds.
  void Frames(int n, double dt = 1.0 / 60.0) { runtime->RunFrames(n, dt); }
  std::vector<int> Orders(BaseView* view) const;
  std::vector<std::string> Layers(BaseView* view) const;

  Menu::UIManager* ui = nullptr;
};

}  // namespace menutest
