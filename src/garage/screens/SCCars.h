#pragma once
// The select-car carousel: a horizontal strip of car stands, one per accepted car, ordered by
// power, each holding the car's menu model. Stands shrink with their distance from the centre,
// the nearest snaps to the centre after a drag or an arrow click, and the owner view hears which
// car is hovered.
#include <string>
#include <vector>

#include "car/CarController.h"
#include "core/WidgetBinding.h"
#include "data/CarType.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/io/Curve.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

class CarInfo;

namespace Menu::SelectCar {

class SelectCarBase;
class SCCars;
enum class ModType : int { Normal = 0, Heroic = 1, Marathon = 2, AutoRace = 3, Event = 4, Tournament = 5 };

/// The hovered car's name, power and races.
class SCCarInfo : public engine::Component {
 public:
  /// {"carNameTxt", "powerTxt", "racesCountTxt"}: paths below this object.
  void Configure(const engine::Json& values) override;
  void SetCarInfo(const CarInfo& car);

 private:
  engine::Ref<engine::Text> carNameTxt, powerTxt, racesCountTxt;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

/// The car model on one stand: the race car's template, physics off, drawn in the "UI" layer and
/// kept on the stand's place on the screen.
class SelectCarItemScene : public engine::Component {
 public:
  /// Builds the model of the named car; without a loadable template the stand stays empty.
  void InitStand(const std::string& carName);
  /// Draws the model's sprites from minOrder upward; CarOrderMax is left as it is.
  void ChangeOrder(int minOrder);
  /// Destroys the model and deactivates the stand.
  void CloseStand();
  /// The model's own highest sorting order, as placed (before any ChangeOrder).
  int CarOrderMax() const { return carOrderMax; }
  CarController* Model() const;
  /// The rectangle the model stands on (its origin is the stand's origin).
  void SetAnchor(engine::RectTransform* anchor) { anchor_ = anchor; }
  /// Places the model: wheel centre on the anchor's origin, 100 units lower, at the anchor's scale.
  void PlaceModel();

 protected:
  void LateUpdate() override { PlaceModel(); }
  void OnDestroy() override;

 private:
  engine::Ref<CarController> carController;
  engine::Ref<engine::RectTransform> anchor_;
  int carOrderMax = 0;
  /// The wheel centre in the model's own units.
  engine::Vector2 wheelCenter_;
};

/// One stand of the strip.
class SCCarItem : public engine::Component {
 public:
  /// {"root", "podiumImg" (paths), "selectedPodiumColor", "simplePodiumColor",
  ///  "selectedHeroicPodiumColor", "simpleHeroicPodiumColor", "selectedTournamentPodiumColor",
  ///  "simpleTournamentPodiumColor"}
  void Configure(const engine::Json& values) override;
  void UpdateValues(CarInfo* car, float maxScale, ModType mod);
  void OnHover(bool isHovered);
  void SetOrder(int order);
  int GetOrder() const;
  void OnClose();
  /// The root is placed at (0, (1 − v / maxScale) × 100) and scaled to (v, v).
  void SetScale(float v);
  float Scale() const { return scale_; }
  CarInfo* GetCarInfo() const { return carInfo; }
  SelectCarItemScene* Scene() const { return selectCarItemScene.Get(); }
  engine::Image* Podium() const;
  bool IsHovered() const { return hovered_; }

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void FitPodium();
  engine::Routine FitPodiumAfterFrame();
  engine::Ref<SelectCarItemScene> selectCarItemScene;
  engine::Ref<engine::RectTransform> root;
  engine::Ref<engine::Image> podiumImg;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  engine::Color selectedPodiumColor{1, 0.85f, 0.3f, 1}, simplePodiumColor{0.5f, 0.5f, 0.55f, 1};
  engine::Color selectedHeroicPodiumColor{1, 0.4f, 0.3f, 1}, simpleHeroicPodiumColor{0.45f, 0.25f, 0.25f, 1};
  engine::Color selectedTournamentPodiumColor{0.4f, 0.8f, 1, 1}, simpleTournamentPodiumColor{0.25f, 0.35f, 0.45f, 1};
  ModType mod = ModType::Normal;
  CarInfo* carInfo = nullptr;
  float maxScale = 1;
  float scale_ = 1;
  bool hovered_ = false;
};

/// Drag, snap and scaling of one strip.
class SCScrollController : public engine::Component {
 public:
  /// Authored values: "scrollView" and "contentRoot" (paths), "scaleCurve" (nearness 0..1 to
  /// stand scale), "carCenteringTime" (seconds of the snap).
  struct Settings {
    engine::AnimationCurve scaleCurve = engine::AnimationCurve::Linear(0, 0.6f, 1, 1);
    float carCenteringTime = 0.25f;
  };
  void Configure(const engine::Json& values) override;
  const Settings& GetSettings() const { return settings_; }

