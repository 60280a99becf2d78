/*
 * Builds and drives a horizontal strip of car stands from which the player picks a car. SCCars
 * selects and sorts the owned cars, makes a stand for each and hands the stands to the scroll
 * controller, which centres, scales and snaps them. When another stand comes nearest to the
 * centre, the controller reports it to SCCars, which recolours the podiums, fills the info panel
 * and informs the owning view. The car models are root objects outside the stands, so each stand's
 * scene part positions, shows and destroys its own model. The controller's Init has to come before
 * UpdateValues, because the stand positions are worked out from the template width and padding set
 * there.
 */
#include "garage/screens/SCCars.h"

#include <algorithm>
#include <cmath>

#include "car/CarController.h"
#include "car/CarSettingsUpgrade.h"
#include "car/ICarVisualize.h"
#include "core/Logger.h"
#include "core/ResourceController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/io/JsonAccess.h"
#include "engine/platform/Application.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "garage/CarDatabase.h"
#include "garage/CarInfo.h"
#include "garage/CarSetting.h"
#include "garage/screens/SelectCarView.h"

namespace Menu::SelectCar {

namespace {
// A flick shorter than this (real seconds), shorter than half a stand and longer than this many
// units moves one car even though the nearest stand did not change.
constexpr double kShortSwipeSeconds = 0.7;
constexpr float kShortSwipeMin = 20;
// The model stands this many stand units below the stand's origin; the models are authored at a
// hundredth of the menu's units.
constexpr float kModelDrop = 100, kModelScale = 100;
// Swamp cars sit lower on their podium.
constexpr float kSwampPodiumDrop = 20;
}  // namespace

// ---------------------------------------------------------------- SCCarInfo

const Menu::WidgetTable SCCarInfo::kWidgets{"SCCarInfo",
                                            {
                                                {"carNameTxt", &SCCarInfo::carNameTxt, "CarName"},
                                                {"powerTxt", &SCCarInfo::powerTxt, "Power"},
                                                {"racesCountTxt", &SCCarInfo::racesCountTxt, "Races"},
                                            }};

void SCCarInfo::Configure(const engine::Json& v) { widgets_.Read(v); }

void SCCarInfo::SetCarInfo(const CarInfo& car) {
  widgets_.ResolveOnce(*this);
  if (auto* t = carNameTxt.Get()) t->SetText(car.DisplayName());
  if (auto* t = powerTxt.Get()) t->SetText(std::to_string(car.Power()));
  if (auto* t = racesCountTxt.Get()) t->SetText(std::to_string(car.races));
}

// ---------------------------------------------------------------- SelectCarItemScene

CarController* SelectCarItemScene::Model() const { return carController.Get(); }

// Makes the car's model as a root object, prepares it for the menu and places it over the stand.
// Call it once per stand: a second call would replace the reference to the first model without
// destroying it.
void SelectCarItemScene::InitStand(const std::string& carName) {
  auto* db = CarDatabase::Current();
  CarInfo* car = db ? db->GetCarInfoAtName(carName) : nullptr;
  if (!car || !car->carSetting) {
    Logger::LogError("Select car: no car named ", carName, "; its stand stays empty");
    return;
  }
  auto tpl = ResourceController::LoadCar(car->SettingName());
  engine::GameObject* obj = tpl ? tpl.Instantiate(nullptr) : nullptr;
  auto* controller = obj ? obj->GetComponent<CarController>() : nullptr;
  if (!controller) {
    // The stand keeps its podium and shows no model.
    Logger::LogError("Select car: the car ", carName, " has no model to show");
    // The instance has no parent that would take it along, so it is destroyed here.
    if (obj) engine::GameObject::DestroyImmediate(obj);
    return;
  }
  carController = controller;
  obj->GetTransform().SetLocalPosition({0, 0, 0});
  // PlaceModel later sets position and scale but not rotation, so this upright pose is the one
  // that stays.
  obj->GetTransform().SetLocalRotation(0);
  // PlaceModel moves the model through its transform, so physics must not move it as well.
  controller->ActivePhysics(false);
  CarSettingsUpgrade upgrade;
  upgrade.isUser = true;
  upgrade.SetPartBonusCoeff(car->listPartsData);
  controller->InitControllerForMenu(*car->carSetting, upgrade);
  if (auto* vis = controller->carVisualize) {
    vis->ChangeLayerCar("UI");
    // Read before the owner's order is added through ChangeOrder, so this is the highest order
    // within the model alone.
    carOrderMax = vis->GetMaxOrder();
  }
  controller->SetSkin(car->unicSkinPuted);
  // The wheel centre in the model's own units (the model is a root object at scale 1 here).
  wheelCenter_ = obj->GetTransform().InverseTransformPoint(controller->GetWheelCenter());
  // Must precede PlaceModel, which copies the stand's active state to the model.
  GetGameObject()->SetActive(true);
  PlaceModel();
}

void SelectCarItemScene::ChangeOrder(int minOrder) {
  // Only renumbers: carOrderMax stays the model's own highest order, so that the orders the
  // owner reserves above the stands do not include the menu's counter a second time.
  if (auto* c = carController.Get(); c && c->carVisualize) c->AddOrder(minOrder);
}

void SelectCarItemScene::CloseStand() {
  // An inactive stand counts as closed already. This lets SCCars close its stands on leaving and
  // again when the strip is rebuilt.
  if (!GetGameObject()->ActiveSelf()) return;
  // Deactivating the stand would not touch the model, which is not its child.
  if (auto* c = carController.Get()) engine::GameObject::Destroy(c->GetGameObject());
  carController = nullptr;
  GetGameObject()->SetActive(false);
}

void SelectCarItemScene::OnDestroy() {
  // Covers a stand that is destroyed without having been closed; otherwise its model would stay in
  // the scene.
  if (auto* c = carController.Get()) engine::GameObject::Destroy(c->GetGameObject());
}

// Carries a point of the stand through screen space into the world and puts the model's wheel
// centre there, scaled to match the stand's size on screen. Without a model or an anchor it does
// nothing.
void SelectCarItemScene::PlaceModel() {
  auto* c = carController.Get();
  auto* anchor = anchor_.Get();
  if (!c || !anchor) return;
  // The model does not inherit visibility from the stand, so it is copied by hand, including that
  // of the stand's parents.
  c->GetGameObject()->SetActive(GetGameObject()->ActiveInHierarchy());
  const engine::UiMatrix& toScreen = anchor->ToScreen();
  const float pixelsPerStandUnit = toScreen.ScaleX();
  const engine::Vector2 screen = toScreen.Apply({0, -kModelDrop});
  // The world through the main camera, or the renderer's own default view without one.
  engine::Vector2 world;
  float ppu;
  if (auto* cam = engine::Camera::Main()) {
    world = cam->ScreenToWorldPoint(screen);
    ppu = cam->PixelsPerUnit();
  } else {
    const engine::Vector2 size{static_cast<float>(engine::Screen::Width()),
                               static_cast<float>(engine::Screen::Height())};
    // The default view is ten world units high: on a screen 1080 pixels high this gives 108 pixels
    // per unit, and screen height 540 maps to world y 0.
    ppu = size.y / 10.f;
    world = {(screen.x - size.x * 0.5f) / ppu, (screen.y - size.y * 0.5f) / ppu};
  }
  // Without a positive pixel density there is no usable scale, so the model keeps its last place.
  if (ppu <= 0) return;
  // With 0.5 pixels per stand unit and 50 pixels per world unit the scale is 100 * 0.5 / 50 = 1.
  const float s = kModelScale * pixelsPerStandUnit / ppu;
  auto& t = c->GetTransform();
  t.SetLocalScale({s, s});
  // Subtracting the scaled offset puts the wheel centre, not the model's origin, on the point.
  // With scale 2, wheel centre (0.5, -0.3) and point (3, 1) the model goes to (2, 1.6).
  t.SetLocalPosition({world.x - wheelCenter_.x * s, world.y - wheelCenter_.y * s, 1});
}

// ---------------------------------------------------------------- SCCarItem

void SCCarItem::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "SCCarItem");
  widgets_.Read(v);
  selectedPodiumColor = r.Colour("selectedPodiumColor", selectedPodiumColor);
  simplePodiumColor = r.Colour("simplePodiumColor", simplePodiumColor);
  selectedHeroicPodiumColor = r.Colour("selectedHeroicPodiumColor", selectedHeroicPodiumColor);
  simpleHeroicPodiumColor = r.Colour("simpleHeroicPodiumColor", simpleHeroicPodiumColor);
  selectedTournamentPodiumColor = r.Colour("selectedTournamentPodiumColor", selectedTournamentPodiumColor);
  simpleTournamentPodiumColor = r.Colour("simpleTournamentPodiumColor", simpleTournamentPodiumColor);
}

