/*
 * Shows the player's cars as a grid of tiles that can be filtered by class, sorted and tapped to
 * open the workspace. On opening, the view binds each tile to its catalogue car, resets the
 * filter, locks taps and then has the list reveal the tiles one after another; the end of that
 * reveal unlocks taps. Sort buttons and the class dropdown report to Sortings, which passes the
 * choice on to the list. The list sorts by numbers cached in the tiles, so tiles must be refreshed
 * from their cars before a sort. Tile taps travel back through the list to the view.
 */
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
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "garage/CarDatabase.h"
#include "garage/CarInfo.h"
#include "garage/CarRules.h"
#include "garage/screens/WorkspaceView.h"
#include "ui/UIManager.h"

namespace Menu {

// ---------------------------------------------------------------- filter choice

const WidgetTable FilterElemItem::kWidgets{"FilterElemItem",
                                           {
                                               {"itemTxt", &FilterElemItem::itemTxt, "Label"},
                                               {"button", &FilterElemItem::button, "."},
                                               Menu::OnClick("button", &FilterElemItem::OnClick, "."),
                                           }};

void FilterElemItem::Configure(const engine::Json& v) { widgets_.Read(v); }

// Can run again on the same item: the widgets are looked up once, while the callback, class,
// colours and label are replaced each time. The colours must be stored before SetSelected, which
// paints the label with them.
void FilterElemItem::Init(std::function<void(FilterElemItem*)> select, CarType type, bool selected,
                          engine::Color selectedColor, engine::Color unselectedColor) {
  widgets_.ResolveOnce(*this);
  onSelect = std::move(select);
  carType = type;
  selectedColor_ = selectedColor;
  unselectedColor_ = unselectedColor;
  if (auto* t = itemTxt.Get()) t->SetText(GetLocale(type));
  SetSelected(selected);
}

// The chosen entry is made non-interactable, so tapping it again cannot repeat the same filter.
void FilterElemItem::SetSelected(bool selected) {
  if (auto* b = button.Get()) b->SetInteractable(!selected);
  if (auto* t = itemTxt.Get()) t->SetColor(selected ? selectedColor_ : unselectedColor_);
}

void FilterElemItem::OnClick() {
  if (onSelect) onSelect(this);
}

// CarType::Non stands for "no class filter", so it gets the "All" label instead of a class name.
std::string FilterElemItem::GetLocale(CarType type) {
  return type == CarType::Non ? Localizer::GetTextLocalizeOr("gar_filter_all", "All") : CarTypeDisplayName(type);
}

// Unlike GetLocale, this is not localized. It names the choice objects and fills the "filter"
// field of StateJson, so it stays the same in every language.
std::string FilterElemItem::ChoiceName(CarType type) {
  return type == CarType::Non ? "All" : std::string(CarTypeName(type));
}

namespace Garage {

// ---------------------------------------------------------------- tile

namespace GarageCarItem {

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
                                           // giLevel and giSet are {"light", "number"} in the template.
                                           {"giLevel.light", &GarageItem::levelLight_},
                                           {"giLevel.number", &GarageItem::levelNumber_},
                                           {"giSet.light", &GarageItem::setLight_},
                                           {"giSet.number", &GarageItem::setNumber_},
                                           {"listStars", &GarageItem::listStars},
                                           {"animationGI", &GarageItem::animationGI},
                                           {"lockFadeGO", &GarageItem::lockFadeGO},
                                           Menu::OnClick("button", &GarageItem::CarClick, "."),
                                       }};

// Everything but the widget paths falls back to the value the tile already holds, so a template
// needs to give only what differs.
void GarageItem::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "GarageItem");
  widgets_.Read(v);
  for (const char* stat : {"giLevel", "giSet"}) {
    const engine::Json* info = r.Find(stat);
    if (!info) continue;
    if (!info->is_object()) {
      Logger::LogWarning("GarageItem: \"", stat, "\" is not an object of \"light\" and \"number\"; ignored");
      continue;
    }
    // The widget table is flat, so the nested entry {"giLevel": {"light": ..., "number": ...}} is
    // stored under the joined names "giLevel.light" and "giLevel.number", which must match the
    // names in kWidgets.
    const engine::json::Reader ir = r.Child(*info);
    for (const char* part : {"light", "number"}) widgets_.SetPath(std::string(stat) + "." + part, ir.String(part, {}));
  }
  if (const engine::Json* sprites = r.Find("starSprites"); sprites && sprites->is_object()) {
    const engine::json::Reader sr = r.Child(*sprites);
    starSprites.shadow = sr.Colour("shadow", starSprites.shadow);
    starSprites.light = sr.Colour("light", starSprites.light);
    starSprites.ready = sr.Colour("ready", starSprites.ready);
  }
  notEnoughColor = r.Colour("notEnoughColor", notEnoughColor);
  carId = r.Int("carId", carId);
  carType = CarTypeFromInt(r.Int("carType", static_cast<int>(carType)));
}

