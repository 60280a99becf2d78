/*
 * Fills and closes the popups around an event level and carries their clicks onward. Each popup's
 * Open first casts its open-info to the expected type, fills its child widgets and only then calls
 * the base Open, so a wrong type leaves it closed. The required-cars popup passes one requirement
 * to a tile list and a text block, and a tile click leads through the garage hook to the
 * workspace. The reward popup folds all loot of an event into ranges packed into single counts,
 * which DecodeRange and EncodeRange translate. The reward panel is simpler: it shows a loot,
 * grants it on a tap and hides.
 */
#include "modes/events/EventPopups.h"

#include <algorithm>
#include <climits>

#include "core/Analytics.h"
#include "core/GameCore.h"
#include "core/Localizer.h"
#include "core/Logger.h"
#include "data/DataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hook.h"
#include "engine/core/Templates.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "garage/CarDatabase.h"
#include "modes/events/EventsView.h"
#include "ui/RewardThings.h"
#include "ui/UIManager.h"

namespace Menu::Events {

namespace {

// Held in 64 bits so that the multiplication in EncodeRange cannot overflow before its result is
// compared with the 32-bit limit.
constexpr int64_t kRangeBase = 100000;

// An unbound text is skipped, so a layout may leave out labels.
void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
  if (auto* x = t.Get()) x->SetText(s);
}

// Closing goes through the manager by view type; a view without a manager stays as it is.
void CloseSelf(BaseView& view) {
  if (auto* m = view.GetUIManager()) m->CloseWindow(view.GetViewType(), false);
}

}  // namespace

// ---------------------------------------------------------------- garage links (defaults)

bool IEventGarageLinks::ShowCarTile(engine::GameObject&, int32_t carId, const Menu::Static::EvMissionRquireCar&,
                                    std::function<void(int32_t)>) {
  Logger::Log("No garage tiles in the game: required car ", carId, " is not shown");
  return false;
}

void IEventGarageLinks::OpenWorkspace(Menu::UIManager&, int32_t carId, ParentViewPtr) {
  Logger::Log("No workspace in the game: car ", carId, " is not opened");
}

// ---------------------------------------------------------------- ranges

RewardRange DecodeRange(int32_t count) {
  // 200500 splits into 2 to 500, while 500 gives 500 to 500. The comparison is strict, so exactly
  // 100000 is still a plain amount.
  if (count > kRangeBase) return {count / kRangeBase, count % kRangeBase};
  return {count, count};
}

// The reverse of DecodeRange for ranges that fit: 2 to 500 becomes 2 * 100000 + 500 = 200500. The
// largest code is 21474 to 83647, which is exactly INT32_MAX; 21474 to 83648 no longer fits and
// falls back to its maximum.
int32_t EncodeRange(const RewardRange& r) {
  if (r.min == r.max) return static_cast<int32_t>(std::clamp<int64_t>(r.min, INT32_MIN, INT32_MAX));
  const int64_t code = r.min * kRangeBase + r.max;
  // The maximum has to fit below the base, and the whole count in 32 bits; otherwise the range
  // would read back as another one.
  if (r.max >= kRangeBase || r.min <= 0 || code > INT32_MAX) {
    // A minimum of 0 or less falls back without a log line. For 0 to 500 the code would be 500 in
    // any case, which reads as a plain amount.
    if (r.min > 0)
      Logger::Log("Reward range ", r.min, " to ", r.max, " cannot be written as a count; its maximum shows");
    return static_cast<int32_t>(std::clamp<int64_t>(r.max, INT32_MIN, INT32_MAX));
  }
  return static_cast<int32_t>(code);
}

// ---------------------------------------------------------------- required cars

const Menu::WidgetTable ECRCarsScrollView::kWidgets{"Menu::Events::ECRCarsScrollView",
                                                    {
                                                        {"giRoot", &ECRCarsScrollView::giRoot},
                                                        {"scrollRect", &ECRCarsScrollView::scrollRect},
                                                    }};

void ECRCarsScrollView::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "Menu::Events::ECRCarsScrollView");
  giPrefab = r.String("giPrefab", giPrefab);
  tileScale = r.Vec2("tileScale", tileScale);
  widgets_.Read(v);
}

// Reports false when no scroll rect is bound.
bool ECRCarsScrollView::IsHorizontal() const {
  auto* s = scrollRect.Get();
  return s && s->Horizontal();
}