const Menu::WidgetTable SCCarItem::kWidgets{"SCCarItem",
                                            {
                                                {"root", &SCCarItem::root, "Root", Menu::WidgetFlags::Required},
                                                {"podiumImg", &SCCarItem::podiumImg, "Root/Podium"},
                                            }};

void SCCarItem::Awake() {
  widgets_.Resolve(*this);
  auto* sceneObj = root ? root->GetGameObject() : GetGameObject();
  selectCarItemScene = sceneObj->GetComponent<SelectCarItemScene>();
  // The template need not carry the scene part; it is added when absent.
  if (!selectCarItemScene) selectCarItemScene = sceneObj->AddComponent<SelectCarItemScene>();
  // The model follows this rectangle, so the scale and offset given to the root in SetScale also
  // reach the model.
  selectCarItemScene->SetAnchor(root.Get());
}

engine::Image* SCCarItem::Podium() const { return podiumImg.Get(); }

// Binds a freshly made stand to its car: model, podium and scale. It expects to run once per
// stand, since the swamp offset is taken from the podium's current position and would add up.
void SCCarItem::UpdateValues(CarInfo* car, float maxScaleValue, ModType modType) {
  carInfo = car;
  // SetScale divides by this value, so zero or less is replaced by 1.
  maxScale = maxScaleValue > 0 ? maxScaleValue : 1;
  mod = modType;
  if (auto* scene = selectCarItemScene.Get(); scene && car) scene->InitStand(car->SettingName());
  if (car && car->carType == Menu::CarType::Swamp)
    if (auto* p = Podium()) {
      auto* rt = p->GetGameObject()->GetComponent<engine::RectTransform>();
      if (rt) rt->SetAnchoredPosition(rt->AnchoredPosition() - engine::Vector2{0, kSwampPodiumDrop});
    }
  // An inactive stand starts no routine here; OnEnable does it once the stand is shown.
  if (mod == ModType::Tournament && GetGameObject()->ActiveInHierarchy()) StartRoutine(FitPodiumAfterFrame());
  // The vertical offset depends on maxScale, which has just changed, so the current scale is
  // applied again.
  SetScale(scale_);
}