// Binds the tile to a car and redraws it. A null car is allowed: carId and carType keep their
// earlier values and UpdateItem does nothing, which is how GenCarsItems prepares a tile before it
// has a car.
void GarageItem::Init(CarInfo* car, std::function<void(int)> click) {
  widgets_.ResolveOnce(*this);
  // These pairs are copies of the resolved references, so they can be filled only after
  // ResolveOnce. UpdateItem and SwitchNotEnoughElements read the pairs, not the separate fields.
  giLevel = {levelLight_, levelNumber_};
  giSet = {setLight_, setNumber_};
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

// Gives the shards held over the shards needed to open the car, for example "12/40" with 12 held
// and 40 needed.
std::string GarageItem::ShardsCounter() const {
  if (!carInfo) return "0/0";
  return std::to_string(carInfo->Shards()) + "/" + std::to_string(StarsUp::GetShardsToOpenCar(*carInfo));
}

// Asks the shared rule about the car as it is now, rather than reading what UpdateItem last drew.
bool GarageItem::Shine() const { return carInfo && Menu::Garage::CarNeedsAttention(*carInfo); }

// Keeps the sort key and the displayed number together, so sorting by power agrees with what the
// tile shows.
void GarageItem::SetPower(int32_t power) {
  powerSort = power;
  if (auto* t = powerTx.Get()) t->SetText(std::to_string(power));
}

void GarageItem::SetCarSprite(const std::string& sprite) {
  if (auto* g = carImg.Get())
    if (auto* img = g->GetComponent<engine::Image>()) img->SetSprite(sprite);
}

// Switches the tile's animated body on or off. This is separate from the tile's own active state,
// which the filters control: a tile can pass the filter and hold its place while its body still
// waits for the reveal.
void GarageItem::SetAnimation(bool on) {
  widgets_.ResolveOnce(*this);
  auto* g = animationGI.Get();
  // A tile authored without a separate body keeps showing; only its animation restarts.
  if (!g || (g == GetGameObject() && !on)) return;
  // Switching on an object that is already active changes nothing, so it is switched off first to
  // make the animation start again.
  if (on && g->ActiveSelf()) g->SetActive(false);
  g->SetActive(on);
}

// Reads isCarOpened, so that flag must be set first, as UpdateItem does. An open car of tier 1
// shows 1 + 2 = 3 stars; with 2 stars earned, indexes 0 and 1 get the ready colour and index 2 the
// shadow colour. Extra star widgets are hidden.
void GarageItem::SetStars(const CarInfo& car) {
  const int shown = car.tierCar() + 2;
  for (size_t i = 0; i < listStars.size(); ++i) {
    auto* star = listStars[i].Get();
    if (!star) continue;
    const int n = static_cast<int>(i);
    star->GetGameObject()->SetActive(n < shown && isCarOpened);
    star->SetColor(n < car.stars ? starSprites.ready : starSprites.shadow);
  }
}

// Redraws the whole tile and refreshes the cached values that ListCars sorts by. A change to the
// car shows up in the tile, and in the sort order, only after this has run.
void GarageItem::UpdateItem() {
  if (!carInfo) return;
  const CarInfo& car = *carInfo;
  isCarOpened = car.stars != 0;
  if (auto* t = carNameTxt.Get()) t->SetText(car.DisplayName());
  SetCarSprite(car.LargeIcon().value_or(car.DefaultIcon()));
  if (auto* g = carImg.Get()) {
    const float scale = car.carType == CarType::Hill ? 1.f : car.carType == CarType::Swamp ? 0.7f : 0.8f;
    g->GetTransform().SetLocalScale({scale, scale});
  }
  if (auto* img = lkCarOnShardImage.Get()) img->SetSprite(car.shardIcon);
  if (auto* t = giLevel.number.Get()) t->SetText(std::to_string(car.Level()));
  // Set() counts from zero, while the player sees sets counted from one.
  if (auto* t = giSet.number.Get()) t->SetText(std::to_string(car.Set() + 1));
  SetPower(car.Power());
  levelSort = car.Level();
  // Puts the star limit ahead of the stars earned: 3 stars of 5 give 3 + 50 = 53 and rank above 4
  // stars of 4, which give 44. This works as long as a car has fewer than 10 stars.
  starsSort = car.stars + 10 * car.MaxStars();
  shardsSort = car.Shards();
  stars = car.stars;
  const bool setUp = SetUp::IsAvailable(car), starUp = StarsUp::IsAvailable(car);
  if (auto* g = giSet.light.Get()) g->SetActive(setUp);
  if (auto* g = giLevel.light.Get()) g->SetActive(starUp);
  SetStars(car);
  if (auto* g = lockFadeGO.Get()) g->SetActive(!isCarOpened);
  if (auto* t = lkCarShardsCountTxt.Get()) t->SetText(ShardsCounter());
  if (auto* g = openBlockGO.Get()) g->SetActive(isCarOpened);
  for (auto* t : {giLevel.number.Get(), giSet.number.Get(), powerTx.Get()})
    if (t) t->GetGameObject()->SetActive(isCarOpened);
  if (auto* g = lockBlockGO.Get()) g->SetActive(!isCarOpened);
  // A part ready to build lights the shine and the alert, but it does not count for the plain
  // background below. With only a part ready, the shine and the plain background show together;
  // with a set or star upgrade ready, the shine replaces the background.
  const bool attention = isCarOpened && (CheckPartBuild::IsAvailable(car) || setUp || starUp);
  if (auto* g = openBlockBGShineGO.Get()) g->SetActive(attention);
  if (auto* g = redAlert.Get()) g->SetActive(attention);
  if (auto* g = openBlockBGGO.Get()) g->SetActive(isCarOpened && !setUp && !starUp);
}

// Marks in colour which requirements the car misses. The level and set numbers return to white
// when they suffice, but star colours are only ever set here, never cleared; SetStars restores
// them at the next UpdateItem.
void GarageItem::SwitchNotEnoughElements(int32_t needLevel, int32_t needStars, int32_t needSet) {
  if (!carInfo) return;
  const engine::Color white{1, 1, 1, 1};
  if (auto* t = giLevel.number.Get()) t->SetColor(carInfo->Level() < needLevel ? notEnoughColor : white);
  if (auto* t = giSet.number.Get()) t->SetColor(carInfo->Set() < needSet ? notEnoughColor : white);
  if (carInfo->stars >= needStars) return;
  // Colours just the missing stars. With 2 stars earned and 4 needed, those are indexes 2 and 3;
  // the earned ones keep their colour.
  for (size_t i = 0; i < listStars.size(); ++i) {
    const int n = static_cast<int>(i);
    if (auto* star = listStars[i].Get(); star && n < needStars && n + 1 > carInfo->stars)
      star->SetColor(notEnoughColor);
  }
}

}  // namespace GarageCarItem

