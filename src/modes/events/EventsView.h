#pragma once
// The events screen: the timed events of one lobby location as rows (running ones first, each
// with its countdown, tries and badge) and, after a click, the levels of one event. A level starts
// a normal race through the select-car screen, or, once won with two stars, an instant race that
// pays without driving. A race's outcome comes back in the screen's open-info when the menu
// reopens it; the screen then shows the win screen and loads the events again. The lobby asks the
// screen for each location's badge.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/WidgetBinding.h"
#include "data/ShopEventTables.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "modes/DataEvents.h"
#include "race/missions/MissionOutcome.h"
#include "ui/BaseView.h"
#include "ui/FromRaceOpenInfo.h"

class EventGPM;
namespace engine {
class GameObject;
class Image;
class ScrollRect;
class Text;
}  // namespace engine
namespace Menu::Reward {
class StaticBlockThings;
}

namespace Menu::Events {

class EventsView;

/// How the events screen is opened, and the race result it gets back.
class EventOpenInfo : public FromRaceOpenInfo {
 public:
  /// -1: none.
  int32_t locationId = -1;
  /// -1: the list; otherwise the screen opens that event's levels.
  int32_t eventId = -1;
  /// The level a race or a required-cars popup was about (-1 none).
  int32_t levelId = -1;
  /// The required-cars popup of level levelId opens as soon as the levels are shown (set when
  /// the player went from it to the workshop).
  bool isOpenPopupEventCarsRequire = false;
};

enum class EventsViewState { Events = 0, Levels = 1 };
enum class EventRedAlertStatus : int32_t { Old = -1, Checked = 0, New = 1 };
enum class EventTimeState { none = 0, Waiting = 1, Ready = 2, Finished = 3 };

/// Whether a car meets a level's requirement: at least its level, set and stars.
bool IsQualifying(int32_t carId, const Menu::Static::EvMissionRquireCar& req);
/// The required cars that qualify, in list order (an id the catalogue lacks is skipped, logged).
std::vector<int32_t> QualifyingCars(const Menu::Static::EvMissionRquireCar& req);

/// The countdown of one event: running, waiting for its start or finished, with the run days of
/// an event that is not periodical.
class EventTimer : public engine::Component {
 public:
  /// Authored: "isUseColors", colours "waitingColor", "activeColor", "finishedColor"; paths
  /// "titleTime", "timerGO", "time", "bgImage", "descTxt".
  void Configure(const engine::Json& values) override;
  /// Reads the event's times and period and the static row's run days, then ticks once.
  void SetTimer(EventDataPtr event, const Menu::Static::EvStatic* evStatic,
                std::function<void(EventTimeState)> onStateChange);
  /// One second's look at the clock: the state and the time left.
  void Tick();