  /// Binds the owner and takes the stand template's width; pads the content so the first and
  /// last stand can reach the centre.
  void Init(SCCars* owner, float templateWidth);
  void UpdateValues(const std::vector<SCCarItem*>& items, int selectedIndex);
  void NextCar();
  void PreviousCar();
  int HoveredCarIndex() const { return hoveredCarIndex; }
  void SetHoveredCarIndex(int index);
  float CarDistanceX() const { return carDistanceX; }
  /// The value of the curve's first key.
  float InitCarScale() const;
  float MaxScale() const { return settings_.scaleCurve.Evaluate(1); }
  bool IsScrolling() const { return isScrolling; }
  bool IsSnapping() const { return snapping_; }
  const std::vector<int>& CarPositions() const { return carPosiotions; }
  engine::ScrollRect* ScrollView() const { return scrollView.Get(); }
  engine::RectTransform* Content() const { return contentRect.Get(); }
  float ContentX() const;
  void SetContentX(float x);

  void OnBeginDrag();
  void OnEndDrag();
  void OnScrollValueChanged();
  /// Scales every stand by its nearness to the centre and hovers the nearest.
  void FindNearestCar();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Bind();
  void StartSnap();
  void StopSnap();
  engine::Routine MoveItemToCenter();

  Settings settings_;
  engine::Ref<engine::ScrollRect> scrollView;
  engine::Ref<engine::RectTransform> contentRect;
  engine::Ref<engine::HorizontalLayoutGroup> contentRoot;
  std::vector<engine::Ref<SCCarItem>> carItems;
  float carDistanceX = 0;
  std::vector<int> carPosiotions;
  float width = 0;
  engine::Ref<SCCars> raceStartCars;
  int hoveredCarIndex = 0;
  float beginContentPosX = 0;
  double shortSwipeBeginTime = 0;
  engine::RoutineHandle swipeCoroutine{};
  bool snapping_ = false;
  int itemWidth = 0;
  bool isScrolling = false;
  engine::Action<engine::Vector2> beginHandler_, endHandler_, valueHandler_;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

class SCCars : public engine::Component {
 public:
  /// {"scrollController", "carItemsRoot", "scCarInfo" (paths), "carItemPrefab" (template path)}
  void Configure(const engine::Json& values) override;

  /// The catalogue cars with stars whose id is in the list.
  void Open(const std::vector<int32_t>& carIDs, SelectCarBase* owner, int carIndex);
  /// The catalogue cars with stars of that class (any class for Non).
  void Open(Menu::CarType carType, SelectCarBase* owner, int carIndex);
  void OpenAll(SelectCarBase* owner, int carIndex);

  void HoverOnCar(SCCarItem* item);
  void OnHoverCarIndex(int index);
  void NextCar();
  void PreviousCar();
  /// The highest of the models' own sorting orders (0 without stands): how many orders the
  /// owner reserves above the order it gave the models.
  int GetMaxOrder() const;
  /// Closes every stand.
  void OnClose();

  bool IsViewLock() const;
  int CarsCount() const { return static_cast<int>(cars.size()); }
  const std::vector<CarInfo*>& Cars() const { return cars; }
  std::vector<SCCarItem*> Items() const;
  SCCarItem* SelectedItem() const { return selectedCarItem.Get(); }
  SCScrollController* Scroll() const { return scrollController.Get(); }
  SelectCarBase* Owner() const { return selectCarBase; }

  /// Orders the cars with stars by power, highest first (the exchange sort keeps ties as they
  /// fall), the others after in their order.
  static void SortCars(std::vector<CarInfo*>& cars);

 private:
  void Bind();
  void Fill(std::vector<CarInfo*> chosen, SelectCarBase* owner, int carIndex);
  void UpdateCars(int carIndex);

  engine::Ref<SCScrollController> scrollController;
  engine::Ref<engine::GameObject> carItemsRoot;
  engine::Ref<SCCarInfo> scCarInfo;
  std::string carItemPrefab = "menu/SelectCarItem";
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  std::vector<CarInfo*> cars;
  std::vector<engine::Ref<SCCarItem>> carItems;
  engine::Ref<SCCarItem> selectedCarItem;
  SelectCarBase* selectCarBase = nullptr;
  engine::Ref<engine::Component> ownerRef_;
};

/// Gives its parent its own size each time it becomes active.
class ParentWidthController : public engine::Component {
 protected:
  void OnEnable() override;
};

}  // namespace Menu::SelectCar