// ---------------------------------------------------------------- list

const WidgetTable ListCars::kWidgets{"ListCars",
                                     {
                                         {"containerList", &ListCars::containerList, "", WidgetFlags::Required},
                                         {"gridLayoutGroup", &ListCars::gridLayoutGroup},
                                     }};

void ListCars::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "ListCars");
  goCarListItem = r.String("goCarListItem", goCarListItem);
  widgets_.Read(v);
}

// Collects the tiles already placed under the container, in child order, and skips children
// without a GarageItem. Both lists are filled alike here, but SetSort reorders only
// listgarageItems, so their indexes must not be matched later.
void ListCars::Init(GarageView* view) {
  widgets_.Resolve(*this);
  garageView = view;
  listgarageItems.clear();
  itemRefs_.clear();
  auto* content = containerList.Get();
  if (!content) return;
  auto& t = content->GetTransform();
  for (int i = 0; i < t.ChildCount(); ++i) {
    auto* item = t.GetChild(i)->GetGameObject()->GetComponent<GarageItem>();
    if (!item) continue;
    listgarageItems.push_back(item);
    itemRefs_.emplace_back(item);
  }
  if (listgarageItems.empty()) Logger::LogWarning("ListCars: the garage's grid holds no car tiles");
}

// Looks each car up again by the tile's carId and hides the tile bodies until a reveal switches
// them on. Init also refreshes the sort keys, so this has to come before sorting.
void ListCars::ResetCarInfo() {
  auto* catalogue = CarDatabase::Current();
  for (auto* item : listgarageItems) {
    item->SetAnimation(false);
    CarInfo* car = catalogue ? catalogue->GetCarInfoAtId(item->carId) : nullptr;
    if (!car) {
      if (!item->carInfo)
        Logger::LogWarning("ListCars: car ", item->carId, " of a garage tile is not in the catalogue");
      // Without a car the tile keeps its place in the list, but both filters hide it.
      item->carInfo = nullptr;
      continue;
    }
    item->Init(car, engine::WhileAlive(this, &ListCars::CarClickUp));
  }
  if (auto* g = containerList.Get())
    if (auto* rt = g->GetComponent<engine::RectTransform>()) {
      // Scrolls the grid back to its top and leaves the horizontal position alone.
      auto p = rt->AnchoredPosition();
      rt->SetAnchoredPosition({p.x, 0});
    }
}