void SCCarItem::OnEnable() {
  // A stand enabled before UpdateValues has no car yet and skips this; UpdateValues then starts
  // the fitting.
  if (mod == ModType::Tournament && carInfo) StartRoutine(FitPodiumAfterFrame());
}

engine::Routine SCCarItem::FitPodiumAfterFrame() {
  // Lets the model get through the current frame before its wheels are measured.
  co_await engine::EndOfFrame{};
  FitPodium();
}

void SCCarItem::FitPodium() {
  auto* scene = selectCarItemScene.Get();
  auto* model = scene ? scene->Model() : nullptr;
  auto* p = Podium();
  if (!model || !p) return;
  // The podium's height scale follows the car's class; without a car it is the general 0.5.
  const float height = carInfo && carInfo->carType == Menu::CarType::Swamp  ? 0.75f
                       : carInfo && carInfo->carType == Menu::CarType::Hill ? 0.3f
                                                                            : 0.5f;
  // The podium is made as wide as the wheels are apart: wheels 200 units from each other give a
  // scale of 0.7. The absolute value makes it irrelevant which wheel lies further left.
  const float w = std::fabs(model->LeftWheelPos().x - model->RightWheelPos().x) * 0.0035f;
  p->GetTransform().SetLocalScale({w, height});
}

void SCCarItem::OnHover(bool isHovered) {
  hovered_ = isHovered;
  auto* p = Podium();
  if (!p) return;
  switch (mod) {
    case ModType::Heroic:
      p->SetColor(isHovered ? selectedHeroicPodiumColor : simpleHeroicPodiumColor);
      break;
    case ModType::Tournament:
      p->SetColor(isHovered ? selectedTournamentPodiumColor : simpleTournamentPodiumColor);
      break;
    // Every mode other than heroic and tournament uses the plain pair of colours.
    default:
      p->SetColor(isHovered ? selectedPodiumColor : simplePodiumColor);
      break;
  }
}

void SCCarItem::SetOrder(int order) {
  if (auto* scene = selectCarItemScene.Get()) scene->ChangeOrder(order);
}

int SCCarItem::GetOrder() const {
  auto* scene = selectCarItemScene.Get();
  // This is the model's own highest order without the one passed to SetOrder, and 0 when there is
  // no scene part.
  return scene ? scene->CarOrderMax() : 0;
}

