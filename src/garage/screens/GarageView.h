#pragma once
// The garage: every car the garage collects as a tile in a scrolling grid (owned cars with level,
// set, power and stars; cars not owned greyed with their shard progress), sorted by power, level
// or stars in either direction, filtered by car class; a tile opens its car in the workspace.
// The tiles are authored (one per car); the list binds them to the catalogue on each opening and
// reveals them one after another.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/WidgetBinding.h"
#include "data/CarType.h"
#include "data/MissionTypes.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "ui/BaseView.h"

class CarInfo;
namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

namespace Menu {

enum class SortCarType : int32_t { Power = 0, Level = 1, Stars = 2 };

class GarageView;

/// One choice of the garage's class filter.
class FilterElemItem : public engine::Component {
 public:
  /// Authored: "itemTxt" (the label), "button" (paths; "." is this object).
  void Configure(const engine::Json& values) override;
  /// Binds the choice: its callback, its class, whether it is the selected one, the two colours.
  void Init(std::function<void(FilterElemItem*)> select, CarType type, bool selected, engine::Color selectedColor,
            engine::Color unselectedColor);
  /// Redraws the choice as selected (not clickable, selected colour) or not.
  void SetSelected(bool selected);
  void OnClick();
  /// The choice's label: "All" for Non, else the class's name, in the player's language.
  static std::string GetLocale(CarType type);
  /// The choice's object name: "All" for Non, else the class's value name ("Ram", "Snow", ...).
  static std::string ChoiceName(CarType type);

  CarType carType = CarType::Non;
  engine::Ref<engine::Text> itemTxt;
  engine::Ref<engine::Button> button;

 private:
  std::function<void(FilterElemItem*)> onSelect;
  engine::Color selectedColor_{1, 0.84f, 0.2f, 1}, unselectedColor_{1, 1, 1, 1};
  static const WidgetTable kWidgets;
  WidgetBinding widgets_{kWidgets};
};

namespace Garage {

class ListCars;

namespace GarageCarItem {

/// A number of the tile with the light behind it.
struct GIStatInfo {
  engine::Ref<engine::GameObject> light;
  engine::Ref<engine::Text> number;
};

/// One car tile.
class GarageItem : public engine::Component {
 public:
  /// The star images' colours.
  struct StarSprites {
    engine::Color shadow{0.26f, 0.26f, 0.26f, 1}, light{1, 1, 1, 1}, ready{1, 0.79f, 0.16f, 1};
  };

  /// Authored values: "carImg", "carNameTxt", "lockBlockGO", "lkCarOnShardImage",
  /// "lkCarShardsCountTxt", "openBlockBGGO", "openBlockBGShineGO", "openBlockGO", "redAlert",
  /// "powerTx", "giLevel" and "giSet" ({"light", "number"} paths), "listStars" (the star images),
  /// "animationGI" (the object of the show animation), "lockFadeGO", "button" (paths);
  /// "starSprites" ({"shadow", "light", "ready"}), "notEnoughColor" (colours); "carId",
  /// "carType" (the car the tile was authored for).
  void Configure(const engine::Json& values) override;
  void Init(CarInfo* car, std::function<void(int)> click);
  /// Shows the car's state and sets the sort keys.
  void UpdateItem();
  void SetStars(const CarInfo& car);
  void SetPower(int32_t power);
  /// Switches the tile's show animation on (it plays from its start) or off (the tile's body is
  /// hidden until then).
  void SetAnimation(bool on);
  /// The requirement marks of an event's car list.
  void SwitchNotEnoughElements(int32_t level, int32_t stars, int32_t set);
  void CarClick();
  /// Sets the car image's picture.
  void SetCarSprite(const std::string& sprite);

  int32_t levelSort = 0, starsSort = 0, powerSort = 0, shardsSort = 0, stars = 0;
  bool isSelectSort = false;
  int32_t carId = 0;
  CarType carType = CarType::Non;
  bool isCarOpened = false;
  CarInfo* carInfo = nullptr;
  GIStatInfo giLevel, giSet;
  StarSprites starSprites;
  std::vector<engine::Ref<engine::Image>> listStars;
  engine::Ref<engine::GameObject> animationGI;

  std::string ShardsCounter() const;
  bool Shine() const;