// Tiles are kept between openings: the list is trimmed or grown to the number of known cars, then
// every tile is filled again for the new requirement. The popup is remembered because OnCarClick
// needs its manager and parent link.
void ECRCarsScrollView::Open(const Menu::Static::EvMissionRquireCar& req, PopupEventCarsRequire* popup) {
  widgets_.ResolveOnce(*this);
  popupEvCarReq = engine::Ref<PopupEventCarsRequire>(popup);
  auto* db = CarDatabase::Current();
  std::vector<int32_t> cars;
  // Filtering comes first, since the scroll direction and tile count below must follow the cars
  // that can be shown. Without a catalogue every car is skipped and the list ends up empty.
  for (int32_t id : req.listCarIds) {
    if (db && db->GetCarInfoAtId(id)) cars.push_back(id);
    else Logger::LogWarning("Required car ", id, " is not in the catalogue; not shown");
  }
  // Three cars leave sideways scrolling off, four turn it on.
  if (auto* s = scrollRect.Get()) s->SetHorizontal(cars.size() > 3);
  // Surplus tiles go from the back, so the remaining ones keep their indexes and names: with five
  // tiles and two cars, Car0 and Car1 stay.
  while (garageItems.size() > cars.size()) {
    if (auto* g = garageItems.back().Get()) engine::GameObject::Destroy(g);
    garageItems.pop_back();
  }
  engine::Transform* root = giRoot.Get() ? &giRoot.Get()->GetTransform() : &GetTransform();
  while (garageItems.size() < cars.size()) {
    engine::GameObject* tile = engine::Templates::Instantiate(giPrefab, root);
    // If the template cannot be built the list stays shorter than cars. It is never longer, which
    // keeps cars[i] in range in the loop below.
    if (!tile) break;
    // A new tile stays hidden until the loop below has put its car on it.
    tile->SetActive(false);
    tile->SetName("Car" + std::to_string(garageItems.size()));
    tile->GetTransform().SetLocalScale(tileScale);
    garageItems.emplace_back(tile);
  }
  auto& links = engine::Hook<IEventGarageLinks>::Get();
  for (size_t i = 0; i < garageItems.size(); ++i)
    if (auto* tile = garageItems[i].Get()) {
      // Reused tiles get their car and click handler anew on each opening. WhileAlive ties the
      // handler to this component, so a click does not reach a destroyed list.
      links.ShowCarTile(*tile, cars[i], req, engine::WhileAlive(this, &ECRCarsScrollView::OnCarClick));
      tile->SetActive(true);
    }
}

// The analytics event and the tutorial step go out on every click, even if the popup or its
// manager is gone; only the navigation after them needs those. The workspace is opened with the
// events screen's link before the two windows close.
void ECRCarsScrollView::OnCarClick(int32_t carId) {
  Analytics::Send("garage_carclick_" + std::to_string(carId));
  if (auto* core = GameCore::Instance()) core->NextStepTutorial(TutorialBase::TutorType::Radudera, 3, -1);
  auto* popup = popupEvCarReq.Get();
  auto* ui = popup ? popup->GetUIManager() : nullptr;
  if (!ui) return;
  // The popup was opened under the events screen's link: coming back through it reopens the
  // screen, which opens this popup again for the same level.
  ParentViewPtr own = popup->GetParentView();
  ParentViewPtr events = own ? own->previous : nullptr;
  if (auto info = events ? std::dynamic_pointer_cast<EventOpenInfo>(events->openInfo) : nullptr)
    info->isOpenPopupEventCarsRequire = true;
  else Logger::LogWarning("The required-cars popup is not over the events screen; coming back will not reopen it");
  // The popup is checked again through this reference before its own close, in case opening the
  // workspace or closing the events screen has destroyed it.
  engine::Ref<PopupEventCarsRequire> keep(popup);
  engine::Hook<IEventGarageLinks>::Get().OpenWorkspace(*ui, carId, events);
  ui->CloseWindow(Menu::ViewType::Events, false);
  if (keep) ui->CloseWindow(Menu::ViewType::PopupEventCarsRequire, false);
}

const Menu::WidgetTable ECRBottomBlock::kWidgets{"Menu::Events::ECRBottomBlock",
                                                 {
                                                     {"necessaryTxt", &ECRBottomBlock::necessaryTxt},
                                                     {"levelTxt", &ECRBottomBlock::levelTxt},
                                                     {"starTxt", &ECRBottomBlock::starTxt},
                                                     {"detailTxt", &ECRBottomBlock::detailTxt},
                                                 }};

