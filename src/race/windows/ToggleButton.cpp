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
      .Read("disableColor", settings_.disableColor)
      .Read("bgImage", settings_.bgImage)
      .Read("tumblerImage", settings_.tumblerImage)
      .Read("tumbler", settings_.tumbler);
}

void ToggleButton::Awake() { Bind(); }

void ToggleButton::Bind() {
  // It may sit in a window that is authored hidden: the parts are found before the first use
  // rather than when the object first shows.
  if (bound_) return;
  bound_ = true;
  auto find = [&](const std::string& p) -> engine::GameObject* {
    if (p.empty()) return GetGameObject();
    auto* t = GetTransform().Find(p);
    return t ? t->GetGameObject() : nullptr;
  };
  if (auto* g = find(settings_.bgImage)) bgImage = g->GetComponent<engine::Image>();
  if (auto* g = find(settings_.tumblerImage)) tumblerImage = g->GetComponent<engine::Image>();
  if (auto* g = find(settings_.tumbler)) tumbler = g->GetComponent<engine::RectTransform>();
}

void ToggleButton::SetIsOn(bool on) {
  Bind();
  if (on == isOn) return;
  isOn = on;
  if (bgImage) bgImage->SetColor(on ? settings_.enableColor : settings_.disableColor);
  if (tumbler) tumbler->SetAnchoredPosition({on ? settings_.shift : -settings_.shift, 0});
}

}  // namespace Gameplay