void SCCarItem::OnClose() {
  if (auto* scene = selectCarItemScene.Get()) scene->CloseStand();
}

void SCCarItem::SetScale(float v) {
  scale_ = v;
  auto* r = root.Get();
  if (!r) return;
  // Smaller stands are raised: at maxScale the offset is 0, and at half of it 50 units up.
  r->SetAnchoredPosition({0, (1 - v / maxScale) * 100});
  r->GetTransform().SetLocalScale({v, v});
}

// ---------------------------------------------------------------- SCScrollController

void SCScrollController::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "SCScrollController");
  widgets_.Read(v);
  // Without an authored curve the one already in the settings stays in use.
  if (r.Has("scaleCurve"))
    settings_.scaleCurve = engine::AnimationCurve::FromJson(v["scaleCurve"], "SCScrollController");
  settings_.carCenteringTime = r.Float("carCenteringTime", settings_.carCenteringTime);
}

// The content is found twice: its rectangle and its layout.
const Menu::WidgetTable SCScrollController::kWidgets{
    "SCScrollController",
    {
        {"scrollView", &SCScrollController::scrollView, ".", Menu::WidgetFlags::Required},
        {"contentRoot", &SCScrollController::contentRect, "Viewport/Content", Menu::WidgetFlags::Required},
        {"contentRoot", &SCScrollController::contentRoot, "Viewport/Content"},
    }};

void SCScrollController::Awake() { Bind(); }

void SCScrollController::Bind() {
  // Both Awake and Init come here, whichever runs first; this check keeps the handlers from being
  // added twice.
  if (widgets_.Resolved()) return;
  widgets_.Resolve(*this);
  if (!scrollView || !contentRect) return;
  // The handlers hold a reference instead of a bare pointer, so an event that arrives after this
  // component is gone does nothing.
  engine::Ref<SCScrollController> self(this);
  beginHandler_ = engine::Action<engine::Vector2>([self](engine::Vector2) {
    if (auto* s = self.Get()) s->OnBeginDrag();
  });
  endHandler_ = engine::Action<engine::Vector2>([self](engine::Vector2) {
    if (auto* s = self.Get()) s->OnEndDrag();
  });
  valueHandler_ = engine::Action<engine::Vector2>([self](engine::Vector2) {
    if (auto* s = self.Get()) s->OnScrollValueChanged();
  });
  // The same handler objects are kept as members because OnDestroy needs them to unsubscribe.
  scrollView->onBeginDrag.Add(beginHandler_);
  scrollView->onEndDrag.Add(endHandler_);
  scrollView->onValueChanged.Add(valueHandler_);
}

void SCScrollController::OnDestroy() {
  if (auto* s = scrollView.Get()) {
    s->onBeginDrag.Remove(beginHandler_);
    s->onEndDrag.Remove(endHandler_);
    s->onValueChanged.Remove(valueHandler_);
  }
}

// New stands start at the value of the curve's first key, or at 1 when the curve has no keys,
// until FindNearestCar scales them by distance.
float SCScrollController::InitCarScale() const {
  const auto& keys = settings_.scaleCurve.Keys();
  return keys.empty() ? 1.f : keys.front().value;
}

float SCScrollController::ContentX() const {
  auto* c = contentRect.Get();
  return c ? c->AnchoredPosition().x : 0.f;
}

void SCScrollController::SetContentX(float x) {
  auto* c = contentRect.Get();
  if (!c) return;
  c->SetAnchoredPosition({x, c->AnchoredPosition().y});
}

void SCScrollController::Init(SCCars* owner, float templateWidth) {
  // The owner may fill the strip before this component's Awake has run.
  Bind();
  raceStartCars = owner;
  auto* view = scrollView.Get();
  auto* viewport = view ? view->Viewport() : nullptr;
  width = viewport ? viewport->Rect().width : 0.f;
  itemWidth = static_cast<int>(templateWidth);
  // The padding lets the first and the last car reach the middle. With a viewport of 1000 and a
  // template of 300 it is 500 - 150 = 350, so at content x 0 the first stand spans 350 to 650.
  const int pad = static_cast<int>(width * 0.5f - static_cast<float>(itemWidth / 2));
  if (auto* g = contentRoot.Get()) {
    g->padding.left = static_cast<float>(pad);
    g->padding.right = static_cast<float>(pad);
  }
  SetContentX(0);
}

