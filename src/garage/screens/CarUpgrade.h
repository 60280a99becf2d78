#pragma once
// The workshop's car upgrade block: the car's name, level, set, power and races, its stars and
// shard counter, its six part slots and the set-up, level-up and stars-up buttons with their red
// dots. It opens the upgrade panel a click asks for, or sends the player to the loot search when
// shards or ingredients are missing. A car not owned shows only its shard progress.
#include <map>
#include <string>
#include <vector>

#include "core/WidgetBinding.h"
#include "data/ResType.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class CarInfo;
class DataManager;
namespace engine {
class Button;
class GameObject;
class Image;
class Slider;
class Text;
}  // namespace engine
class RedAlert;
class WorkspaceView;

namespace Menu::Workspace {

class UpgradePanelBase;
class LevelUpPanel;
class StarsUpPanel;
class SetUpPanel;
class PartCraftPanel;
class CarUpgrade;

/// An upgrade button drawn by status: 0 not possible now, 1 possible, 2 finished.
class WorkButton : public engine::Component {
 public:
  struct Colors {
    engine::Color bgColor, borderColor, textColor;
  };
  /// Authored: "borders", "bgs", "insideItems" (paths of images), "title" (path), "btnColors"
  /// ([{"bgColor", "borderColor", "textColor"}] per status).
  void Configure(const engine::Json& values) override;
  void Awake() override;
  void UpStatus(int status);
  void SetValue(int value);
  void SetValue(const std::string& value);
  bool IsActive() const { return isActive; }
  int Status() const { return status_; }
  std::string Title() const;

 private:
  std::vector<engine::Ref<engine::Image>> borders, bgs, insideItems;
  engine::Ref<engine::Text> title;
  std::vector<Colors> btnColors;
  bool isActive = false;
  int status_ = -1;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

/// The shard progress of a car not owned.
class FindShards : public engine::Component {
 public:
  /// Authored: "shardIcon", "shardsCount", "fillProgress" (paths).
  void Configure(const engine::Json& values) override;
  void UpdateData(const CarInfo& car);

 private:
  engine::Ref<engine::Image> shardIcon;
  engine::Ref<engine::Text> shardsCount;
  engine::Ref<engine::Slider> fillProgress;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

/// One star of the star row.
class Star : public engine::Component {
 public:
  enum class StarStatus { Empty = 0, Candidate = 1, Crafted = 2 };
  /// Authored: "bgEmptyColor", "bgCandidateColor", "bgCraftedColor", "bgStar", "smallStar", "bigStar".
  void Configure(const engine::Json& values) override;
  /// On opening the status shows at once; a Candidate becoming Crafted lights up after
  /// position × 0.1 seconds.
  void SetStarStatus(StarStatus status, bool isOnOpen, int position);
  StarStatus Status() const { return starStatus; }
  /// The star's light is on (its show has played or it was drawn on opening).
  bool Lit() const { return lit_; }

 protected:
  void OnDisable() override;