// Applies a class filter at once, with no reveal. Tile bodies stay as they are, so a tile whose
// body is switched off takes up its place without showing it.
void ListCars::SetFilter(CarType type) {
  // A tile whose car the catalogue lacks never shows.
  for (auto* item : listgarageItems)
    item->GetGameObject()->SetActive(item->carInfo && (type == CarType::Non || item->carType == type));
}

// Filters and then replays the reveal. Cars in ignore stay visible whatever the filter says, and
// their bodies are not hidden first. With type ID, ids {3, 7} and ignore {9}, tiles 3, 7 and 9
// show. ID without a list falls back to comparing classes. The last two parameters have no effect.
void ListCars::SetFilter(CarType type, const std::optional<std::vector<int32_t>>& ids,
                         const std::optional<std::vector<int32_t>>& ignore, MissionPrepareType,
                         const std::optional<std::vector<int32_t>>&) {
  auto in = [](const std::optional<std::vector<int32_t>>& list, int32_t id) {
    return list && std::find(list->begin(), list->end(), id) != list->end();
  };
  std::vector<GarageItem*> shown;
  for (auto* item : listgarageItems) {
    if (!in(ignore, item->carId)) item->SetAnimation(false);
    const bool show = type == CarType::ID && ids
                          ? in(ids, item->carId) || in(ignore, item->carId)
                          : type == CarType::Non || item->carType == type || in(ignore, item->carId);
    item->GetGameObject()->SetActive(show && item->carInfo);
    if (show && item->carInfo) shown.push_back(item);
  }
  // The tiles were gathered in list order, so the reveal follows the current sort.
  CarsShowAnimate(shown);
}

// Owned cars come before the others in both directions; reverse turns the order inside each group
// only.
void ListCars::SetSort(SortCarType key, bool reverse) {
  std::vector<GarageItem*> owned, notOwned;
  for (auto* item : listgarageItems) (item->stars > 0 ? owned : notOwned).push_back(item);
  auto by = [reverse](auto field) {
    return [reverse, field](const GarageItem* a, const GarageItem* b) {
      return reverse ? a->*field < b->*field : a->*field > b->*field;
    };
  };
  // Stable sorts run from the least to the most important key, so each later one keeps the earlier
  // order among equals. For Power the result is power, then stars, then shards: at equal power, a
  // car with starsSort 53 stands before one with 44. For Stars the second sort already decides, so
  // no third is needed. Changing the order of these lines changes the ranking.
  std::stable_sort(owned.begin(), owned.end(), by(&GarageItem::shardsSort));
  std::stable_sort(owned.begin(), owned.end(), by(&GarageItem::starsSort));
  if (key == SortCarType::Power) std::stable_sort(owned.begin(), owned.end(), by(&GarageItem::powerSort));
  if (key == SortCarType::Level) std::stable_sort(owned.begin(), owned.end(), by(&GarageItem::levelSort));
  std::stable_sort(notOwned.begin(), notOwned.end(), by(&GarageItem::shardsSort));
  listgarageItems = owned;
  listgarageItems.insert(listgarageItems.end(), notOwned.begin(), notOwned.end());
  // The list order alone moves nothing on screen, so the tiles' order among the container's
  // children is set to match. Going up from 0 leaves any child that is not a tile at the end.
  for (size_t i = 0; i < listgarageItems.size(); ++i)
    listgarageItems[i]->GetTransform().SetSiblingIndex(static_cast<int>(i));
}

// Stops a running reveal first, so two never switch tiles at the same time. Tiles are held through
// references because some may be destroyed during the waits.
void ListCars::CarsShowAnimate(const std::vector<GarageItem*>& items) {
  StopAnimateCars();
  std::vector<engine::Ref<GarageItem>> refs(items.begin(), items.end());
  if (!IsActiveAndEnabled()) {
    // Nothing can wait on an inactive list: show the tiles at once.
    for (auto& item : refs) item->SetAnimation(true);
    ReleaseView();
    return;
  }
  // Set before the start because ShowAnimate clears it when it ends, and with no tile or just one
  // it ends without waiting. Setting it afterwards could leave the flag on with nothing running.
  animating_ = true;
  showRoutine_ = StartRoutine(ShowAnimate(std::move(refs)));
}

// Cuts a reveal short without releasing the view's lock, which only a finished reveal does. Tiles
// not yet reached stay hidden, so the caller has to close the view, start a new reveal or unlock
// it.
void ListCars::StopAnimateCars() {
  if (!animating_) return;
  animating_ = false;
  StopRoutine(showRoutine_);
  showRoutine_ = {};
}

