/*
 * Runs the events screen: a list of one location's events and a page with the levels of the chosen
 * one, from which races start. Opening it locks the buttons, loads the events model and, once that
 * answers, fills the list and shows either page according to the shared open-info. The same
 * open-info brings a race's result back, so the opening path also shows the reward window. Rows
 * and level items are pooled and reused, and timers drive their state through callbacks. Badge
 * states are kept in the preferences between runs.
 */
#include "modes/events/EventsView.h"

#include <algorithm>
#include <climits>
#include <set>
#include <utility>

#include "core/Localizer.h"
#include "core/Logger.h"
#include "core/SoundController.h"
#include "core/Timer.h"
#include "data/DataManager.h"
#include "data/DataMoney.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hook.h"
#include "engine/core/Templates.h"
#include "engine/core/TypeName.h"
#include "engine/io/JsonAccess.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "garage/CarDatabase.h"
#include "garage/CarInfo.h"
#include "modes/DataCompainRaceAutoFinish.h"
#include "modes/DataTextQuest.h"
#include "modes/campaign/CompainView.h"
#include "modes/events/EventPopups.h"
#include "race/missions/EventGPM.h"
#include "ui/MenuChrome.h"
#include "ui/RewardThings.h"
#include "ui/TopPanel.h"
#include "ui/UIManager.h"

namespace Menu::Events {

namespace {

// The daily quest an event race (driven or instant) advances.
constexpr int32_t kQuestEventRace = 20;
// The location whose finished events wait for their next run rather than predict it.
constexpr int32_t kFirstLocation = 1;
// The location whose events feature a car and count unplayed levels for their badge.
constexpr int32_t kCarLocation = 2;

// Gives null while the data manager or its loot database is absent, so callers must test the
// result before they read days, tries or levels from it.
const Menu::Static::EvStatic* StaticOf(int32_t eventId) {
  auto* dm = DataManager::Instance();
  return dm && dm->eventLootDatabase ? dm->eventLootDatabase->GetMissionAtEvent(eventId) : nullptr;
}

const Menu::Static::EventDBInfo* DisplayOf(int32_t eventId) {
  auto* dm = DataManager::Instance();
  return dm && dm->eventDatabase ? dm->eventDatabase->GetEventInfoAtID(eventId) : nullptr;
}

// Does nothing for an unset or dead reference, which lets the callers toggle optional widgets
// without testing each one.
void Show(const engine::Ref<engine::GameObject>& g, bool on) {
  if (auto* o = g.Get()) o->SetActive(on);
}

void ClickSound() { Menu::SoundController::PlaySingle(Menu::SoundClipType::ClickButton); }

// Zero means no tries are left. A value of -1 also lets an event be played, as the test in
// EventItem::OnChangeTimeState shows, so do not treat every number below one as used up.
int32_t TriesLeft(const EventData& ev) { return ev.heroicData.userTriesLeft; }

// An event without levels gives false, since any_of over an empty range finds nothing.
bool HasUnplayedLevel(const EventData& ev) {
  return std::any_of(ev.eventDataLevels.begin(), ev.eventDataLevels.end(),
                     [](const EventLevelData& l) { return l.starsComplete == 0; });
}

// The template's instance under root, or null (logged by the templates).
template <class T>
T* MakeFromTemplate(const std::string& prefab, engine::Transform* root) {
  engine::GameObject* obj = engine::Templates::Instantiate(prefab, root);
  if (!obj) return nullptr;
  auto* c = obj->GetComponent<T>();
  if (!c) {
    Logger::LogError("Template ", prefab, " has no ", engine::TypeName(typeid(T)), "; it is not used");
    // The instance already hangs under root, so it has to be destroyed here; otherwise a useless
    // object would stay among the rows.
    engine::GameObject::Destroy(obj);
  }
  return c;
}

void ScrollToStart(engine::ScrollRect* scroll) {
  if (!scroll) return;
  // Leftover scrolling movement would carry the content away again after the position is set, so
  // it is stopped first.
  scroll->StopMovement();
  scroll->SetNormalizedPosition({0, 1});
}

}  // namespace

// All three minimums must be met at once: with a required level 3, set 1 and stars 2, a car of
// level 5, set 1 and 1 star fails. A car the database does not know, or a missing database, counts
// as not qualifying.
bool IsQualifying(int32_t carId, const Menu::Static::EvMissionRquireCar& req) {
  auto* db = CarDatabase::Current();
  const CarInfo* car = db ? db->GetCarInfoAtId(carId) : nullptr;
  return car && car->Level() >= req.level && car->Set() >= req.set && car->stars >= req.stars;
}

// Keeps the order of the requirement's id list. The level items use it to tell whether any car
// fits and NormalRace uses it to fill the mission, so a level shown as ready and the cars accepted
// for its race follow the same test.
std::vector<int32_t> QualifyingCars(const Menu::Static::EvMissionRquireCar& req) {
  std::vector<int32_t> out;
  for (int32_t id : req.listCarIds)
    if (IsQualifying(id, req)) out.push_back(id);
  return out;
}

// ---------------------------------------------------------------- timer

const Menu::WidgetTable EventTimer::kWidgets{"Menu::Events::EventTimer",
                                             {
                                                 {"titleTime", &EventTimer::titleTime},
                                                 {"timerGO", &EventTimer::timerGO},
                                                 {"time", &EventTimer::time},
                                                 {"bgImage", &EventTimer::bgImage},
                                                 {"descTxt", &EventTimer::descTxt},
                                             }};

void EventTimer::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "Menu::Events::EventTimer");
  // The current value is passed as the fallback, so a key missing from the configuration leaves
  // the member's default in place.
  isUseColors = r.Bool("isUseColors", isUseColors);
  waitingColor = r.Colour("waitingColor", waitingColor);
  activeColor = r.Colour("activeColor", activeColor);
  finishedColor = r.Colour("finishedColor", finishedColor);
  widgets_.Read(v);
}