 private:
  engine::Routine LightUp(double delay);
  void Draw();
  engine::Color bgEmptyColor{0.3f, 0.3f, 0.35f, 1}, bgCandidateColor{0.9f, 0.8f, 0.3f, 1},
      bgCraftedColor{1, 0.7f, 0.1f, 1};
  engine::Ref<engine::Image> bgStar;
  engine::Ref<engine::GameObject> smallStar, bigStar;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  StarStatus starStatus = StarStatus::Empty;
  engine::RoutineHandle show_;
  bool lit_ = false;
};

/// A power label that counts from the old value to the new one.
class PowerAnimation : public engine::Component {
 public:
  /// Authored: "animationTime", "minDelayOfChangingNumber" (seconds), "powerTxt" (path).
  void Configure(const engine::Json& values) override;
  void SetValue(int value, bool animate);
  int NewValue() const { return newValue; }
  bool Counting() const { return counting_.Valid(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine Count();
  void Stop();
  void Show(int v);
  float animationTime = 1.f, minDelayOfChangingNumber = 0.05f;
  engine::Ref<engine::Text> powerTxt;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  int oldValue = 0, newValue = 0;
  engine::RoutineHandle counting_;
  bool isValueSetted = false;
};

/// One part slot.
class Part : public engine::Component {
 public:
  enum class PartState { Empty = 0, Ready = 1, Crafted = 2, none = 3 };
  struct PartStateColor {
    engine::Color bgColor, borderColor;
  };
  /// Authored: "partId", "localizeNamePartKey", "part", "border", "bg", "readyBg", "readyIcon",
  /// "redAlert", "partAnimation" (paths), "partStateColors" ([{"bgColor", "borderColor"}] by state).
  void Configure(const engine::Json& values) override;
  void Init(CarUpgrade* carUpgrade);
  void SetPartSprite(const std::string& path);
  void SetPartState(PartState state);
  void ResetState() { partState = PartState::none; }
  void ChangeState();
  void Click();
  PartState State() const { return partState; }
  int32_t PartId() const { return partId; }
  const std::string& NamePart() const { return namePart; }
  /// The key of the slot's name in the localisation tables.
  const std::string& LocalizeNamePartKey() const { return localizeNamePartKey; }

 protected:
  void OnDestroy() override;

 private:
  engine::Routine BuildAnimation();
  int32_t partId = 1;
  std::string localizeNamePartKey, namePart;
  engine::Ref<engine::Image> part, border, bg;
  engine::Ref<engine::GameObject> readyBg, readyIcon, partAnimation;
  engine::Ref<RedAlert> redAlert;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  std::vector<PartStateColor> partStateColors;
  PartState partState = PartState::none;
  engine::Ref<CarUpgrade> carUpgrade;
  engine::Ref<engine::Button> button_;
  engine::Action<> onClick_;
};

/// The six part slots.
class Parts : public engine::Component {
 public:
  /// Authored: "listParts" (paths of the slots in slot order).
  void Configure(const engine::Json& values) override;
  void Init(CarUpgrade* carUpgrade);
  void UpdateParts(bool isOnOpen);
  /// The ingredients of slot partIndex + 1 at the car's set are held.
  bool CheckEnoughResourcesOnPart(int partIndex) const;
  /// The sum of what every slot not built asks for is held (true when all are built).
  bool CheckEnoughAllResources() const;
  int GetCountPartsToUp() const;
  const std::vector<Part*>& List() const { return listParts_; }

 private:
  std::vector<engine::Ref<Part>> listParts;
  std::vector<Part*> listParts_;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  engine::Ref<CarUpgrade> carUpgrade;
};

class CarUpgrade : public engine::Component {
 public:
  /// Authored paths: "carName", "level", "set", "races", "shardsCount", "powerAnimation", "parts",
  /// "stars" (list), "starsGO", "findShards", "findShardsBtn" (a car not owned: to the loot search), "quickStartBtn",
  /// "setUpBtn", "levelUpBtn", "starsUpBtn", "setUpRedAlert", "lvlUpRedAlert", "starsUpRedAlert", "partInfoPanel",
  /// "setUpPanel", "levelUpPanel", "starsUpPanel", "ownedOnly" (objects shown only for an owned car).
  void Configure(const engine::Json& values) override;
  void Init(WorkspaceView* view, DataManager* dataManager);
  /// Shows the car and follows its level, power and shard changes until Close or the next Open.
  void Open(CarInfo* car);
  void UpdateData(bool isOnOpen);
  /// Closes the four panels and stops following the car.
  void Close();
  /// Closes the open upgrade panel (a busy one stays); false when none is open.
  bool ClosePanel();
  bool IsSetUp() const;

  void ClickOnPart(int slot, const std::string& name);
  void ClickLevelUp();
  void ClickStarsUp();
  void ClickSetUp();
  void QuickStartClick();

  void SetVisualCar(bool visible);
  void ImpulsOnCar();
  void SearchLootOpen(Menu::ResType type, int id, int count);

  CarInfo* Car() const { return carInfo; }
  bool IsCarOpened() const;
  bool IsViewLock() const;
  int SelectedPartIndex() const { return selectedPartIndex; }
  WorkspaceView* View() const { return workspaceView.Get(); }
  WorkButton* SetUpButton() const { return setUpBtn.Get(); }
  WorkButton* LevelUpButton() const { return levelUpBtn.Get(); }
  WorkButton* StarsUpButton() const { return starsUpBtn.Get(); }
  LevelUpPanel* LevelPanel() const { return levelUpPanel.Get(); }
  StarsUpPanel* StarsPanel() const { return starsUpPanel.Get(); }
  SetUpPanel* SetPanel() const { return setUpPanel.Get(); }
  PartCraftPanel* PartPanel() const { return partInfoPanel.Get(); }
  Parts* PartSlots() const { return parts.Get(); }
  const std::vector<Star*>& StarList() const { return stars_; }
  PowerAnimation* Power() const { return powerAnimation.Get(); }

 protected:
  /// A change of the shown car since the last frame is drawn once, after everything of the frame
  /// that changed it (an answer sets the power and the level one after the other).
  void Update() override;
  void OnDestroy() override;

 private:
  /// Listens to the car's change events (none: stops listening).
  void Follow(CarInfo* car);
  void OnCarChange(int) { carChanged_ = true; }
  /// Closes every panel but keep, so that one panel shows at a time; false when one of them is
  /// busy with an upgrade and stays.
  bool CloseOtherPanels(UpgradePanelBase* keep);
  engine::Ref<engine::Text> carName, level, set, races, shardsCount;
  engine::Ref<PowerAnimation> powerAnimation;
  engine::Ref<Parts> parts;
  std::vector<engine::Ref<Star>> stars;
  std::vector<Star*> stars_;
  engine::Ref<engine::GameObject> starsGO, quickStartGO;
  engine::Ref<FindShards> findShards;
  engine::Ref<WorkButton> setUpBtn, levelUpBtn, starsUpBtn;
  engine::Ref<RedAlert> setUpRedAlert, lvlUpRedAlert, starsUpRedAlert;
  engine::Ref<PartCraftPanel> partInfoPanel;
  engine::Ref<SetUpPanel> setUpPanel;
  engine::Ref<LevelUpPanel> levelUpPanel;
  engine::Ref<StarsUpPanel> starsUpPanel;
  std::vector<engine::Ref<engine::GameObject>> ownedOnly_;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  CarInfo* carInfo = nullptr;
  engine::Ref<WorkspaceView> workspaceView;
  DataManager* dataManager = nullptr;
  int selectedPartIndex = 0;
  // The car whose events the block hears while it shows it: an upgrade changes the car while
  // its panel is still open, and the block must not show the car as it was.
  CarInfo* followed_ = nullptr;
  engine::Action<int> onCarChange_;
  bool carChanged_ = false;
};

}  // namespace Menu::Workspace
