#include "race/hud/Dashboard.h"

#include "core/Logger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/input/Input.h"
#include "engine/io/JsonAccess.h"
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

template <class T>
T* Part(const engine::Component& owner, const std::string& path) {
  if (path.empty()) return nullptr;
  auto* t = owner.GetTransform().Find(path);
  if (!t) {
    Logger::LogWarning("The dashboard has no ", path);
    return nullptr;
  }
  return t->GetGameObject()->GetComponent<T>();
}
}  // namespace

void DashboardBase::Init(UIGameplayManagerBase* display, GameplayManagerBase* manager) {
  uIGameplayManager = display;
  gameplayManager = manager;
}

void BottomPanel::Configure(const engine::Json& v) {
  engine::json::Reader(v, "BottomPanel")
      .Read("timerTxt", settings_.timerTxt)
      .Read("speedTxt", settings_.speedTxt)
      .Read("numTrans", settings_.numTrans)
      .Read("fuelLowIcon", settings_.fuelLowIcon)
      .Read("tutorBoostZone", settings_.tutorBoostZone)
      .Read("surrendedFuelEnd", settings_.surrendedFuelEnd)
      .Read("dashboardTransform", settings_.dashboardTransform)
      .Read("gazTransform", settings_.gazTransform)
      .Read("breakTransform", settings_.breakTransform)
      .Read("tachometer", settings_.tachometer)
      .Read("fuelmeter", settings_.fuelmeter)
      .Read("speedmeter", settings_.speedmeter)
      .Read("rpmBoostAnimation", settings_.rpmBoostAnimation)
      .Read("greenZomeTachometer", settings_.greenZomeTachometer);
}

void BottomPanel::Awake() {
  timerTxt = Part<engine::Text>(*this, settings_.timerTxt);
  speedTxt = Part<engine::Text>(*this, settings_.speedTxt);
  numTrans = Part<engine::Text>(*this, settings_.numTrans);
  fuelLowIcon = Part<engine::Image>(*this, settings_.fuelLowIcon);
  surrendedFuelEnd = Part<engine::Button>(*this, settings_.surrendedFuelEnd);
  tachometer = Part<::RPMRotateUi>(*this, settings_.tachometer);
  fuelmeter = Part<::RPMRotateUi>(*this, settings_.fuelmeter);
  speedmeter = Part<::RPMRotateUi>(*this, settings_.speedmeter);
  rpmBoostAnimation = Part<::RPMBoostAnimation>(*this, settings_.rpmBoostAnimation);
  greenZomeTachometer = Part<engine::Image>(*this, settings_.greenZomeTachometer);
  if (auto* t = settings_.tutorBoostZone.empty() ? nullptr : GetTransform().Find(settings_.tutorBoostZone))
    tutorBoostZone = t->GetGameObject();
  engine::Ref<BottomPanel> self(this);
  if (surrendedFuelEnd)
    surrendedFuelEnd->onClick.Add([self] {
      if (self) self->SurrendedClick();
    });
  // Each pedal takes its own touches; a finger on the gas and one on the brake work together.
  auto pedal = [&](const std::string& path, void (BottomPanel::*down)(engine::PointerEventData&),
                   void (BottomPanel::*up)(engine::PointerEventData&)) {
    auto* t = path.empty() ? nullptr : GetTransform().Find(path);
    if (!t) {
      Logger::LogWarning("The dashboard has no pedal ", path);
      return;
    }
    auto* touch = t->GetGameObject()->GetComponent<PedalTouch>();
    if (!touch) touch = t->GetGameObject()->AddComponent<PedalTouch>();
    touch->onDown.Add(engine::Action<engine::PointerEventData&>::Bind(this, down));
    touch->onUp.Add(engine::Action<engine::PointerEventData&>::Bind(this, up));
  };
  pedal(settings_.gazTransform, &BottomPanel::GazPEDown, &BottomPanel::GazPEUp);
  pedal(settings_.breakTransform, &BottomPanel::BreakPEDown, &BottomPanel::BreakPEUp);
}

void BottomPanel::Init(UIGameplayManagerBase* display, GameplayManagerBase* manager) {
  DashboardBase::Init(display, manager);
  for (auto* needle : {tachometer.Get(), speedmeter.Get(), fuelmeter.Get()})
    if (needle) needle->Init();
  if (surrendedFuelEnd) surrendedFuelEnd->GetGameObject()->SetActive(false);
  if (tutorBoostZone) tutorBoostZone->SetActive(false);
  if (manager) {
    stage2Handler_ = engine::Action<>::Bind(this, &BottomPanel::OnStage2);
    manager->actionStage2.Add(stage2Handler_);
  }
}