// Restarts the timer for a new event. It ends with a Tick, so stateChange runs before this method
// returns; a caller must have set up whatever its callback reads beforehand. The static row is
// only read here and its pointer is not kept.
void EventTimer::SetTimer(EventDataPtr event, const Menu::Static::EvStatic* evStatic,
                          std::function<void(EventTimeState)> stateChange) {
  widgets_.ResolveOnce(*this);
  eventData = std::move(event);
  onStateChange = std::move(stateChange);
  daysBuffer.clear();
  if (evStatic && evStatic->days && !evStatic->days->empty()) {
    const auto& days = *evStatic->days;
    // Days 1 and 3, for example, give the texts of ev_run, ev_d_1 and ev_d_3 as "run day, day".
    // The first day is joined outside the loop because it follows a space and the later ones a
    // comma.
    daysBuffer =
        Localizer::GetTextLocalize("ev_run") + " " + Localizer::GetTextLocalize("ev_d_" + std::to_string(days[0]));
    for (size_t i = 1; i < days.size(); ++i)
      daysBuffer += ", " + Localizer::GetTextLocalize("ev_d_" + std::to_string(days[i]));
  }
  startTime = eventData ? eventData->timeStart : 0;
  finishTime = eventData ? eventData->timeEnd : 0;
  // Without a static row the period is -1, which keeps Tick from predicting another run.
  periodical = evStatic ? evStatic->periodical : -1;
  // Resetting to none makes the first Tick see a change whatever state the previous event left, so
  // the widgets and the callback are refreshed for a reused timer too.
  eventTimeState = EventTimeState::none;
  ticking_ = true;
  // A timer under a hidden page does not listen for ticks yet; ticking_ stays set and OnEnable
  // subscribes it once the page shows.
  Subscribe(GetGameObject()->ActiveInHierarchy());
  Tick();
}

void EventTimer::OnEnable() {
  widgets_.ResolveOnce(*this);
  Subscribe(ticking_);
  // Brings the clock up to date at once, as no ticks arrived while the object was disabled.
  if (ticking_) Tick();
}

void EventTimer::OnDisable() { Subscribe(false); }

void EventTimer::Subscribe(bool on) {
  // Calls may repeat, from SetTimer, OnEnable and ChangeState for instance; this guard keeps the
  // handler from being added or removed twice. The bound action is made once and kept, so that the
  // same one is handed to Unsubscribe.
  if (on == subscribed_) return;
  if (!tick_) tick_ = engine::Action<>::Bind(this, &EventTimer::Tick);
  if (on) Timer::onTick.Subscribe(tick_);
  else Timer::onTick.Unsubscribe(tick_);
  subscribed_ = on;
}

// Derives the state from the server's clock rather than from counted ticks, so missed ticks do no
// harm. The start is inclusive and the end exclusive: at exactly timeEnd the event is over.
void EventTimer::Tick() {
  if (!ticking_) return;
  const int64_t now = Timer::ServerTimeNow();
  // Without event data the location is 0. For the prediction below, take a start of 100, a period
  // of 50 and now at 230: (130 / 50 + 1) is 3 periods, the start becomes 250 and 20 remain. The
  // added one puts the start strictly after now even when now falls exactly on a boundary, as 200
  // does.
  const int32_t location = eventData ? eventData->locationID : 0;
  // A periodical event of the other locations predicts its next run once this one is over; the
  // whole periods that have passed are skipped in one step.
  if (location != kFirstLocation && periodical > 0 && now >= finishTime && now >= startTime)
    startTime += periodical * ((now - startTime) / periodical + 1);
  EventTimeState state;
  if (now < startTime) {
    state = EventTimeState::Waiting;
    leftTime = startTime - now;
  } else if (now < finishTime) {
    state = EventTimeState::Ready;
    leftTime = finishTime - now;
  } else {
    state = EventTimeState::Finished;
    leftTime = 0;
  }
  ChangeState(state);
  // The formatter takes a 32-bit number, so a longer remainder is capped at INT32_MAX instead of
  // wrapping to a negative time.
  const std::string left = Timer::GetTimerFormat(static_cast<int32_t>(std::min<int64_t>(leftTime, INT32_MAX)));
  if (auto* t = time.Get()) t->SetText(left);
  // A waiting event without a countdown or run days would say nothing of when it opens, though
  // its start is known.
  if (state == EventTimeState::Waiting && !IsPeriodical() && daysBuffer.empty() && now < startTime)
    if (auto* d = descTxt.Get()) d->SetText(Localizer::FormatOne(Localizer::GetTextLocalize("ev_opens_in"), left));
}

// Redraws the widgets and reports to the owner only when the state differs from the last one; the
// countdown text itself is written by Tick.
void EventTimer::ChangeState(EventTimeState state) {
  if (state == eventTimeState) return;
  // Stored before the switch, because the Finished case calls this method again and that inner
  // call compares against it.
  eventTimeState = state;
  // These two lines set a common starting point, clock on unless finished and description off,
  // which the Waiting case then overrides.
  Show(timerGO, state != EventTimeState::Finished);
  if (auto* d = descTxt.Get()) d->GetGameObject()->SetActive(false);
  auto colour = [&](const engine::Color& c) {
    if (auto* t = titleTime.Get(); t && isUseColors) t->SetColor(c);
  };
  auto titleText = [&](const char* key) {
    if (auto* t = titleTime.Get()) t->SetText(key ? Localizer::GetTextLocalize(key) : std::string());
  };
  switch (state) {
    case EventTimeState::Waiting:
      Show(timerGO, IsPeriodical());
      if (auto* d = descTxt.Get()) d->GetGameObject()->SetActive(!IsPeriodical());
      if (IsPeriodical()) {
        colour(waitingColor);
        titleText("ev_itm_start");
      } else {
        // No countdown shows, and the line below says when it opens: a title left from an
        // earlier state ("Ends in" of the event this timer showed before) would head nothing.
        titleText(nullptr);
        if (auto* d = descTxt.Get()) d->SetText(daysBuffer);
      }
      break;
    case EventTimeState::Ready:
      colour(activeColor);
      titleText("ev_itm_end");
      break;
    case EventTimeState::Finished:
      if ((eventData ? eventData->locationID : 0) == kFirstLocation) {
        // Waits for the server to give it its next run: no prediction, no more ticks.
        ChangeState(EventTimeState::Waiting);
        // The nested call has already drawn Waiting and told the owner. Returning here keeps the
        // callback from running a second time for the same change.
        ticking_ = false;
        Subscribe(false);
        return;
      }
      // A periodical one has moved to its next run in Tick; one that is not stays finished,
      // its clock hidden: no title is left to head it.
      colour(finishedColor);
      titleText(nullptr);
      break;
    case EventTimeState::none:
      break;
  }
  // Called last, so the owner finds the timer's state and widgets already updated.
  if (onStateChange) onStateChange(eventTimeState);
}

// ---------------------------------------------------------------- rows

const Menu::WidgetTable EventItem::kWidgets{"Menu::Events::EventItem",
                                            {
                                                {"title", &EventItem::title},
                                                {"spriteImg", &EventItem::spriteImg},
                                                {"bigSpriteImg", &EventItem::bigSpriteImg},
                                                {"activeBtn", &EventItem::activeBtn},
                                                {"passiveBtn", &EventItem::passiveBtn},
                                                {"timer", &EventItem::timer},
                                                {"redAlert", &EventItem::redAlert},
                                                Menu::OnClick("button", &EventItem::Click, "."),
                                                Menu::OnClick("infoButton", &EventItem::OnInfoClick),
                                            }};

