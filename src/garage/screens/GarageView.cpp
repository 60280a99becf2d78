#include "garage/screens/GarageView.h"

#include <algorithm>

#include "core/Analytics.h"
#include "core/ButtonBinding.h"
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

void GarageItem::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "GarageItem");
  carImg_ = r.String("carImg", carImg_);
  name_ = r.String("carNameTxt", name_);
  lockBlock_ = r.String("lockBlockGO", lockBlock_);
  shardImg_ = r.String("lkCarOnShardImage", shardImg_);
  shardCount_ = r.String("lkCarShardsCountTxt", shardCount_);
  openBG_ = r.String("openBlockBGGO", openBG_);
  openShine_ = r.String("openBlockBGShineGO", openShine_);
  openBlock_ = r.String("openBlockGO", openBlock_);
  redAlert_ = r.String("redAlert", redAlert_);
  power_ = r.String("powerTx", power_);
  level_ = r.String("levelTxt", level_);
  levelLight_ = r.String("levelLight", levelLight_);
  set_ = r.String("setTxt", set_);
  setLight_ = r.String("setLight", setLight_);
  stars_ = r.String("stars", stars_);
  lockFade_ = r.String("lockFadeGO", lockFade_);
  button_ = r.String("button", button_);
  ready = ReadColour(r, "ready", ready);
  shadow = ReadColour(r, "shadow", shadow);
  notEnoughColor = ReadColour(r, "notEnoughColor", notEnoughColor);
}

engine::GameObject* GarageItem::Obj(const std::string& path) const {
  if (path.empty()) return nullptr;
  if (path == ".") return GetGameObject();
  auto* t = GetTransform().Find(path);
  return t ? t->GetGameObject() : nullptr;
}

engine::Text* GarageItem::Txt(const std::string& path) const {
  auto* g = Obj(path);
  return g ? g->GetComponent<engine::Text>() : nullptr;
}

void GarageItem::Bind() {
  if (bound_) return;
  bound_ = true;
  engine::Ref<GarageItem> self(this);
  BindButton(*this, button_, [self] {
    if (auto* item = self.Get()) item->CarClick();
  });
}

void GarageItem::Init(CarInfo* car, std::function<void(int)> click) {
  Bind();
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
  if (auto* t = Txt(power_)) t->SetText(std::to_string(power));
}

void GarageItem::SetStars(const CarInfo& car) {
  auto* parent = Obj(stars_);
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
  if (auto* t = Txt(name_)) t->SetText(Localizer::GetTextLocalize(car.carNameUser));
  if (auto* g = Obj(carImg_)) {
    if (auto* img = g->GetComponent<engine::Image>()) img->SetSprite(car.LargeIcon().value_or(car.DefaultIcon()));
    const float scale = car.carType == CarType::Hill ? 1.f : car.carType == CarType::Swamp ? 0.7f : 0.8f;
    g->GetTransform().SetLocalScale({scale, scale});
  }
  if (auto* g = Obj(shardImg_))
    if (auto* img = g->GetComponent<engine::Image>()) img->SetSprite(car.shardIcon);
  if (auto* t = Txt(level_)) t->SetText(std::to_string(car.Level()));
  if (auto* t = Txt(set_)) t->SetText(std::to_string(car.Set() + 1));
  SetPower(car.Power());
  levelSort = car.Level();
  starsSort = car.stars + 10 * car.MaxStars();
  shardsSort = car.Shards();
  stars = car.stars;
  const bool setUp = SetUp::IsAvailable(car), starUp = StarsUp::IsAvailable(car);
  if (auto* g = Obj(setLight_)) g->SetActive(setUp);
  if (auto* g = Obj(levelLight_)) g->SetActive(starUp);
  SetStars(car);
  if (auto* g = Obj(lockFade_)) g->SetActive(!isCarOpened);
  if (auto* t = Txt(shardCount_)) t->SetText(ShardsCounter());
  for (auto* p : {&openBlock_, &level_, &set_, &power_})
    if (auto* g = Obj(*p)) g->SetActive(isCarOpened);
  if (auto* g = Obj(lockBlock_)) g->SetActive(!isCarOpened);
  const bool attention = isCarOpened && (CheckPartBuild::IsAvailable(car) || setUp || starUp);
  if (auto* g = Obj(openShine_)) g->SetActive(attention);
  if (auto* g = Obj(redAlert_)) g->SetActive(attention);
  if (auto* g = Obj(openBG_)) g->SetActive(isCarOpened && !setUp && !starUp);
}

