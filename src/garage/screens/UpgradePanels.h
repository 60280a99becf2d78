#pragma once
// The workshop's four upgrade panels: level-up, star-up, set-up and one part build. Each covers
// the car on the stand, shows the car's part parameters with the gain the upgrade would bring,
// checks the price, changes the car at once, sends the upgrade request and, while it is out,
// plays a count-down in which the gains flow into the values. An upgrade the server refuses
// logs an alert, puts the car back as it was and unlocks; one whose answer does not confirm it
// either way does the same, says so on screen and asks the server for the car's data again.
#include <array>
#include <string>
#include <vector>

#include "core/WidgetBinding.h"
#include "data/CarTables.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class CarInfo;
class DataManager;
class IData;
namespace engine {
class Button;
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace engine

namespace Menu::Workspace {

class CarUpgrade;
class Parts;

/// How the workshop writes numbers: the shortest decimal form of a value cut to one decimal,
/// with the decimal separator a setting (not the process locale).
struct NumberFormat {
  /// The separator between the whole part and the tenth; "." unless the menu sets another.
  static std::string& DecimalSeparator();
  /// Cut to one decimal toward zero.
  static float CutToTenth(float v);
  /// "15.5", "20", "-0.5": the value cut to one decimal, without a trailing ".0".
  static std::string Write(float v);
};

/// The values of one parameter row.
struct ParameterValues {
  int32_t idParam = 0;
  float current = 0, min = 0, max = 0, bonus = 0;
};

struct ParametersCalculator {
  /// current = lo + (hi - lo) × the part bonus of slot, max = hi, bonus = (hi - lo) × gain, each
  /// cut to one decimal; a slot without a part entry counts bonus 0, a parameter the car's
  /// setting lacks gives zeros.
  static ParameterValues CalculateParameters(const CarInfo& car, float gain, int32_t idParam, int32_t slot);
};

/// One parameter row of a panel.
class PartStatItem : public engine::Component {
 public:
  /// Authored: "icon", "nameAndcurrAndMaxValue", "currAndMaxValue", "nameValue" (paths, each may be
  /// absent), "idSlot".
  void Configure(const engine::Json& values) override;
  void Awake() override;
  void UpdateData(const std::string& iconPath, const ParameterValues& values, const PartParameterBase& row);
  /// Writes value c and gain a (a <= 0: no gain mark).
  void UpdateValue(float value, float gain);
  /// The gain mark of a gain: "" for a <= 0, else the lime bold " +max(a, 0.1)".
  static std::string GainMark(float gain);
  int32_t SlotId() const { return idSlot; }
  int32_t ParamId() const { return idParam; }
  float CurrentValue() const { return currentValue; }
  float AdditionalValue() const { return additionalValue; }
  const std::string& NameStat() const { return nameStat; }
  float MaxValue() const { return maxValue; }

 private:
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Text> nameAndcurrAndMaxValue, currAndMaxValue, nameValue;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  int32_t idSlot = 0, idParam = 0;
  std::string nameStat;
  float currentValue = 0, additionalValue = 0, maxValue = 0;
};

/// What the four panels share: the count-down, the locks, closing and the parameter rows.
class UpgradePanelBase : public engine::Component {
 public:
  /// Authored: "animationTime", "minDelayOfChangingNumber", "closeDelay" (seconds), "closeBtnGO",
  /// "upBtn", "upBtnDeactive", "priceGroup", "statItems" (paths), "closeButton" (the button that
  /// closes the panel; defaults to closeBtnGO), "upButton" (defaults to upBtn).
  void Configure(const engine::Json& values) override;
  virtual void Init(CarUpgrade* carUpgrade, DataManager* dataManager);
  virtual void UpdatePanel() = 0;
  /// After silver was bought from the offer a shortage opened: the panel shows the new state.
  void SilverBuyedCallback() { UpdatePanel(); }
  /// Ignored while busy; hides the panel, shows the car, and refreshes the block after an upgrade.
  virtual void Close();
  bool IsLock() const { return isLock; }
  bool IsAnimationLock() const { return isAnimationLock; }
  bool IsOpen() const;
  CarInfo* Car() const { return carInfo; }
  const std::vector<PartStatItem*>& StatItems() const { return stats_; }
  /// The whole count-down's marks of one row as they are shown step by step (for tests).
  float AnimationTime() const { return animationTime; }
  float MinDelay() const { return minDelayOfChangingNumber; }

