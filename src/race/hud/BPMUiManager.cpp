/*
 * Drives a small progress display from the race manager's leaderboard. Awake resolves the widgets
 * and hooks up the slider; Init, called separately, finds the manager on the same object and
 * starts a routine that rewrites the point and the percentage once per frame. The slider acts on
 * the whole game, because it sets the global time scale.
 */
#include "race/hud/BPMUiManager.h"

#include <algorithm>
#include <cmath>

#include "core/Logger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "race/managers/GameplayManagerBase.h"


// The playback controls may sit on another root of the race scene.
const Menu::WidgetTable BPMUiManager::kWidgets{
    "BPMUiManager",
    {
        {"sliderTimeScale", &BPMUiManager::sliderTimeScale, "", Menu::WidgetFlags::Relative | Menu::WidgetFlags::SceneRoot},
        {"percent", &BPMUiManager::percent, "", Menu::WidgetFlags::Relative | Menu::WidgetFlags::SceneRoot},
        {"botprogressPoint", &BPMUiManager::botprogressPoint, "", Menu::WidgetFlags::Relative | Menu::WidgetFlags::SceneRoot},
    }};

void BPMUiManager::Configure(const engine::Json& v) { widgets_.Read(v); }

void BPMUiManager::Awake() {
  widgets_.Resolve(*this);
  if (sliderTimeScale) sliderTimeScale->onValueChanged.Add(engine::Action<float>::Bind(this, &BPMUiManager::SliderTimeScaleChange));
}

void BPMUiManager::Init() {
  gameplayManager = GetGameObject()->GetComponent<Gameplay::GameplayManagerBase>();
  if (!gameplayManager) {
    Logger::LogError("The playback display finds no race manager on its object");
    return;
  }
  // A second Init replaces the running routine, so two of them never move the same point.
  StopRoutine(progress_);
  progress_ = StartRoutine(ProgressControl());
}

void BPMUiManager::SliderTimeScaleChange(float) {
  const float scale = sliderTimeScale ? sliderTimeScale->Value() : 1.f;
  engine::Time::SetTimeScale(scale);
  Logger::Log("Time scale ", scale);
}

std::string BPMUiManager::PercentText() const { return percent ? percent->GetText() : std::string(); }

engine::Routine BPMUiManager::ProgressControl() {
  auto* m = gameplayManager.Get();
  if (!m) co_return;
  // Start, length and the point's height are read once, so the track's lines must be set before
  // Init runs.
  const float start = m->GetStartLine();
  const float length = std::fabs(m->GetFinishLine()) - std::fabs(start);
  const float height = botprogressPoint ? botprogressPoint->AnchoredPosition().y : 0.f;
  while (true) {
    // The manager can disappear while the routine waits for the next frame, so it is fetched again
    // each time and the routine ends without it.
    m = gameplayManager.Get();
    if (!m) co_return;
    // A track without length would divide by zero: every racer stays at the start.
    for (const auto& [id, st] : m->mapCarsLiderboard) {
      // With start 10 and length 200, a racer at 60 gives p = 25, and the point lands at 25 x 520
      // / 100 - 260 = -130. Only the upper end is capped, at 100.
      const float p = length > 0 ? std::min((st.currPosOnLine - start) * 100.f / length, 100.f) : 0.f;
      if (botprogressPoint) botprogressPoint->SetAnchoredPosition({p * 2 * kHalfWidth / 100.f - kHalfWidth, height});
      if (percent) percent->SetText(std::to_string(static_cast<int>(p)) + "%");
    }
    co_await engine::NextFrame{};
  }
}

