#include "race/hud/BPMUiManager.h"

#include <algorithm>
#include <cmath>

#include "core/Logger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Time.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/ObjectPath.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "race/managers/GameplayManagerBase.h"


void BPMUiManager::Configure(const engine::Json& v) {
  engine::json::Reader(v, "BPMUiManager")
      .Read("sliderTimeScale", sliderPath_)
      .Read("percent", percentPath_)
      .Read("botprogressPoint", pointPath_);
}

void BPMUiManager::Awake() {
  auto find = [&](const std::string& p) -> engine::GameObject* {
    if (p.empty()) return nullptr;
    auto* g = engine::FindRelative(*GetGameObject(), p);
    if (!g) g = engine::FindByPath(p);
    if (!g) Logger::LogWarning("The playback display has no ", p);
    return g;
  };
  if (auto* g = find(sliderPath_)) sliderTimeScale = g->GetComponent<engine::Slider>();
  if (auto* g = find(percentPath_)) percent = g->GetComponent<engine::Text>();
  if (auto* g = find(pointPath_)) botprogressPoint = g->GetComponent<engine::RectTransform>();
  if (sliderTimeScale) sliderTimeScale->onValueChanged.Add(engine::Action<float>::Bind(this, &BPMUiManager::SliderTimeScaleChange));
}

void BPMUiManager::Init() {
  gameplayManager = GetGameObject()->GetComponent<Gameplay::GameplayManagerBase>();
  if (!gameplayManager) {
    Logger::LogError("The playback display finds no race manager on its object");
    return;
  }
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
  const float start = m->GetStartLine();
  const float length = std::fabs(m->GetFinishLine()) - std::fabs(start);
  const float height = botprogressPoint ? botprogressPoint->AnchoredPosition().y : 0.f;
  while (true) {
    m = gameplayManager.Get();
    if (!m) co_return;
    // A track without length would divide by zero: every racer stays at the start.
    for (const auto& [id, st] : m->mapCarsLiderboard) {
      const float p = length > 0 ? std::min((st.currPosOnLine - start) * 100.f / length, 100.f) : 0.f;
      if (botprogressPoint) botprogressPoint->SetAnchoredPosition({p * 2 * kHalfWidth / 100.f - kHalfWidth, height});
      if (percent) percent->SetText(std::to_string(static_cast<int>(p)) + "%");
    }
    co_await engine::NextFrame{};
  }
}

