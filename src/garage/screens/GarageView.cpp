#include "garage/screens/GarageView.h"

#include <algorithm>

#include "core/Analytics.h"
#include "core/GameCore.h"
#include "core/Localizer.h"
#include "core/Logger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Templates.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "garage/CarDatabase.h"
#include "garage/CarInfo.h"
#include "garage/CarRules.h"
#include "garage/screens/WorkspaceView.h"
#include "ui/UIManager.h"

namespace Menu {

namespace {
engine::Color ReadColour(const engine::json::Reader& r, const char* key, engine::Color def) { return r.Colour(key, def); }

void Paint(engine::GameObject* g, engine::Color c) {
  if (!g) return;
  if (auto* graphic = g->GetComponent<engine::Graphic>()) graphic->SetColor(c);
}
}  // namespace

namespace Garage {

// ---------------------------------------------------------------- tile

// "stars" is the parent of the star images. The tile finds its parts when first initialised.
const WidgetTable GarageItem::kWidgets{"GarageItem",
                                       {
                                           {"carImg", &GarageItem::carImg},
                                           {"carNameTxt", &GarageItem::carNameTxt},
                                           {"lockBlockGO", &GarageItem::lockBlockGO},
                                           {"lkCarOnShardImage", &GarageItem::lkCarOnShardImage},
                                           {"lkCarShardsCountTxt", &GarageItem::lkCarShardsCountTxt},
                                           {"openBlockBGGO", &GarageItem::openBlockBGGO},
                                           {"openBlockBGShineGO", &GarageItem::openBlockBGShineGO},
                                           {"openBlockGO", &GarageItem::openBlockGO},
                                           {"redAlert", &GarageItem::redAlert},
                                           {"powerTx", &GarageItem::powerTx},
                                           {"levelTxt", &GarageItem::levelTxt},
                                           {"levelLight", &GarageItem::levelLight},
                                           {"setTxt", &GarageItem::setTxt},
                                           {"setLight", &GarageItem::setLight},
                                           {"stars", &GarageItem::starsParent, "Stars"},
                                           {"lockFadeGO", &GarageItem::lockFadeGO},
                                           Menu::OnClick("button", &GarageItem::CarClick, "."),
                                       }};

void GarageItem::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "GarageItem");
  ready = ReadColour(r, "ready", ready);
  shadow = ReadColour(r, "shadow", shadow);
  notEnoughColor = ReadColour(r, "notEnoughColor", notEnoughColor);
  widgets_.Read(v);
}

void GarageItem::Init(CarInfo* car, std::function<void(int)> click) {
  widgets_.ResolveOnce(*this);
  carInfo = car;
  clickCallback = std::move(click);
  if (car) {
    carId = car->Id();
    carType = car->carType;
  }
  UpdateItem();
}

void GarageItem::CarClick() {
  if (clickCallback) clickCallback(carId);
}

std::string GarageItem::ShardsCounter() const {
  if (!carInfo) return "0/0";
  return std::to_string(carInfo->Shards()) + "/" + std::to_string(StarsUp::GetShardsToOpenCar(*carInfo));
}

bool GarageItem::Shine() const { return carInfo && Menu::Garage::CarNeedsAttention(*carInfo); }

void GarageItem::SetPower(int32_t power) {
  powerSort = power;
  if (auto* t = powerTx.Get()) t->SetText(std::to_string(power));
}

void GarageItem::SetStars(const CarInfo& car) {
  auto* parent = starsParent.Get();
  if (!parent) return;
  auto& t = parent->GetTransform();
  const int shown = car.tierCar() + 2;
  for (int i = 0; i < t.ChildCount(); ++i) {
    auto* star = t.GetChild(i)->GetGameObject();
    star->SetActive(i < shown && isCarOpened);
    Paint(star, i < car.stars ? ready : shadow);
  }
}

