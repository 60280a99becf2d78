#include "core/FPSDisplay.h"

#include <cstdio>

#include "core/Logger.h"
#include "core/WidgetFind.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/Text.h"

namespace {
std::string TwoDecimals(float v, const char* unit) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.2f %s", static_cast<double>(v), unit);
  return buf;
}
}  // namespace

void FPSDisplay::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "FPSDisplay");
  r.Read("guiTextCPS", cpsPath_).Read("guiTextFPS", fpsPath_);
  updateInterval = r.Float("updateInterval", updateInterval);
}

void FPSDisplay::Start() {
  guiTextCPS = Menu::FindWidget<engine::Text>(*this, cpsPath_);
  guiTextFPS = Menu::FindWidget<engine::Text>(*this, fpsPath_);
  if (!guiTextCPS || !guiTextFPS) {
    Logger::LogWarning(GetGameObject()->Name(), ": the frame counter needs both labels");
    SetEnabled(false);
    return;
  }
  timeleft = updateInterval;
}

void FPSDisplay::Update() {
  const float dt = engine::Time::DeltaTime();
  timeleft -= dt;
  ++frames;
  if (dt > 0) accum += engine::Time::TimeScale() / dt;
  if (timeleft > 0) return;
  if (auto* t = guiTextCPS.Get()) t->SetText(TwoDecimals(static_cast<float>(frames), "CPS"));
  if (auto* t = guiTextFPS.Get()) t->SetText(TwoDecimals(frames ? accum / static_cast<float>(frames) : 0.f, "FPS"));
  accum = 0;
  frames = 0;
  timeleft += updateInterval;
}