void SCScrollController::UpdateValues(const std::vector<SCCarItem*>& items, int selectedIndex) {
  carItems.clear();
  for (auto* i : items) carItems.emplace_back(i);
  const float spacing = contentRoot ? contentRoot->spacing : 0.f;
  // With fewer than two stands the distance is 0, which FindNearestCar treats as having no
  // neighbour to blend towards.
  carDistanceX = items.size() >= 2 ? spacing + static_cast<float>(itemWidth) : 0.f;
  carPosiotions.assign(items.size(), 0);
  // With a spacing of 20 and a width of 300 the positions are 0, 320 and 640; car i is centred
  // when content x is minus its position.
  const int step = static_cast<int>(spacing + static_cast<float>(itemWidth));
  for (size_t i = 0; i < items.size(); ++i) carPosiotions[i] = static_cast<int>(i) * step;
  // The content holds every stand with the padding on both sides.
  if (auto* c = contentRect.Get(); c && contentRoot) {
    // Three stands of 300 with a spacing of 20 and a padding of 350 on each side give 700 + 900 +
    // 40 = 1640. At content x -640 the right edge then meets that of a 1000 wide viewport, with
    // the last car centred.
    const float w = contentRoot->padding.left + contentRoot->padding.right +
                    static_cast<float>(items.size()) * static_cast<float>(itemWidth) +
                    (items.empty() ? 0.f : static_cast<float>(items.size() - 1) * spacing);
    c->SetSizeWithCurrentAnchors(0, w);
  }
  // The lists are emptied and the width is set by now; an empty strip has no index to hover.
  if (items.empty()) return;
  SetHoveredCarIndex(std::clamp(selectedIndex, 0, static_cast<int>(items.size()) - 1));
  SetContentX(static_cast<float>(-carPosiotions[static_cast<size_t>(hoveredCarIndex)]));
  // The chosen car is already centred, so this call serves to give the stands their scales.
  FindNearestCar();
}

// Does not check the range; callers pass an index within the strip. The owner is told even when
// the index is unchanged.
void SCScrollController::SetHoveredCarIndex(int index) {
  hoveredCarIndex = index;
  if (auto* owner = raceStartCars.Get()) owner->OnHoverCarIndex(index);
}

void SCScrollController::FindNearestCar() {
  if (carItems.empty()) return;
  const float x = ContentX();
  const size_t n = carItems.size();
  hoveredCarIndex = std::clamp(hoveredCarIndex, 0, static_cast<int>(n) - 1);
  // The search starts from the current car and needs a strictly smaller distance to change it.
  // Halfway between two cars, at -160 with positions 0 and 320, the current one stays, so the
  // hover does not flicker.
  float best = std::fabs(x + static_cast<float>(carPosiotions[static_cast<size_t>(hoveredCarIndex)]));
  for (size_t i = 0; i < n; ++i) {
    const float b = static_cast<float>(-carPosiotions[i]) - x;
    const float c = std::fabs(b);
    if (c < best) {
      // The stand is selected before the index is announced, so the owner already finds the new
      // car selected when its hover callback runs.
      if (auto* owner = raceStartCars.Get()) owner->HoverOnCar(carItems[i].Get());
      SetHoveredCarIndex(static_cast<int>(i));
      best = c;
    }
  }
  for (size_t i = 0; i < n; ++i) {
    auto* item = carItems[i].Get();
    if (!item) continue;
    const float b = static_cast<float>(-carPosiotions[i]) - x;
    const float c = std::fabs(b);
    const bool hovered = static_cast<int>(i) == hoveredCarIndex;
    float t;
    // Pulling the strip past either end keeps the outermost car at full size. A single car is both
    // first and last, so one of the two conditions holds at every position and it does not shrink.
    if (hovered && ((i == 0 && b < 0.01f) || (i == n - 1 && b > -0.01f))) t = 1;
    else t = c < carDistanceX ? 1 - c / carDistanceX : 0;
    // The curve is read at 1 for a centred car and at 0 for one a full step away or more; a car 80
    // units off with a step of 320 is read at 0.75.
    item->SetScale(settings_.scaleCurve.Evaluate(t));
  }
}

void SCScrollController::OnScrollValueChanged() { FindNearestCar(); }

void SCScrollController::StopSnap() {
  // Harmless when no snap is running, so callers need not check first.
  if (swipeCoroutine.Valid()) StopRoutine(swipeCoroutine);
  swipeCoroutine = {};
  snapping_ = false;
}

