/*
 * Shows the time-trial window before and after the race, and runs the on-screen countdown in
 * between. The window's Open switches the same widgets between a start and a finish layout,
 * judging the result with IsWin, and each opening accepts one button press that goes on to the
 * race manager. The timer subscribes to the manager's go and finish actions in Init, and TickTimer
 * then updates the text, colour, warning and beeps from the time it is given. Both need Init
 * before use, as it binds their widgets and stores the manager.
 */
#include "race/windows/MarathoneWindow.h"

#include "core/Localizer.h"
#include "core/Logger.h"
#include "core/RaceSound.h"
#include "core/Timer.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/Text.h"
#include "race/managers/GameplayManagerBase.h"
#include "race/windows/RaceWItem.h"

namespace {
// A null component is skipped, so optional parts need no check at the call.
void Show(engine::Component* c, bool on) {
  if (c) c->GetGameObject()->SetActive(on);
}
}  // namespace

using Gameplay::CarStatus;
using Gameplay::GameplayManagerBase;
using Gameplay::RaceWItem;

// ---------------------------------------------------------------- window

void MarathoneWindow::Configure(const engine::Json& v) {
  engine::json::Reader(v, "MarathoneWindow").Read("winColor", settings_.winColor).Read("failColor", settings_.failColor);
  widgets_.Read(v);
}

// Each button is listed twice: once as an object that Open shows or hides, and once for its click
// handler. Both entries must keep the same path.
const Menu::WidgetTable MarathoneWindow::kWidgets{
    "MarathoneWindow",
    {
        {"titleFinish", &MarathoneWindow::titleFinish, "Panel/TitleFinish"},
        {"titleStart", &MarathoneWindow::titleStart, "Panel/TitleStart"},
        {"reqTime", &MarathoneWindow::reqTime, "Panel/ReqTime/Value"},
        {"finishTime", &MarathoneWindow::finishTime, "Panel/FinishTime/Value"},
        {"userItem", &MarathoneWindow::userItem, "Panel/User"},
        {"startBtn", &MarathoneWindow::startBtn, "Panel/StartButton"},
        {"continueBtn", &MarathoneWindow::continueBtn, "Panel/NextButton"},
        {"firstOpenGroupAnim", &MarathoneWindow::firstOpenGroupAnim, "Panel/First"},
        {"secondOpenGroupAnim", &MarathoneWindow::secondOpenGroupAnim, "Panel/Second"},
        Menu::OnClick("startBtn", &MarathoneWindow::ClickStage2, "Panel/StartButton"),
        Menu::OnClick("continueBtn", &MarathoneWindow::ClickNext, "Panel/NextButton"),
    }};

void MarathoneWindow::Awake() { Bind(); }

void MarathoneWindow::Init(GameplayManagerBase* manager) {
  Bind();
  gameplayManager = manager;
  // The start title's authored text is the localisation key of the level title.
  levelCach = titleStart ? titleStart->GetText() : std::string();
}

// Running out of fuel or having no positive time loses whatever the limit. Meeting the limit
// exactly wins: with req 60000, a time of 60000 passes and 60001 fails.
bool MarathoneWindow::IsWin(float req, const CarStatus& player) {
  if (player.isFuelEnd || player.timeFinish <= 0) return false;
  return req >= static_cast<float>(player.timeFinish);
}

std::string MarathoneWindow::TitleText(ModWindow mode) const {
  const auto& t = mode == ModWindow::Finish ? titleFinish : titleStart;
  return t ? t->GetText() : std::string();
}

void MarathoneWindow::Open(ModWindow mode, int level, float req, const CarStatus& player) {
  const bool finish = mode == ModWindow::Finish;
  if (startBtn) startBtn->SetActive(!finish);
  if (continueBtn) continueBtn->SetActive(finish);
  // The level number is appended after translation, and both titles get the same text, so
  // TitleText is current in either mode.
  const std::string title = Localizer::GetTextLocalize(levelCach) + " " + std::to_string(level);
  for (auto* t : {titleStart.Get(), titleFinish.Get()})
    if (t) t->SetText(title);
  Show(titleStart.Get(), !finish);
  Show(titleFinish.Get(), finish);
  // The limit is divided by 1000 for display, 65000 becoming 65, while IsWin compares it undivided
  // with timeFinish. Callers must therefore pass it in the unit of timeFinish.
  if (reqTime) reqTime->SetText(Timer::GetTimerFormatMS(req / 1000.f));
  if (auto* row = userItem.Get()) {
    row->InitElement(player, false);
    row->SetPower(player.power);
    row->SetUser(true);
  }
  if (finish) {
    const bool win = IsWin(req, player);
    if (finishTime) {
      finishTime->SetText(Timer::GetTimerFormatMS(player.timeFinish));
      finishTime->SetColor(win ? settings_.winColor : settings_.failColor);
    }
    // The row colour follows the result rather than a place: index 0 for a win, 3 for a loss.
    if (auto* row = userItem.Get()) row->SetNameColor(win ? 0 : 3);
    if (firstOpenGroupAnim) firstOpenGroupAnim->SetActive(true);
    if (secondOpenGroupAnim) secondOpenGroupAnim->SetActive(false);
  } else {
    if (finishTime) {
      finishTime->SetText("----");
      finishTime->SetColor(engine::Color::White());
    }
    // Before the race the second group shows at once. After it, that group starts hidden and
    // ShowSecondGroup brings it in after the delay.
    if (secondOpenGroupAnim) secondOpenGroupAnim->SetActive(true);
    if (firstOpenGroupAnim) firstOpenGroupAnim->SetActive(false);
  }
  isLock = false;
  GetGameObject()->SetActive(true);
  if (finish) StartRoutine(ShowSecondGroup());
}