void EventItem::Configure(const engine::Json& v) { widgets_.Read(v); }

// Fills the row from the event and its database rows. A false result comes before any member is
// changed, and EventsList::Open then hides the row and uses its slot for the next event.
bool EventItem::Init(EventDataPtr event) {
  widgets_.ResolveOnce(*this);
  const Menu::Static::EventDBInfo* display = event ? DisplayOf(event->eventID) : nullptr;
  if (!display) return false;
  eventData = std::move(event);
  eventID = eventData->eventID;
  if (auto* t = title.Get()) t->SetText(Localizer::GetTextLocalize(display->titleEvent));
  if (auto* img = spriteImg.Get()) img->SetSprite(display->logoIcon);
  const Menu::Static::EvStatic* st = StaticOf(eventID);
  // The row holds its own copy of the static data instead of a pointer into the database.
  eventStatic = st ? std::optional<Menu::Static::EvStatic>(*st) : std::nullopt;
  // Must be read before the timer is set, because SetTimer calls OnChangeTimeState at once and
  // that decides whether the badge shows.
  redAlertStatus = EventsView::GetEventRAStatus(eventData->locationID, eventID);
  if (auto* t = timer.Get())
    t->SetTimer(eventData, eventStatic ? &*eventStatic : nullptr,
                engine::WhileAlive(this, &EventItem::OnChangeTimeState));
  else OnChangeTimeState(EventTimeState::none);
  // The second location features the car whose shards its levels pay.
  if (auto* img = bigSpriteImg.Get()) {
    const bool featured = eventData->locationID == kCarLocation;
    img->GetGameObject()->SetActive(featured);
    auto* db = CarDatabase::Current();
    // The id -1 stands for no featured car: it is used when the event is at another location or
    // has no static row, and the database is then not asked.
    const int32_t carId = featured && eventStatic ? eventStatic->GetCarID() : -1;
    if (const CarInfo* car = carId != -1 && db ? db->GetCarInfoAtId(carId) : nullptr)
      img->SetSprite(car->DefaultIcon());
  }
  return true;
}

bool EventItem::Init(EventDataPtr event, std::function<void(int32_t)> click) {
  // Stored before the one-argument Init, so the row already has its callback when that call sets
  // the state.
  onClickCallback = std::move(click);
  return Init(std::move(event));
}

// Decides whether the row can be played and which button and badge it shows. It runs from the
// timer, and with state none when the row has no timer, which leaves the row passive.
void EventItem::OnChangeTimeState(EventTimeState state) {
  const int32_t tries = eventData ? TriesLeft(*eventData) : 0;
  playable_ = state == EventTimeState::Ready && (tries > 0 || tries == -1);
  Show(activeBtn, playable_);
  Show(passiveBtn, !playable_);
  // Only the car location asks for a level without stars; elsewhere any running event with tries
  // may carry the badge.
  const bool unplayed = eventData && (eventData->locationID != kCarLocation || HasUnplayedLevel(*eventData));
  Show(redAlert, playable_ && redAlertStatus != EventRedAlertStatus::Checked && unplayed);
}

// Looks at the badge's own flag, not at its parents, so the answer holds while the list page is
// hidden.
bool EventItem::IsRedAlertShown() const {
  auto* g = redAlert.Get();
  return g && g->ActiveSelf();
}

// Opens the event through the callback first, then retires a New badge. The Checked state is
// written to the preferences as well as to the row, so it is still known when the row is
// initialised again.
void EventItem::Click() {
  if (onClickCallback) onClickCallback(eventID);
  if (redAlertStatus == EventRedAlertStatus::New && eventData) {
    redAlertStatus = EventRedAlertStatus::Checked;
    EventsView::SetEventRAStatus(eventData->locationID, eventID, redAlertStatus);
    Show(redAlert, false);
  }
  ClickSound();
}

void EventItem::OnInfoClick() {
  auto* ui = Menu::UIManager::Instance();
  if (!ui || !eventData) return;
  auto info = std::make_shared<PopupEventRewardOpenInfo>();
  info->eventName = title.Get() ? title.Get()->GetText() : std::string();
  info->eventData = eventData;
  // The popup can outlive this row, so it gets a guarded callback. Through it the popup goes the
  // same way as a click on the row, badge handling included.
  info->clickCallback = engine::WhileAlive(this, &EventItem::Click);
  ui->OpenWindow(Menu::ViewType::PopupEventReward, info, nullptr);
}

// ---------------------------------------------------------------- list

const Menu::WidgetTable EventsList::kWidgets{"Menu::Events::EventsList",
                                             {
                                                 {"scrollRect", &EventsList::scrollRect},
                                                 {"eventItemRoot", &EventsList::eventItemRoot},
                                             }};

void EventsList::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "Menu::Events::EventsList");
  eventItemPrefab = r.String("eventItemPrefab", eventItemPrefab);
  widgets_.Read(v);
}

void EventsList::Init(EventsView* view) {
  eventsView = engine::Ref<EventsView>(view);
  widgets_.ResolveOnce(*this);
}

// Shows the given events in pooled rows, making new rows only when the pool is too small. With 3
// rows in the pool and 5 events, two rows are made; with 2 events, one stays hidden.
void EventsList::Open(const std::vector<EventDataPtr>& events) {
  widgets_.ResolveOnce(*this);
  for (auto& row : eventItems)
    if (auto* r = row.Get()) r->GetGameObject()->SetActive(false);
  // Rows go under the list's own transform when no separate root is configured.
  engine::Transform* root = eventItemRoot.Get() ? &eventItemRoot.Get()->GetTransform() : &GetTransform();
  size_t shown = 0;
  for (const auto& ev : events) {
    if (shown == eventItems.size()) {
      auto* made = MakeFromTemplate<EventItem>(eventItemPrefab, root);
      // A template that cannot be used now would fail for each further event too, so the loop ends
      // and the rows filled so far remain.
      if (!made) break;
      // Named by pool place, so that a script can reach each row.
      made->GetGameObject()->SetName("Row" + std::to_string(eventItems.size()));
      eventItems.emplace_back(made);
    }
    EventItem* row = eventItems[shown].Get();
    if (!row) continue;
    row->GetGameObject()->SetActive(true);
    std::function<void(int32_t)> click;
    if (auto* view = eventsView.Get()) click = engine::WhileAlive(view, &EventsView::EventClick);
    // The slot is not counted when Init refuses the event, so the next event takes the same row
    // and no gap appears.
    if (!row->Init(ev, std::move(click))) {
      row->GetGameObject()->SetActive(false);
      continue;
    }
    ++shown;
  }
  // Comes after all rows are initialised, since the order depends on states and times their timers
  // have only now worked out.
  Resort();
  ScrollToStart(scrollRect.Get());
}

