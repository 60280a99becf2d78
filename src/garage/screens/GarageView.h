#pragma once
// The garage: every car of the catalogue as a tile in a scrolling grid (owned cars with level,
// set, power and stars; cars not owned greyed with their shard progress), sorted by power, level
// or stars in either direction, filtered by car class; a tile opens its car in the workspace.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/WidgetBinding.h"
#include "data/CarType.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "ui/BaseView.h"

class CarInfo;
class CarDatabase;
namespace engine {
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace Menu {

enum class SortCarType : int32_t { Power = 0, Level = 1, Stars = 2 };

namespace Garage {

/// One car tile.
class GarageItem : public engine::Component {
 public:
  /// Authored values: "carImg", "carNameTxt", "lockBlockGO", "lkCarOnShardImage",
  /// "lkCarShardsCountTxt", "openBlockBGGO", "openBlockBGShineGO", "openBlockGO", "redAlert",
  /// "powerTx", "levelTxt", "levelLight", "setTxt", "setLight", "stars" (the parent of the star
  /// images), "lockFadeGO", "button" (paths); "ready", "shadow", "notEnoughColor" (colours).
  void Configure(const engine::Json& values) override;
  void Init(CarInfo* car, std::function<void(int)> click);
  /// Shows the car's state and sets the sort keys.
  void UpdateItem();
  void SetStars(const CarInfo& car);
  void SetPower(int32_t power);
  /// The requirement marks of an event's car list.
  void SwitchNotEnoughElements(int32_t level, int32_t stars, int32_t set);
  void CarClick();

  int32_t levelSort = 0, starsSort = 0, powerSort = 0, shardsSort = 0, stars = 0;
  int32_t carId = 0;
  CarType carType = CarType::Non;
  bool isCarOpened = false;
  CarInfo* carInfo = nullptr;

  std::string ShardsCounter() const;
  bool Shine() const;

 private:
  std::function<void(int)> clickCallback;
  engine::Ref<engine::GameObject> carImg, lockBlockGO, openBlockBGGO, openBlockBGShineGO, openBlockGO, redAlert, levelLight,
      setLight, starsParent, lockFadeGO;
  engine::Ref<engine::Text> carNameTxt, lkCarShardsCountTxt, powerTx, levelTxt, setTxt;
  engine::Ref<engine::Image> lkCarOnShardImage;
  engine::Color ready{1, 0.84f, 0.2f, 1}, shadow{0.25f, 0.25f, 0.25f, 1}, notEnoughColor{0.9f, 0.2f, 0.2f, 1};
  static const WidgetTable kWidgets;
  WidgetBinding widgets_{kWidgets};
};

/// One choice of the class filter.
struct FilterElemItem {
  CarType carType = CarType::Non;
  engine::Ref<engine::GameObject> object;
  static std::string GetLocale(CarType type);
};

/// One sort button.
struct SortElement {
  SortCarType id = SortCarType::Power;
  bool isReverse = false;
  engine::Ref<engine::GameObject> object;
};

}  // namespace Garage

class GarageView : public BaseView {
 public:
  /// Authored values, besides the base's: "grid" (the grid's content), "tileTemplate",
  /// "powerTxt", "sortPower", "sortLevel", "sortStars" (sort buttons, each with a "Label" and an
  /// "Arrow"), "filterButton", "filterMainText", "filterArrow", "filterList" (the choices'
  /// parent), "filterItemTemplate", "filterCarTypes" (class numbers; 0 is "All"),
  /// "selectedColor", "unselectedColor".
  void Configure(const engine::Json& values) override;
  ViewType GetViewType() const override { return ViewType::Garage; }
  /// Makes one tile per catalogue car in catalogue order and the filter's choices.
  void Init(UIManager* uiManager, DataManager* dataManager) override;
  void Open(OpenInfoPtr openInfo, ParentViewPtr parentView) override;
  void OpenAnimationCallback() override;
  void Close(bool isPreviousOpen) override;
  int GetRedAlert() override;

  void CarClick(int carId);
  void GoToWorkspace(int carId);
  void SetPower();

  // The list.
  void ResetCarInfo();
  void SetFilter(CarType type);
  void SetSort(SortCarType key, bool reverse);
  std::vector<int> GetAvailableCarId() const;
  const std::vector<Garage::GarageItem*>& Items() const { return items_; }

  // The sort buttons and the class filter.
  void PowerFilterClick(bool r) { SortClick(SortCarType::Power, r); }
  void LevelFilterClick(bool r) { SortClick(SortCarType::Level, r); }
  void StarsFilterClick(bool r) { SortClick(SortCarType::Stars, r); }
  void FilterClick();
  void FilterSelect(CarType type);
  void ResetFilter();
  bool IsFilterOpened() const { return isFilterOpened_; }
  CarType SelectedCarType() const { return selectedCarType_; }
  const std::vector<Garage::SortElement>& SortElements() const { return sortElements_; }
  const std::vector<Garage::FilterElemItem>& FilterItems() const { return filterItems_; }

  /// The shown tiles' car ids in display order, the filter's class, the last sort key and its
  /// direction, the total power: what the run's state report shows of an open garage.
  engine::Json StateJson() const;

 private:
  void SortClick(SortCarType key, bool r);
  /// A sort button: that key, turned when it is the current one (nothing while locked).
  void SortButtonClick(SortCarType key);
  bool FilterApplay(SortCarType key, bool turn);
  void DrawSortElement(Garage::SortElement& e, bool active);
  void DrawFilter();
  CarDatabase* Catalogue() const;
  int64_t TotalPower() const;

  std::vector<Garage::GarageItem*> items_;
  std::vector<engine::Ref<Garage::GarageItem>> itemRefs_;
  std::vector<Garage::SortElement> sortElements_;
  std::vector<Garage::FilterElemItem> filterItems_;
  std::vector<int32_t> filterCarTypes_{0, 1, 2, 3, 4, 5, 6};
  SortCarType lastFilter_ = SortCarType::Power;
  CarType selectedCarType_ = CarType::Non;
  bool isFilterOpened_ = false;
  engine::Color selectedColor{1, 0.84f, 0.2f, 1}, unselectedColor{1, 1, 1, 1};
  std::string tileTemplate_ = "menu/garage/GarageItem", filterItemTemplate_;
  engine::Ref<engine::GameObject> grid, sortPower, sortLevel, sortStars, filterArrow, filterList;
  engine::Ref<engine::Text> powerTxt, filterMainText;
  static const WidgetTable kWidgets;
  WidgetBinding widgets_{kWidgets};
};

}  // namespace Menu