// The first tile appears at once and each further one kRevealStep seconds later, so ten tiles take
// nine steps. The vector is taken by value because the coroutine outlives the call that started
// it.
engine::Routine ListCars::ShowAnimate(std::vector<engine::Ref<GarageItem>> items) {
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) co_await engine::WaitSeconds{kRevealStep};
    if (auto* item = items[i].Get()) item->SetAnimation(true);
  }
  animating_ = false;
  // Runs even when the list of tiles is empty, so a filter that matches nothing cannot leave taps
  // locked.
  ReleaseView();
}

void ListCars::ReleaseView() {
  if (auto* view = garageView.Get()) view->UnlockButtons();
}

// Goes through the catalogue, not the tiles, so the current filter and sort play no part. The
// pointers lead to the catalogue's own entries.
std::vector<CarInfo*> ListCars::GetOpenedCars() const {
  std::vector<CarInfo*> out;
  if (auto* catalogue = CarDatabase::Current())
    for (auto& car : catalogue->carInfos)
      if (car.stars > 0) out.push_back(&car);
  return out;
}

// Returns the tiles that pass the filter, in their sorted order, including ones whose body has not
// been revealed yet.
std::vector<int> ListCars::GetAvailableCarId() const {
  std::vector<int> ids;
  for (auto* item : listgarageItems)
    if (item->GetGameObject()->ActiveSelf()) ids.push_back(item->carId);
  return ids;
}

GarageView* ListCars::View() const { return garageView.Get(); }

void ListCars::CarClickUp(int id) {
  if (auto* view = garageView.Get()) view->CarClick(id);
}

// Rebuilds the grid with one tile for each catalogue car. The tiles get an id, class and icon but
// no CarInfo, so the filters hide them until ResetCarInfo binds them.
void ListCars::GenCarsItems() {
  auto* content = containerList.Get();
  auto* catalogue = CarDatabase::Current();
  if (!content || !catalogue) return;
  auto& t = content->GetTransform();
  while (t.ChildCount() > 0) engine::GameObject::DestroyImmediate(t.GetChild(t.ChildCount() - 1)->GetGameObject());
  // The old tiles are gone by now, so pointers to them must not stay in the lists.
  listgarageItems.clear();
  itemRefs_.clear();
  for (auto& car : catalogue->carInfos) {
    auto* tile = engine::Templates::Instantiate(goCarListItem, &t);
    auto* item = tile ? tile->GetComponent<GarageItem>() : nullptr;
    if (!item) {
      Logger::LogError("ListCars: the tile template ", goCarListItem, " has no GarageItem");
      return;
    }
    tile->SetName("Car" + std::to_string(car.Id()));
    item->Init(nullptr, {});
    item->carId = car.Id();
    item->carType = car.carType;
    item->SetCarSprite(car.DefaultIcon());
    listgarageItems.push_back(item);
    itemRefs_.emplace_back(item);
  }
}

// ---------------------------------------------------------------- sort buttons and filter

const WidgetTable Sortings::SortElement::kWidgets{"SortElement",
                                                  {
                                                      {"sortTx", &SortElement::sortTx, "Label"},
                                                      {"dirArrIm", &SortElement::dirArrIm, "Arrow"},
                                                      {"button", &SortElement::button, "."},
                                                  }};

void Sortings::SortElement::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "SortElement");
  // The number is checked against the enum's range before the cast, so id cannot take a value that
  // SetSort does not know.
  const int key = r.Int("id", static_cast<int>(id));
  if (key < 0 || key > static_cast<int>(SortCarType::Stars))
    Logger::LogWarning("SortElement: sort key ", key, " is none of power, level, stars; power is used");
  else id = static_cast<SortCarType>(key);
  widgets_.Read(v);
}

void Sortings::SortElement::Init(engine::Color selected, engine::Color unselected) {
  widgets_.ResolveOnce(*this);
  selectedColor = selected;
  unselectedColor = unselected;
}

void Sortings::SortElement::Active(bool reverse) {
  isReverse = reverse;
  Draw(true);
}

// Forgets the direction too, so a button that is chosen again later starts from the normal,
// descending order.
void Sortings::SortElement::Deactive() {
  isReverse = false;
  Draw(false);
}

void Sortings::SortElement::Draw(bool active) {
  const engine::Color c = active ? selectedColor : unselectedColor;
  if (auto* t = sortTx.Get()) t->SetColor(c);
  if (auto* a = dirArrIm.Get()) {
    a->SetColor(c);
    // The arrow is mirrored along x only while this key is both active and reversed.
    a->GetTransform().SetLocalScale({active && isReverse ? -1.f : 1.f, 1.f});
  }
}

