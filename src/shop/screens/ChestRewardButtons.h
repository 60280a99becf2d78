#pragma once
// The lobby's free chest buttons. Each shows a countdown at half alpha until its chest's time has
// passed, then the ready look (shine, mark, the chest's idle animation, the ready sound); a click
// opens the chest's popup. They run on their own, wherever a template places them.
#include <cstdint>
#include <string>

#include "core/WidgetBinding.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "ui/ViewType.h"

namespace engine {
class Animator;
class GameObject;
class Text;
}  // namespace engine

class DataAdsReward;
class DataFuelChestReward;

class BaseView;

class ChestRewardBtnBase : public engine::Component {
 public:
  /// Authored values (paths): "chestImage", "shineGO", "readyGO", "timerGO", "timerTxt",
  /// "chestAnimator", "BackGO", "button" ("." by default).
  void Configure(const engine::Json& values) override;

  bool IsAvailable() const { return isAvailable; }
  /// A different value is stored and its look applied; the same value does nothing.
  void SetIsAvailable(bool available);

  virtual void InitData() = 0;
  /// When the chest may next be opened, UTC seconds.
  virtual int32_t GetNextAvailable() = 0;
  /// Once a second while active: turns the button ready when its time has passed and shows the
  /// time left while it has not.
  virtual void Tick();
  /// Whether the chest can be opened now: its time has passed.
  virtual bool IsReadyNow();
  /// The timer's text once the time has passed but the chest is still not ready ("" by default).
  virtual std::string NotReadyText() const { return {}; }
  virtual void OnBtnClick() = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  /// Shows or hides the ready marks and the countdown, tints the chest and the background,
  /// plays the ready sound and runs the chest's animation when available.
  void OnChangeStatus();
  /// Opens a popup under the back-chain entry of the view that holds the button.
  void OpenPopup(Menu::ViewType viewType);

  engine::Ref<engine::GameObject> chestImage, shineGO, readyGO, timerGO, BackGO;
  engine::Ref<engine::Text> timerTxt;
  engine::Ref<engine::Animator> chestAnimator;
  engine::Ref<BaseView> baseView;
  bool isAvailable = false;

 private:
  void Click() { OnBtnClick(); }
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  engine::Action<> tick_;
  bool subscribed_ = false;
};

class AdsChestRewardBtn : public ChestRewardBtnBase {
 public:
  void InitData() override;
  int32_t GetNextAvailable() override;
  void OnBtnClick() override;
  /// Its time has passed and a video can be shown on this device at all: where none ever can
  /// (the desktop's off-device ads client), the chest never looks ready.
  bool IsReadyNow() override;
  /// That no video can be shown here, when so.
  std::string NotReadyText() const override;

 private:
  DataAdsReward* model = nullptr;
};

class FuelChestRewardBtn : public ChestRewardBtnBase {
 public:
  void InitData() override;
  /// The window's opening.
  int32_t GetNextAvailable() override;
  /// The base tick; once the window has closed, the next window is asked for, once per enabling
  /// or click (a server that leaves the window in the past is not asked every second).
  void Tick() override;
  void OnBtnClick() override;
  bool IsUpdatedTimings() const { return isUpdatedTimings; }

 private:
  DataFuelChestReward* fuelChestReward = nullptr;
  bool isUpdatedTimings = false;
};