 private:
  std::function<void(int)> clickCallback;
  engine::Ref<engine::GameObject> carImg, lockBlockGO, openBlockBGGO, openBlockBGShineGO, openBlockGO, redAlert,
      lockFadeGO, levelLight_, setLight_;
  engine::Ref<engine::Text> carNameTxt, lkCarShardsCountTxt, powerTx, levelNumber_, setNumber_;
  engine::Ref<engine::Image> lkCarOnShardImage;
  engine::Color notEnoughColor{0.9f, 0.2f, 0.2f, 1};
  static const WidgetTable kWidgets;
  WidgetBinding widgets_{kWidgets};
};

}  // namespace GarageCarItem

using GarageCarItem::GarageItem;

/// The garage's grid of tiles: binds them to the catalogue, filters, sorts and reveals them.
class ListCars : public engine::Component {
 public:
  /// Authored: "goCarListItem" (the tile template), "containerList" (the grid's content, whose
  /// children are the authored tiles), "gridLayoutGroup" (paths below this object).
  void Configure(const engine::Json& values) override;
  /// Takes the authored tiles of the grid, in their authored order.
  void Init(GarageView* view);
  /// Hides every tile's body and binds every tile whose car the catalogue has; scrolls the grid
  /// to its top.
  void ResetCarInfo();
  /// With Non every tile shows, otherwise exactly the tiles of that class (the order stays).
  void SetFilter(CarType type);
  /// The full filter: with ID and an id list, the tiles of those ids or of the ignore list;
  /// otherwise Non, the class or the ignore list. The mission type and the locked list do not
  /// change what shows. Restarts the show animation with the tiles it shows.
  void SetFilter(CarType type, const std::optional<std::vector<int32_t>>& ids,
                 const std::optional<std::vector<int32_t>>& ignore, MissionPrepareType missionType,
                 const std::optional<std::vector<int32_t>>& locked);
  void SetSort(SortCarType key, bool reverse);
  /// Switches the tiles' show animations on kRevealStep apart, in order; the garage's lock is
  /// released after the last.
  void CarsShowAnimate(const std::vector<GarageItem*>& items);
  void StopAnimateCars();
  bool IsAnimating() const { return animating_; }
  /// The catalogue's owned cars (stars above 0).
  std::vector<CarInfo*> GetOpenedCars() const;
  /// The ids of the tiles shown now, in display order.
  std::vector<int> GetAvailableCarId() const;
  /// A tile's click: the garage view's.
  void CarClickUp(int carId);
  /// Authoring: one tile per catalogue car from the tile template, in catalogue order, in place
  /// of whatever the grid holds (the shipped template is written this way by the content tools).
  void GenCarsItems();

  const std::vector<GarageItem*>& Items() const { return listgarageItems; }
  GarageView* View() const;
  engine::GameObject* ContainerList() const { return containerList.Get(); }

  /// Seconds between two tiles' show animations.
  static constexpr double kRevealStep = 0.05;

 private:
  engine::Routine ShowAnimate(std::vector<engine::Ref<GarageItem>> items);
  void ReleaseView();
  std::vector<GarageItem*> listgarageItems;
  std::vector<engine::Ref<GarageItem>> itemRefs_;
  engine::Ref<GarageView> garageView;
  engine::Ref<engine::GameObject> containerList, gridLayoutGroup;
  std::string goCarListItem = "menu/garage/GarageItem";
  engine::RoutineHandle showRoutine_;
  bool animating_ = false;
  static const WidgetTable kWidgets;
  WidgetBinding widgets_{kWidgets};
};

/// The sort buttons and the class filter of the garage.
class Sortings : public engine::Component {
 public:
  /// One sort button.
  class SortElement : public engine::Component {
   public:
    /// Authored: "id" (its sort key), "sortTx" (label), "dirArrIm" (arrow), "button" (paths).
    void Configure(const engine::Json& values) override;
    void Init(engine::Color selected, engine::Color unselected);
    /// Drawn active in that direction.
    void Active(bool reverse);
    /// Drawn inactive; the direction goes back to descending.
    void Deactive();

    SortCarType id = SortCarType::Power;
    bool isReverse = false;
    engine::Ref<engine::Text> sortTx;
    engine::Ref<engine::Image> dirArrIm;
    engine::Ref<engine::Button> button;

   private:
    void Draw(bool active);
    engine::Color selectedColor{1, 0.84f, 0.2f, 1}, unselectedColor{1, 1, 1, 1};
    static const WidgetTable kWidgets;
    WidgetBinding widgets_{kWidgets};
  };

  /// The class filter: its main button, its list of choices.
  class SortElementDropdown : public engine::Component {
   public:
    /// Authored: "filterCarTypes" (class numbers; 0 is "All"), "arrowImage", "mainText", "root"
    /// (the choices' parent), "button" (paths), "itemTemplate".
    void Configure(const engine::Json& values) override;
    /// Makes the choices under root; the selected class starts selected.
    void Init(std::function<void(CarType)> select, engine::Color selected, engine::Color unselected);
    void OnClickOpenClose();
    void OnSelect(FilterElemItem* item);
    /// Selects "All" and closes the list.
    void ResetFilter();