std::vector<EventItem*> EventsList::ShownItems() const {
  std::vector<EventItem*> out;
  for (auto& row : eventItems)
    if (auto* r = row.Get(); r && r->GetGameObject()->ActiveSelf()) out.push_back(r);
  // Resort moves the transforms and leaves the pool vector alone, so the order on screen has to be
  // read from the sibling indices.
  std::sort(out.begin(), out.end(), [](EventItem* a, EventItem* b) {
    return a->GetTransform().GetSiblingIndex() < b->GetTransform().GetSiblingIndex();
  });
  return out;
}

// Orders the visible rows by state and then by time left: Ready with 50 left comes before Ready
// with 300, and both before Waiting with 10. Hidden rows go behind all visible ones.
void EventsList::Resort() {
  std::vector<EventItem*> shown, hidden;
  for (auto& row : eventItems)
    if (auto* r = row.Get()) (r->GetGameObject()->ActiveSelf() ? shown : hidden).push_back(r);
  auto rank = [](const EventItem* r) {
    const EventTimer* t = r->GetEventTimer();
    switch (t ? t->GetEventTimeState() : EventTimeState::none) {
      case EventTimeState::Ready:
        return 0;
      case EventTimeState::Waiting:
        return 1;
      case EventTimeState::Finished:
        return 2;
      case EventTimeState::none:
        break;
    }
    return 3;
  };
  // A row without a timer has no time to compare and gets the largest value; its rank of 3 already
  // puts it last.
  auto left = [](const EventItem* r) { return r->GetEventTimer() ? r->GetEventTimer()->LeftTime() : INT64_MAX; };
  // The stable sort keeps rows with equal rank and time in pool order, so finished events, which
  // all have 0 left, do not swap places.
  std::stable_sort(shown.begin(), shown.end(), [&](const EventItem* a, const EventItem* b) {
    if (rank(a) != rank(b)) return rank(a) < rank(b);
    return left(a) < left(b);
  });
  int index = 0;
  for (auto* r : shown) r->GetTransform().SetSiblingIndex(index++);
  for (auto* r : hidden) r->GetTransform().SetSiblingIndex(index++);
}

// ---------------------------------------------------------------- level page head

const Menu::WidgetTable EvAttempts::kWidgets{"Menu::Events::EvAttempts", {{"attemptGOs", &EvAttempts::attemptGOs}}};

void EvAttempts::Configure(const engine::Json& v) { widgets_.Read(v); }

void EvAttempts::SetAttemptsCount(int32_t count) {
  widgets_.ResolveOnce(*this);
  // The index is widened to a signed type because a count of -1 converted to size_t would become
  // huge and light every mark; as it is, -1 hides them all.
  for (size_t i = 0; i < attemptGOs.size(); ++i) Show(attemptGOs[i], static_cast<int64_t>(i) < count);
}

const Menu::WidgetTable EventLevelsInfo::kWidgets{"Menu::Events::EventLevelsInfo",
                                                  {
                                                      {"triesGO", &EventLevelsInfo::triesGO},
                                                      {"triesMaxGOs", &EventLevelsInfo::triesMaxGOs},
                                                      {"triesGOs", &EventLevelsInfo::triesGOs},
                                                      {"eventTimer", &EventLevelsInfo::eventTimer},
                                                      {"title", &EventLevelsInfo::title},
                                                  }};

void EventLevelsInfo::Configure(const engine::Json& v) { widgets_.Read(v); }

// Fills the page head. With 3 daily tries and 1 left, three background marks and one filled mark
// show; an event without a daily limit hides the whole tries block.
void EventLevelsInfo::Init(EventDataPtr event, const Menu::Static::EvStatic* evStatic,
                           std::function<void(EventTimeState)> onStateChange) {
  widgets_.ResolveOnce(*this);
  const int32_t daily = evStatic ? evStatic->dailyTries : -1;
  const int32_t left = event ? TriesLeft(*event) : 0;
  const Menu::Static::EventDBInfo* display = event ? DisplayOf(event->eventID) : nullptr;
  if (auto* t = title.Get()) t->SetText(display ? Localizer::GetTextLocalize(display->titleEvent) : std::string());
  Show(triesGO, daily > 0);
  for (size_t i = 0; i < triesMaxGOs.size(); ++i) Show(triesMaxGOs[i], static_cast<int64_t>(i) < daily);
  for (size_t i = 0; i < triesGOs.size(); ++i) Show(triesGOs[i], static_cast<int64_t>(i) < left);
  // The event is moved away here, so this line has to stay after all reads of it.
  if (auto* t = eventTimer.Get()) t->SetTimer(std::move(event), evStatic, std::move(onStateChange));
}

// ---------------------------------------------------------------- level page

namespace Levels {

// The first matching reason wins, so the order of the tests is the priority: a closed event hides
// a lock, a lock hides missing cars, and missing cars hide missing tries. A level with 2 stars is
// Complete only at the car location; at location 1 the same level stays Ready and can be raced
// again.
EventLevelState LevelState(bool waiting, bool open, bool hasQualifyingCar, bool enoughTries, int32_t locationId,
                           int32_t starsComplete) {
  if (waiting) return EventLevelState::TimerWait;
  if (!open) return EventLevelState::Lock;
  if (!hasQualifyingCar) return EventLevelState::NoReq;
  if (!enoughTries) return EventLevelState::NoTries;
  if (locationId == kCarLocation && starsComplete == 2) return EventLevelState::Complete;
  return EventLevelState::Ready;
}

}  // namespace Levels

const Menu::WidgetTable EventLevels::kWidgets{"Menu::Events::EventLevels",
                                              {
                                                  {"eventLevelsInfo", &EventLevels::eventLevelsInfo},
                                                  {"eventLevelItemRoot", &EventLevels::eventLevelItemRoot},
                                                  {"scrollRect", &EventLevels::scrollRect},
                                              }};

void EventLevels::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "Menu::Events::EventLevels");
  eventLevelItemPrefab = r.String("eventLevelItemPrefab", eventLevelItemPrefab);
  widgets_.Read(v);
}

void EventLevels::Init(EventsView* view) {
  eventsView = engine::Ref<EventsView>(view);
  widgets_.ResolveOnce(*this);
}

