/*
 * Moves the racer markers along the strip from the positions in the manager's leaderboard. Init
 * subscribes to two manager events: the first starts the ProgressControl routine, which reads the
 * track's lines once and then calls UpdateMarkers each frame; the second clears isWork, and the
 * routine ends after its next update. UpdateMarkers also sends the analytics steps, with
 * lastSendProgress as their base. OnDestroy stops the routine and removes the subscriptions.
 */
#include "race/hud/MapProgress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Analytics.h"
#include "core/Logger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "race/managers/GameplayManagerBase.h"

namespace Gameplay {

namespace {
constexpr std::string_view kCtx = "MapProgress";

void Show(engine::Component* c, bool show) {
  if (c) c->GetGameObject()->SetActive(show);
}
}  // namespace

// A marker that is not found keeps its place: marker i is racer i's.
const Menu::WidgetTable MapProgress::kWidgets{
    std::string(kCtx),
    {
        {"progressLiderbords", &MapProgress::progressLiderbords, "", Menu::WidgetFlags::KeepSlots},
        {"userPosSlider", &MapProgress::userPosSlider},
        {"line", &MapProgress::line},
        {"shadowline", &MapProgress::shadowline},
    }};

void MapProgress::Configure(const engine::Json& v) { widgets_.Read(v); }

void MapProgress::Awake() { widgets_.Resolve(*this); }

void MapProgress::Init(GameplayManagerBase* manager, int every) {
  gameplayManager = manager;
  sendProgressEvery = every;
  lastSendProgress = 0;
  if (!manager) return;
  // The handlers are members because OnDestroy has to pass the same ones to Remove. Call Init
  // once, since a second call overwrites them.
  stage1Handler_ = engine::Action<>::Bind(this, &MapProgress::OnStage1);
  finishHandler_ = engine::Action<>::Bind(this, &MapProgress::OnFinishGame);
  manager->actionStage1.Add(stage1Handler_);
  manager->actionFinishGame.Add(finishHandler_);
}

void MapProgress::OnDestroy() {
  StopRoutine(progressRoutine_);
  if (auto* m = gameplayManager.Get()) {
    m->actionStage1.Remove(stage1Handler_);
    m->actionFinishGame.Remove(finishHandler_);
  }
}

void MapProgress::OnStage1() {
  // A repeated event replaces the running loop, so two loops never move the markers together.
  StopRoutine(progressRoutine_);
  progressRoutine_ = StartRoutine(ProgressControl());
}

void MapProgress::OnFinishGame() { isWork = false; }

size_t MapProgress::RacerCount() const {
  auto* m = gameplayManager.Get();
  return m ? m->mapCarsLiderboard.size() : 0;
}

// Markers beyond the number of racers stay hidden even when the strip is shown. Without a manager
// the count is 0 and all of them are hidden.
void MapProgress::ShowMarkers(bool show) {
  const size_t racers = RacerCount();
  for (size_t i = 0; i < progressLiderbords.size(); ++i) Show(progressLiderbords[i].Get(), show && i < racers);
}

void MapProgress::SetProgressLiderbordActive(bool active) {
  Show(line.Get(), active);
  Show(shadowline.Get(), active);
  // The player's slider belongs to the strip: it shows and hides with it.
  Show(userPosSlider.Get(), active);
  ShowMarkers(active);
}

float MapProgress::ProgressPercent(float pos, float start, float finish) {
  const float length = std::fabs(finish) - std::fabs(start);
  // No finish line, or a track that does not run forward: everyone stays at the start.
  if (finish == -1.f || !(length > 0)) return 0.f;
  // Only the top is capped. Lines at 10 and 210 with a position of 60 give 50 * 100 / 200 = 25.
  return std::min((pos - start) * 100.f / length, 100.f);
}

std::string MapProgress::ProgressEventKey(int percent) {
  char digits[16];
  // Pads to three digits, so 7 becomes 007.
  std::snprintf(digits, sizeof digits, "%03d", percent);
  return std::string("loader6_hardtutor_progress-") + digits;
}

void MapProgress::UpdateMarkers(const CarsLiderboard& board, float start, float finish) {
  size_t i = 0;
  for (const auto& [id, status] : board) {
    (void)id;
    // On the strip 0 percent lands at x = -384, 25 at -192 and 100 at 384.
    const float p = ProgressPercent(status.currPosOnLine, start, finish);
    percentProgress = p;
    // A racer without a marker of its own is skipped; the others still move.
    if (i < progressLiderbords.size())
      if (auto* img = progressLiderbords[i].Get())
        if (auto* rt = img->GetRectTransform())
          rt->SetAnchoredPosition({p * kStripWidth / 100.f - kStripWidth / 2.f, stripHeight_});
    if (status.isUser)
      if (auto* s = userPosSlider.Get()) s->SetValue(p);
    ++i;
    // Any racer can trigger a report, and the new base is the percentage reached, not a multiple
    // of the step. From 0 with a step of 10, the first report comes at 11 or later, and after 11
    // the next needs 22. A step of 100 never passes, as percentages stop at 100.
    if (static_cast<int>(std::floor(percentProgress)) > lastSendProgress + sendProgressEvery) {
      lastSendProgress = static_cast<int>(percentProgress);
      Menu::Analytics::Send(ProgressEventKey(lastSendProgress));
    }
  }
}

engine::Routine MapProgress::ProgressControl() {
  ShowMarkers(true);
  float start = 0, finish = -1;
  if (auto* m = gameplayManager.Get()) {
    start = m->GetStartLine();
    finish = m->GetFinishLine();
  }
  // Moving a marker sets both coordinates, so the first marker's height is read here and used for
  // all of them.
  if (!progressLiderbords.empty() && progressLiderbords[0])
    if (auto* rt = progressLiderbords[0]->GetRectTransform()) stripHeight_ = rt->AnchoredPosition().y;
  if (finish == -1.f || !(std::fabs(finish) - std::fabs(start) > 0))
    Logger::LogWarning("The track has no length from ", start, " to ", finish, "; the progress strip stays at the start");
  // Set before the wait, so a finish event arriving during that frame is not overwritten.
  isWork = true;
  co_await engine::NextFrame{};
  while (true) {
    auto* m = gameplayManager.Get();
    if (!m) co_return;
    UpdateMarkers(m->mapCarsLiderboard, start, finish);
    // Tested after the update, so the last positions are still drawn when the race has finished.
    if (!isWork) co_return;
    co_await engine::NextFrame{};
  }
}

}  // namespace Gameplay

namespace Gameplay {

// The text on this object unless the template names another.
const Menu::WidgetTable LevelAndRaceStatus::kWidgets{"LevelAndRaceStatus", {{"status", &LevelAndRaceStatus::status, "."}}};

void LevelAndRaceStatus::Configure(const engine::Json& v) { widgets_.Read(v); }

void LevelAndRaceStatus::Awake() { widgets_.Resolve(*this); }

void LevelAndRaceStatus::SetlevelAndRace(int level) {
  if (status) status->SetText("L - " + std::to_string(level));
}

}  // namespace Gameplay