void SCScrollController::StartSnap() {
  StopSnap();
  if (carItems.empty()) return;
  // Set before the routine starts, because the routine clears it at its end.
  snapping_ = true;
  swipeCoroutine = StartRoutine(MoveItemToCenter());
}

engine::Routine SCScrollController::MoveItemToCenter() {
  const float time = settings_.carCenteringTime;
  // Starting from one frame's time makes the strip move at once. A centring time no longer than
  // that skips the loop, which also keeps a time of 0 from being divided by.
  float elapsed = engine::Time::DeltaTime();
  const float start = ContentX();
  // The target is fixed once at the start. After NextCar the old car is still the nearest, so
  // FindNearestCar sets hoveredCarIndex back to it until the strip has passed the middle.
  // StartSnap has ruled out an empty strip, which the clamp relies on.
  const size_t index = static_cast<size_t>(std::clamp(hoveredCarIndex, 0, static_cast<int>(carPosiotions.size()) - 1));
  const float target = static_cast<float>(-carPosiotions[index]);
  while (elapsed < time) {
    // Moves at even speed: from 0 to -320 in 0.4 seconds, the strip stands at -80 after 0.1.
    SetContentX(start + (target - start) * (elapsed / time));
    FindNearestCar();
    co_await engine::NextFrame{};
    elapsed += engine::Time::DeltaTime();
  }
  // The loop ends before the full way is covered, so the exact position is set here.
  SetContentX(target);
  FindNearestCar();
  snapping_ = false;
  swipeCoroutine = {};
}

// Ignored while a finger drags the strip. On the last car the index stays put and the strip just
// centres on it again.
void SCScrollController::NextCar() {
  if (isScrolling || carItems.empty()) return;
  StopSnap();
  SetHoveredCarIndex(std::min(hoveredCarIndex + 1, static_cast<int>(carItems.size()) - 1));
  StartSnap();
}

void SCScrollController::PreviousCar() {
  if (isScrolling || carItems.empty()) return;
  StopSnap();
  // Stops at the first car instead of wrapping round to the last.
  SetHoveredCarIndex(std::max(hoveredCarIndex - 1, 0));
  StartSnap();
}

void SCScrollController::OnBeginDrag() {
  auto* view = scrollView.Get();
  auto* owner = raceStartCars.Get();
  const bool locked = owner && owner->IsViewLock();
  // Scrolling that a lock has switched off is switched on again here, by the first drag after the
  // lock is released.
  if (view) view->SetHorizontal(!locked);
  // A drag on a locked view neither scrolls nor ends in a snap.
  if (locked) return;
  isScrolling = true;
  // A snap still running would go on setting the position against the finger.
  StopSnap();
  beginContentPosX = ContentX();
  shortSwipeBeginTime = engine::Time::RealtimeSinceStartup();
}

void SCScrollController::OnEndDrag() {
  // A drag begun on a locked view did not set this flag, so its end is ignored as well.
  if (!isScrolling) return;
  // Positive when the content moved left, that is, towards the next car.
  const float d = beginContentPosX - ContentX();
  const int last = static_cast<int>(carItems.size()) - 1;
  if (engine::Time::RealtimeSinceStartup() - shortSwipeBeginTime < kShortSwipeSeconds &&
      std::fabs(d) < static_cast<float>(itemWidth / 2)) {
    // With a stand width of 300, a flick of 60 units to the left within 0.3 seconds is below 150
    // and above 20, so it goes on to the next car. A longer drag is left to the nearest car that
    // FindNearestCar found.
    if (d > kShortSwipeMin && hoveredCarIndex < last) SetHoveredCarIndex(hoveredCarIndex + 1);
    else if (d < -kShortSwipeMin && hoveredCarIndex > 0) SetHoveredCarIndex(hoveredCarIndex - 1);
  }
  isScrolling = false;
  // Leftover scroll momentum would otherwise work against the snap that follows.
  if (auto* view = scrollView.Get()) view->StopMovement();
  StartSnap();
}

// ---------------------------------------------------------------- SCCars

void SCCars::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "SCCars");
  carItemPrefab = r.String("carItemPrefab", carItemPrefab);
  widgets_.Read(v);
}

