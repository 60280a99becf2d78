#pragma once
// A two-state switch of the race windows: its background takes the on or off colour and its knob
// slides to one side or the other.
#include <string>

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
    /// Paths of the background, the knob's picture and the knob (empty: the object itself).
    std::string bgImage, tumblerImage = "Knob", tumbler = "Knob";
  };
  /// {"isOn": bool, "shift": units, "enableColor", "disableColor": colours, "bgImage",
  ///  "tumblerImage", "tumbler": paths}
  void Configure(const engine::Json& values) override;
  const Settings& GetSettings() const { return settings_; }

  bool IsOn() const { return isOn; }
  /// Setting the state it already has changes nothing, the visuals included.
  void SetIsOn(bool on);

 protected:
  void Awake() override;
  /// Finds the parts by their paths (once).
  void Bind();

 private:
  bool bound_ = false;
  Settings settings_;
  bool isOn = false;
  engine::Ref<engine::Image> bgImage, tumblerImage;
  engine::Ref<engine::RectTransform> tumbler;
};

}  // namespace Gameplay