const WidgetTable Sortings::SortElementDropdown::kWidgets{
    "SortElementDropdown",
    {
        {"arrowImage", &SortElementDropdown::arrowImage, "Arrow"},
        {"mainText", &SortElementDropdown::mainText, "Label"},
        {"root", &SortElementDropdown::root, "List"},
        {"button", &SortElementDropdown::button, "."},
        Menu::OnClick("button", &SortElementDropdown::OnClickOpenClose, "."),
    }};

void Sortings::SortElementDropdown::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "SortElementDropdown");
  // The default classes are dropped only when the data holds an array, so a missing entry keeps
  // them. An empty array leaves the dropdown without choices.
  if (auto* list = r.Find("filterCarTypes"); list && list->is_array()) {
    filterCarTypes.clear();
    for (auto& t : *list) {
      if (t.is_number_integer()) filterCarTypes.push_back(CarTypeFromInt(t.get<int32_t>()));
      else Logger::LogWarning("SortElementDropdown: a filter class that is not a number is left out");
    }
  }
  itemTemplate_ = r.String("itemTemplate", itemTemplate_);
  widgets_.Read(v);
}

// Builds one choice per configured class. Choices from an earlier call are destroyed first, so
// calling it again does not double them.
void Sortings::SortElementDropdown::Init(std::function<void(CarType)> select, engine::Color selected,
                                         engine::Color unselected) {
  widgets_.ResolveOnce(*this);
  onSelect = std::move(select);
  selectedColor = selected;
  unselectedColor = unselected;
  for (auto& item : items)
    if (auto* i = item.Get()) engine::GameObject::Destroy(i->GetGameObject());
  items.clear();
  auto* parent = root ? &root->GetTransform() : nullptr;
  for (CarType type : filterCarTypes) {
    auto* g = parent ? engine::Templates::Instantiate(itemTemplate_, parent) : nullptr;
    auto* item = g ? g->GetComponent<FilterElemItem>() : nullptr;
    if (!item) {
      Logger::LogError("SortElementDropdown: the choice template ", itemTemplate_, " has no FilterElemItem");
      // The same template serves every choice, so the rest would fail as well; stopping here logs
      // the error once.
      break;
    }
    g->SetName(FilterElemItem::ChoiceName(type));
    item->Init(engine::WhileAlive(this, &SortElementDropdown::OnSelect), type, type == selectedCarType, selectedColor,
               unselectedColor);
    items.emplace_back(item);
  }
  Draw();
}

void Sortings::SortElementDropdown::OnClickOpenClose() {
  isOpened = !isOpened;
  Draw();
}

// selectedCarType must be set before the callback runs. Sortings::FilterSelect compares it with
// the requested class, and a stale value would send it back into this method again and again. The
// dropdown stays open or closed as it was.
void Sortings::SortElementDropdown::OnSelect(FilterElemItem* item) {
  if (!item) return;
  selectedCarType = item->carType;
  Draw();
  if (onSelect) onSelect(selectedCarType);
}

// Changes only the dropdown itself. onSelect is not called, so the caller has to filter the list,
// as GarageView does once it has opened.
void Sortings::SortElementDropdown::ResetFilter() {
  selectedCarType = CarType::Non;
  isOpened = false;
  Draw();
}

void Sortings::SortElementDropdown::Draw() {
  if (auto* g = root.Get()) g->SetActive(isOpened);
  const engine::Color c = isOpened ? selectedColor : unselectedColor;
  if (auto* a = arrowImage.Get()) {
    a->GetTransform().SetLocalScale({isOpened ? -1.f : 1.f, 1.f});
    a->SetColor(c);
  }
  if (auto* t = mainText.Get()) {
    t->SetText(FilterElemItem::GetLocale(selectedCarType));
    t->SetColor(c);
  }
  // Updates all choices, so exactly those matching the selected class are marked and the previous
  // one can be tapped again.
  for (auto& item : items)
    if (auto* i = item.Get()) i->SetSelected(i->carType == selectedCarType);
}

const WidgetTable Sortings::kWidgets{"Sortings",
                                     {
                                         {"sortElements", &Sortings::sortElements},
                                         {"elementDropdown", &Sortings::elementDropdown},
                                     }};

void Sortings::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "Sortings");
  selectedColor = r.Colour("selectedColor", selectedColor);
  unselectedColor = r.Colour("unselectedColor", unselectedColor);
  widgets_.Read(v);
}