engine::Routine MarathoneWindow::ShowSecondGroup() {
  co_await engine::WaitSeconds{kSecondGroupDelay};
  if (secondOpenGroupAnim) secondOpenGroupAnim->SetActive(true);
}

void MarathoneWindow::Close() { GetGameObject()->SetActive(false); }

void MarathoneWindow::ClickStage2() {
  if (isLock || !gameplayManager) return;
  // Both buttons share this lock, so one press per opening gets through; Open releases it for the
  // next stage.
  isLock = true;
  gameplayManager->Stage2ToGo(true);
}

void MarathoneWindow::ClickNext() {
  if (isLock || !gameplayManager) return;
  isLock = true;
  gameplayManager->ToMenu();
}

std::string MarathoneWindow::FinishTimeText() const { return finishTime ? finishTime->GetText() : std::string(); }
engine::Color MarathoneWindow::FinishTimeColor() const {
  return finishTime ? finishTime->GetColor() : engine::Color::White();
}

// ---------------------------------------------------------------- timer

namespace Gameplay {

const Menu::WidgetTable TimerOut::kWidgets{"TimerOut",
                                           {
                                               {"time", &TimerOut::time, "Time", Menu::WidgetFlags::Required},
                                               {"lowTimeAnim", &TimerOut::lowTimeAnim},
                                           }};

void TimerOut::Configure(const engine::Json& v) { widgets_.Read(v); }

void TimerOut::Awake() { Bind(); }

void TimerOut::Init(GameplayManagerBase* manager, int reqMilliseconds) {
  Bind();
  if (time) {
    time->SetText(Timer::GetTimerFormatMS(reqMilliseconds));
    time->SetColor(engine::Color::White());
  }
  // The old handlers must be removed before the fields are rebound below, because those fields are
  // what identifies them. Without this, a second Init on the same manager would leave two
  // subscriptions.
  if (auto* old = gameplayManager.Get()) {
    old->actionGo.Remove(goHandler_);
    old->actionFinishGame.Remove(finishHandler_);
  }
  gameplayManager = manager;
  goHandler_ = engine::Action<>::Bind(this, &TimerOut::OnGo);
  finishHandler_ = engine::Action<>::Bind(this, &TimerOut::OnFinish);
  if (manager) {
    manager->actionGo.Add(goHandler_);
    manager->actionFinishGame.Add(finishHandler_);
  }
  // The countdown stays idle, showing the full limit, because TickTimer returns while this is
  // false.
  isWork = false;
}

void TimerOut::OnDestroy() {
  // The handlers are bound to this object, so they must not stay in a manager that outlives it.
  if (auto* m = gameplayManager.Get()) {
    m->actionGo.Remove(goHandler_);
    m->actionFinishGame.Remove(finishHandler_);
  }
}

// Stops further ticks, so the text and colour stay as they were at the finish.
void TimerOut::OnFinish() {
  isWork = false;
  SetWarning(false);
}

void TimerOut::SetWarning(bool on) {
  // Kept apart from the animator, which is optional: TickTimer uses this flag to raise the warning
  // once, even when there is nothing to animate.
  warning_ = on;
  if (lowTimeAnim) lowTimeAnim->SetEnabled(on);
}

bool TimerOut::IsLowTimeWarning() const { return warning_; }
std::string TimerOut::Text() const { return time ? time->GetText() : std::string(); }

void TimerOut::TickTimer(float t) {
  if (!isWork) return;
  // Past zero the text turns red once and the warning ends. It cannot come back while t is
  // negative, since the next check needs t above 0.
  if (t < 0 && !isRed) {
    isRed = true;
    if (time) time->SetColor(kRed);
    SetWarning(false);
  }
  if (t > 0 && t < 6 && !warning_) SetWarning(true);
  // One beep per threshold crossed: with the counter at 5, t = 4.9 beeps and lowers it to 4, so
  // the next comes below 4. After a jump to 2.2 the counter catches up one step per tick, beeping
  // on three ticks in a row. The -0.5 bound leaves room for a beep just after zero and then ends
  // them.
  if (t > -0.5f && t < 6 && t < counterLowSound) {
    // Lowered even when there is no sound player, so the log line below appears once per step and
    // not on every tick.
    counterLowSound -= 1;
    auto* sound = gameplayManager ? gameplayManager->GetSoundEmitter() : nullptr;
    if (sound) sound->PlaySound(SoundType::MarathonTimeLow);
    else Logger::Log("No race sound player: the marathon's low-time beep is silent");
  }
  if (time) time->SetText(Timer::GetTimerFormatMS(t));
}

}  // namespace Gameplay