  EventTimeState GetEventTimeState() const { return eventTimeState; }
  /// Seconds to the next change (0 once finished).
  int64_t LeftTime() const { return leftTime; }
  int64_t StartTime() const { return startTime; }
  bool IsPeriodical() const { return periodical != -1; }
  const std::string& DaysBuffer() const { return daysBuffer; }
  /// Whether it follows the clock (a finished event of the first location stops).
  bool IsTicking() const { return ticking_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ChangeState(EventTimeState state);
  void Subscribe(bool on);

  bool isUseColors = true;
  engine::Ref<engine::Text> titleTime, time, descTxt;
  engine::Ref<engine::GameObject> timerGO;
  engine::Ref<engine::Image> bgImage;
  engine::Color waitingColor{1, 0.84f, 0.3f, 1}, activeColor{0.4f, 0.9f, 0.4f, 1}, finishedColor{0.6f, 0.6f, 0.6f, 1};
  int64_t startTime = 0, finishTime = 0, leftTime = 0;
  int64_t periodical = -1;
  EventTimeState eventTimeState = EventTimeState::none;
  std::function<void(EventTimeState)> onStateChange;
  std::string daysBuffer;
  EventDataPtr eventData;
  bool ticking_ = false, subscribed_ = false;
  engine::Action<> tick_;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

/// One event row.
class EventItem : public engine::Component {
 public:
  /// Authored: paths "title", "spriteImg", "bigSpriteImg", "activeBtn", "passiveBtn", "timer",
  /// "redAlert", "button" (the row's click, "." by default), "infoButton".
  void Configure(const engine::Json& values) override;
  /// Fills the row from the event and its display and static rows; false (the row untouched)
  /// when the event has no display row.
  bool Init(EventDataPtr event);
  bool Init(EventDataPtr event, std::function<void(int32_t)> click);
  /// Opens the event; a new badge becomes a checked one.
  void Click();
  /// Opens the event's reward popup.
  void OnInfoClick();

  int32_t EventID() const { return eventID; }
  const EventDataPtr& GetEventData() const { return eventData; }
  EventTimer* GetEventTimer() const { return timer.Get(); }
  EventRedAlertStatus RedAlertStatus() const { return redAlertStatus; }
  bool IsRedAlertShown() const;
  bool IsPlayable() const { return playable_; }

 private:
  void OnChangeTimeState(EventTimeState state);

  int32_t eventID = 0;
  engine::Ref<engine::Text> title;
  engine::Ref<engine::Image> spriteImg, bigSpriteImg;
  engine::Ref<engine::GameObject> activeBtn, passiveBtn, redAlert;
  engine::Ref<EventTimer> timer;
  std::function<void(int32_t)> onClickCallback;
  EventDataPtr eventData;
  std::optional<Menu::Static::EvStatic> eventStatic;
  EventRedAlertStatus redAlertStatus = EventRedAlertStatus::Old;
  bool playable_ = false;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

/// The list page: one row per listed event, reused between openings.
class EventsList : public engine::Component {
 public:
  /// Authored: "eventItemPrefab" (template), paths "scrollRect", "eventItemRoot".
  void Configure(const engine::Json& values) override;
  void Init(EventsView* view);
  /// Shows one row per event in order (rows made as needed, extra rows hidden), then sorts them.
  void Open(const std::vector<EventDataPtr>& events);
  /// Running rows first, then waiting, then finished; each group by the time left, soonest first.
  void Resort();
  /// The shown rows in display order.
  std::vector<EventItem*> ShownItems() const;

 private:
  engine::Ref<engine::ScrollRect> scrollRect;
  engine::Ref<engine::GameObject> eventItemRoot;
  std::string eventItemPrefab = "menu/events/EventItem";
  std::vector<engine::Ref<EventItem>> eventItems;
  engine::Ref<EventsView> eventsView;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

/// Shows the first count of its objects.
class EvAttempts : public engine::Component {
 public:
  /// Authored: "attemptGOs" (paths).
  void Configure(const engine::Json& values) override;
  void SetAttemptsCount(int32_t count);

 private:
  std::vector<engine::Ref<engine::GameObject>> attemptGOs;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

/// The head of the level page: the event's countdown and its tries of today.
class EventLevelsInfo : public engine::Component {
 public:
  /// Authored: paths "triesGO", "triesMaxGOs", "triesGOs", "eventTimer", "title" (the event's
  /// name, may be absent).
  void Configure(const engine::Json& values) override;
  void Init(EventDataPtr event, const Menu::Static::EvStatic* evStatic,
            std::function<void(EventTimeState)> onStateChange);
  EventTimer* GetEventTimer() const { return eventTimer.Get(); }

 private:
  engine::Ref<engine::GameObject> triesGO;
  std::vector<engine::Ref<engine::GameObject>> triesMaxGOs, triesGOs;
  engine::Ref<EventTimer> eventTimer;
  engine::Ref<engine::Text> title;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

namespace Levels {

enum class EventLevelState { Lock = 0, NoReq = 1, Ready = 2, NoTries = 3, TimerWait = 4, Complete = 5 };

/// The state a level shows, first rule that holds: waiting for the event, not open, no qualifying
/// car, no tries, a second-location level at two stars, ready.
EventLevelState LevelState(bool waiting, bool open, bool hasQualifyingCar, bool enoughTries, int32_t locationId,
                           int32_t starsComplete);

class EventLevelItem;

}  // namespace Levels

/// The level page of one event.
class EventLevels : public engine::Component {
 public:
  /// Authored: "eventLevelItemPrefab" (template), paths "eventLevelsInfo", "eventLevelItemRoot",
  /// "scrollRect".
  void Configure(const engine::Json& values) override;
  void Init(EventsView* view);
  /// Shows the event's levels (items made as needed, extra ones hidden).
  void Open(EventDataPtr event);
  /// The page's countdown changed: levels follow whether the event waits.
  void UpdateLevelItems(EventTimeState state);
  std::vector<Levels::EventLevelItem*> ShownItems() const;
  EventLevelsInfo* GetEventLevelsInfo() const { return eventLevelsInfo.Get(); }
  const EventDataPtr& GetEventData() const { return dataEvent; }
  EventsView* View() const { return eventsView.Get(); }

 private:
  engine::Ref<EventLevelsInfo> eventLevelsInfo;
  engine::Ref<engine::GameObject> eventLevelItemRoot;
  engine::Ref<engine::ScrollRect> scrollRect;
  std::string eventLevelItemPrefab = "menu/events/EventLevelItem";
  std::vector<engine::Ref<Levels::EventLevelItem>> eventLevelItems;
  engine::Ref<EventsView> eventsView;
  EventDataPtr dataEvent;
  std::optional<Menu::Static::EvStatic> eventStatic;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

namespace Levels {

/// One level of the level page.
class EventLevelItem : public engine::Component {
 public:
  /// Authored: paths "title", "lockGO", "noReqGO", "activeGO", "noTriesGO", "eventClosedGO",
  /// "completeGO", "rewardBlock", "normalRaceBtn", "instantlyRaceBtn", "infoButton".
  void Configure(const engine::Json& values) override;
  void Init(const EventLevelData& level, const Menu::Static::EvLevelsStatic& evStatic, EventLevels* page,
            int32_t locationId, bool waiting, bool open, bool enoughTries);
  void SetWaiting(bool waiting);
  void SetOpen(bool open);
  void SetEnoughTries(bool enoughTries);
  /// Shows the state's object (and in Ready the instant race only at two stars).
  void Refresh();

  void NormalRace();
  void InstantlyRace();
  /// Opens the level's required-cars popup under the events screen's link.
  void OnInfoClick();

  EventLevelState GetEventState() const { return eventState; }
  int32_t LevelId() const { return eventLevelData.levelId; }
  int32_t StarsComplete() const { return eventLevelData.starsComplete; }
  bool IsWaiting() const { return isWaiting; }
  bool IsInstantShown() const;

 private:
  EventsView* View() const;

  engine::Ref<engine::Text> title;
  engine::Ref<engine::GameObject> lockGO, noReqGO, activeGO, noTriesGO, eventClosedGO, completeGO;
  engine::Ref<engine::GameObject> normalRaceBtn, instantlyRaceBtn;
  engine::Ref<Menu::Reward::StaticBlockThings> rewardBlock;
  EventLevelData eventLevelData;
  Menu::Static::EvLevelsStatic evMissionStatic;
  engine::Ref<EventLevels> eventLevels;
  EventLevelState eventState = EventLevelState::Lock;
  bool isWaiting = false, isOpen = false, isEnoughTries = false;
  int32_t locationId = 0;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

}  // namespace Levels

class EventsView : public BaseView {
 public:
  /// Authored values, besides the base's: paths "eventsList", "eventLevels".
  void Configure(const engine::Json& values) override;
  Menu::ViewType GetViewType() const override { return Menu::ViewType::Events; }
  void Init(Menu::UIManager* uiManager, DataManager* dataManager) override;
  /// Needs an EventOpenInfo (anything else opens the list of no location, logged).
  void Open(OpenInfoPtr openInfo, ParentViewPtr parentView) override;
  /// The refresh: the result of a race or an instant race first, then the events again.
  void Open();
  void LeftTopPanelOnClick(Menu::PanelItemBase* item) override;
  /// The badge of the screen's own location.
  int GetRedAlert() override;
  /// Whether a location has an event the player should look at; 1 or 0. Counts on its own
  /// location, leaving the screen's open-info as it is, and keeps each event's badge key
  /// (-1 while not running, 1 when it starts, 0 once its row was opened).
  int GetRedAlert(int32_t locationID);

  void NormalRace(int32_t idEvent, int32_t numMission);
  void InstantlyRace(int32_t idEvent, int32_t numMission);
  /// Ignored while locked: the level page of that event.
  void EventClick(int32_t eventID);
  void ChangeViewState(EventsViewState state);

  /// Device-store key of an event's badge: "Location <loc> - Event <id>".
  static std::string RedAlertKey(int32_t locationId, int32_t eventId);
  static EventRedAlertStatus GetEventRAStatus(int32_t locationId, int32_t eventId);
  static void SetEventRAStatus(int32_t locationId, int32_t eventId, EventRedAlertStatus status);
  /// The events a location lists: its events that have a display row and a static row (an event
  /// without them is left out, logged once a run).
  static std::vector<EventDataPtr> ListedEvents(const DataEvents& events, int32_t locationId);

  /// Writes a race outcome into an events screen's link (its open-info, marked as coming from
  /// the race); false for a link of another view.
  static bool DeliverOutcome(const std::shared_ptr<ParentView>& link, const Menu::Race::RaceOutcome& outcome);

  EventsViewState ViewState() const { return viewState; }
  const std::shared_ptr<EventOpenInfo>& EventOI() const { return eventOI; }
  EventsList* GetEventsList() const { return eventsList.Get(); }
  EventLevels* GetEventLevels() const { return eventLevels.Get(); }
  /// What the run's state file shows of the screen.
  engine::Json StateJson() const;

 private:
  DataEvents* Events();
  void OnEventsLoaded();
  void OnInstantRace(bool success, std::shared_ptr<Menu::ILoot> loot);

  engine::Ref<EventsList> eventsList;
  engine::Ref<EventLevels> eventLevels;
  EventsViewState viewState = EventsViewState::Events;
  std::shared_ptr<EventOpenInfo> eventOI = std::make_shared<EventOpenInfo>();
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

}  // namespace Menu::Events
