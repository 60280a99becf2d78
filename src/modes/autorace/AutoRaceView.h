#pragma once
// The automatic-race screen: three slots, one per car class. An empty slot offers to choose a
// car of its class (the select-car screen in its car-choice mode), a filled slot shows the car in
// line, racing with its countdown and two speed-up buttons (a rewarded video, gold), or finished
// with its reward to take. The slots are sorted finished, racing, in line, empty.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/WidgetBinding.h"
#include "data/CarType.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Delay.h"
#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "modes/DataAutoRace.h"
#include "ui/BaseView.h"
#include "ui/TimerTick.h"

class IData;
class CarInfo;
namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Menu::AutoRace {

class AutoRaceView;
class AutoRaceItem;

/// How a slot opens the select-car screen, which sits beside this screen, to choose a car of its
/// class (engine::Hook<IAutoRaceCarChoice>, installed by the composition root): onCar gets the car
/// sent, onClose runs once when the chooser closes without one; parent is the link the chooser's
/// Back reopens. True when the chooser is on display. The default logs and chooses nothing: the
/// close action runs at once, so the screen does not stay locked.
class IAutoRaceCarChoice {
 public:
  virtual ~IAutoRaceCarChoice() = default;
  virtual bool Open(Menu::UIManager& ui, Menu::CarType carType, std::function<void(int carId)> onCar,
                    std::function<void()> onClose, ParentViewPtr parent);
};

/// The colours of the slot of one car class.
struct ARItemColors {
  Menu::CarType carType = Menu::CarType::Non;
  engine::Color outlineColor{1, 1, 1, 1}, topBgColor{1, 1, 1, 1};
};

/// A silhouette shown in an empty slot of its class.
struct CarTypeObjects {
  Menu::CarType carType = Menu::CarType::Non;
  engine::Ref<engine::GameObject> fadedCarGO;
};

/// The numbers order the slots.
enum class AutoRaceItemState : int { Undetected = -1, RewardReady = 0, InRace = 10, InLine = 20, WaitCarChoose = 30 };

/// The start of the next day in server time: the next midnight UTC.
int64_t NextDayStart(int64_t now);

/// What the two speed-up buttons share: each is shown only while its slot races; while no use
/// is possible its waiting block counts down to the time it waits for, otherwise its button
/// shows; it follows the once-a-second tick while shown.
class ARSpeedUpBtnBase : public engine::Component {
 public:
  /// Shown only while its slot races; shown, it redraws.
  void SetState(bool isInRace);
  virtual void UpdateView() = 0;
  /// The countdown while no use is possible.
  void Tick();
  /// The waiting time has passed and uses are left; a change shows the button or the waiting
  /// block.
  bool IsBtnAvailable();
  virtual void SetBtnAvailable(bool available);

 protected:
  /// Once per slot on the screen's first open: the waiting block shows, the button hides.
  void InitBase(AutoRaceItem* slot);
  /// Server seconds before which no use is offered.
  virtual int64_t WaitingUntil() const = 0;
  virtual int32_t UsesLeft() const = 0;
  void OnEnable() override;
  void OnDisable() override;
  AutoRaceView* View() const;

  engine::Ref<AutoRaceItem> autoRaceItem;
  bool isBtnAvailable = false;
  /// The button, the waiting block and its countdown, the uses left.
  engine::Ref<engine::GameObject> buttonGO, waitGO;
  engine::Ref<engine::Text> waitTimerTxt, countTxt;

 private:
  TimerTick tick_;
};

/// Finish now after a rewarded video; waits for a video to be ready and, after a use, 60 s (the
/// pause is DataAutoRace::nextTimeAdsAvailable, shared by every slot).
class ARAdsSpeedUpBtn : public ARSpeedUpBtnBase {
 public:
  /// Seconds every video button waits after a video speed-up.
  static constexpr int64_t kPauseSeconds = 60;
  /// Seconds between two questions whether a video is ready.
  static constexpr float kPollSeconds = 0.1f;
  /// Authored values: "speedUpAdsCountTxt", "adsSpeedUpBtnGO" (the button), "waitAdsGO",
  /// "waitAdsSpeedUpGO", "adsWaitSpeedUpTimerTxt" (paths).
  void Configure(const engine::Json& values) override;
  /// Also clears the shared pause and forgets a wait for a video.
  void Init(AutoRaceItem* slot, int32_t hoursShift);
  void UpdateView() override;
  /// The button itself shows only once a video is ready.
  void SetBtnAvailable(bool available) override;
  void OnSpeedUpForAdsClick();
  /// The rewarded video's end, on the main thread.
  void OnVideo(bool isFinish);
  bool IsWaitingForVideo() const { return adsLoadWaiting.Valid(); }
  int32_t HoursShift() const { return hoursShift; }

 protected:
  int64_t WaitingUntil() const override;
  int32_t UsesLeft() const override;
  void OnDisable() override;

 private:
  void StartAdLoad();
  void StopAdLoad();
  engine::Routine WaitAdsLoad();
  void OnAnswer(IData* answer);
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  engine::Ref<engine::GameObject> waitAdsGO;
  int32_t hoursShift = 0;
  engine::RoutineHandle adsLoadWaiting;
  engine::DelayHandle startDelay_;
};

/// Finish now for gold, a few times a day.
class ARGoldSpeedUpBtn : public ARSpeedUpBtnBase {
 public:
  /// Authored values: "speedUpCountTxt", "goldSpeedUpBtnGO" (the button), "waitGoldSpeedUpGO",
  /// "goldWaitSpeedUpTimerTxt", "priceTxt" (paths).
  void Configure(const engine::Json& values) override;
  /// Once per slot on the screen's first open; price in gold per use.
  void Init(AutoRaceItem* slot, int32_t price);
  void UpdateView() override;
  void OnSpeedUpForGoldClick();
  void OnConfirm();
  int32_t Price() const { return price; }
  int64_t NextTimeAvailable() const { return nextTimeAvailable; }

 protected:
  int64_t WaitingUntil() const override { return nextTimeAvailable; }
  int32_t UsesLeft() const override;

 private:
  void OnAnswer(IData* answer);
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  engine::Ref<engine::Text> priceTxt;
  int32_t price = 0;
  /// Server seconds; kept by each button.
  int64_t nextTimeAvailable = 0;
};

/// One slot.
class AutoRaceItem : public engine::Component {
 public:
  /// Authored values: "mapImage", "carImage", "titleTxt", "timerGO", "timerTxt",
  /// "arAdsSpeedUpBtn", "arGoldSpeedUpBtn", "fadeGO", "inLineTextGO", "rewardBlockGO", "inRaceGO",
  /// "emptyCarBlock", "selectCarBtnGO", "outlineImg", "glowBgImg", "topBgImage",
  /// "emptyCarTxtGO" (the empty slot's call to send a car), "needCarTxt" (what it says instead
  /// while the player owns no car of its class) (paths), "carTypeObjects" ([{"carType",
  /// "fadedCarGO"}]); the take and select-car buttons are "takeButton" and "selectCarBtnGO".
  void Configure(const engine::Json& values) override;
  void FirstOpen(AutoRaceView* view, Menu::CarType carType, int32_t slotId, const ARItemColors* colors);
  /// The slot's entry, or none (empty).
  void SetDataItem(const DataAutoRaceItem* entry);
  void Tick();
  void SetState(AutoRaceItemState state);
  void SetCarImage(int32_t carId);
  void OnClickChooseCar();
  void SetCar(int32_t carId);
  void OnClickTakeReward();
  /// Racing without a countdown (for the template; nothing in the game calls it).
  void SetFakeInRaceState();

  Menu::CarType CarType() const { return carType; }
  int32_t SlotId() const { return slotId; }
  AutoRaceItemState State() const { return state; }
  int SortIndex() const { return static_cast<int>(state) + slotId; }
  const std::optional<DataAutoRaceItem>& Entry() const { return dataAutoRaceItem; }
  AutoRaceView* View() const;
  ARAdsSpeedUpBtn* AdsButton() const { return arAdsSpeedUpBtn.Get(); }
  ARGoldSpeedUpBtn* GoldButton() const { return arGoldSpeedUpBtn.Get(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  /// The empty slot's call to send a car and its button, or what it needs while the player owns
  /// no car of its class.
  void ShowEmptyPlace();
  void OnSetCarCallback(IData* answer);
  void OnTakeRewardCallback(IData* answer);
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  engine::Ref<engine::Image> mapImage, carImage, outlineImg, glowBgImg, topBgImage;
  engine::Ref<engine::Text> titleTxt, timerTxt, needCarTxt;
  engine::Ref<engine::GameObject> timerGO, fadeGO, inLineTextGO, rewardBlockGO, inRaceGO, emptyCarBlock, selectCarBtnGO,
      emptyCarTxtGO;
  engine::Ref<ARAdsSpeedUpBtn> arAdsSpeedUpBtn;
  engine::Ref<ARGoldSpeedUpBtn> arGoldSpeedUpBtn;
  std::vector<std::pair<Menu::CarType, std::string>> carTypePaths_;
  std::vector<CarTypeObjects> carTypeObjects;
  Menu::CarType carType = Menu::CarType::Non;
  int32_t slotId = 0;
  AutoRaceItemState state = AutoRaceItemState::Undetected;
  std::optional<DataAutoRaceItem> dataAutoRaceItem;
  engine::Ref<AutoRaceView> autoRaceView;
  TimerTick tick_;
};

class AutoRaceView : public BaseView {
 public:
  /// Authored values, besides the base's: "itemsColors" ([{"carType", "outlineColor",
  /// "topBgColor"}]), "maps" (the car class of each slot, in slot order), "itemsRoot" (path),
  /// "autoRaceItemPrefab" (template).
  void Configure(const engine::Json& values) override;
  ViewType GetViewType() const override { return ViewType::AutoRace; }
  /// Makes the three slots.
  void Init(UIManager* uiManager, DataManager* dataManager) override;
  void Open(OpenInfoPtr openInfo, ParentViewPtr parentView) override;
  void Close(bool isPreviousOpen) override;
  /// Closes the screen, without reopening the one before it, for the select-car screen that takes
  /// its place (not counted as the player leaving it).
  void CloseForChooser();
  /// The lobby button's badge: below the mode's opening level 0; otherwise the empty slots (less
  /// one for each of the Swamp and Snow classes the player has no car of), plus the finished ones.
  int GetRedAlert() override;
  /// Redraws the slots from the model, sorts them and unlocks the buttons, unless a car sent is
  /// still waiting for its answer.
  void UpdateItems();
  /// A car was sent (true) or its answer came (false): while one is out the buttons stay locked,
  /// also when the screen opens again.
  void SetCarRequestOut(bool out);
  bool IsInRaceOne() const;

  DataAutoRace* Model() const { return DataAutoRace::Registered(); }
  const std::vector<engine::Ref<AutoRaceItem>>& Items() const { return autoRaceItems; }
  /// What the run's state report shows: each slot in display order with its state, car, times
  /// and its buttons; the day's counters.
  engine::Json StateJson() const;

 private:
  void FirstOpen();
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  std::vector<ARItemColors> itemsColors;
  std::vector<Menu::CarType> maps;
  engine::Ref<engine::GameObject> itemsRoot;
  std::string autoRaceItemPrefab = "menu/autorace/AutoRaceItem";
  std::vector<engine::Ref<AutoRaceItem>> autoRaceItems;
  bool isFirstOpen = true;
  int carRequestsOut_ = 0;
  bool closingForChooser_ = false;
};

}  // namespace Menu::AutoRace
