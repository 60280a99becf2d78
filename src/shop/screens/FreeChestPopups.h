#pragma once
// The free chests' popups. The ad chest's waits for its time, then for a ready video, plays it
// and asks the server for the reward once it was watched to the end; the fuel chest's counts
// down to the server's window and offers the chest inside it. Both open the chest-open popup
// with the reward.
#include <cstdint>
#include <string>

#include "core/WidgetBinding.h"
#include "engine/core/Action.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "shop/screens/ShopText.h"
#include "ui/BaseView.h"

namespace engine {
class Animator;
class GameObject;
class Selectable;
class Text;
}  // namespace engine

class DataAdsReward;
class DataFuelChestReward;
class IData;

namespace Menu::PopupAdsReward {

enum class AdsPopupState { none = 0, wait = 1, watchReady = 2, collect = 3 };

class PopupAdsRewardView : public BaseView {
 public:
  /// Authored values, besides the base's (paths): "waitGO", "watchBtnGO", "confirmBtnGO",
  /// "timerBtnGO", "timerTxt", "closeBtnGO", "fadeCloseBtn", "chestAnimator".
  void Configure(const engine::Json& values) override;
  ViewType GetViewType() const override { return ViewType::PopupAdsReward; }
  void Init(UIManager* uiManager, DataManager* dataManager) override;
  /// Takes the model, runs the tick once and opens.
  void Open(OpenInfoPtr openInfo, ParentViewPtr parentView) override;
  void Close(bool isPreviousOpen) override;

  /// At opening and once a second: wait with the time left, or watchReady once it has passed;
  /// nothing while the reward is being collected.
  void Tick();
  void WatchAdClick();
  void CloseClick();
  /// The video's result, on the main thread.
  void OnAdWatched(bool isFinish);
  void TakeRewardCallback(IData* model);

  AdsPopupState State() const { return state; }

 protected:
  void OnDisable() override;

 private:
  void CheckState(AdsPopupState next);
  void SetWatchAdBtnActive(bool active);
  void TakeReward();
  engine::Routine ReadinessPoll();
  void StopPoll();

  engine::Ref<engine::GameObject> waitGO, watchBtnGO, confirmBtnGO, timerBtnGO, closeBtnGO;
  engine::Ref<engine::Selectable> fadeCloseBtn;
  engine::Ref<engine::Text> timerTxt;
  engine::Ref<engine::Animator> chestAnimator;
  AdsPopupState state = AdsPopupState::none;
  DataAdsReward* dataAdsReward = nullptr;
  engine::RoutineHandle poll_{};
  bool polling_ = false;
  Menu::TimerTick tick_;
  static const WidgetTable kWidgets;
  WidgetBinding widgets_{kWidgets};
};

}  // namespace Menu::PopupAdsReward

namespace Menu::PopupFuelChest {

enum class FuelChestPopupState { none = 0, wait = 1, collectReady = 2, notAvailable = 3 };

class PopupFuelChestView : public BaseView {
 public:
  /// Authored values, besides the base's (paths): "confirmBtnGO", "timerBtnGO", "timerTxt",
  /// "availableTxt", "chestAnimator", "closeButton".
  void Configure(const engine::Json& values) override;
  ViewType GetViewType() const override { return ViewType::PopupFuelChestReward; }
  void Init(UIManager* uiManager, DataManager* dataManager) override;
  void Open(OpenInfoPtr openInfo, ParentViewPtr parentView) override;
  void Close(bool isPreviousOpen) override;

  /// At opening and once a second: the countdown to the window, the time left inside it, or
  /// nothing once it has closed.
  void Tick();
  void TakeRewardClick();
  void TakeRewardCallback(IData* model);
  /// Asks the server to reset the window, then reloads it.
  void OnTimerClick();
  void CloseClick();

  FuelChestPopupState State() const { return state; }

 protected:
  void OnDisable() override;

 private:
  void SetState(FuelChestPopupState next);

  engine::Ref<engine::GameObject> confirmBtnGO, timerBtnGO;
  engine::Ref<engine::Text> timerTxt, availableTxt;
  engine::Ref<engine::Animator> chestAnimator;
  FuelChestPopupState state = FuelChestPopupState::none;
  DataFuelChestReward* dataFuelChestReward = nullptr;
  std::string availableTxtLocalized;
  Menu::TimerTick tick_;
  static const WidgetTable kWidgets;
  WidgetBinding widgets_{kWidgets};
};

}  // namespace Menu::PopupFuelChest
