/*
 * Drives the two free chest popups, one unlocked by watching a video and one open during a time
 * window. In both, a timer's Tick compares server time with the data model and picks a state, and
 * the state setter changes the widgets only when the state differs. A claim locks the buttons,
 * sends the model's request and, on success, hands the loot to the chest-open popup before the
 * lock is released. Open resets the state to none so that the first Tick applies whatever state it
 * finds. The ad popup also runs a polling routine that must not outlive its watching state.
 */
#include "shop/screens/FreeChestPopups.h"

#include <memory>

#include "core/Analytics.h"
#include "core/Localizer.h"
#include "core/Logger.h"
#include "core/MainThreadDispatcher.h"
#include "core/Timer.h"
#include "data/DataManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "publisher/DarvAds.h"
#include "shop/DataFreeChests.h"
#include "ui/SharedPopupInfos.h"
#include "ui/UIManager.h"

namespace {

constexpr float kReadinessPollSeconds = 0.1f;

void Show(const engine::Ref<engine::GameObject>& part, bool shown) {
  if (auto* g = part.Get()) g->SetActive(shown);
}

void Animate(const engine::Ref<engine::Animator>& animator, bool running) {
  if (auto* a = animator.Get()) a->SetEnabled(running);
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& value) {
  if (auto* t = label.Get()) t->SetText(value);
}

std::string Countdown(int64_t seconds) { return Timer::GetTimerFormat(static_cast<int32_t>(seconds)); }

// The open view of a type, found afresh on the main thread (a view gone meanwhile is none).
template <class V>
V* OpenView(Menu::ViewType type) {
  auto* ui = Menu::UIManager::Instance();
  if (!ui) return nullptr;
  // The first view of the type settles it: if that one is not a V, the result is null and the
  // search ends.
  for (auto* v : ui->Views())
    if (v->GetViewType() == type) return dynamic_cast<V*>(v);
  return nullptr;
}

// The chest-open popup with the reward, under the given back-chain entry; it grants the loot.
void OpenChest(Menu::UIManager* ui, ParentViewPtr parent, PopupChestOpenInfo::ChestOpenType chest, const char* titleKey,
               std::shared_ptr<Menu::ILoot> loot) {
  if (!ui) return;
  auto info = std::make_shared<PopupChestOpenInfo>();
  info->isShowAnimation = true;
  info->chestType = chest;
  info->title = Localizer::GetTextLocalize(titleKey);
  info->loot = std::move(loot);
  ui->OpenWindow(Menu::ViewType::PopupChestOpen, info, std::move(parent));
}

}  // namespace