void ECRBottomBlock::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "Menu::Events::ECRBottomBlock");
  enoughColor = r.Colour("enoughColor", enoughColor);
  notEnoughColor = r.Colour("notEnoughColor", notEnoughColor);
  widgets_.Read(v);
}

// Must run before Open, which puts this localised text in front of the count; until then the label
// has no words.
void ECRBottomBlock::Init() {
  widgets_.ResolveOnce(*this);
  necessaryBuffer = Localizer::GetTextLocalize("ecr_req_cars");
}

// With no qualifying car the line ends in "0/1" in the not-enough colour; three cars give "3/1" in
// the enough colour, as the number is not capped at one.
void ECRBottomBlock::Open(const Menu::Static::EvMissionRquireCar& req) {
  widgets_.ResolveOnce(*this);
  const size_t count = QualifyingCars(req).size();
  // One qualifying car is all a race needs.
  SetText(necessaryTxt, necessaryBuffer + " - " + std::to_string(count) + "/1");
  if (auto* t = necessaryTxt.Get()) t->SetColor(count == 0 ? notEnoughColor : enoughColor);
  SetText(levelTxt, std::to_string(req.level));
  SetText(starTxt, std::to_string(req.stars));
  // The set is counted from 0 in the data and shown from 1, so set 0 reads "1".
  SetText(detailTxt, std::to_string(req.set + 1));
}

const Menu::WidgetTable PopupEventCarsRequire::kWidgets{
    "Menu::Events::PopupEventCarsRequire",
    {
        {"carsScroll", &PopupEventCarsRequire::carsScroll, "", Menu::WidgetFlags::Required},
        {"bottomBlock", &PopupEventCarsRequire::bottomBlock, "", Menu::WidgetFlags::Required},
        Menu::OnClick("closeButton", &PopupEventCarsRequire::ClickClose),
    }};

void PopupEventCarsRequire::Configure(const engine::Json& v) {
  BaseView::Configure(v);
  widgets_.Read(v);
}

// The widgets are resolved first because the bottom block is reached through one of them and has
// to load its text before the first Open.
void PopupEventCarsRequire::Init(Menu::UIManager* manager, DataManager* data) {
  widgets_.Resolve(*this);
  if (auto* b = bottomBlock.Get()) b->Init();
  BaseView::Init(manager, data);
}

// A null info fails the cast just as a wrong type does. The info is moved to the base only at the
// end; the children have been filled from oi by then, and ecrOpenInfo keeps it alive afterwards.
void PopupEventCarsRequire::Open(OpenInfoPtr info, ParentViewPtr parent) {
  auto oi = std::dynamic_pointer_cast<PopupECROpenInfo>(info);
  if (!oi) {
    Logger::LogError("The required-cars popup was opened without its open-info; it stays closed");
    return;
  }
  ecrOpenInfo = oi;
  if (auto* b = bottomBlock.Get()) b->Open(oi->eventCarReq);
  if (auto* s = carsScroll.Get()) s->Open(oi->eventCarReq, this);
  BaseView::Open(std::move(info), std::move(parent));
}

// Taps are ignored while the view is not open or is locked.
void PopupEventCarsRequire::ClickClose() {
  if (IsOpened() && !IsViewLock()) CloseSelf(*this);
}

// ---------------------------------------------------------------- event rewards

const Menu::WidgetTable PopupEventRewards::kWidgets{
    "Menu::Events::PopupEventRewards",
    {
        {"titleTxt", &PopupEventRewards::titleTxt},
        {"dynamicBlockThings", &PopupEventRewards::dynamicBlockThings, "", Menu::WidgetFlags::Required},
        Menu::OnClick("button", &PopupEventRewards::OnClick),
        Menu::OnClick("closeButton", &PopupEventRewards::ClickClose),
    }};

void PopupEventRewards::Configure(const engine::Json& v) {
  BaseView::Configure(v);
  widgets_.Read(v);
}

void PopupEventRewards::Init(Menu::UIManager* manager, DataManager* data) {
  widgets_.Resolve(*this);
  BaseView::Init(manager, data);
}