void GarageItem::SwitchNotEnoughElements(int32_t needLevel, int32_t needStars, int32_t needSet) {
  if (!carInfo) return;
  const engine::Color white{1, 1, 1, 1};
  if (auto* t = Txt(level_)) t->SetColor(carInfo->Level() < needLevel ? notEnoughColor : white);
  if (auto* t = Txt(set_)) t->SetColor(carInfo->Set() < needSet ? notEnoughColor : white);
  auto* parent = Obj(stars_);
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
  gridPath_ = r.String("grid", gridPath_);
  tileTemplate_ = r.String("tileTemplate", tileTemplate_);
  powerPath_ = r.String("powerTxt", powerPath_);
  sortPaths_[0] = r.String("sortPower", sortPaths_[0]);
  sortPaths_[1] = r.String("sortLevel", sortPaths_[1]);
  sortPaths_[2] = r.String("sortStars", sortPaths_[2]);
  filterButton_ = r.String("filterButton", filterButton_);
  filterMainText_ = r.String("filterMainText", filterMainText_);
  filterArrow_ = r.String("filterArrow", filterArrow_);
  filterList_ = r.String("filterList", filterList_);
  filterItemTemplate_ = r.String("filterItemTemplate", filterItemTemplate_);
  if (auto* list = r.Find("filterCarTypes"); list && list->is_array()) {
    filterCarTypes_.clear();
    for (auto& t : *list)
      if (t.is_number_integer()) filterCarTypes_.push_back(t.get<int32_t>());
  }
  selectedColor = r.Colour("selectedColor", selectedColor);
  unselectedColor = r.Colour("unselectedColor", unselectedColor);
}

CarDatabase* GarageView::Catalogue() const { return CarDatabase::Current(); }

void GarageView::Init(UIManager* manager, DataManager* data) {
  // One tile per catalogue car, in catalogue order, so every car has its tile.
  items_.clear();
  itemRefs_.clear();
  auto* grid = gridPath_.empty() ? nullptr : GetTransform().Find(gridPath_);
  if (!grid) Logger::LogError("GarageView has no grid at ", gridPath_);
  if (auto* catalogue = Catalogue(); catalogue && grid) {
    for (auto& car : catalogue->carInfos) {
      auto* tile = engine::Templates::Instantiate(tileTemplate_, grid);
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

  engine::Ref<GarageView> self(this);
  sortElements_.clear();
  for (int k = 0; k < 3; ++k) {
    Garage::SortElement e;
    e.id = static_cast<SortCarType>(k);
    if (auto* t = sortPaths_[k].empty() ? nullptr : GetTransform().Find(sortPaths_[k])) e.object = t->GetGameObject();
    sortElements_.push_back(e);
    if (!sortPaths_[k].empty())
      BindButton(*this, sortPaths_[k], [self, k] {
        if (auto* v = self.Get(); v && !v->IsViewLock()) v->SortClick(static_cast<SortCarType>(k), true);
      });
  }
  filterItems_.clear();
  auto* list = filterList_.empty() ? nullptr : GetTransform().Find(filterList_);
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
        const CarType type = item.carType;
        if (auto* b = g->GetComponent<engine::Button>())
          b->onClick.Add(engine::Action<>([self, type] {
            if (auto* v = self.Get()) v->FilterSelect(type);
          }));
      }
    }
    filterItems_.push_back(item);
  }
  if (!filterButton_.empty())
    BindButton(*this, filterButton_, [self] {
      if (auto* v = self.Get()) v->FilterClick();
    });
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
  if (powerPath_.empty()) return;
  if (auto* t = GetTransform().Find(powerPath_))
    if (auto* text = t->GetGameObject()->GetComponent<engine::Text>()) text->SetText(std::to_string(total));
}

void GarageView::ResetCarInfo() {
  auto* catalogue = Catalogue();
  engine::Ref<GarageView> self(this);
  for (auto* item : items_) {
    CarInfo* car = catalogue ? catalogue->GetCarInfoAtId(item->carId) : nullptr;
    if (!car) continue;
    item->Init(car, [self](int id) {
      if (auto* v = self.Get()) v->CarClick(id);
    });
  }
  if (auto* grid = gridPath_.empty() ? nullptr : GetTransform().Find(gridPath_))
    if (auto* rt = grid->GetGameObject()->GetComponent<engine::RectTransform>()) {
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
  if (auto* t = filterList_.empty() ? nullptr : GetTransform().Find(filterList_))
    t->GetGameObject()->SetActive(isFilterOpened_);
  if (auto* t = filterArrow_.empty() ? nullptr : GetTransform().Find(filterArrow_)) {
    t->SetLocalScale({isFilterOpened_ ? -1.f : 1.f, 1.f});
    Paint(t->GetGameObject(), isFilterOpened_ ? selectedColor : unselectedColor);
  }
  if (auto* t = filterMainText_.empty() ? nullptr : GetTransform().Find(filterMainText_))
    if (auto* text = t->GetGameObject()->GetComponent<engine::Text>()) {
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
