/*
 * Runs the race's on-screen side: it binds the window buttons to click handlers, shows and hides
 * windows by path, and turns held keys into pedal events. Init must come first, since it stores
 * the race manager that most clicks are passed on to. Lock flags make a window's buttons act once
 * per opening, and leaving_ lets only one scene change through. Pausing works through the global
 * time scale, so each way out of a pause has to set it back to 1. The start light defined here
 * counts in real time and therefore still runs while the race stands still.
 */
#include "race/UIGameplayManager.h"

#include <cstdio>

#include "core/GameCore.h"
#include "core/Logger.h"
#include "core/ScreenLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/core/Json.h"
#include "race/CrossSceneData.h"
#include "race/GameplayManagerBase.h"
#include "core/ButtonBinding.h"
#include "race/SkillBtn.h"

namespace Gameplay {

namespace {
// These are scene indices handed to the scene loader, so they must match the order of the scenes
// there.
constexpr int kMenuScene = 1;
constexpr int kRaceScene = 2;

void LoadScene(int index, ScreenLoader::ScreenVariantType variant) {
  // A paused race leaves at normal speed.
  engine::Time::SetTimeScale(1);
  // With a GameCore the change goes through the loading screen; without one the scene is loaded
  // directly.
  if (auto* core = GameCore::Instance()) {
    core->LoadScene(index, ScreenLoader::SLType::ProgressBar, variant);
    if (auto* sl = ScreenLoader::Instance()) sl->SetProgress(51);
  } else if (auto* rt = engine::Runtime::Current()) {
    rt->Scenes().LoadSceneAsync(index);
  }
}
}  // namespace

// ---------------------------------------------------------------- start light

void TrafficLight::StartTrafficLight(engine::Component& owner, int steps, double stepSeconds) {
  // Two counts running at once would both advance cntdown, so the old one ends first.
  Stop(owner);
  maxStep = steps;
  timeStep = stepSeconds;
  cntdown = 0;
  // The light and the numbers are passed as arguments because a coroutine keeps its parameters in
  // its own frame, while captures would be gone with the temporary lambda. With 3 steps of 1 s it
  // reports 3, 2, 1 and completes after 4 s.
  routine_ = owner.StartRoutine([](TrafficLight* light, int steps, double wait) -> engine::Routine {
    co_await engine::WaitSecondsRealtime{1.0};
    if (light->onStart) light->onStart();
    while (true) {
      if (light->onStepChange) light->onStepChange(steps - light->cntdown);
      co_await engine::WaitSecondsRealtime{wait};
      // The counter reaches steps before onComplete runs, so IsCompleted is already true inside
      // that callback.
      if (++light->cntdown == steps) break;
    }
    if (light->onComplete) light->onComplete();
  }(this, steps, stepSeconds));
}

void TrafficLight::Stop(engine::Component& owner) {
  owner.StopRoutine(routine_);
  routine_ = {};
}

// ---------------------------------------------------------------- display

void UIGameplayManagerBase::Configure(const engine::Json& v) {
  engine::json::Reader(v, "UIGameplayManager")
      .Read("prepareWindow", prepareWindow_)
      .Read("finishWindow", finishWindow_)
      .Read("pauseWindow", pauseWindow_)
      .Read("fuelEndWindow", fuelEndWindow_)
      .Read("pauseButton", pauseButton_)
      .Read("bottomPanel", bottomPanel_)
      .Read("trafficLight", trafficLight_)
      .Read("raceTimeText", raceTimeText_)
      .Read("skillButton", skillButton_);
}

void UIGameplayManagerBase::Init(GameplayManagerBase* manager, engine::GameObject* screenParent) {
  (void)screenParent;
  manager_ = manager;
  Menu::BindButton(*this, prepareWindow_ + "/Panel/StartButton", [this] { ClickPrepareStart(); });
  Menu::BindButton(*this, prepareWindow_ + "/Panel/ExitButton", [this] { ClickPrepareExit(); });
  Menu::BindButton(*this, pauseButton_, [this] { ClickPause(); });
  Menu::BindButton(*this, pauseWindow_ + "/Panel/ResumeButton", [this] { ClickResume(); });
  Menu::BindButton(*this, pauseWindow_ + "/Panel/ExitButton", [this] { ClickPauseExit(); });
  Menu::BindButton(*this, fuelEndWindow_ + "/Panel/GiveUpButton", [this] { ClickGiveUp(); });
  Menu::BindButton(*this, finishWindow_ + "/Panel/NextButton", [this] { ClickFinishNext(); });
  // The pause button and the bottom panel are not in this list and keep the state they had.
  for (auto* p : {&prepareWindow_, &finishWindow_, &pauseWindow_, &fuelEndWindow_, &trafficLight_}) SetActive(*p, false);
  // An empty template name gives no skill button. The race then goes on without one, as the skill
  // methods check the reference.
  auto* item = skillButton_.empty() ? nullptr : engine::Templates::Instantiate(skillButton_, &GetTransform());
  skillBtn = item ? item->GetComponent<SkillBtn>() : nullptr;
  // Under the windows: it sits with the dashboard, not over a pause or finish window.
  if (item)
    if (auto* panel = Find(bottomPanel_)) item->GetTransform().SetSiblingIndex(panel->GetTransform().GetSiblingIndex() + 1);
  if (skillBtn) skillBtn->Init(TypeSkill::Speedup, this);
  else Logger::LogWarning("The race display has no skill button (", skillButton_, ")");
}

void UIGameplayManagerBase::ShowSkillButton(bool show) {
  if (skillBtn) skillBtn->GetGameObject()->SetActive(show);
}

void UIGameplayManagerBase::StopSkillButton() {
  if (skillBtn) skillBtn->Stop();
}

// The path is looked up again on each call. A part the template lacks gives null, and SetActive
// and SetText then do nothing.
engine::GameObject* UIGameplayManagerBase::Find(const std::string& path) const {
  auto* t = GetTransform().Find(path);
  return t ? t->GetGameObject() : nullptr;
}

void UIGameplayManagerBase::SetActive(const std::string& path, bool on) {
  if (auto* g = Find(path)) g->SetActive(on);
}

void UIGameplayManagerBase::SetText(const std::string& path, const std::string& text) {
  auto* g = Find(path);
  if (!g) return;
  if (auto* t = g->GetComponent<engine::Text>()) t->SetText(text);
}

void UIGameplayManagerBase::TickRaceTime(float seconds) {
  raceTime = seconds;
  char buf[32];
  // Three decimals, rounded: 12.3456 shows as "12.346".
  std::snprintf(buf, sizeof buf, "%.3f", static_cast<double>(seconds));
  SetText(raceTimeText_, buf);
}

void UIGameplayManagerBase::UserFuelEnd() { SetActive(fuelEndWindow_, true); }

void UIGameplayManagerBase::ToMenu() {
  // Shared with Reload: whichever comes first wins, and the flag is not cleared again in this
  // display's lifetime.
  if (leaving_) return;
  leaving_ = true;
  LoadScene(kMenuScene, ScreenLoader::ScreenVariantType::FromGameplay);
}

void UIGameplayManagerBase::Reload() {
  if (leaving_) return;
  leaving_ = true;
  LoadScene(kRaceScene, ScreenLoader::ScreenVariantType::ToGameplay);
}

void UIGameplayManagerBase::OpenPrepareWindow(bool open) {
  // Only opening releases the lock. Closing keeps it, so a late click on a closing window has no
  // effect.
  if (open) prepareLock_ = false;
  SetActive(prepareWindow_, open);
}

void UIGameplayManagerBase::OpenFinishWindow(const CarStatus* user) {
  finishLock_ = false;
  if (user) {
    // Ranks 1 to 3 read "Place 1" to "Place 3"; any other rank, 0 included, reads "Lost".
    SetText(finishWindow_ + "/Panel/Place", user->finishRank >= 1 && user->finishRank <= 3
                                                ? "Place " + std::to_string(user->finishRank)
                                                : std::string("Lost"));
    char buf[32];
    // The finish time is in milliseconds: 83456 becomes "83.456 s". Zero or less leaves the text
    // empty.
    std::snprintf(buf, sizeof buf, "%.3f s", user->timeFinish / 1000.0);
    SetText(finishWindow_ + "/Panel/Time", user->timeFinish > 0 ? buf : "");
  }
  SetActive(fuelEndWindow_, false);
  SetActive(finishWindow_, true);
}

void UIGameplayManagerBase::CloseFinishWindow() { SetActive(finishWindow_, false); }
void UIGameplayManagerBase::ShowPauseButton(bool show) { SetActive(pauseButton_, show); }
void UIGameplayManagerBase::ShowBottomPanel(bool show) { SetActive(bottomPanel_, show); }
void UIGameplayManagerBase::ShowTrafficLight(bool show) { SetActive(trafficLight_, show); }
void UIGameplayManagerBase::ShowTrafficNumber(int number) {
  SetText(trafficLight_ + "/Number", std::to_string(number));
}

void UIGameplayManagerBase::ClickPrepareStart() {
  if (prepareLock_ || !manager_) return;
  prepareLock_ = true;
  manager_->Stage2ToGo(false);
}

void UIGameplayManagerBase::ClickPrepareExit() {
  if (prepareLock_) return;
  prepareLock_ = true;
  // Leaving before the start is a lost race, and its result is still sent.
  if (auto* from = CrossSceneData::GetFromGameplayData()) {
    RaceFinish& f = from->GetRaceFinish();
    // Rank 4 lies outside the places 1 to 3 that OpenFinishWindow counts as a finish on the
    // podium.
    f.rankFinish = 4;
    f.isExit = true;
    if (auto* to = CrossSceneData::GetToGameplayData()) LastRace::Record(f, to->GetRaceInfo());
  }
  if (manager_) manager_->ToMenu();
  else ToMenu();
}

void UIGameplayManagerBase::ClickPause() {
  // There is nothing to pause before the start or after the finish, so the click counts only while
  // the race is active.
  if (paused_ || !manager_ || !manager_->isRaceActive) return;
  paused_ = true;
  pauseLock_ = false;
  engine::Time::SetTimeScale(0);
  SetActive(pauseWindow_, true);
}

void UIGameplayManagerBase::ClickResume() {
  if (!paused_ || pauseLock_) return;
  // Blocks a second resume and the exit button while the count runs.
  pauseLock_ = true;
  SetActive(pauseWindow_, false);
  // The count may end after the display is gone, so the callback holds a checked reference instead
  // of this.
  engine::Ref<UIGameplayManagerBase> self(this);
  auto onStart = trafficLight.onStart;
  auto onStep = trafficLight.onStepChange;
  // This takes the place of the handler set for the race's start, which must not run again on a
  // resume. paused_ stays true until the count ends, so no new pause can begin and OnDestroy still
  // restores the time scale.
  trafficLight.onComplete = [self] {
    if (!self) return;
    self->paused_ = false;
    self->ShowTrafficLight(false);
    engine::Time::SetTimeScale(1);
  };
  trafficLight.StartTrafficLight(*this, 3, 1.0);
}

void UIGameplayManagerBase::ClickPauseExit() {
  if (!paused_ || pauseLock_) return;
  pauseLock_ = true;
  // A race left from the pause window is not reported: the record goes, the menu opens the lobby.
  CrossSceneData::DeleteCrossGameplayData();
  LastRace::Reset();
  ToMenu();
}

void UIGameplayManagerBase::ClickGiveUp() {
  SetActive(fuelEndWindow_, false);
  if (manager_) manager_->SurrendedFuelEnd();
}

void UIGameplayManagerBase::ClickFinishNext() {
  if (finishLock_ || !manager_) return;
  finishLock_ = true;
  if (auto* from = CrossSceneData::GetFromGameplayData()) {
    auto& statuses = from->GetRaceFinish().carStatuses;
    statuses.clear();
    // Ranks are worked out before the statuses are copied, so the record carries the final ones.
    manager_->RecalcRanks();
    for (auto& [id, st] : manager_->mapCarsLiderboard) statuses.push_back(st);
  }
  manager_->ClickNextRace();
}

void UIGameplayManagerBase::Update() {
  using engine::Input;
  using engine::KeyCode;
  const bool gas = Input::GetKey(KeyCode::Right) || Input::GetKey(KeyCode::D);
  const bool brake = Input::GetKey(KeyCode::Left) || Input::GetKey(KeyCode::A);
  // Events go out only on a change: pressing D while Right is held sends nothing, and the release
  // comes once both are up. The stored state is updated before the listeners run.
  if (gas != gas_) gazActionPress.Invoke(gas_ = gas);
  if (brake != brake_) breakActionPress.Invoke(brake_ = brake);
}

void UIGameplayManagerBase::OnDestroy() {
  // The time scale is global and outlives this object, so a display destroyed while paused would
  // leave the next scene frozen.
  if (paused_) engine::Time::SetTimeScale(1);
}

}  // namespace Gameplay