// Shows the levels of one event in pooled items. Without an event or its static row the page keeps
// its head and shows no levels.
void EventLevels::Open(EventDataPtr event) {
  widgets_.ResolveOnce(*this);
  ScrollToStart(scrollRect.Get());
  dataEvent = std::move(event);
  const Menu::Static::EvStatic* st = dataEvent ? StaticOf(dataEvent->eventID) : nullptr;
  // The page works on its own copy, and the level rows found below point into it; each item copies
  // its row in Init.
  eventStatic = st ? std::optional<Menu::Static::EvStatic>(*st) : std::nullopt;
  for (auto& item : eventLevelItems)
    if (auto* i = item.Get()) i->GetGameObject()->SetActive(false);
  // The timer reports its first state during this call. All items are hidden at this point, so
  // UpdateLevelItems has nothing to change, and the loop below gives each item its waiting flag.
  if (auto* info = eventLevelsInfo.Get())
    info->Init(dataEvent, eventStatic ? &*eventStatic : nullptr,
               engine::WhileAlive(this, &EventLevels::UpdateLevelItems));
  if (!dataEvent || !eventStatic) return;
  const int64_t now = Timer::ServerTimeNow();
  const bool waiting = now < dataEvent->timeStart || now > dataEvent->timeEnd;
  // Compared with zero rather than tested for being positive, so that -1 counts as enough.
  const bool enoughTries = TriesLeft(*dataEvent) != 0;
  engine::Transform* root = eventLevelItemRoot.Get() ? &eventLevelItemRoot.Get()->GetTransform() : &GetTransform();
  const auto& levels = dataEvent->eventDataLevels;
  size_t shown = 0;
  for (size_t i = 0; i < levels.size(); ++i) {
    const auto& statics = eventStatic->evLevelsStatics;
    // Static rows are matched by level id, because the order of the server's levels need not be
    // that of the static table.
    const auto row = std::find_if(statics.begin(), statics.end(), [&](const Menu::Static::EvLevelsStatic& s) {
      return s.levelId == levels[i].levelId;
    });
    if (row == statics.end()) {
      Logger::LogWarning("Event ", dataEvent->eventID, " level ", levels[i].levelId, " has no static row; not shown");
      continue;
    }
    if (shown == eventLevelItems.size()) {
      auto* made = MakeFromTemplate<Levels::EventLevelItem>(eventLevelItemPrefab, root);
      if (!made) break;
      made->GetGameObject()->SetName("Level" + std::to_string(eventLevelItems.size() + 1));
      eventLevelItems.emplace_back(made);
    }
    // The slot is counted as it is taken, so the next level moves on to the next item.
    auto* item = eventLevelItems[shown++].Get();
    if (!item) continue;
    item->GetGameObject()->SetActive(true);
    // A level opens once the one before it has a star, or if it has stars itself. Stars of 1, 0, 0
    // leave the first two open and the third locked. The previous level is looked up in the
    // event's data, so it counts even when it was skipped for want of a static row.
    const bool open = i == 0 || levels[i - 1].starsComplete > 0 || levels[i].starsComplete > 0;
    item->Init(levels[i], *row, this, dataEvent->locationID, waiting, open, enoughTries);
  }
}

// Carries later state changes of the head's timer to the items, so the level page changes on the
// tick when the event opens, without being built again.
void EventLevels::UpdateLevelItems(EventTimeState state) {
  const bool waiting = state == EventTimeState::Waiting;
  for (auto* item : ShownItems())
    if (item->IsWaiting() != waiting) item->SetWaiting(waiting);
}

std::vector<Levels::EventLevelItem*> EventLevels::ShownItems() const {
  std::vector<Levels::EventLevelItem*> out;
  // Unlike the event rows these are not sorted again, so the pool order is already the level
  // order.
  for (auto& item : eventLevelItems)
    if (auto* i = item.Get(); i && i->GetGameObject()->ActiveSelf()) out.push_back(i);
  return out;
}