// Collects ranges in a plain list, searched from the front, which keeps the order of first
// appearance. Amounts for the same reward are widened, not added: counts 50 and 300 give 50 to
// 300, encoded as 5000300. A further 200500, read as 2 to 500, widens that to 2 to 500.
Menu::LootPtr PopupEventRewards::CalculateLoot(const Menu::Static::EvStatic& evStatic) {
  struct Entry {
    Menu::ResType type;
    int32_t id;
    RewardRange range;
  };
  std::vector<Entry> merged;
  // Counts are decoded before merging because an authored count may already be a range. Kind and
  // id must both match, so equal ids of different kinds stay apart.
  auto merge = [&](const Menu::LootElement& e) {
    const RewardRange r = DecodeRange(e.elCount);
    auto it = std::find_if(merged.begin(), merged.end(),
                           [&](const Entry& m) { return m.type == e.resType && m.id == e.elId; });
    if (it == merged.end()) {
      merged.push_back({e.resType, e.elId, r});
      return;
    }
    it->range.min = std::min(it->range.min, r.min);
    it->range.max = std::max(it->range.max, r.max);
  };
  // In each level the percented part comes before the random one, which decides the order of new
  // entries. Null parts and null elements are passed over.
  for (const auto& level : evStatic.evLevelsStatics)
    for (const auto& part : {level.percentedLoot, level.randomLoot})
      if (part)
        for (const auto& e : part->resOnTypes)
          if (e) merge(*e);
  // The result is made of new elements, so the static tables keep their own counts.
  auto loot = std::make_shared<Menu::Loot>();
  for (const auto& m : merged) {
    auto e = std::make_shared<Menu::LootElement>();
    e->resType = m.type;
    e->elId = m.id;
    e->elCount = EncodeRange(m.range);
    loot->AddRes(std::move(e));
  }
  return loot;
}

// Without a static row the loot is an empty object rather than null, so the block is still given
// something to show and the popup opens. The warning appears only when there is event data whose
// row is missing; no event data gives an empty popup silently.
void PopupEventRewards::Open(OpenInfoPtr info, ParentViewPtr parent) {
  auto oi = std::dynamic_pointer_cast<PopupEventRewardOpenInfo>(info);
  if (!oi) {
    Logger::LogError("The event reward popup was opened without its open-info; it stays closed");
    return;
  }
  SetText(titleTxt, oi->eventName);
  eventData = oi->eventData;
  auto* dm = DataManager::Instance();
  const Menu::Static::EvStatic* st =
      eventData && dm && dm->eventLootDatabase ? dm->eventLootDatabase->GetMissionAtEvent(eventData->eventID) : nullptr;
  if (!st && eventData)
    Logger::LogWarning("Event ", eventData->eventID, " has no static row; its reward popup is empty");
  loot = st ? CalculateLoot(*st) : std::make_shared<Menu::Loot>();
  if (auto* block = dynamicBlockThings.Get()) block->SetLoot(*loot);
  onClickCallback = oi->clickCallback;
  BaseView::Open(std::move(info), std::move(parent));
}

// The callback is copied to a local first, so it can run after the popup has closed whatever
// closing does to the member. This order also means that anything the callback opens comes after
// the close.
void PopupEventRewards::OnClick() {
  if (!IsOpened() || IsViewLock()) return;
  auto click = onClickCallback;
  CloseSelf(*this);
  if (click) click();
}

// Closes without running the click callback, unlike OnClick.
void PopupEventRewards::ClickClose() {
  if (IsOpened() && !IsViewLock()) CloseSelf(*this);
}

// ---------------------------------------------------------------- reward panel

const Menu::WidgetTable PopupRewardEvent::kWidgets{"Menu::Events::PopupRewardEvent",
                                                   {
                                                       {"rewardLoot", &PopupRewardEvent::rewardLoot},
                                                       Menu::OnClick("takeButton", &PopupRewardEvent::TakeClick),
                                                   }};

void PopupRewardEvent::Configure(const engine::Json& v) { widgets_.Read(v); }

// There is no Init on this panel, so its widgets are resolved on the first opening. A null loot
// still shows the panel but leaves the reward block untouched.
void PopupRewardEvent::Open(std::shared_ptr<Menu::ILoot> l) {
  widgets_.ResolveOnce(*this);
  loot = std::move(l);
  if (auto* block = rewardLoot.Get(); block && loot) block->SetLoot(*loot);
  GetGameObject()->SetActive(true);
}

// With a null loot nothing is granted, but the panel still hides.
void PopupRewardEvent::TakeClick() {
  if (loot) Menu::GrantLoot(*loot);
  GetGameObject()->SetActive(false);
}

// Hides the panel without granting; the loot stays held.
void PopupRewardEvent::Close() { GetGameObject()->SetActive(false); }

}  // namespace Menu::Events
