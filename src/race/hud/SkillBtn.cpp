/*
 * Runs the skill button as a cycle: a refill fills the ring, the ready face appears, and a click
 * fires the skill and starts the next refill. The loader object's active state doubles as the
 * refilling flag, which the routine and Stop set and Click tests. Init must follow Configure,
 * because it copies the configured pictures, and enabling the button starts a refill only after
 * Init. Stop ends the cycle and disables the component.
 */
#include "race/hud/SkillBtn.h"

#include "core/Analytics.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/core/Json.h"
#include "race/hud/UIGameplayManager.h"
#include "track/TrackAssets.h"

namespace Gameplay {

namespace {
constexpr std::string_view kCtx = "skill button";
}  // namespace

void SkillBtn::Configure(const engine::Json& v) {
  namespace J = engine::json;
  widgets_.Read(v);
  readyState_ = J::GetString(v, "readyState", readyState_, kCtx);
  speedupSkillBg = StringList(v, "speedupSkillBg", kCtx);
}

// The face is the button's own picture unless the template names another.
const Menu::WidgetTable SkillBtn::kWidgets{std::string(kCtx),
                                           {
                                               {"bg", &SkillBtn::bg, "."},
                                               {"loader", &SkillBtn::loader},
                                               {"readyAnimator", &SkillBtn::readyAnimator},
                                           }};

void SkillBtn::Awake() {
  widgets_.Resolve(*this);
  if (auto* button = GetGameObject()->GetComponent<engine::Button>())
    button->onClick.Add(engine::Action<>(engine::WhileAlive(this, &SkillBtn::Click)));
}

void SkillBtn::Init(TypeSkill type, UIGameplayManagerBase* display) {
  coolDownSec = 11;
  typeSkill = type;
  uIGameplayManagerBase = display;
  skillSprites[TypeSkill::Speedup] = speedupSkillBg;
  isInit = true;
}

void SkillBtn::OnEnable() {
  if (isInit) Cooldown();
}

void SkillBtn::Cooldown() {
  // Ends a running refill first; two at once would both add to the ring and fill it too soon.
  StopRoutine(refill_);
  refill_ = StartRoutine(ColldownAnimate());
}

void SkillBtn::SetFace(size_t index) {
  auto it = skillSprites.find(typeSkill);
  if (!bg || it == skillSprites.end() || index >= it->second.size()) return;
  bg->SetSprite(it->second[index]);
}

// Without a loader this is never true, so clicks are not held back.
bool SkillBtn::IsRefilling() const { return loader && loader->GetGameObject()->ActiveSelf(); }

engine::Routine SkillBtn::ColldownAnimate() {
  timeAnimate = static_cast<float>(coolDownSec);
  SetFace(0);
  if (loader) {
    loader->GetGameObject()->SetActive(true);
    loader->SetFillAmount(0);
  }
  while (loader && loader->FillAmount() < 1) {
    co_await engine::NextFrame{};
    // With timeAnimate at 11, a frame of 0.05 s adds about 0.0045, so the ring takes about 220
    // such frames.
    if (loader) loader->SetFillAmount(loader->FillAmount() + engine::Time::DeltaTime() / timeAnimate);
  }
  if (loader) loader->GetGameObject()->SetActive(false);
  SetFace(1);
  if (readyAnimator) {
    readyAnimator->SetEnabled(true);
    readyAnimator->Play(readyState_);
  }
}

void SkillBtn::Click() {
  if (!IsActiveAndEnabled() || IsRefilling()) return;
  // The refill starts before the listeners run, so a listener that calls Stop is not undone by it.
  Cooldown();
  Menu::Analytics::Send("gameplay_skillpressed");
  if (auto* display = uIGameplayManagerBase.Get()) display->onSkillClick.Invoke();
  if (readyAnimator) readyAnimator->SetTrigger("inactive");
}

void SkillBtn::Stop() {
  StopRoutine(refill_);
  if (readyAnimator) {
    readyAnimator->SetTrigger("inactive");
    readyAnimator->SetEnabled(false);
  }
  if (loader) {
    loader->GetGameObject()->SetActive(false);
    loader->SetFillAmount(0);
  }
  SetFace(0);
  // With the ring hidden IsRefilling is false, so it is the disabled component that makes Click
  // return.
  SetEnabled(false);
}

}  // namespace Gameplay
