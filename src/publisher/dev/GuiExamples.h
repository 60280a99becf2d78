#pragma once
// Developer builds only: the two kit demo panels, each a screen of buttons that make every call
// of one kit, for trying the kits on a device or against the off-device clients
// (racing --scene AdsDemo, racing --scene ExtrasDemo). No game screen opens them.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "publisher/AdsTypes.h"

namespace Darv {

/// A full-screen column layout of buttons, each a given fraction of the screen in size.
class DemoPanel : public engine::Component {
 public:
  /// The button captions, in order.
  std::vector<std::string> Captions() const;
  /// Presses the button with this caption (tests, scripts); false when there is none.
  bool Press(const std::string& caption);

 protected:
  using Buttons = std::vector<std::pair<std::string, std::function<void()>>>;
  /// Makes the canvas and the buttons, top to bottom, then left to right.
  void Build(float widthShare, float heightShare, Buttons buttons);

 private:
  void Click(size_t index);
  Buttons buttons_;
};

namespace Ads {
/// Every ads call: banner show and hide, its background and gravity, interstitial, rewarded
/// video and quitting. It starts the ads kit with the banner shown.
class GuiExample : public DemoPanel {
 public:
  BannerGravity Gravity() const { return gravity_; }
  bool Background() const { return isBackground_; }

 protected:
  void Awake() override;

 private:
  void ToggleBackground();
  void RandomBackgroundColor();
  void NextGravity();
  bool isBackground_ = false;
  BannerGravity gravity_ = BannerGravity::Bottom;
};
}  // namespace Ads

namespace Extra {
/// Every extras call: rate value and dialog, site and more-games pages, a toast, a three-button
/// popup, the camera check, the device data and the quit prompt; each answer is logged.
class GuiExample : public DemoPanel {
 protected:
  void Awake() override;
};
}  // namespace Extra

}  // namespace Darv