const Menu::WidgetTable SCCars::kWidgets{
    "SCCars",
    {
        {"scrollController", &SCCars::scrollController, "Strip", Menu::WidgetFlags::Required},
        {"carItemsRoot", &SCCars::carItemsRoot, "Strip/Viewport/Content", Menu::WidgetFlags::Required},
        {"scCarInfo", &SCCars::scCarInfo, "CarInfo"},
    }};

void SCCars::Bind() { widgets_.ResolveOnce(*this); }

// The reference tells whether the owner still exists, which the plain pointer cannot, so it is
// tested before the pointer is used.
bool SCCars::IsViewLock() const { return ownerRef_ && selectCarBase ? selectCarBase->IsViewLock() : false; }

void SCCars::Open(const std::vector<int32_t>& carIDs, SelectCarBase* owner, int carIndex) {
  // These point at the catalogue's own entries, which must stay in place for as long as the strip
  // shows them. The order of carIDs has no effect: cars are gathered in catalogue order and sorted
  // in Fill.
  std::vector<CarInfo*> chosen;
  if (auto* db = CarDatabase::Current())
    for (auto& car : db->carInfos)
      if (car.stars > 0 && std::find(carIDs.begin(), carIDs.end(), car.Id()) != carIDs.end()) chosen.push_back(&car);
  Fill(std::move(chosen), owner, carIndex);
}

void SCCars::Open(Menu::CarType carType, SelectCarBase* owner, int carIndex) {
  std::vector<CarInfo*> chosen;
  if (auto* db = CarDatabase::Current())
    for (auto& car : db->carInfos)
      if (car.stars > 0 && (carType == Menu::CarType::Non || car.carType == carType)) chosen.push_back(&car);
  // carIndex counts in the sorted strip, not in the catalogue.
  Fill(std::move(chosen), owner, carIndex);
}

void SCCars::OpenAll(SelectCarBase* owner, int carIndex) { Open(Menu::CarType::Non, owner, carIndex); }

void SCCars::SortCars(std::vector<CarInfo*>& list) {
  std::vector<CarInfo*> owned, rest;
  for (auto* c : list) (c->stars > 0 ? owned : rest).push_back(c);
  // Strongest first. Cars of equal power may change places: powers 300 (A), 300 (B) and 500 (C)
  // end as C, B, A. Writing i + 1 < size keeps an empty list from underflowing the unsigned size.
  for (size_t i = 0; i + 1 < owned.size(); ++i)
    for (size_t j = i + 1; j < owned.size(); ++j)
      if (owned[j]->Power() > owned[i]->Power()) std::swap(owned[i], owned[j]);
  list = owned;
  list.insert(list.end(), rest.begin(), rest.end());
}

void SCCars::Fill(std::vector<CarInfo*> chosen, SelectCarBase* owner, int carIndex) {
  Bind();
  selectCarBase = owner;
  ownerRef_ = owner;
  auto* scroll = scrollController.Get();
  float templateWidth = 0;
  // The stand template's width is the step of the strip.
  if (auto* probe = engine::Templates::Instantiate(carItemPrefab, nullptr)) {
    if (auto* rt = probe->GetComponent<engine::RectTransform>()) templateWidth = rt->SizeDelta().x;
    // This instance served only for measuring and must not stay in the scene.
    engine::GameObject::DestroyImmediate(probe);
  } else {
    Logger::LogError("Select-car stand template ", carItemPrefab, " is missing");
  }
  // Has to come before UpdateCars, whose call to UpdateValues needs the stand width and the
  // padding.
  if (scroll) scroll->Init(this, templateWidth);
  cars = std::move(chosen);
  SortCars(cars);
  UpdateCars(carIndex);
}