void BottomPanel::OnStage2() {
  if (rpmBoostAnimation) rpmBoostAnimation->StartAnimate();
}

void BottomPanel::OnDestroy() {
  if (auto* m = gameplayManager.Get()) m->actionStage2.Remove(stage2Handler_);
}

void BottomPanel::SetActive(bool active) { GetGameObject()->SetActive(active); }

// ---------------------------------------------------------------- pedals

void BottomPanel::Hold(std::set<int>& holders, int source, bool down, bool gas) {
  const bool before = !holders.empty();
  if (down) holders.insert(source);
  else holders.erase(source);
  const bool after = !holders.empty();
  if (before == after) return;
  auto* display = uIGameplayManager.Get();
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
  if (gas != gasHolders_.contains(kKeySource)) Hold(gasHolders_, kKeySource, gas, true);
  if (brake != brakeHolders_.contains(kKeySource)) Hold(brakeHolders_, kKeySource, brake, false);
}

void BottomPanel::OnDisable() { ReleaseAll(); }

void BottomPanel::ReleaseAll() {
  // A hidden panel gets no releases: whatever held a pedal lets go now, so no pedal stays down.
  for (int source : std::set<int>(gasHolders_)) Hold(gasHolders_, source, false, true);
  for (int source : std::set<int>(brakeHolders_)) Hold(brakeHolders_, source, false, false);
}

// ---------------------------------------------------------------- dials and start boost

void BottomPanel::SetRPMBoostZoneMinMaxValue(float start, float end) {
  if (!tachometer) return;
  const float s = tachometer->startFinishDegreeRotation.x;
  const float e = tachometer->startFinishDegreeRotation.y;
  const float d = tachometer->GetDeltaDegree();
  if (greenZomeTachometer) {
    greenZomeTachometer->GetTransform().SetLocalRotation(s + start * d);
    greenZomeTachometer->SetFillAmount((end - start) * 0.74f);
  }
  if (rpmBoostAnimation) rpmBoostAnimation->Init(s, e, s + start * d, s + end * d, greenZomeTachometer.Get());
}

void BottomPanel::CarBoostDetect(int mod) {
  if (rpmBoostAnimation && tachometer) rpmBoostAnimation->SetShadowPos(tachometer->GetCurrValue(), mod);
}

// ---------------------------------------------------------------- surrender

void BottomPanel::SurrendBtnOpen() {
  if (surrendered_) return;
  if (surrendedFuelEnd) surrendedFuelEnd->GetGameObject()->SetActive(true);
  StopRoutine(surrendWait_);
  surrendWait_ = StartRoutine(SurrendedWait());
}

engine::Routine BottomPanel::SurrendedWait() {
  co_await engine::WaitSeconds{kSurrenderWait};
  surrendWait_ = {};  // this routine is ending; nothing to stop
  SurrendedClick();
}

bool BottomPanel::IsSurrenderOffered() const {
  return surrendedFuelEnd && surrendedFuelEnd->GetGameObject()->ActiveSelf();
}

void BottomPanel::SurrendedClick() {
  // Once: the tap and the timeout must not both give up the race.
  if (surrendered_) return;
  surrendered_ = true;
  if (surrendedFuelEnd) surrendedFuelEnd->GetGameObject()->SetActive(false);
  StopRoutine(surrendWait_);
  surrendWait_ = {};
  if (auto* display = uIGameplayManager.Get()) display->SurranderAfterFuelEnd();
}

engine::RectTransform* BottomPanel::Rect(const std::string& path) const {
  auto* t = path.empty() ? nullptr : GetTransform().Find(path);
  return t ? t->GetGameObject()->GetComponent<engine::RectTransform>() : nullptr;
}
engine::RectTransform* BottomPanel::GetDashboardTransform() const { return Rect(settings_.dashboardTransform); }
engine::RectTransform* BottomPanel::GetGazTransform() const { return Rect(settings_.gazTransform); }
engine::RectTransform* BottomPanel::GetBreakTransform() const { return Rect(settings_.breakTransform); }

}  // namespace Gameplay