namespace Menu::PopupAdsReward {

const WidgetTable PopupAdsRewardView::kWidgets{"Menu::PopupAdsReward::PopupAdsRewardView",
                                               {
                                                   {"waitGO", &PopupAdsRewardView::waitGO},
                                                   {"watchBtnGO", &PopupAdsRewardView::watchBtnGO},
                                                   {"confirmBtnGO", &PopupAdsRewardView::confirmBtnGO},
                                                   {"timerBtnGO", &PopupAdsRewardView::timerBtnGO},
                                                   {"timerTxt", &PopupAdsRewardView::timerTxt},
                                                   {"closeBtnGO", &PopupAdsRewardView::closeBtnGO},
                                                   {"fadeCloseBtn", &PopupAdsRewardView::fadeCloseBtn},
                                                   {"chestAnimator", &PopupAdsRewardView::chestAnimator},
                                                   Menu::OnClick("watchBtnGO", &PopupAdsRewardView::WatchAdClick),
                                                   Menu::OnClick("closeBtnGO", &PopupAdsRewardView::CloseClick),
                                                   Menu::OnClick("fadeCloseBtn", &PopupAdsRewardView::CloseClick),
                                               }};

void PopupAdsRewardView::Configure(const engine::Json& v) {
  BaseView::Configure(v);
  widgets_.Read(v);
}

void PopupAdsRewardView::Init(UIManager* manager, DataManager* data) {
  BaseView::Init(manager, data);
  widgets_.Resolve(*this);
}

void PopupAdsRewardView::Open(OpenInfoPtr info, ParentViewPtr parent) {
  // Fetched at each opening and ahead of Tick, which does nothing without a model.
  dataAdsReward = DataModel<DataAdsReward>();
  tick_.Start(engine::Action<>::Bind(this, &PopupAdsRewardView::Tick));
  BaseView::Open(info, parent);
  // Each opening applies its state afresh (the readiness poll ended with the last closing).
  state = AdsPopupState::none;
  Tick();
}

void PopupAdsRewardView::Close(bool isPreviousOpen) {
  // Before the base closing, so that the poll can't show the watch button on a popup that is going
  // away.
  StopPoll();
  tick_.Stop();
  BaseView::Close(isPreviousOpen);
}

void PopupAdsRewardView::OnDisable() {
  // Repeats the stops of Close for a view that is disabled without being closed; with polling_
  // already false, StopPoll stops nothing.
  StopPoll();
  tick_.Stop();
}

void PopupAdsRewardView::Tick() {
  // Leaving collect is up to the reward's answer. Without this guard the next tick would still see
  // the old time as passed and go back to watchReady while the request is out.
  if (state == AdsPopupState::collect || !dataAdsReward) return;
  const int64_t left = dataAdsReward->NextAvailable - Timer::ServerTimeNow();
  // With a next time of 1000, a clock of 997 shows a countdown of 3 and a clock of 1000 already
  // offers the video.
  if (left <= 0) {
    CheckState(AdsPopupState::watchReady);
  } else {
    CheckState(AdsPopupState::wait);
    SetText(timerTxt, Countdown(left));
  }
}

void PopupAdsRewardView::CheckState(AdsPopupState next) {
  // Tick calls this again and again with an unchanged state. Going on regardless would restart the
  // poll at each tick and hide a watch button that is already showing.
  if (next == state) return;
  state = next;
  SetWatchAdBtnActive(state == AdsPopupState::watchReady);
  Show(timerBtnGO, state == AdsPopupState::wait);
  // The close controls go while a watched video's reward is being claimed, so the player can't
  // leave before the answer.
  const bool closable = state != AdsPopupState::collect;
  Show(closeBtnGO, closable);
  if (auto* fade = fadeCloseBtn.Get()) fade->SetInteractable(closable);
  Animate(chestAnimator, state == AdsPopupState::watchReady || state == AdsPopupState::collect);
}

void PopupAdsRewardView::SetWatchAdBtnActive(bool active) {
  // The watch button starts hidden even when active is true: the waiting sign stands in for it
  // until ReadinessPoll finds a video ready and swaps the two.
  Show(watchBtnGO, false);
  Show(waitGO, active);
  StopPoll();
  if (!active) return;
  if (!GetGameObject()->ActiveInHierarchy()) GetGameObject()->SetActive(true);
  poll_ = StartRoutine(ReadinessPoll());
  polling_ = true;
}

engine::Routine PopupAdsRewardView::ReadinessPoll() {
  while (true) {
    // Looked up on each pass, so a missing ads kit just means another round of waiting.
    auto* ads = DarvAds::get();
    if (ads && ads->RewardIsReady()) {
      Show(watchBtnGO, true);
      Show(waitGO, false);
      // Tells StopPoll that there is no routine left to stop.
      polling_ = false;
      co_return;
    }
    co_await engine::WaitSeconds{kReadinessPollSeconds};
  }
}

void PopupAdsRewardView::StopPoll() {
  if (polling_) StopRoutine(poll_);
  polling_ = false;
}

void PopupAdsRewardView::WatchAdClick() {
  if (isViewLock) return;
  auto* ads = DarvAds::get();
  // Checked before the buttons lock, so a failure here leaves the popup usable.
  if (!ads) {
    Logger::LogError("No ads kit to show the ad chest's video");
    return;
  }
  // Held until the video is reported unfinished or the reward request is answered; CloseClick is
  // refused meanwhile.
  LockButtons();
  Analytics::Send("ads_chest_watch_click");
  // The result may come on the ads kit's own thread: it only posts a bool to the main thread,
  // where the popup is looked up afresh (it may have gone meanwhile).
  ads->RewardShowIgnore(Darv::Ads::dg_OnRewardedNotifier([](bool isFinish, std::string, std::string) {
                          MainThreadDispatcher::Instance().Enqueue([isFinish] {
                            if (auto* view = OpenView<PopupAdsRewardView>(ViewType::PopupAdsReward))
                              view->OnAdWatched(isFinish);
                          });
                        }),
                        "Rewarded AD", "Chest");
}

void PopupAdsRewardView::OnAdWatched(bool isFinish) {
  if (isFinish) {
    Analytics::Send("ads_chest_realwatched");
    CheckState(AdsPopupState::collect);
    if (dataAdsReward) dataAdsReward->LoadData(DataCallback::Bind(this, &PopupAdsRewardView::TakeRewardCallback));
  } else {
    Analytics::Send("ads_chest_notfinished");
    // Called directly because the state is still watchReady, and CheckState would ignore the same
    // value; this restarts the poll for another video.
    SetWatchAdBtnActive(true);
    UnlockButtons();
  }
}

void PopupAdsRewardView::TakeRewardCallback(IData* model) {
  const bool success = model && model->IsSuccess();
  Logger::Log("TakeRewardCallback ", success ? "true" : "false");
  if (success) {
    TakeReward();
    return;
  }
  // Nothing was granted: back to waiting or watching, with the close controls again, so that the
  // player is not held in the collect state.
  state = AdsPopupState::none;
  Tick();
  UnlockButtons();
}

void PopupAdsRewardView::TakeReward() {
  Analytics::Send("ads_chest_takereward_click");
  OpenChest(uiManager.Get(), GetParentView(), PopupChestOpenInfo::ChestOpenType::BlueChest, "ads_reward_title",
            dataAdsReward ? dataAdsReward->loot : nullptr);
  state = AdsPopupState::none;
  // Provisional: the next Tick sets the state from NextAvailable and fills in the countdown.
  CheckState(AdsPopupState::wait);
  UnlockButtons();
}

void PopupAdsRewardView::CloseClick() {
  if (isViewLock) return;
  Analytics::Send("ads_chest_close");
  StopPoll();
  // The manager does the closing when there is one; the direct call is for a view without it.
  // False leaves the view underneath unopened.
  if (auto* m = uiManager.Get()) m->CloseWindow(GetViewType(), false);
  else Close(false);
}

}  // namespace Menu::PopupAdsReward