void SCCars::UpdateCars(int carIndex) {
  for (auto it = carItems.rbegin(); it != carItems.rend(); ++it)
    if (auto* item = it->Get()) {
      // Closing destroys the model, which destroying the stand's object alone would not take along
      // as a child.
      item->OnClose();
      engine::GameObject::DestroyImmediate(item->GetGameObject());
    }
  carItems.clear();
  // Cleared so that HoverOnCar below sees a change and updates the owner's buttons.
  selectedCarItem = nullptr;
  auto* scroll = scrollController.Get();
  const float initScale = scroll ? scroll->InitCarScale() : 1.f;
  const float maxScale = scroll ? scroll->MaxScale() : 1.f;
  const ModType mod = selectCarBase ? selectCarBase->Mod() : ModType::Normal;
  // One above the owner's order, so the models draw in front of the owner's own graphics.
  const int order = selectCarBase ? selectCarBase->GetOrder() + 1 : 1;
  std::vector<SCCarItem*> items;
  for (auto* car : cars) {
    auto* obj = engine::Templates::Instantiate(carItemPrefab, carItemsRoot ? &carItemsRoot->GetTransform() : nullptr);
    auto* item = obj ? obj->GetComponent<SCCarItem>() : nullptr;
    if (!item) {
      Logger::LogError("Select-car stand template ", carItemPrefab, " has no stand");
      if (obj) engine::GameObject::DestroyImmediate(obj);
      // A car without a stand is skipped, so from here on indices count stands, not entries of
      // cars.
      continue;
    }
    item->SetScale(initScale);
    item->UpdateValues(car, maxScale, mod);
    // Needs the model that UpdateValues has just made, so it cannot come earlier.
    item->SetOrder(order);
    carItems.emplace_back(item);
    items.push_back(item);
  }
  // Without a stand there is nothing to hover; the owner hides its start button.
  if (items.empty()) {
    // The scroll controller still gets the empty list, so it forgets the stands destroyed above.
    if (scroll) scroll->UpdateValues(items, 0);
    return;
  }
  // An index of 7 with five stands becomes 4, and a negative one becomes 0.
  const int index = std::clamp(carIndex, 0, static_cast<int>(items.size()) - 1);
  if (index != carIndex)
    Logger::LogWarning("Select car: position ", carIndex, " lies outside ", items.size(), " cars; ", index,
                       " is shown");
  // Selects the stand before UpdateValues announces its index to the owner.
  HoverOnCar(items[static_cast<size_t>(index)]);
  if (scroll) scroll->UpdateValues(items, index);
}

std::vector<SCCarItem*> SCCars::Items() const {
  std::vector<SCCarItem*> out;
  for (auto& i : carItems)
    if (auto* p = i.Get()) out.push_back(p);
  return out;
}

void SCCars::HoverOnCar(SCCarItem* item) {
  // Hovering the stand that is already selected does not update the buttons again.
  if (!item || item == selectedCarItem.Get()) return;
  selectedCarItem = item;
  if (selectCarBase && ownerRef_) selectCarBase->UpdateButtons();
}

void SCCars::OnHoverCarIndex(int index) {
  // Goes through all stands, so the one hovered before gets its plain colour back. An index
  // outside the strip highlights none and leaves the info panel as it was.
  for (size_t i = 0; i < carItems.size(); ++i)
    if (auto* item = carItems[i].Get()) item->OnHover(static_cast<int>(i) == index);
  if (index >= 0 && index < static_cast<int>(carItems.size()))
    if (auto* item = carItems[static_cast<size_t>(index)].Get(); item && item->GetCarInfo())
      if (auto* info = scCarInfo.Get()) info->SetCarInfo(*item->GetCarInfo());
  if (selectCarBase && ownerRef_) selectCarBase->OnHoverCarIndex(index);
}

void SCCars::NextCar() {
  if (auto* s = scrollController.Get()) s->NextCar();
}

void SCCars::PreviousCar() {
  if (auto* s = scrollController.Get()) s->PreviousCar();
}

int SCCars::GetMaxOrder() const {
  // An empty strip gives 0. The owner's order is not included, as GetOrder reports the models' own
  // orders.
  int m = 0;
  for (auto& i : carItems)
    if (auto* item = i.Get()) m = std::max(m, item->GetOrder());
  return m;
}

void SCCars::OnClose() {
  // The stands themselves stay, inactive, until the next UpdateCars removes them.
  for (auto& i : carItems)
    if (auto* item = i.Get()) item->OnClose();
  // Comes last, after the stands have let go of their models.
  ResourceController::UnloadAllResource();
}

// ---------------------------------------------------------------- ParentWidthController

void ParentWidthController::OnEnable() {
  auto* rect = GetGameObject()->GetComponent<engine::RectTransform>();
  auto* parent = GetTransform().Parent();
  auto* parentRect = parent ? parent->GetGameObject()->GetComponent<engine::RectTransform>() : nullptr;
  if (!rect || !parentRect) return;
  // Here the size goes from child to parent: axis 0 takes this object's width and axis 1 its
  // height, as they are at the moment of enabling.
  parentRect->SetSizeWithCurrentAnchors(0, rect->Rect().width);
  parentRect->SetSizeWithCurrentAnchors(1, rect->Rect().height);
}

}  // namespace Menu::SelectCar