// The list must have collected its tiles already, since a filter is applied to them here. Click
// handlers are added, not replaced, so this should run once: with two handlers, one tap would turn
// the sort direction twice.
void Sortings::Init(ListCars* list) {
  widgets_.Resolve(*this);
  listCars = list;
  if (auto* d = elementDropdown.Get())
    d->Init(engine::WhileAlive(this, &Sortings::FilterSelect), selectedColor, unselectedColor);
  if (list) list->SetFilter(CarType::Non);
  for (auto& e : sortElements) {
    auto* element = e.Get();
    if (!element) continue;
    element->Init(selectedColor, unselectedColor);
    element->Deactive();
    if (auto* b = element->button.Get())
      b->onClick.Add(engine::Action<>(engine::WhileAlive(this, &Sortings::SortButtonClick, element->id)));
  }
}

Sortings::SortElement* Sortings::Element(SortCarType key) const {
  for (auto& e : sortElements)
    if (e && e->id == key) return e.Get();
  return nullptr;
}

// Handles taps, which are ignored while the view is locked, so the order cannot change in the
// middle of a reveal. Code that calls SortClick directly skips this check.
void Sortings::SortButtonClick(SortCarType key) {
  auto* list = listCars.Get();
  if (auto* view = list ? list->View() : nullptr; view && view->IsViewLock()) return;
  SortClick(key, true);
}

// With r set, choosing the current key again turns the direction. A tap on Level after Power sorts
// descending, a second tap on Level ascending, and a tap on Power then clears Level's direction
// and starts descending.
void Sortings::SortClick(SortCarType key, bool r) {
  // Must be worked out before lastFilter is overwritten, or every tap would look like a repeat.
  const bool turn = r && static_cast<int>(key) == lastFilter;
  lastFilter = static_cast<int>(key);
  const bool reverse = FilterApplay(lastFilter, turn);
  if (auto* list = listCars.Get()) list->SetSort(key, reverse);
}

// Makes the button with this key the only active one and returns its direction. If no button has
// the key, all are switched off and the result is false, meaning descending.
bool Sortings::FilterApplay(int key, bool turn) {
  bool result = false;
  for (auto& e : sortElements) {
    auto* element = e.Get();
    if (!element) continue;
    if (static_cast<int>(element->id) == key) {
      element->Active(turn ? !element->isReverse : element->isReverse);
      result = element->isReverse;
    } else {
      element->Deactive();
    }
  }
  return result;
}

void Sortings::FilterClick() {
  if (auto* d = elementDropdown.Get()) d->OnClickOpenClose();
}

// Serves both the dropdown's callback and calls from code. When the dropdown shows another class,
// the request goes through OnSelect, which updates the dropdown and calls this again; now the
// classes match and the list is filtered. If the dropdown has no such choice, the list is filtered
// while the dropdown keeps its old label.
void Sortings::FilterSelect(CarType type) {
  auto* d = elementDropdown.Get();
  if (d && d->selectedCarType != type) {
    // A choice made in code redraws the list as a tap on that choice would.
    for (auto& item : d->items)
      if (item && item->carType == type) {
        d->OnSelect(item.Get());
        return;
      }
  }
  if (auto* list = listCars.Get()) list->SetFilter(type);
}

}  // namespace Garage

// ---------------------------------------------------------------- view

const WidgetTable GarageView::kWidgets{"GarageView",
                                       {
                                           {"powerTxt", &GarageView::powerTxt},
                                           {"powerObj", &GarageView::powerObj},
                                           {"listCarsGrid", &GarageView::listCarsGrid},
                                           {"sortings", &GarageView::sortings, "", WidgetFlags::Required},
                                           {"listCars", &GarageView::listCars, "", WidgetFlags::Required},
                                       }};

void GarageView::Configure(const engine::Json& v) {
  BaseView::Configure(v);
  widgets_.Read(v);
}

// The list comes before the sortings, because Sortings::Init filters the tiles that ListCars::Init
// has just collected.
void GarageView::Init(UIManager* manager, DataManager* data) {
  widgets_.Resolve(*this);
  if (auto* list = listCars.Get()) list->Init(this);
  if (auto* s = sortings.Get()) s->Init(listCars.Get());
  if (auto* g = listCarsGrid.Get())
    if (auto* grid = g->GetComponent<engine::LayoutGroup>())
      initListCarsTopPadding = static_cast<int>(grid->padding.top);
  BaseView::Init(manager, data);
}

void GarageView::SetGridTopPadding(int top) {
  if (auto* g = listCarsGrid.Get())
    if (auto* grid = g->GetComponent<engine::LayoutGroup>()) grid->padding.top = static_cast<float>(top);
}