namespace Levels {

const Menu::WidgetTable EventLevelItem::kWidgets{"Menu::Events::Levels::EventLevelItem",
                                                 {
                                                     {"title", &EventLevelItem::title},
                                                     {"lockGO", &EventLevelItem::lockGO},
                                                     {"noReqGO", &EventLevelItem::noReqGO},
                                                     {"activeGO", &EventLevelItem::activeGO},
                                                     {"noTriesGO", &EventLevelItem::noTriesGO},
                                                     {"eventClosedGO", &EventLevelItem::eventClosedGO},
                                                     {"completeGO", &EventLevelItem::completeGO},
                                                     {"rewardBlock", &EventLevelItem::rewardBlock},
                                                     {"normalRaceBtn", &EventLevelItem::normalRaceBtn},
                                                     {"instantlyRaceBtn", &EventLevelItem::instantlyRaceBtn},
                                                     Menu::OnClick("normalRaceBtn", &EventLevelItem::NormalRace),
                                                     Menu::OnClick("instantlyRaceBtn", &EventLevelItem::InstantlyRace),
                                                     Menu::OnClick("infoButton", &EventLevelItem::OnInfoClick),
                                                 }};

void EventLevelItem::Configure(const engine::Json& v) { widgets_.Read(v); }

// Goes through the page because an item keeps no link of its own to the screen. Null when the page
// or its view is gone, which the click handlers test for.
EventsView* EventLevelItem::View() const {
  auto* page = eventLevels.Get();
  return page ? page->View() : nullptr;
}

// Takes over all inputs of the level's state before the single Refresh, so the widgets are drawn
// once and from a complete set. It may end by opening the required-cars popup.
void EventLevelItem::Init(const EventLevelData& level, const Menu::Static::EvLevelsStatic& evStatic, EventLevels* page,
                          int32_t location, bool waiting, bool open, bool enoughTries) {
  widgets_.ResolveOnce(*this);
  eventLevelData = level;
  evMissionStatic = evStatic;
  eventLevels = engine::Ref<EventLevels>(page);
  locationId = location;
  isWaiting = waiting;
  isOpen = open;
  isEnoughTries = enoughTries;
  if (auto* block = rewardBlock.Get()) {
    // Both parts side by side: a range count must not be added to a plain one.
    Menu::Loot shown;
    // Either part may be absent, and so may single entries. The elements are copied, so the loot
    // handed to the block shares none of them with the static data.
    for (const auto& part : {evStatic.percentedLoot, evStatic.randomLoot})
      if (part)
        for (const auto& e : part->resOnTypes)
          if (e) shown.AddRes(std::make_shared<Menu::LootElement>(*e));
    block->SetLoot(shown);
  }
  if (auto* t = title.Get())
    t->SetText(Localizer::GetTextLocalize("rm_level") + " " + std::to_string(evStatic.levelId));
  Refresh();
  auto* view = View();
  const auto& oi = view ? view->EventOI() : nullptr;
  if (oi && oi->isOpenPopupEventCarsRequire && oi->levelId == level.levelId) {
    // Cleared before the popup opens, so the request is honoured once and the next filling of the
    // page does not open it again.
    oi->isOpenPopupEventCarsRequire = false;
    OnInfoClick();
  }
}

void EventLevelItem::SetWaiting(bool waiting) {
  // Refresh looks through the garage for qualifying cars, so this and the two setters below skip
  // it when nothing has changed.
  if (waiting == isWaiting) return;
  isWaiting = waiting;
  Refresh();
}

void EventLevelItem::SetOpen(bool open) {
  if (open == isOpen) return;
  isOpen = open;
  Refresh();
}

void EventLevelItem::SetEnoughTries(bool enoughTries) {
  if (enoughTries == isEnoughTries) return;
  isEnoughTries = enoughTries;
  Refresh();
}

// Works out the state afresh from the stored flags and the present garage. Each of the six marks
// is tied to one state, so exactly one state's mark is on at a time.
void EventLevelItem::Refresh() {
  eventState = LevelState(isWaiting, isOpen, !QualifyingCars(evMissionStatic.missionRquireCars).empty(), isEnoughTries,
                          locationId, eventLevelData.starsComplete);
  Show(lockGO, eventState == EventLevelState::Lock);
  Show(noReqGO, eventState == EventLevelState::NoReq);
  Show(activeGO, eventState == EventLevelState::Ready);
  Show(noTriesGO, eventState == EventLevelState::NoTries);
  Show(eventClosedGO, eventState == EventLevelState::TimerWait);
  Show(completeGO, eventState == EventLevelState::Complete);
  // An instant race needs a level already finished with 2 stars. The car location turns such a
  // level into Complete, so the button does not show there.
  Show(instantlyRaceBtn, eventState == EventLevelState::Ready && eventLevelData.starsComplete == 2);
}

bool EventLevelItem::IsInstantShown() const {
  auto* g = instantlyRaceBtn.Get();
  return g && g->ActiveInHierarchy();
}

// Starts a driven race. The lock is taken before the view is called, and EventsView::NormalRace
// releases it on its failure path as well as after the window change.
void EventLevelItem::NormalRace() {
  auto* view = View();
  if (!view || view->IsViewLock()) return;
  ClickSound();
  view->LockButtons();
  const int32_t eventId =
      eventLevels.Get() && eventLevels.Get()->GetEventData() ? eventLevels.Get()->GetEventData()->eventID : 0;
  view->NormalRace(eventId, eventLevelData.levelId);
}

// Starts a race that is settled without driving, provided there is powder. From the lock on, each
// early return must either unlock the screen or hand the unlocking to someone else, or the buttons
// would stay dead.
void EventLevelItem::InstantlyRace() {
  auto* view = View();
  if (!view || view->IsViewLock()) return;
  ClickSound();
  view->LockButtons();
  auto* dm = DataManager::Instance();
  auto* money = dm ? dm->GetDataModel<DataMoney>() : nullptr;
  if (!money || money->Powder() <= 0) {
    auto* ui = view->GetUIManager();
    // With no purchases left the popup would have nothing to sell, so the press just ends here.
    if (!Menu::FuelPurchasesLeft(dm, Menu::ResType::Benzin)) {
      view->UnlockButtons();
      return;
    }
    if (!ui || !Menu::HasView(ui, Menu::ViewType::PopupFuelEmpty)) {
      Logger::LogWarning(
          "No powder for the instant race and the buy-fuel popup is not in the game; the screen unlocks");
      view->UnlockButtons();
      return;
    }
    // The screen stays locked until the popup calls back. The race is not resumed after that; the
    // player presses the button again.
    ui->OpenBuyFuelPopup(engine::WhileAlive(view, &EventsView::UnlockButtons));
    return;
  }
  const int32_t eventId =
      eventLevels.Get() && eventLevels.Get()->GetEventData() ? eventLevels.Get()->GetEventData()->eventID : 0;
  // The lock is kept on purpose: the view releases it when the reply has come and the events are
  // loaded again.
  view->InstantlyRace(eventId, eventLevelData.levelId);
}

void EventLevelItem::OnInfoClick() {
  auto* view = View();
  auto* ui = view ? view->GetUIManager() : nullptr;
  if (!ui) return;
  // Remembers which level the popup belongs to. Init compares this id when the open-info asks for
  // the popup to be shown again.
  if (const auto& oi = view->EventOI()) oi->levelId = eventLevelData.levelId;
  auto info = std::make_shared<PopupECROpenInfo>();
  info->eventCarReq = evMissionStatic.missionRquireCars;
  ui->OpenWindow(Menu::ViewType::PopupEventCarsRequire, info, view->GetParentView());
}

}  // namespace Levels

// ---------------------------------------------------------------- screen

const Menu::WidgetTable EventsView::kWidgets{
    "Menu::Events::EventsView",
    {
        {"eventsList", &EventsView::eventsList, "", Menu::WidgetFlags::Required},
        {"eventLevels", &EventsView::eventLevels, "", Menu::WidgetFlags::Required},
    }};

void EventsView::Configure(const engine::Json& v) {
  BaseView::Configure(v);
  widgets_.Read(v);
}

void EventsView::Init(Menu::UIManager* manager, DataManager* data) {
  widgets_.Resolve(*this);
  // The pages need their link to the view before any event is shown, since row clicks and level
  // buttons reach the screen through it.
  if (auto* l = eventsList.Get()) l->Init(this);
  if (auto* l = eventLevels.Get()) l->Init(this);
  BaseView::Init(manager, data);
}

DataEvents* EventsView::Events() { return DataEvents::Registered(); }

// Used for both reading and writing. Location 2 and event 7 give "Location 2 - Event 7"; changing
// the format would lose the states players already have stored.
std::string EventsView::RedAlertKey(int32_t locationId, int32_t eventId) {
  return "Location " + std::to_string(locationId) + " - Event " + std::to_string(eventId);
}

// Anything but 0 and 1, including a key never written, reads as Old. SetEventRAStatus writes the
// enum's own number, so the values of Checked and New have to agree with the ones tested here.
EventRedAlertStatus EventsView::GetEventRAStatus(int32_t locationId, int32_t eventId) {
  const int32_t v = engine::Prefs::GetInt(RedAlertKey(locationId, eventId), -1);
  if (v == 0) return EventRedAlertStatus::Checked;
  if (v == 1) return EventRedAlertStatus::New;
  return EventRedAlertStatus::Old;
}

void EventsView::SetEventRAStatus(int32_t locationId, int32_t eventId, EventRedAlertStatus status) {
  engine::Prefs::SetInt(RedAlertKey(locationId, eventId), static_cast<int32_t>(status));
  engine::Prefs::Save();
}

