#pragma once
// A two-state switch of the race windows: its background takes the on or off colour and its knob
// slides to one side or the other.
#include <string>

#include "core/WidgetBinding.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace Gameplay {

class ToggleButton : public engine::Component {
 public:
  struct Settings {
    /// How far the knob moves to either side of the middle, canvas units.
    float shift = 20;
    engine::Color enableColor{0.3f, 0.75f, 0.35f, 1}, disableColor{0.45f, 0.45f, 0.5f, 1};
  };
  /// {"isOn": bool, "shift": units, "enableColor", "disableColor": colours, "bgImage",
  ///  "tumblerImage", "tumbler": paths of the background (this object by default), the knob's
  ///  picture and the knob}
  void Configure(const engine::Json& values) override;
  const Settings& GetSettings() const { return settings_; }

  bool IsOn() const { return isOn; }
  /// Setting the state it already has changes nothing, the visuals included.
  void SetIsOn(bool on);

 protected:
  void Awake() override;
  /// Finds the parts by their paths (once): the switch may sit in a window that is authored
  /// hidden, so they are found before the first use rather than when the object first shows.
  void Bind() { widgets_.ResolveOnce(*this); }

 private:
  Settings settings_;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  bool isOn = false;
  engine::Ref<engine::Image> bgImage, tumblerImage;
  engine::Ref<engine::RectTransform> tumbler;
};

}  // namespace Gameplay