 protected:
  /// Shows the panel and hides the car on the stand.
  void Show();
  /// The parameter rows of every slot with gain k.
  void UpdateParts(float gain);
  /// The count-down over the given rows; onEnd runs after closeDelay.
  engine::Routine CountDown(std::vector<PartStatItem*> rows);
  void StartCountDown(std::vector<PartStatItem*> rows);
  /// What the count-down hides at its start and what its end does.
  virtual void OnCountDownStart() = 0;
  virtual void OnCountDownEnd() = 0;
  /// Whether a close should refresh the block and bounce the car.
  virtual bool RefreshOnClose() const { return ranCountDown_; }
  virtual void OnClosed() {}
  virtual void UpgradeClick() = 0;
  void SetActive(const engine::Ref<engine::GameObject>& obj, bool on);
  /// Opens the big offer popup for silver (logged until the shop's popup exists); a purchase
  /// made there refreshes the panel.
  void OfferSilver(int32_t price, const std::string& eventName);
  /// Keeps the car's upgrade state before the local change of an upgrade.
  void KeepCarState();
  /// Judges the upgrade's answer: true when the server made the change. Otherwise the car's kept
  /// state comes back and the alert is logged; an answer that confirms nothing also says so on
  /// screen and asks for the car's data again.
  bool TakeOutcome(IData* model, const char* refusedAlert);
  /// The message of a change the server did not confirm; the car's data is asked for again.
  static constexpr const char* kUnconfirmedTitleKey = "ws_unconfirmed_title";
  static constexpr const char* kUnconfirmedTextKey = "ws_unconfirmed_desc";

  float animationTime = 1.f, minDelayOfChangingNumber = 0.05f, closeDelay = 0.3f;
  engine::Ref<engine::GameObject> closeBtnGO, upBtn, upBtnDeactive, priceGroup;
  std::vector<engine::Ref<PartStatItem>> statItems;
  std::vector<PartStatItem*> stats_;
  CarInfo* carInfo = nullptr;
  engine::Ref<CarUpgrade> carUpgrade;
  DataManager* dataManager = nullptr;
  bool isLock = false, isAnimationLock = false, ranCountDown_ = false;
  engine::RoutineHandle countDown_;

 private:
  /// The car's state that an upgrade changes locally before the answer.
  struct CarState {
    int32_t level = 0, stars = 0, shards = 0, set = 0;
    std::array<int32_t, 6> arrLoots{};
    std::vector<float> bonuses;
  };
  void RestoreCarState();
  /// Shows that the change was not confirmed and reloads the car, the money and the stock.
  void ReloadAfterUnconfirmed();
  CarState kept_;
  CarInfo* keptCar_ = nullptr;

  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

class LevelUpPanel : public UpgradePanelBase {
 public:
  /// Authored, besides the base's: "amountPrice", "sliderLevelGroup", "sliderHand",
  /// "enoughValueSlider", "notEnoughValueSlider", "changeLevel", "levelMin", "levelMax",
  /// "notEnoughNoticDesc", "notEnoughNotic", "maxLevelNotic" (paths).
  void Configure(const engine::Json& values) override;
  void Init(CarUpgrade* carUpgrade, DataManager* dataManager) override;
  void Open(CarInfo* car);
  void UpdatePanel() override;
  void LevelUpSelectChange();
  void UpdatePrice();
  void LevelUpClick();
  void LevelUpResult(IData* model);

  int32_t SilverPrice() const { return silverPrice; }
  int32_t MaxLevel() const { return maxLevel; }
  float BonusCoeff() const { return bonusCoeff; }
  engine::Slider* Hand() const;
  /// The level a request would ask for: the car's level plus the chosen levels.
  int32_t TargetLevel() const;

 protected:
  void OnCountDownStart() override;
  void OnCountDownEnd() override;
  bool RefreshOnClose() const override { return isUped; }
  void UpgradeClick() override { LevelUpClick(); }