// The order matters: cars are bound and their sort keys refreshed before the sort is applied, and
// taps are locked before the reveal can begin, since the reveal ends by unlocking them.
void GarageView::Open(OpenInfoPtr info, ParentViewPtr parent) {
  SetPower();
  if (auto* list = listCars.Get()) list->ResetCarInfo();
  if (auto* s = sortings.Get()) {
    if (auto* d = s->Dropdown()) d->ResetFilter();
    s->StarsFilterClick(false);
  }
  SetGridTopPadding(initListCarsTopPadding);
  BaseView::Open(std::move(info), std::move(parent));
  // The first part's stage leads here through the campaign's garage item; the lobby's garage
  // tile, or any other way in, brings the player to the same place.
  if (auto* core = GameCore::Instance())
    core->NextStepTutorial(TutorialBase::TutorType::Radudera, 3, -1, TutorialReport::Action, "garage");
  // The tiles are revealed once the open animation has ended; taps wait for the last one.
  LockButtons();
  // With no animator there is no animation end to wait for, so the reveal is started directly.
  // Were this to run before LockButtons, a reveal that finishes at once would unlock first and the
  // view would then stay locked.
  if (!opencloseAnimatorBase) OpenAnimationCallback();
}

// Reveals all tiles that have a car. The list unlocks taps when it is done; without a list nothing
// else would, so it is done here.
void GarageView::OpenAnimationCallback() {
  if (auto* list = listCars.Get())
    list->SetFilter(CarType::Non, std::nullopt, std::nullopt, MissionPrepareType::None, std::nullopt);
  else UnlockButtons();
}

// Stops the reveal before closing, so no waiting step switches tiles on or unlocks the view
// afterwards.
void GarageView::Close(bool isPreviousOpen) {
  if (auto* list = listCars.Get()) list->StopAnimateCars();
  BaseView::Close(isPreviousOpen);
}

int GarageView::GetRedAlert() {
  auto* catalogue = CarDatabase::Current();
  return catalogue ? Menu::Garage::GarageRedAlert(*catalogue) : 0;
}

// Adds up every car in the catalogue, without checking whether it is owned. The sum is 64 bits
// wide, so it has room beyond the 32-bit power of a single car.
int64_t GarageView::TotalPower() const {
  int64_t total = 0;
  if (auto* catalogue = CarDatabase::Current())
    for (auto& car : catalogue->carInfos) total += car.Power();
  return total;
}

void GarageView::SetPower() {
  const int64_t total = TotalPower();
  if (auto* text = powerTxt.Get()) text->SetText(std::to_string(total));
}

const std::vector<Garage::GarageItem*>& GarageView::Items() const {
  // Static, so the returned reference stays valid when there is no list.
  static const std::vector<Garage::GarageItem*> kNone;
  return listCars ? listCars->Items() : kNone;
}

std::vector<int> GarageView::GetAvailableCarId() const {
  return listCars ? listCars->GetAvailableCarId() : std::vector<int>{};
}

// Describes what the player sees: the ids of the tiles that pass the filter in their order, the
// filter, the sort key and its direction. Without sortings it reports "All", the Power key and no
// reversal.
engine::Json GarageView::StateJson() const {
  engine::Json j;
  j["order"] = GetAvailableCarId();
  auto* s = sortings.Get();
  auto* d = s ? s->Dropdown() : nullptr;
  j["filter"] = Menu::FilterElemItem::ChoiceName(d ? d->selectedCarType : CarType::Non);
  const SortCarType key = s ? s->LastFilter() : SortCarType::Power;
  j["sort"] = static_cast<int>(key);
  auto* e = s ? s->Element(key) : nullptr;
  j["reverse"] = e && e->isReverse;
  j["power"] = TotalPower();
  return j;
}

void GarageView::CarClick(int carId) {
  if (isViewLock) return;
  // Locks before the switch so a second tap cannot open the workspace twice. It must come before
  // GoToWorkspace, which unlocks again when there is no workspace to open.
  LockButtons();
  GoToWorkspace(carId);
  Analytics::Send("garage_carclick_" + std::to_string(carId));
  if (auto* core = GameCore::Instance())
    core->NextStepTutorial(TutorialBase::TutorType::Radudera, 3, -1, TutorialReport::Action, "carTile");
}

void GarageView::GoToWorkspace(int carId) {
  // A reveal left running would unlock the view when it ended, in the middle of the change of
  // screens.
  if (auto* list = listCars.Get()) list->StopAnimateCars();
  auto* manager = GetUIManager();
  if (!manager) return;
  if (!manager->GetViewController(ViewType::Workspace)) {
    Logger::LogWarning("GarageView: the Workspace screen is not in the game yet (car ", carId, ")");
    UnlockButtons();
    return;
  }
  auto info = std::make_shared<Menu::Workspace::WorkspaceOpenInfo>();
  info->clickCarId = carId;
  // The workspace receives the garage's own parent, not the garage, as its parent view. It is
  // opened before the garage is closed.
  manager->OpenWindow(ViewType::Workspace, info, GetParentView());
  manager->CloseWindow(ViewType::Garage, false);
}

}  // namespace Menu
