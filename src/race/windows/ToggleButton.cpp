/*
 * Keeps an on/off state and shows it by colour and knob position. It handles no clicks itself:
 * PauseWindow flips it through SetIsOn and reads the result with IsOn.
 */
#include "race/windows/ToggleButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace Gameplay {

void ToggleButton::Configure(const engine::Json& v) {
  engine::json::Reader(v, "ToggleButton")
      .Read("isOn", isOn)
      .Read("shift", settings_.shift)
      .Read("enableColor", settings_.enableColor)
      .Read("disableColor", settings_.disableColor);
  widgets_.Read(v);
}

const Menu::WidgetTable ToggleButton::kWidgets{"ToggleButton",
                                               {
                                                   {"bgImage", &ToggleButton::bgImage, "."},
                                                   {"tumblerImage", &ToggleButton::tumblerImage, "Knob"},
                                                   {"tumbler", &ToggleButton::tumbler, "Knob"},
                                               }};

void ToggleButton::Awake() { Bind(); }

void ToggleButton::SetIsOn(bool on) {
  // Needed here too, since PauseWindow sets its switches before it shows itself.
  Bind();
  if (on == isOn) return;
  isOn = on;
  if (bgImage) bgImage->SetColor(on ? settings_.enableColor : settings_.disableColor);
  // With a shift of 20 the knob sits at x 20 when on and -20 when off.
  if (tumbler) tumbler->SetAnchoredPosition({on ? settings_.shift : -settings_.shift, 0});
}

}  // namespace Gameplay
