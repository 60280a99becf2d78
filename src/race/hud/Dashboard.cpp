/*
 * Turns touches and keys into gas and brake events for the race display, and runs the start-boost
 * zone and the surrender offer. Awake resolves the widgets and hooks up the pedals; Init must
 * follow, because pedal events and the surrender go through the display it stores. Each pedal
 * keeps a set of the sources holding it, shared by pointers and keys, and only a change between
 * empty and non-empty reaches the display. The surrender button and its timeout end in the same
 * method, which acts once.
 */
#include "race/hud/Dashboard.h"

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "race/hud/DashboardNeedles.h"
#include "race/managers/GameplayManagerBase.h"
#include "race/hud/UIGameplayManager.h"

namespace Gameplay {

namespace {
/// The keyboard's source id among the pointers that hold a pedal.
constexpr int kKeySource = -1000;
}  // namespace

void DashboardBase::Init(UIGameplayManagerBase* display, GameplayManagerBase* manager) {
  uIGameplayManager = display;
  gameplayManager = manager;
}

const Menu::WidgetTable BottomPanel::kWidgets{
    "BottomPanel",
    {
        {"timerTxt", &BottomPanel::timerTxt, "Time"},
        {"speedTxt", &BottomPanel::speedTxt, "Speed"},
        {"numTrans", &BottomPanel::numTrans, "Gear"},
        {"fuelLowIcon", &BottomPanel::fuelLowIcon, "FuelLow"},
        {"tutorBoostZone", &BottomPanel::tutorBoostZone, "TutorBoostZone"},
        {"surrendedFuelEnd", &BottomPanel::surrendedFuelEnd, "SurrenderButton", Menu::WidgetFlags::IfPresent},
        Menu::OnClick("surrendedFuelEnd", &BottomPanel::SurrendedClick, "SurrenderButton"),
        {"dashboardTransform", &BottomPanel::dashboardTransform, "Dashboard"},
        {"gazTransform", &BottomPanel::gazTransform, "Gas", Menu::WidgetFlags::Required},
        {"breakTransform", &BottomPanel::breakTransform, "Brake", Menu::WidgetFlags::Required},
        {"tachometer", &BottomPanel::tachometer},
        {"fuelmeter", &BottomPanel::fuelmeter},
        {"speedmeter", &BottomPanel::speedmeter},
        {"rpmBoostAnimation", &BottomPanel::rpmBoostAnimation},
        {"greenZomeTachometer", &BottomPanel::greenZomeTachometer},
    }};

void BottomPanel::Configure(const engine::Json& v) { widgets_.Read(v); }

void BottomPanel::Awake() {
  widgets_.Resolve(*this);
  // Each pedal takes its own touches; a finger on the gas and one on the brake work together.
  auto pedal = [&](engine::RectTransform* rect, void (BottomPanel::*down)(engine::PointerEventData&),
                   void (BottomPanel::*up)(engine::PointerEventData&)) {
    // A pedal the binding did not find is skipped; the keys still work without it.
    if (!rect) return;
    engine::GameObject* g = rect->GetGameObject();
    auto* touch = g->GetComponent<PedalTouch>();
    // An existing touch component is reused, so a press is not reported by two of them.
    if (!touch) touch = g->AddComponent<PedalTouch>();
    touch->onDown.Add(engine::Action<engine::PointerEventData&>::Bind(this, down));
    touch->onUp.Add(engine::Action<engine::PointerEventData&>::Bind(this, up));
  };
  pedal(gazTransform.Get(), &BottomPanel::GazPEDown, &BottomPanel::GazPEUp);
  pedal(breakTransform.Get(), &BottomPanel::BreakPEDown, &BottomPanel::BreakPEUp);
}

void BottomPanel::Init(UIGameplayManagerBase* display, GameplayManagerBase* manager) {
  DashboardBase::Init(display, manager);
  for (auto* needle : {tachometer.Get(), speedmeter.Get(), fuelmeter.Get()})
    if (needle) needle->Init();
  // The offer and the boost hint start hidden, whatever state the scene was saved in.
  if (surrendedFuelEnd) surrendedFuelEnd->GetGameObject()->SetActive(false);
  if (tutorBoostZone) tutorBoostZone->SetActive(false);
  if (manager) {
    // The bound handler is kept in a field because OnDestroy needs the same one to take it off the
    // manager.
    stage2Handler_ = engine::Action<>::Bind(this, &BottomPanel::OnStage2);
    manager->actionStage2.Add(stage2Handler_);
  }
}

void BottomPanel::OnStage2() {
  if (rpmBoostAnimation) rpmBoostAnimation->StartAnimate();
}

void BottomPanel::OnDestroy() {
  // Without this the manager's event would still call into a destroyed panel. The manager may
  // already be gone, hence the check.
  if (auto* m = gameplayManager.Get()) m->actionStage2.Remove(stage2Handler_);
}

void BottomPanel::SetActive(bool active) { GetGameObject()->SetActive(active); }

// ---------------------------------------------------------------- pedals

void BottomPanel::Hold(std::set<int>& holders, int source, bool down, bool gas) {
  // Example: finger 0 presses the gas, which raises true; the key joins and nothing is raised; the
  // finger lifts and nothing is raised; the key lifts and false is raised. A repeated press or an
  // unmatched release changes nothing either.
  const bool before = !holders.empty();
  if (down) holders.insert(source);
  else holders.erase(source);
  const bool after = !holders.empty();
  if (before == after) return;
  auto* display = uIGameplayManager.Get();
  // The set is already updated here, so IsGasHeld and IsBrakeHeld stay right even without a
  // display.
  if (!display) return;
  if (gas) display->gazActionPress.Invoke(after);
  else display->breakActionPress.Invoke(after);
}

void BottomPanel::GazPEDown(engine::PointerEventData& e) { Hold(gasHolders_, e.pointerId, true, true); }
void BottomPanel::GazPEUp(engine::PointerEventData& e) { Hold(gasHolders_, e.pointerId, false, true); }
void BottomPanel::BreakPEDown(engine::PointerEventData& e) { Hold(brakeHolders_, e.pointerId, true, false); }
void BottomPanel::BreakPEUp(engine::PointerEventData& e) { Hold(brakeHolders_, e.pointerId, false, false); }

void BottomPanel::Update() {
  using engine::Input;
  using engine::KeyCode;
  const bool gas = Input::GetKey(KeyCode::Right) || Input::GetKey(KeyCode::D);
  const bool brake = Input::GetKey(KeyCode::Left) || Input::GetKey(KeyCode::A);
  // The key state is polled each frame but passed on only when it differs from what the set
  // records. A key still down after ReleaseAll therefore counts as a new press at the next Update.
  if (gas != gasHolders_.contains(kKeySource)) Hold(gasHolders_, kKeySource, gas, true);
  if (brake != brakeHolders_.contains(kKeySource)) Hold(brakeHolders_, kKeySource, brake, false);
}

void BottomPanel::OnDisable() { ReleaseAll(); }

void BottomPanel::ReleaseAll() {
  // A hidden panel gets no releases: whatever held a pedal lets go now, so no pedal stays down.
  for (int source : std::set<int>(gasHolders_)) Hold(gasHolders_, source, false, true);
  // Hold erases from the set it is given, so the loop walks a copy; erasing from the set being
  // walked would invalidate the iterator.
  for (int source : std::set<int>(brakeHolders_)) Hold(brakeHolders_, source, false, false);
}

// ---------------------------------------------------------------- dials and start boost

void BottomPanel::SetRPMBoostZoneMinMaxValue(float start, float end) {
  // The zone is laid out in the tachometer's own angles, so nothing can be placed without that
  // dial.
  if (!tachometer) return;
  const float s = tachometer->startFinishDegreeRotation.x;
  const float e = tachometer->startFinishDegreeRotation.y;
  const float d = tachometer->GetDeltaDegree();
  if (greenZomeTachometer) {
    // A fraction f of the dial sits at angle s + f x d. With s = 100 and d = -200, a zone from 0.6
    // to 0.8 starts at -20, ends at -60 and gets a fill of 0.2 x 0.74 = 0.148.
    greenZomeTachometer->GetTransform().SetLocalRotation(s + start * d);
    greenZomeTachometer->SetFillAmount((end - start) * 0.74f);
  }
  if (rpmBoostAnimation) rpmBoostAnimation->Init(s, e, s + start * d, s + end * d, greenZomeTachometer.Get());
}

void BottomPanel::CarBoostDetect(int mod) {
  // The needle's value at the moment of the verdict is passed on, so this must be called before
  // the needle moves further.
  if (rpmBoostAnimation && tachometer) rpmBoostAnimation->SetShadowPos(tachometer->GetCurrValue(), mod);
}

// ---------------------------------------------------------------- surrender

void BottomPanel::SurrendBtnOpen() {
  if (surrendered_) return;
  if (surrendedFuelEnd) surrendedFuelEnd->GetGameObject()->SetActive(true);
  // A repeated call restarts the wait instead of leaving two timeouts running.
  StopRoutine(surrendWait_);
  surrendWait_ = StartRoutine(SurrendedWait());
}

engine::Routine BottomPanel::SurrendedWait() {
  co_await engine::WaitSeconds{kSurrenderWait};
  // The handle is cleared before SurrendedClick, which would otherwise stop the very routine it is
  // being called from.
  surrendWait_ = {};  // this routine is ending; nothing to stop
  SurrendedClick();
}

bool BottomPanel::IsSurrenderOffered() const {
  return surrendedFuelEnd && surrendedFuelEnd->GetGameObject()->ActiveSelf();
}

void BottomPanel::SurrendedClick() {
  // Once: the tap and the timeout must not both give up the race.
  if (surrendered_) return;
  // Set before the display is told, so a call that comes back here during the surrender returns at
  // once.
  surrendered_ = true;
  if (surrendedFuelEnd) surrendedFuelEnd->GetGameObject()->SetActive(false);
  // After a tap this cancels the pending timeout; after the timeout the handle is already empty.
  StopRoutine(surrendWait_);
  surrendWait_ = {};
  if (auto* display = uIGameplayManager.Get()) display->SurranderAfterFuelEnd();
}

engine::RectTransform* BottomPanel::GetDashboardTransform() const { return dashboardTransform.Get(); }
engine::RectTransform* BottomPanel::GetGazTransform() const { return gazTransform.Get(); }
engine::RectTransform* BottomPanel::GetBreakTransform() const { return breakTransform.Get(); }

}  // namespace Gameplay
