/*
 * Counts frames and sums their momentary rates over an interval, then writes both figures to two
 * labels and starts over. Start must find the labels and set the first interval before Update
 * runs.
 */
#include "core/FPSDisplay.h"

#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Time.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/Text.h"

namespace {
std::string TwoDecimals(float v, const char* unit) {
  // Fits the largest float: sign, 39 digits, point, two decimals, a blank and a three-letter unit
  // make 47 characters plus the terminator.
  char buf[48];
  std::snprintf(buf, sizeof buf, "%.2f %s", static_cast<double>(v), unit);
  return buf;
}
}  // namespace

void FPSDisplay::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "FPSDisplay");
  updateInterval = r.Float("updateInterval", updateInterval);
  widgets_.Read(v);
}

// The counter needs both labels; without one it turns itself off.
const Menu::WidgetTable FPSDisplay::kWidgets{
    "FPSDisplay",
    {
        {"guiTextCPS", &FPSDisplay::guiTextCPS, "", Menu::WidgetFlags::Required},
        {"guiTextFPS", &FPSDisplay::guiTextFPS, "", Menu::WidgetFlags::Required},
    }};

void FPSDisplay::Start() {
#if !RACING_DEVELOPER
  // A developer's gauge: the shipped game keeps it off the player's screen.
  GetGameObject()->SetActive(false);
  return;
#endif
  widgets_.Resolve(*this);
  if (!guiTextCPS || !guiTextFPS) {
    SetEnabled(false);
    return;
  }
  timeleft = updateInterval;
}

void FPSDisplay::Update() {
  const float dt = engine::Time::DeltaTime();
  timeleft -= dt;
  ++frames;
  // Dividing the time scale by dt cancels the scaling: at half speed a dt of 0.01 counts as 50. A
  // dt of 0 adds nothing, which avoids a division by zero.
  if (dt > 0) accum += engine::Time::TimeScale() / dt;
  if (timeleft > 0) return;
  if (auto* t = guiTextCPS.Get()) t->SetText(TwoDecimals(static_cast<float>(frames), "CPS"));
  if (auto* t = guiTextFPS.Get()) t->SetText(TwoDecimals(frames ? accum / static_cast<float>(frames) : 0.f, "FPS"));
  accum = 0;
  frames = 0;
  // Adding carries the overshoot over: with an interval of 0.5, a timeleft of -0.01 becomes 0.49.
  timeleft += updateInterval;
}