    bool isOpened = false;
    CarType selectedCarType = CarType::Non;
    std::vector<CarType> filterCarTypes{CarType::Non,   CarType::Ram,  CarType::Snow, CarType::Hill,
                                        CarType::Sport, CarType::Sand, CarType::Swamp};
    engine::Ref<engine::Image> arrowImage;
    engine::Ref<engine::Text> mainText;
    std::vector<engine::Ref<FilterElemItem>> items;
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::Button> button;

   private:
    void Draw();
    std::function<void(CarType)> onSelect;
    std::string itemTemplate_ = "menu/garage/FilterItem";
    engine::Color selectedColor{1, 0.84f, 0.2f, 1}, unselectedColor{1, 1, 1, 1};
    static const WidgetTable kWidgets;
    WidgetBinding widgets_{kWidgets};
  };

  /// Authored: "sortElements" (the three buttons), "elementDropdown" (paths); "selectedColor",
  /// "unselectedColor".
  void Configure(const engine::Json& values) override;
  /// Builds the filter, shows every tile and draws every sort button inactive.
  void Init(ListCars* list);

  /// The sort buttons: a click on the key used last with r set turns its direction.
  void PowerFilterClick(bool r) { SortClick(SortCarType::Power, r); }
  void LevelFilterClick(bool r) { SortClick(SortCarType::Level, r); }
  void StarsFilterClick(bool r) { SortClick(SortCarType::Stars, r); }
  void FilterClick();
  void FilterSelect(CarType type);
  /// A second way to filter by class.
  void CarSortClick(CarType type) { FilterSelect(type); }
  /// Draws the key's element active (turned when asked) and the others inactive; its direction.
  bool FilterApplay(int key, bool turn);

  /// The sort button of a key (null when the template has none).
  SortElement* Element(SortCarType key) const;
  const std::vector<engine::Ref<SortElement>>& Elements() const { return sortElements; }
  SortElementDropdown* Dropdown() const { return elementDropdown.Get(); }
  SortCarType LastFilter() const { return static_cast<SortCarType>(lastFilter); }

 private:
  void SortClick(SortCarType key, bool r);
  /// A sort button's tap: that key, turned when it is the current one (nothing while the
  /// garage is locked).
  void SortButtonClick(SortCarType key);
  std::vector<engine::Ref<SortElement>> sortElements;
  engine::Ref<SortElementDropdown> elementDropdown;
  engine::Ref<ListCars> listCars;
  int lastFilter = 0;
  engine::Color selectedColor{1, 0.84f, 0.2f, 1}, unselectedColor{1, 1, 1, 1};
  static const WidgetTable kWidgets;
  WidgetBinding widgets_{kWidgets};
};

}  // namespace Garage

class GarageView : public BaseView {
 public:
  /// Authored values, besides the base's: "powerTxt", "powerObj", "sortings", "listCars",
  /// "listCarsGrid" (paths below the view).
  void Configure(const engine::Json& values) override;
  ViewType GetViewType() const override { return ViewType::Garage; }
  void Init(UIManager* uiManager, DataManager* dataManager) override;
  void Open(OpenInfoPtr openInfo, ParentViewPtr parentView) override;
  void OpenAnimationCallback() override;
  void Close(bool isPreviousOpen) override;
  int GetRedAlert() override;

  void CarClick(int carId);
  void GoToWorkspace(int carId);
  void SetPower();

  Garage::ListCars* List() const { return listCars.Get(); }
  Garage::Sortings* Sorts() const { return sortings.Get(); }
  /// The tiles in display order.
  const std::vector<Garage::GarageItem*>& Items() const;
  std::vector<int> GetAvailableCarId() const;

  /// The shown tiles' car ids in display order, the filter's class, the last sort key and its
  /// direction, the total power: what the run's state report shows of an open garage.
  engine::Json StateJson() const;

 private:
  int64_t TotalPower() const;
  void SetGridTopPadding(int top);

  engine::Ref<engine::Text> powerTxt;
  engine::Ref<engine::GameObject> powerObj, listCarsGrid;
  engine::Ref<Garage::Sortings> sortings;
  engine::Ref<Garage::ListCars> listCars;
  /// The grid's top padding, read when the view is initialised.
  int initListCarsTopPadding = 170;
  static const WidgetTable kWidgets;
  WidgetBinding widgets_{kWidgets};
};

}  // namespace Menu