void GarageItem::UpdateItem() {
  if (!carInfo) return;
  const CarInfo& car = *carInfo;
  isCarOpened = car.stars != 0;
  if (auto* t = carNameTxt.Get()) t->SetText(Localizer::GetTextLocalize(car.carNameUser));
  if (auto* g = carImg.Get()) {
    if (auto* img = g->GetComponent<engine::Image>()) img->SetSprite(car.LargeIcon().value_or(car.DefaultIcon()));
    const float scale = car.carType == CarType::Hill ? 1.f : car.carType == CarType::Swamp ? 0.7f : 0.8f;
    g->GetTransform().SetLocalScale({scale, scale});
  }
  if (auto* img = lkCarOnShardImage.Get()) img->SetSprite(car.shardIcon);
  if (auto* t = levelTxt.Get()) t->SetText(std::to_string(car.Level()));
  if (auto* t = setTxt.Get()) t->SetText(std::to_string(car.Set() + 1));
  SetPower(car.Power());
  levelSort = car.Level();
  starsSort = car.stars + 10 * car.MaxStars();
  shardsSort = car.Shards();
  stars = car.stars;
  const bool setUp = SetUp::IsAvailable(car), starUp = StarsUp::IsAvailable(car);
  if (auto* g = setLight.Get()) g->SetActive(setUp);
  if (auto* g = levelLight.Get()) g->SetActive(starUp);
  SetStars(car);
  if (auto* g = lockFadeGO.Get()) g->SetActive(!isCarOpened);
  if (auto* t = lkCarShardsCountTxt.Get()) t->SetText(ShardsCounter());
  if (auto* g = openBlockGO.Get()) g->SetActive(isCarOpened);
  for (auto* t : {levelTxt.Get(), setTxt.Get(), powerTx.Get()})
    if (t) t->GetGameObject()->SetActive(isCarOpened);
  if (auto* g = lockBlockGO.Get()) g->SetActive(!isCarOpened);
  const bool attention = isCarOpened && (CheckPartBuild::IsAvailable(car) || setUp || starUp);
  if (auto* g = openBlockBGShineGO.Get()) g->SetActive(attention);
  if (auto* g = redAlert.Get()) g->SetActive(attention);
  if (auto* g = openBlockBGGO.Get()) g->SetActive(isCarOpened && !setUp && !starUp);
}

void GarageItem::SwitchNotEnoughElements(int32_t needLevel, int32_t needStars, int32_t needSet) {
  if (!carInfo) return;
  const engine::Color white{1, 1, 1, 1};
  if (auto* t = levelTxt.Get()) t->SetColor(carInfo->Level() < needLevel ? notEnoughColor : white);
  if (auto* t = setTxt.Get()) t->SetColor(carInfo->Set() < needSet ? notEnoughColor : white);
  auto* parent = starsParent.Get();
  if (!parent || carInfo->stars >= needStars) return;
  auto& t = parent->GetTransform();
  for (int i = 0; i < t.ChildCount(); ++i)
    if (i < needStars && i + 1 > carInfo->stars) Paint(t.GetChild(i)->GetGameObject(), notEnoughColor);
}

std::string FilterElemItem::GetLocale(CarType type) {
  return type == CarType::Non ? "All" : std::string(CarTypeName(type));
}

}  // namespace Garage

// ---------------------------------------------------------------- view

void GarageView::Configure(const engine::Json& v) {
  BaseView::Configure(v);
  const engine::json::Reader r(v, "GarageView");
  widgets_.Read(v);
  tileTemplate_ = r.String("tileTemplate", tileTemplate_);
  filterItemTemplate_ = r.String("filterItemTemplate", filterItemTemplate_);
  if (auto* list = r.Find("filterCarTypes"); list && list->is_array()) {
    filterCarTypes_.clear();
    for (auto& t : *list)
      if (t.is_number_integer()) filterCarTypes_.push_back(t.get<int32_t>());
  }
  selectedColor = r.Colour("selectedColor", selectedColor);
  unselectedColor = r.Colour("unselectedColor", unselectedColor);
}

const WidgetTable GarageView::kWidgets{
    "GarageView",
    {
        {"grid", &GarageView::grid, "", WidgetFlags::Required},
        {"powerTxt", &GarageView::powerTxt},
        {"sortPower", &GarageView::sortPower},
        {"sortLevel", &GarageView::sortLevel},
        {"sortStars", &GarageView::sortStars},
        {"filterMainText", &GarageView::filterMainText},
        {"filterArrow", &GarageView::filterArrow},
        {"filterList", &GarageView::filterList},
        Menu::OnClick("sortPower", &GarageView::SortButtonClick, "", SortCarType::Power),
        Menu::OnClick("sortLevel", &GarageView::SortButtonClick, "", SortCarType::Level),
        Menu::OnClick("sortStars", &GarageView::SortButtonClick, "", SortCarType::Stars),
        Menu::OnClick("filterButton", &GarageView::FilterClick),
    }};

CarDatabase* GarageView::Catalogue() const { return CarDatabase::Current(); }

void GarageView::SortButtonClick(SortCarType key) {
  if (!IsViewLock()) SortClick(key, true);
}