 private:
  int32_t Chosen() const;
  engine::Ref<engine::Text> amountPrice, changeLevel, levelMin, levelMax, notEnoughNoticDesc;
  engine::Ref<engine::GameObject> sliderLevelGroup, notEnoughNotic, maxLevelNotic;
  engine::Ref<engine::Slider> sliderHand, enoughValueSlider, notEnoughValueSlider;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  engine::Action<float> onSlide_;
  int32_t silverPrice = 0, minLevel = 0, maxLevel = 0;
  float bonusCoeff = 0;
  std::string notEnoughNotimLangTmp;
  bool isUped = false;
};

class StarsUpPanel : public UpgradePanelBase {
 public:
  /// Authored, besides the base's: "amountPrice", "shardsText", "shardsSlider", "shardIcon",
  /// "shardsGroup" (paths).
  void Configure(const engine::Json& values) override;
  void Init(CarUpgrade* carUpgrade, DataManager* dataManager) override;
  void Open(CarInfo* car);
  void UpdatePanel() override;
  void StarsUpClick();
  void StarsUpResult(IData* model);
  int32_t SilverPrice() const { return silverPrice; }
  float Gain() const { return gain_; }

 protected:
  void OnCountDownStart() override;
  void OnCountDownEnd() override;
  bool RefreshOnClose() const override { return isUped; }
  void UpgradeClick() override { StarsUpClick(); }

 private:
  engine::Ref<engine::Text> amountPrice, shardsText;
  engine::Ref<engine::Slider> shardsSlider;
  engine::Ref<engine::Image> shardIcon;
  engine::Ref<engine::GameObject> shardsGroup;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  int32_t silverPrice = 0, shardPrice = 0, maxStarsInGame = 0;
  float gain_ = 0;
  bool isUped = false;
};

class SetUpPanel : public UpgradePanelBase {
 public:
  /// Authored, besides the base's: "amountPrice", "partsNotic" (the notice shown while parts are
  /// missing), "partsNoticDesc" (its text, whose template text is the key of a format with the
  /// number of parts missing) (paths).
  void Configure(const engine::Json& values) override;
  void Init(CarUpgrade* carUpgrade, DataManager* dataManager, Parts* parts);
  void Open(CarInfo* car);
  void UpdatePanel() override;
  void SetUpClick();
  void SetUpResult(IData* model);
  void UpdatePartComponents();
  /// set < 9 and every missing part can be built together from the held ingredients.
  bool IsAllPartsCrafted() const;
  int32_t SilverPrice() const { return silverPrice; }

 protected:
  void OnCountDownStart() override;
  void OnCountDownEnd() override;
  void OnClosed() override;
  void UpgradeClick() override { SetUpClick(); }

 private:
  engine::Ref<engine::Text> amountPrice, partsNoticDesc;
  engine::Ref<engine::GameObject> partsNotic;
  std::string partsNoticFormat_;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  Parts* parts_ = nullptr;
  int32_t silverPrice = 0;
  bool answered_ = true, countDownOver_ = true;
};

class PartCraftPanel : public UpgradePanelBase {
 public:
  /// Authored, besides the base's: "partName", "ingredients" (the text listing the ingredients),
  /// "ingredientBlock", "title", "searchBtn" (paths).
  void Configure(const engine::Json& values) override;
  void Init(CarUpgrade* carUpgrade, DataManager* dataManager) override;
  void Open(int32_t slot, const std::string& partName, CarInfo* car);
  void UpdatePanel() override;
  void PartBuildClick();
  void PartBuildResult(IData* model);
  void SearchButtonClick();
  bool IsEnoughResources() const;
  int32_t SelectedPartId() const { return selectedPartId; }

 protected:
  void OnCountDownStart() override;
  void OnCountDownEnd() override;
  void OnClosed() override;
  void UpgradeClick() override { PartBuildClick(); }

 private:
  const PartCraftReq* Requirement() const;
  bool SlotBuilt() const;
  void UpdatePartComponents();
  void CloseWhenDone();
  engine::Ref<engine::Text> partName, ingredients;
  engine::Ref<engine::GameObject> ingredientBlock, title, searchBtn;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  int32_t selectedPartId = 0;
  bool answered_ = true, countDownOver_ = true;
};

}  // namespace Menu::Workspace
