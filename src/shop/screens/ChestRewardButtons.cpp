/*
 * Keeps each chest button's look in step with server time. OnEnable fetches the model, applies the
 * look and subscribes Tick to the shared timer; each Tick compares the next opening time with the
 * clock and reaches OnChangeStatus through SetIsAvailable only when readiness changes. The ad
 * chest adds a condition on videos to the time, and the fuel chest asks for new timings once its
 * window has ended. InitData has to run before a readiness check, because both subclasses fetch
 * their model there.
 */
#include "shop/screens/ChestRewardButtons.h"

#include "core/Analytics.h"
#include "core/Localizer.h"
#include "core/Logger.h"
#include "core/SoundController.h"
#include "core/Timer.h"
#include "data/DataManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "publisher/DarvAds.h"
#include "shop/DataFreeChests.h"
#include "ui/BaseView.h"
#include "ui/UIManager.h"
#include "ui/ViewType.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& part, bool shown) {
  if (auto* g = part.Get()) g->SetActive(shown);
}

// The shapes carry their own colours (no sprite to tint), so the look keeps each image's colour
// and changes only its alpha.
void Tint(const engine::GameObject* root, float alpha) {
  if (!root) return;
  for (auto* g : root->GetComponentsInChildren<engine::Image>(true)) {
    engine::Color c = g->GetColor();
    // Replaces the authored alpha instead of scaling it: an image authored at 0.3 goes to 0.5 or
    // 1.
    c.a = alpha;
    g->SetColor(c);
  }
}

}  // namespace

const Menu::WidgetTable ChestRewardBtnBase::kWidgets{"ChestRewardBtnBase",
                                                     {
                                                         {"chestImage", &ChestRewardBtnBase::chestImage},
                                                         {"shineGO", &ChestRewardBtnBase::shineGO},
                                                         {"readyGO", &ChestRewardBtnBase::readyGO},
                                                         {"timerGO", &ChestRewardBtnBase::timerGO},
                                                         {"timerTxt", &ChestRewardBtnBase::timerTxt},
                                                         {"chestAnimator", &ChestRewardBtnBase::chestAnimator},
                                                         {"BackGO", &ChestRewardBtnBase::BackGO},
                                                         Menu::OnClick("button", &ChestRewardBtnBase::Click, "."),
                                                     }};

void ChestRewardBtnBase::Configure(const engine::Json& values) { widgets_.Read(values); }

void ChestRewardBtnBase::OnEnable() {
  widgets_.ResolveOnce(*this);
  baseView = engine::Ref<BaseView>(GetGameObject()->GetComponentInParent<BaseView>());
  InitData();
  isAvailable = IsReadyNow();
  // Called directly, because SetIsAvailable ignores an equal value: isAvailable starts as false,
  // so a chest that isn't ready would not get its dimmed look.
  OnChangeStatus();
  if (!subscribed_) {
    tick_ = engine::Action<>::Bind(this, &ChestRewardBtnBase::Tick);
    Timer::onTick.Subscribe(tick_);
    subscribed_ = true;
  }
  // Fills in the countdown at once, without waiting for the next timer tick.
  Tick();
}

void ChestRewardBtnBase::OnDisable() {
  if (subscribed_) Timer::onTick.Unsubscribe(tick_);
  subscribed_ = false;
}

void ChestRewardBtnBase::SetIsAvailable(bool available) {
  if (available == isAvailable) return;
  isAvailable = available;
  OnChangeStatus();
}

void ChestRewardBtnBase::OnChangeStatus() {
  Show(shineGO, isAvailable);
  Show(readyGO, isAvailable);
  Show(timerGO, !isAvailable);
  const float alpha = isAvailable ? 1.f : 0.5f;
  if (auto* a = chestAnimator.Get()) {
    Tint(a->GetGameObject(), alpha);
    a->SetEnabled(isAvailable);
  }
  Tint(BackGO.Get(), alpha);
  // Without a menu sound controller the call only logs.
  if (isAvailable) Menu::SoundController::PlaySingle(Menu::SoundClipType::AdsTimerReady);
}

// Strict: with a next time of 1000 the chest still waits at 1000, with 0 left on the countdown,
// and is ready at 1001.
bool ChestRewardBtnBase::IsReadyNow() { return GetNextAvailable() < Timer::ServerTimeNow(); }

void ChestRewardBtnBase::Tick() {
  const int64_t left = GetNextAvailable() - Timer::ServerTimeNow();
  SetIsAvailable(IsReadyNow());
  if (isAvailable) return;
  // A negative time left gets here only when an override of IsReadyNow holds the chest back after
  // its time, so NotReadyText explains the wait in place of a countdown.
  if (auto* t = timerTxt.Get())
    t->SetText(left < 0 ? NotReadyText() : Timer::GetTimerFormat(static_cast<int32_t>(left)));
}

void ChestRewardBtnBase::OpenPopup(Menu::ViewType viewType) {
  auto* ui = Menu::UIManager::Instance();
  if (!ui) return;
  auto* view = baseView.Get();
  ui->OpenWindow(viewType, nullptr, view ? view->GetParentView() : nullptr);
}

// ---------------------------------------------------------------- the ad chest

void AdsChestRewardBtn::InitData() {
  model = DataModel<DataAdsReward>();
  if (!model) Logger::LogError("The ad chest button has no DataAdsReward model");
}

// INT32_MAX keeps a button without a model waiting. At a clock of 1700000000 the time left would
// be 447483647, which still fits the int32_t cast in Tick.
int32_t AdsChestRewardBtn::GetNextAvailable() { return model ? model->NextAvailable : INT32_MAX; }

namespace {
// Without the ads kit (a test's menu) nothing is known of the device: the time alone decides.
bool VideosPossible() {
  auto* kit = DarvAds::Kit();
  return !kit || kit->RewardIsPossible();
}
}  // namespace

bool AdsChestRewardBtn::IsReadyNow() { return ChestRewardBtnBase::IsReadyNow() && VideosPossible(); }

std::string AdsChestRewardBtn::NotReadyText() const {
  return VideosPossible() ? std::string() : Localizer::GetTextLocalize("lobby_ads_chest_novideo");
}

void AdsChestRewardBtn::OnBtnClick() {
  Menu::Analytics::Send("ads_chest_lobby_click");
  OpenPopup(Menu::ViewType::PopupAdsReward);
}

// ---------------------------------------------------------------- the fuel chest

void FuelChestRewardBtn::InitData() {
  isUpdatedTimings = false;
  fuelChestReward = DataModel<DataFuelChestReward>();
  if (!fuelChestReward) Logger::LogError("The fuel chest button has no DataFuelChestReward model");
}

int32_t FuelChestRewardBtn::GetNextAvailable() {
  return fuelChestReward ? fuelChestReward->timings.startTime : INT32_MAX;
}

void FuelChestRewardBtn::Tick() {
  ChestRewardBtnBase::Tick();
  // Goes on only once the window's end is strictly in the past: an end of 500 sends the request at
  // 501.
  if (!fuelChestReward || isUpdatedTimings || fuelChestReward->timings.endTime >= Timer::ServerTimeNow()) return;
  if (auto* timings = DataModel<DataFuelChestTimings>()) timings->LoadData(nullptr);
  // Set even when there is no timings model, so a single attempt is made until the next enabling
  // or click.
  isUpdatedTimings = true;
}

void FuelChestRewardBtn::OnBtnClick() {
  Menu::Analytics::Send("fuel_chest_lobby_click");
  OpenPopup(Menu::ViewType::PopupFuelChestReward);
  isUpdatedTimings = false;
}