void GarageView::Init(UIManager* manager, DataManager* data) {
  widgets_.Resolve(*this);
  // One tile per catalogue car, in catalogue order, so every car has its tile.
  items_.clear();
  itemRefs_.clear();
  if (auto* catalogue = Catalogue(); catalogue && grid) {
    for (auto& car : catalogue->carInfos) {
      auto* tile = engine::Templates::Instantiate(tileTemplate_, &grid->GetTransform());
      auto* item = tile ? tile->GetComponent<Garage::GarageItem>() : nullptr;
      if (!item) {
        Logger::LogError("GarageView: the tile template ", tileTemplate_, " has no GarageItem");
        break;
      }
      tile->SetName("Car" + std::to_string(car.Id()));
      item->carId = car.Id();
      item->carType = car.carType;
      items_.push_back(item);
      itemRefs_.emplace_back(item);
    }
  }

  sortElements_.clear();
  const engine::Ref<engine::GameObject>* sorts[] = {&sortPower, &sortLevel, &sortStars};
  for (int k = 0; k < 3; ++k) {
    Garage::SortElement e;
    e.id = static_cast<SortCarType>(k);
    e.object = *sorts[k];
    sortElements_.push_back(e);
  }
  filterItems_.clear();
  auto* list = filterList ? &filterList->GetTransform() : nullptr;
  for (int32_t value : filterCarTypes_) {
    Garage::FilterElemItem item;
    item.carType = CarTypeFromInt(value);
    if (list && !filterItemTemplate_.empty()) {
      if (auto* g = engine::Templates::Instantiate(filterItemTemplate_, list)) {
        g->SetName(Garage::FilterElemItem::GetLocale(item.carType));
        item.object = g;
        if (auto* t = g->GetTransform().Find("Label"))
          if (auto* text = t->GetGameObject()->GetComponent<engine::Text>())
            text->SetText(Garage::FilterElemItem::GetLocale(item.carType));
        if (auto* b = g->GetComponent<engine::Button>())
          b->onClick.Add(engine::Action<>(engine::WhileAlive(this, &GarageView::FilterSelect, item.carType)));
      }
    }
    filterItems_.push_back(item);
  }
  SetFilter(CarType::Non);
  for (auto& e : sortElements_) DrawSortElement(e, false);
  DrawFilter();
  BaseView::Init(manager, data);
}

void GarageView::Open(OpenInfoPtr info, ParentViewPtr parent) {
  SetPower();
  ResetCarInfo();
  ResetFilter();
  StarsFilterClick(false);
  BaseView::Open(std::move(info), std::move(parent));
}

void GarageView::OpenAnimationCallback() {
  SetFilter(CarType::Non);
  UnlockButtons();
}

void GarageView::Close(bool isPreviousOpen) { BaseView::Close(isPreviousOpen); }

int GarageView::GetRedAlert() {
  auto* catalogue = Catalogue();
  return catalogue ? Menu::Garage::GarageRedAlert(*catalogue) : 0;
}

int64_t GarageView::TotalPower() const {
  int64_t total = 0;
  if (auto* catalogue = Catalogue())
    for (auto& car : catalogue->carInfos) total += car.Power();
  return total;
}

void GarageView::SetPower() {
  const int64_t total = TotalPower();
  if (auto* text = powerTxt.Get()) text->SetText(std::to_string(total));
}

void GarageView::ResetCarInfo() {
  auto* catalogue = Catalogue();
  for (auto* item : items_) {
    CarInfo* car = catalogue ? catalogue->GetCarInfoAtId(item->carId) : nullptr;
    if (!car) continue;
    item->Init(car, engine::WhileAlive(this, &GarageView::CarClick));
  }
  if (auto* g = grid.Get())
    if (auto* rt = g->GetComponent<engine::RectTransform>()) {
      auto p = rt->AnchoredPosition();
      rt->SetAnchoredPosition({p.x, 0});
    }
}

void GarageView::SetFilter(CarType type) {
  for (auto* item : items_) item->GetGameObject()->SetActive(type == CarType::Non || item->carType == type);
}

void GarageView::SetSort(SortCarType key, bool reverse) {
  std::vector<Garage::GarageItem*> owned, notOwned;
  for (auto* item : items_) (item->stars > 0 ? owned : notOwned).push_back(item);
  auto by = [reverse](auto field) {
    return [reverse, field](const Garage::GarageItem* a, const Garage::GarageItem* b) {
      return reverse ? a->*field < b->*field : a->*field > b->*field;
    };
  };
  std::stable_sort(owned.begin(), owned.end(), by(&Garage::GarageItem::shardsSort));
  std::stable_sort(owned.begin(), owned.end(), by(&Garage::GarageItem::starsSort));
  if (key == SortCarType::Power) std::stable_sort(owned.begin(), owned.end(), by(&Garage::GarageItem::powerSort));
  if (key == SortCarType::Level) std::stable_sort(owned.begin(), owned.end(), by(&Garage::GarageItem::levelSort));
  std::stable_sort(notOwned.begin(), notOwned.end(), by(&Garage::GarageItem::shardsSort));
  items_ = owned;
  items_.insert(items_.end(), notOwned.begin(), notOwned.end());
  for (size_t i = 0; i < items_.size(); ++i) items_[i]->GetTransform().SetSiblingIndex(static_cast<int>(i));
}