// The one filter for events of a location. The list, the click handling and the badge all use it,
// so an event that is not shown can neither be opened nor raise a badge.
std::vector<EventDataPtr> EventsView::ListedEvents(const DataEvents& model, int32_t locationId) {
  std::vector<EventDataPtr> out;
  for (const auto& ev : model.events) {
    if (!ev || ev->locationID != locationId) continue;
    // A row without them would keep another event's title and logo, and its badge would point
    // at nothing the player can see.
    if (!DisplayOf(ev->eventID) || !StaticOf(ev->eventID)) {
      // The lobby asks on every opening: one line a run per event is enough.
      static std::set<std::pair<int32_t, int32_t>> logged;
      if (logged.insert({locationId, ev->eventID}).second)
        Logger::LogWarning("Event ", ev->eventID, " of location ", locationId,
                           " has no display or static row; not listed");
      continue;
    }
    out.push_back(ev);
  }
  return out;
}

// Leaves a race's result in the open-info behind the given link, to be used when this screen next
// opens with it. Returns false and changes nothing when the link is for another screen or has no
// events open-info.
bool EventsView::DeliverOutcome(const std::shared_ptr<ParentView>& link, const Menu::Race::RaceOutcome& o) {
  auto info = link && link->viewType == Menu::ViewType::Events
                  ? std::dynamic_pointer_cast<EventOpenInfo>(link->openInfo)
                  : nullptr;
  if (!info) return false;
  info->stars = o.stars;
  // Empty loot is turned into null, so Open has no reward window to show for it.
  info->loot = o.loot && !o.loot->resOnTypes.empty() ? o.loot : nullptr;
  info->lootChest = o.lootChest && !o.lootChest->resOnTypes.empty() ? o.lootChest : nullptr;
  info->GPM = o.GPM;
  info->isFromRace = true;
  return true;
}

// Takes the open-info and shows neither page yet; both stay hidden until the model has answered,
// so content from an earlier opening is not seen.
void EventsView::Open(OpenInfoPtr info, ParentViewPtr parent) {
  auto given = std::dynamic_pointer_cast<EventOpenInfo>(info);
  if (!given) {
    Logger::LogError("The events screen was opened without an events open-info; it shows no location");
    given = std::make_shared<EventOpenInfo>();
  }
  if (auto* l = eventsList.Get()) l->GetGameObject()->SetActive(false);
  if (auto* l = eventLevels.Get()) l->GetGameObject()->SetActive(false);
  eventOI = given;
  // Opened first, so that the win screen of a race goes over it and the refresh's lock stays.
  BaseView::Open(eventOI, std::move(parent));
  Open();
}

// Handles a race result if there is one, then reloads the events. It also runs after an instant
// race without the window being opened again, so it must work on a screen already open.
void EventsView::Open() {
  LockButtons();
  auto* ui = uiManager.Get();
  if (eventOI->isFromRace) {
    // The open-info lets go of the mission here: the mission holds this screen's link.
    auto gpm = std::move(eventOI->GPM);
    eventOI->GPM = nullptr;
    // The window needs loot that can be given out; a race without it still advances the quest
    // below.
    if (eventOI->loot && !eventOI->loot->GetAvailableRes().empty() && ui) {
      auto win = std::make_shared<Menu::Reward::WinRewardOpen>();
      win->loot = eventOI->loot;
      win->lootChest = eventOI->lootChest;
      win->chestLoot = eventOI->lootChest;
      win->stars = eventOI->stars;
      win->GPM = gpm;
      win->isFromRace = true;
      ui->OpenWindow(Menu::ViewType::WinReward, win, GetParentView());
    }
    DataTextQuest::Advance(kQuestEventRace);
    // The result is used up here. Left in place, the next opening with the same open-info would
    // show the reward and advance the quest again.
    eventOI->isFromRace = false;
    eventOI->loot = nullptr;
    eventOI->lootChest = nullptr;
  }
  auto* model = Events();
  if (!model) {
    UnlockButtons();
    return;
  }
  // The reply may come after the screen is gone, so the callback holds a weak reference and then
  // does nothing.
  engine::Ref<EventsView> self(this);
  model->LoadData([self](IData*) {
    if (auto* v = self.Get()) v->OnEventsLoaded();
  });
}

// Finishes the opening: fills the list in either case, so it is ready behind the level page, and
// then picks the page.
void EventsView::OnEventsLoaded() {
  auto* model = Events();
  if (auto* l = eventsList.Get())
    l->Open(model ? ListedEvents(*model, eventOI->locationId) : std::vector<EventDataPtr>{});
  // Has to come before EventClick, which returns at once while the view is locked; the other way
  // round neither page would appear.
  UnlockButtons();
  if (eventOI->eventId == -1) ChangeViewState(EventsViewState::Events);
  else EventClick(eventOI->eventId);
}

// Opens the level page of an event, for a click on a row and for the return to an event after
// loading. The event is looked up by id each time, so the page gets the object from the latest
// load.
void EventsView::EventClick(int32_t eventID) {
  if (isViewLock) return;
  auto* model = Events();
  EventDataPtr event;
  if (model)
    for (const auto& ev : ListedEvents(*model, eventOI->locationId))
      if (ev->eventID == eventID) event = ev;
  if (!event) {
    Logger::LogWarning("Event ", eventID, " is not listed at location ", eventOI->locationId, "; the list shows");
    // Forgetting the id makes the next load go to the list instead of failing on the same event
    // again.
    eventOI->eventId = -1;
    ChangeViewState(EventsViewState::Events);
    return;
  }
  // Kept in the open-info, so a reload after a race comes back to this event's levels.
  eventOI->eventId = eventID;
  if (auto* l = eventLevels.Get()) l->Open(event);
  ChangeViewState(EventsViewState::Levels);
}

void EventsView::ChangeViewState(EventsViewState state) {
  viewState = state;
  if (auto* l = eventsList.Get()) l->GetGameObject()->SetActive(state == EventsViewState::Events);
  if (auto* l = eventLevels.Get()) l->GetGameObject()->SetActive(state == EventsViewState::Levels);
}

// On the level page Back leads to the list instead of leaving the screen. While the view is locked
// the press is swallowed, not passed on to the base class, which would otherwise handle it.
void EventsView::LeftTopPanelOnClick(Menu::PanelItemBase* item) {
  if (item && item->GetPanelItemType() == Menu::TopPanel::PanelItemType::Back && viewState == EventsViewState::Levels) {
    if (!isViewLock) ChangeViewState(EventsViewState::Events);
    return;
  }
  BaseView::LeftTopPanelOnClick(item);
}

int EventsView::GetRedAlert() { return GetRedAlert(eventOI->locationId); }