namespace Menu::PopupFuelChest {

const WidgetTable PopupFuelChestView::kWidgets{"Menu::PopupFuelChest::PopupFuelChestView",
                                               {
                                                   {"confirmBtnGO", &PopupFuelChestView::confirmBtnGO},
                                                   {"timerBtnGO", &PopupFuelChestView::timerBtnGO},
                                                   {"timerTxt", &PopupFuelChestView::timerTxt},
                                                   {"availableTxt", &PopupFuelChestView::availableTxt},
                                                   {"chestAnimator", &PopupFuelChestView::chestAnimator},
                                                   Menu::OnClick("confirmBtnGO", &PopupFuelChestView::TakeRewardClick),
                                                   Menu::OnClick("timerBtnGO", &PopupFuelChestView::OnTimerClick),
                                                   Menu::OnClick("closeButton", &PopupFuelChestView::CloseClick),
                                               }};

void PopupFuelChestView::Configure(const engine::Json& v) {
  BaseView::Configure(v);
  widgets_.Read(v);
}

void PopupFuelChestView::Init(UIManager* manager, DataManager* data) {
  BaseView::Init(manager, data);
  widgets_.Resolve(*this);
  // Localized once here, with the space that parts it from the countdown, because Tick only
  // appends the time left.
  availableTxtLocalized = Localizer::GetTextLocalize("fuel_available") + " ";
}

void PopupFuelChestView::Open(OpenInfoPtr info, ParentViewPtr parent) {
  dataFuelChestReward = DataModel<DataFuelChestReward>();
  tick_.Start(engine::Action<>::Bind(this, &PopupFuelChestView::Tick));
  BaseView::Open(info, parent);
  state = FuelChestPopupState::none;
  Tick();
}

void PopupFuelChestView::Close(bool isPreviousOpen) {
  tick_.Stop();
  BaseView::Close(isPreviousOpen);
}

void PopupFuelChestView::OnDisable() { tick_.Stop(); }

void PopupFuelChestView::Tick() {
  if (!dataFuelChestReward) return;
  const auto& t = dataFuelChestReward->timings;
  const int64_t now = Timer::ServerTimeNow();
  // With a window from 100 to 160: at 100 the chest still waits with 0 left, from 101 to 159 it
  // can be taken with 59 down to 1 left, and from 160 it is not available.
  if (t.startTime - now < 0) {
    if (t.endTime - now <= 0) {
      SetState(FuelChestPopupState::notAvailable);
    } else {
      SetText(availableTxt, availableTxtLocalized + Countdown(t.endTime - now));
      SetState(FuelChestPopupState::collectReady);
    }
  } else {
    SetState(FuelChestPopupState::wait);
    SetText(timerTxt, Countdown(t.startTime - now));
  }
}

void PopupFuelChestView::SetState(FuelChestPopupState next) {
  if (next == state) return;
  state = next;
  const bool ready = state == FuelChestPopupState::collectReady;
  // In notAvailable neither button is shown, and the availability text goes as well.
  Show(confirmBtnGO, ready);
  Show(timerBtnGO, state == FuelChestPopupState::wait);
  Animate(chestAnimator, ready);
  if (auto* t = availableTxt.Get()) t->GetGameObject()->SetActive(ready);
}

void PopupFuelChestView::TakeRewardClick() {
  if (isViewLock || !dataFuelChestReward) return;
  LockButtons();
  // The window counts as closed at once, so the take button goes before the request is out.
  dataFuelChestReward->timings.endTime = 0;
  // With the end at 0 and the start already past, this picks notAvailable and hides the take
  // button without waiting for the next timer tick.
  Tick();
  dataFuelChestReward->LoadData(DataCallback::Bind(this, &PopupFuelChestView::TakeRewardCallback));
}

void PopupFuelChestView::TakeRewardCallback(IData* model) {
  // A failed answer grants nothing and changes no state; only the lock is released.
  if (model && model->IsSuccess() && dataFuelChestReward) {
    Analytics::Send("fuel_chest_takereward_click");
    OpenChest(uiManager.Get(), GetParentView(), PopupChestOpenInfo::ChestOpenType::PinkChest, "fuel_reward_title",
              dataFuelChestReward->loot);
    // Holds only until the next Tick, which reads the timings again.
    SetState(FuelChestPopupState::wait);
  }
  UnlockButtons();
}

void PopupFuelChestView::OnTimerClick() {
  auto* reset = DataModel<DataFuelChestRewardReset>();
  if (!reset) return;
  // Captures nothing, so the answer may come after the popup has gone. The answer isn't looked at:
  // new timings are requested whether or not the reset succeeded.
  reset->LoadData(DataCallback([](IData*) {
    if (auto* timings = DataModel<DataFuelChestTimings>()) timings->LoadData(nullptr);
  }));
}

void PopupFuelChestView::CloseClick() {
  if (isViewLock) return;
  Analytics::Send("fuel_chest_close");
  if (auto* m = uiManager.Get()) m->CloseWindow(GetViewType(), false);
  else Close(false);
}

}  // namespace Menu::PopupFuelChest