engine::Json GarageView::StateJson() const {
  engine::Json j;
  j["order"] = GetAvailableCarId();
  j["filter"] = std::string(Garage::FilterElemItem::GetLocale(selectedCarType_));
  j["sort"] = static_cast<int>(lastFilter_);
  bool reverse = false;
  for (const auto& e : sortElements_)
    if (e.id == lastFilter_) reverse = e.isReverse;
  j["reverse"] = reverse;
  j["power"] = TotalPower();
  return j;
}

std::vector<int> GarageView::GetAvailableCarId() const {
  std::vector<int> ids;
  for (auto* item : items_)
    if (item->GetGameObject()->ActiveSelf()) ids.push_back(item->carId);
  return ids;
}

void GarageView::SortClick(SortCarType key, bool r) {
  const bool turn = r && key == lastFilter_;
  lastFilter_ = key;
  SetSort(key, FilterApplay(key, turn));
}

bool GarageView::FilterApplay(SortCarType key, bool turn) {
  bool result = false;
  for (auto& e : sortElements_) {
    if (e.id == key) {
      if (turn) e.isReverse = !e.isReverse;
      DrawSortElement(e, true);
      result = e.isReverse;
    } else {
      DrawSortElement(e, false);
    }
  }
  return result;
}

void GarageView::DrawSortElement(Garage::SortElement& e, bool active) {
  if (!active) e.isReverse = false;
  auto* g = e.object.Get();
  if (!g) return;
  const engine::Color c = active ? selectedColor : unselectedColor;
  if (auto* t = g->GetTransform().Find("Label")) Paint(t->GetGameObject(), c);
  if (auto* t = g->GetTransform().Find("Arrow")) {
    Paint(t->GetGameObject(), c);
    t->SetLocalScale({active && e.isReverse ? -1.f : 1.f, 1.f});
  }
}

void GarageView::FilterClick() {
  isFilterOpened_ = !isFilterOpened_;
  DrawFilter();
}

void GarageView::FilterSelect(CarType type) {
  selectedCarType_ = type;
  SetFilter(type);
  DrawFilter();
}

void GarageView::ResetFilter() {
  selectedCarType_ = CarType::Non;
  isFilterOpened_ = false;
  DrawFilter();
}

void GarageView::DrawFilter() {
  if (auto* g = filterList.Get()) g->SetActive(isFilterOpened_);
  if (auto* g = filterArrow.Get()) {
    g->GetTransform().SetLocalScale({isFilterOpened_ ? -1.f : 1.f, 1.f});
    Paint(g, isFilterOpened_ ? selectedColor : unselectedColor);
  }
  if (auto* text = filterMainText.Get()) {
    text->SetText(Garage::FilterElemItem::GetLocale(selectedCarType_));
    text->SetColor(isFilterOpened_ ? selectedColor : unselectedColor);
  }
  for (auto& item : filterItems_) {
    auto* g = item.object.Get();
    if (!g) continue;
    const bool selected = item.carType == selectedCarType_;
    if (auto* b = g->GetComponent<engine::Selectable>()) b->SetInteractable(!selected);
    if (auto* t = g->GetTransform().Find("Label")) Paint(t->GetGameObject(), selected ? selectedColor : unselectedColor);
  }
}

void GarageView::CarClick(int carId) {
  if (isViewLock) return;
  LockButtons();
  GoToWorkspace(carId);
  Analytics::Send("garage_carclick_" + std::to_string(carId));
  if (auto* core = GameCore::Instance()) core->NextStepTutorial(TutorialBase::TutorType::Radudera, 3, -1);
}

void GarageView::GoToWorkspace(int carId) {
  auto* manager = GetUIManager();
  if (!manager) return;
  if (!manager->GetViewController(ViewType::Workspace)) {
    Logger::LogWarning("GarageView: the Workspace screen is not in the game yet (car ", carId, ")");
    UnlockButtons();
    return;
  }
  auto info = std::make_shared<Menu::Workspace::WorkspaceOpenInfo>();
  info->clickCarId = carId;
  manager->OpenWindow(ViewType::Workspace, info, GetParentView());
  manager->CloseWindow(ViewType::Garage, false);
}

}  // namespace Menu