// Returns 1 when any event of the location calls for attention, and moves the stored states along.
// A running event goes from Old to New, a click makes it Checked and silent, and once it no longer
// qualifies it returns to Old, ready for its next run. Location -1 means none and gives 0.
int EventsView::GetRedAlert(int32_t locationID) {
  auto* model = Events();
  if (locationID == -1 || !model) return 0;
  const int64_t now = Timer::ServerTimeNow();
  bool result = false;
  // The loop does not stop at the first hit, because each event's stored state has to be updated.
  for (const auto& ev : ListedEvents(*model, locationID)) {
    const int32_t tries = TriesLeft(*ev);
    // At the car location a level without stars is reason enough even with no tries left;
    // elsewhere tries are needed.
    const bool active = ev->timeStart < now && now < ev->timeEnd &&
                        (tries > 0 || (locationID == kCarLocation && HasUnplayedLevel(*ev)));
    const EventRedAlertStatus stored = GetEventRAStatus(locationID, ev->eventID);
    if (!active) {
      // Written only on a change, since each write also saves the preferences.
      if (stored != EventRedAlertStatus::Old) SetEventRAStatus(locationID, ev->eventID, EventRedAlertStatus::Old);
    } else if (stored == EventRedAlertStatus::Old) {
      SetEventRAStatus(locationID, ev->eventID, EventRedAlertStatus::New);
      result = true;
    } else if (stored == EventRedAlertStatus::New) {
      result = true;
    }
  }
  return result ? 1 : 0;
}

// Builds the mission for one level and hands it to the car selection, then closes this screen. The
// level id is noted in the open-info first.
void EventsView::NormalRace(int32_t idEvent, int32_t numMission) {
  eventOI->levelId = numMission;
  const Menu::Static::EvStatic* st = StaticOf(idEvent);
  const Menu::Static::EvLevelsStatic* row = nullptr;
  if (st)
    for (const auto& l : st->evLevelsStatics)
      if (l.levelId == numMission) row = &l;
  auto* ui = uiManager.Get();
  if (!row || !ui) {
    Logger::LogError("Event ", idEvent, " level ", numMission, " has no static row; the race does not start");
    UnlockButtons();
    return;
  }
  auto mission = std::make_shared<EventGPM>(Menu::GameplayModType::Event);
  mission->eventID = idEvent;
  mission->missionID = numMission;
  mission->countBots = 1;
  // The link goes with the mission so that the result can find its way back; DeliverOutcome checks
  // such a link for being of this screen. The cast is needed because the mission's field is not
  // const.
  mission->parentView = std::const_pointer_cast<ParentView>(GetParentView());
  Menu::Garage::MissionInfo info;
  info.carTypeAccept = Menu::CarType::ID;
  info.mapID = row->mapId;
  info.qualityID = 0;
  // The selection is restricted to these ids, worked out now and not when the level was drawn.
  info.carIds = QualifyingCars(row->missionRquireCars);
  mission->AddMisson(info);
  engine::Ref<EventsView> self(this);
  engine::Hook<Menu::Compain::ISelectCarOpener>::Get().Open(*ui, mission, GetParentView());
  // The car selection opens before this window closes, as it is given this screen's link. The view
  // may be gone after the close, so the lock is released only if the reference still holds.
  ui->CloseWindow(GetViewType(), false);
  if (self) UnlockButtons();
}

void EventsView::InstantlyRace(int32_t idEvent, int32_t numMission) {
  auto* dm = DataManager::Instance();
  auto* model = dm ? dm->GetDataModel<DataCompainRaceAutoFinish>() : nullptr;
  if (!model) {
    UnlockButtons();
    return;
  }
  // Prepares the open-info as a driven race would leave it, with 2 stars, so that Open can treat
  // both kinds alike. OnInstantRace takes the flag back if the race is refused.
  eventOI->isFromRace = true;
  eventOI->eventId = idEvent;
  eventOI->levelId = numMission;
  eventOI->stars = 2;
  engine::Ref<EventsView> self(this);
  model->LoadData(
      [self](IData* data) {
        auto* v = self.Get();
        auto* m = dynamic_cast<DataCompainRaceAutoFinish*>(data);
        if (!v) return;
        auto loot = m ? m->loot : nullptr;
        // The loot is taken out of the model, which is shared, so a later reply without loot
        // cannot hand out this one again.
        if (m) m->loot = nullptr;
        v->OnInstantRace(m && m->IsSuccess(), std::move(loot));
      },
      {idEvent, numMission, int32_t{1}, Menu::MissionPrepareType::Event});
}

void EventsView::OnInstantRace(bool success, std::shared_ptr<Menu::ILoot> loot) {
  // A refused instant race was no race: no reward screen, no quest.
  if (!success) eventOI->isFromRace = false;
  if (loot) eventOI->loot = std::move(loot);
  // Runs for a refused race too: the reload ends in OnEventsLoaded, which releases the lock taken
  // by the button.
  Open();
}

// Describes what the screen shows now, with rows in their order on screen. Levels are listed only
// while the level page is up and are otherwise an empty array.
engine::Json EventsView::StateJson() const {
  engine::Json j{{"open", IsOpened()},
                 {"state", viewState == EventsViewState::Events ? "Events" : "Levels"},
                 {"locationId", eventOI->locationId},
                 {"eventId", eventOI->eventId}};
  // Both tables are indexed by the enum's number, so a state added or moved in either enum needs
  // the same change here.
  static const char* const kTimeStates[] = {"none", "Waiting", "Ready", "Finished"};
  static const char* const kLevelStates[] = {"Lock", "NoReq", "Ready", "NoTries", "TimerWait", "Complete"};
  engine::Json rows = engine::Json::array();
  if (auto* l = eventsList.Get())
    for (auto* r : l->ShownItems()) {
      const EventTimer* t = r->GetEventTimer();
      rows.push_back({{"id", r->EventID()},
                      {"state", kTimeStates[static_cast<int>(t ? t->GetEventTimeState() : EventTimeState::none)]},
                      {"leftTime", t ? t->LeftTime() : 0},
                      {"tries", r->GetEventData() ? r->GetEventData()->heroicData.userTriesLeft : 0},
                      {"playable", r->IsPlayable()},
                      {"redAlert", r->IsRedAlertShown()}});
    }
  j["rows"] = rows;
  engine::Json levels = engine::Json::array();
  if (auto* l = eventLevels.Get(); l && viewState == EventsViewState::Levels)
    for (auto* item : l->ShownItems())
      levels.push_back({{"id", item->LevelId()},
                        {"state", kLevelStates[static_cast<int>(item->GetEventState())]},
                        {"stars", item->StarsComplete()},
                        {"instant", item->IsInstantShown()}});
  j["levels"] = levels;
  return j;
}

}  // namespace Menu::Events
