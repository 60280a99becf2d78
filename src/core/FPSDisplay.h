#pragma once
// An on-screen frame counter: frames per update interval and the average frame rate.
#include <string>

#include "core/WidgetBinding.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

class FPSDisplay : public engine::Component {
 public:
  /// Authored: "guiTextCPS", "guiTextFPS" (label paths), "updateInterval" (seconds).
  void Configure(const engine::Json& values) override;

  /// seconds between two refreshes of the labels
  float updateInterval = 1;

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Ref<engine::Text> guiTextCPS, guiTextFPS;
  float accum = 0;
  int frames = 0;
  float timeleft = 0;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};
