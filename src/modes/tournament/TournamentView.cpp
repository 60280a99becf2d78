/*
 * Runs the tournament screen and its countdown. Opening the screen locks input and asks the model
 * for data; the answer hands the entry's start and end to the countdown, which compares them with
 * server time on each timer tick and reports every change of state back to the screen. The screen
 * then looks the entry up again and chooses its buttons from the countdown's state and the tries
 * left. A report can therefore restart the countdown or close the screen while the caller is still
 * running, so both sides test their state again afterwards.
 */
#include "modes/tournament/TournamentView.h"

#include "core/Analytics.h"
#include "core/Logger.h"
#include "core/SoundController.h"
#include "core/Timer.h"
#include "data/DataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Statics.h"
#include "engine/core/Templates.h"
#include "engine/io/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "garage/CarInfo.h"
#include "modes/DataTextQuest.h"
#include "modes/DataTournament.h"
#include "race/missions/EventGPM.h"
#include "ui/ModePopupInfos.h"
#include "ui/PartTutorialHost.h"
#include "ui/Tabs.h"
#include "ui/UIManager.h"

namespace Menu::Tournament {

namespace {

// The daily quest that every return from a tournament race advances.
constexpr int32_t kQuestTournamentRace = 11;
// Seconds the countdown's separator stays fully lit on each tick.
constexpr double kBlinkSeconds = 0.15;

// A widget that did not resolve is skipped, so callers can pass Ref::Get() unchecked.
void Show(engine::GameObject* g, bool on) {
  if (g) g->SetActive(on);
}

// A place the server gives a player without a time (0) is no place at all.
int32_t Ranked(int32_t place) { return place > 0 ? place : TournamentView::kNoPlace; }

}  // namespace

// Static, so that it outlives one opening of the screen: the place seen before a race is compared
// with the one seen after it. A lower place is better, and kNoPlace is high enough for a first
// real place to count as an improvement.
int32_t TournamentView::previousPlace = TournamentView::kNoPlace;

namespace {
// The constant exists for its initialiser, which registers the reset while statics are being set
// up; nothing reads its value.
[[maybe_unused]] const bool kStaticsReset = engine::Statics::OnReset([] { TournamentView::PreviousPlaceReset(); });
}  // namespace

// ---------------------------------------------------------------- TimerNumber

const Menu::WidgetTable TimerNumber::kWidgets{"Menu::Tournament::TimerNumber",
                                              {{"numberTxt", &TimerNumber::numberTxt, "."}}};

void TimerNumber::Configure(const engine::Json& v) { widgets_.Read(v); }

// Every use of the digit goes through here, so the text is looked up on first need and no separate
// Init call is required. The result may be null, which the callers test.
engine::Text* TimerNumber::NumberText() {
  widgets_.ResolveOnce(*this);
  return numberTxt.Get();
}

void TimerNumber::SetNumber(int value) {
  if (auto* t = NumberText()) t->SetText(std::to_string(value));
}

void TimerNumber::SetColor(engine::Color color) {
  auto* t = NumberText();
  if (t && t->GetColor() != color) t->SetColor(color);
}

// Reads the colour the text has at this moment, so it has to be asked before the first SetColor;
// TimerVisual::Init does so before any redraw. White stands in when there is no text.
engine::Color TimerNumber::GetInitColor() {
  auto* t = NumberText();
  return t ? t->GetColor() : engine::Color{1, 1, 1, 1};
}

// ---------------------------------------------------------------- TimerVisual

const Menu::WidgetTable TimerVisual::kWidgets{
    "Menu::Tournament::TimerVisual",
    {
        {"textWaitStartGO", &TimerVisual::textWaitStartGO},
        {"textWaitEndGO", &TimerVisual::textWaitEndGO},
        {"dotsGO", &TimerVisual::dotsGO},
        {"dotsTxt", &TimerVisual::dotsTxt},
        {"timerNumbers", &TimerVisual::timerNumbers, "", Menu::WidgetFlags::KeepSlots},
    }};

void TimerVisual::Configure(const engine::Json& v) { widgets_.Read(v); }

void TimerVisual::Init() {
  widgets_.ResolveOnce(*this);
  // A wrong count is logged and the countdown still runs: Redraw stops at the shorter of the two
  // lists.
  if (timerNumbers.size() != 4)
    Logger::LogError("The tournament countdown has ", timerNumbers.size(), " digits, not 4");
  // The first digit speaks for all four. Without it initTimeColor keeps its white default.
  if (!timerNumbers.empty() && timerNumbers.front()) initTimeColor = timerNumbers.front()->GetInitColor();
}

void TimerVisual::ShowDigits(bool shown) {
  for (auto& n : timerNumbers)
    if (auto* d = n.Get()) d->GetGameObject()->SetActive(shown);
  Show(dotsGO.Get(), shown);
}

// May be called before UpdateValue, hence the lookup here too. The times, the listener and the
// subscription stay as they are, so a later tick before finishTime brings the digits back.
void TimerVisual::HideAll() {
  widgets_.ResolveOnce(*this);
  ShowDigits(false);
  Show(textWaitStartGO.Get(), false);
  Show(textWaitEndGO.Get(), false);
  waitState = WaitState::none;
  // No real count of minutes equals -1, so the next running tick must redraw, even if it arrives
  // at the number shown before.
  minLeft = -1;
}

// The captions exclude each other, and in state none both are hidden.
void TimerVisual::ShowCaptions() {
  Show(textWaitStartGO.Get(), waitState == WaitState::WaitStart);
  Show(textWaitEndGO.Get(), waitState == WaitState::WaitEnd);
}

// The flag makes repeated calls harmless: UpdateValue asks for a subscription each time it runs,
// and a second one would tick twice a second. tick_ is kept because the same action is needed to
// unsubscribe.
void TimerVisual::Subscribe(bool on) {
  if (on == subscribed_) return;
  if (on) {
    tick_ = engine::Action<>::Bind(this, &TimerVisual::Tick);
    ::Timer::onTick.Subscribe(tick_);
  } else {
    ::Timer::onTick.Unsubscribe(tick_);
  }
  subscribed_ = on;
}

// Showing the object again does not restart the ticking by itself; the next UpdateValue subscribes
// anew.
void TimerVisual::OnDisable() {
  Subscribe(false);
  // The blink routine stops with the object; the separator stays as the last tick left it.
  blink_ = {};
}

// tick_ is bound to this object, so the timer must not keep it past destruction. After OnDisable
// the call does nothing.
void TimerVisual::OnDestroy() { Subscribe(false); }

// Ticks once before returning, so the display is right immediately and onFinish may already run
// inside this call. On a hidden object that single tick is all that happens, as only an active one
// subscribes.
void TimerVisual::UpdateValue(int64_t start, int64_t finish, std::function<void(WaitState)> onFinish) {
  widgets_.ResolveOnce(*this);
  startTime = start;
  finishTime = finish;
  onTimerFinish = std::move(onFinish);
  if (GetGameObject()->ActiveInHierarchy()) Subscribe(true);
  Tick();
}

// Each tick lights the separator fully and starts this routine, which dims it to 0.7 after the
// delay. The text is fetched after the wait because it may be gone by then.
engine::Routine TimerVisual::Blink() {
  co_await engine::WaitSeconds{kBlinkSeconds};
  if (auto* d = dotsTxt.Get()) {
    auto c = d->GetColor();
    c.a = 0.7f;
    d->SetColor(c);
  }
}

// The start belongs to the running time and the finish does not. With start 1000 and finish 4600,
// second 999 is WaitStart, 1000 to 4599 are WaitEnd, and at 4600 the countdown is over.
void TimerVisual::Tick() {
  const int64_t now = ::Timer::ServerTimeNow();
  WaitState state;
  if (now < startTime) {
    state = WaitState::WaitStart;
  } else if (now < finishTime) {
    state = WaitState::WaitEnd;
  } else {
    // The end has been reported already, or the countdown never ran: without this return the
    // listener would hear none on every tick.
    if (waitState == WaitState::none) return;
    // Hidden before the listener runs, because the listener may start the next entry's countdown
    // and a later HideAll would wipe it out.
    HideAll();
    if (onTimerFinish) onTimerFinish(WaitState::none);
    return;
  }
  if (waitState == WaitState::none) ShowDigits(true);
  if (state != waitState) {
    // Stored before the listener is called. If that restarts the countdown with the same times,
    // the nested tick finds the state unchanged and does not call the listener again, which ends
    // the recursion.
    waitState = state;
    ShowCaptions();
    // The listener may look the entry up again and restart this countdown: it sees the new state.
    if (onTimerFinish) onTimerFinish(state);
    // A nested tick has moved on to another state and drawn it; going on with the local state
    // would draw over it.
    if (waitState != state) return;
  }
  const int64_t d = (state == WaitState::WaitStart ? startTime : finishTime) - now;
  if (auto* dots = dotsTxt.Get()) {
    auto c = dots->GetColor();
    c.a = 1;
    dots->SetColor(c);
    // UpdateValue can tick between two timer ticks. A blink still waiting from the earlier one
    // would dim the separator too soon.
    if (blink_.Valid()) StopRoutine(blink_);
    if (GetGameObject()->ActiveInHierarchy()) blink_ = StartRoutine(Blink());
  }
  // Whole minutes, rounded down, but the last minute shows 1 and not 0: 125 seconds give 2, 119
  // give 1, and 30 give 1 as well.
  const int32_t minutes = d > 59 ? static_cast<int32_t>(d / 60) : d >= 0 ? 1 : 0;
  // The texts change once a minute, while the blink above runs on every tick.
  if (minutes != minLeft) {
    minLeft = minutes;
    Redraw();
  }
}

// 1439 minutes give 2, 3, 5, 9, read as 23:59. The last digit needs no % 60 because 60 is a
// multiple of 10. From 6000 minutes on the first number has two figures: 10, 0, 0, 0 for 100
// hours.
std::array<int, 4> TimerVisual::Digits(int32_t minutes) {
  return {minutes / 600, (minutes / 60) % 10, (minutes % 60) / 10, minutes % 10};
}

// An hour or more keeps the authored colour. Below that the digits turn green before the start and
// red before the end, and the hue deepens under 15 minutes, where the other two channels drop from
// 0.4 to 0.2.
engine::Color TimerVisual::ColorFor(int32_t minutes, WaitState state) const {
  if (minutes >= 60) return initTimeColor;
  const float a = minutes < 15 ? 0.2f : 0.4f;
  return state == WaitState::WaitStart ? engine::Color{a, 0.7f, a, 1} : engine::Color{0.7f, a, a, 1};
}

void TimerVisual::Redraw() {
  const auto digits = Digits(minLeft);
  const engine::Color color = ColorFor(minLeft, waitState);
  // Bounded by both lists, and empty slots are skipped without shifting the digits after them.
  for (size_t i = 0; i < timerNumbers.size() && i < digits.size(); ++i)
    if (auto* n = timerNumbers[i].Get()) {
      n->SetNumber(digits[i]);
      n->SetColor(color);
    }
  if (auto* dots = dotsTxt.Get()) {
    // The separator keeps its blink: only its hue follows the digits.
    auto c = color;
    c.a = dots->GetColor().a;
    dots->SetColor(c);
  }
}

// ---------------------------------------------------------------- TournamentView

const Menu::WidgetTable TournamentView::kWidgets{
    "Menu::Tournament::TournamentView",
    {
        {"timerVisual", &TournamentView::timerVisual, "Timer", Menu::WidgetFlags::Required},
        {"scCarInfo", &TournamentView::scCarInfo, "Bottom/InfoBlock"},
        {"tabsController", &TournamentView::tabsController, "TabButtons", Menu::WidgetFlags::Required},
        {"tabsContent", &TournamentView::tabsContent, "TabPages", Menu::WidgetFlags::Required},
    }};

void TournamentView::PreviousPlaceReset() { previousPlace = kNoPlace; }

void TournamentView::Configure(const engine::Json& v) {
  SelectCarBase::Configure(v);
  widgets_.Read(v);
}

// The widgets are resolved first, since the Refs used below are empty until then.
void TournamentView::Init(Menu::UIManager* manager, DataManager* data) {
  widgets_.Resolve(*this);
  if (auto* t = timerVisual.Get()) t->Init();
  if (auto* tabs = tabsController.Get()) {
    // The tab callback holds a Ref and not a pointer, so a click after the pages are gone does
    // nothing.
    engine::Ref<Menu::TabsContent> pages(tabsContent.Get());
    tabs->OnInit(
        [pages](Menu::Tab tab) {
          if (auto* p = pages.Get()) p->OnSelectTab(tab);
        },
        this);
  }
  if (auto* pages = tabsContent.Get()) pages->OnInit(this);
  SelectCarBase::Init(manager, data);
}

// Does the part of the opening that needs no fresh data. OpenOnCallback finishes it when the model
// answers: it starts the countdown, shows the buttons and lifts the lock.
void TournamentView::Open(OpenInfoPtr info, ParentViewPtr parent) {
  auto* ui = uiManager.Get();
  BaseView* levelUp = nullptr;
  if (ui)
    for (auto* v : ui->Views())
      if (v->GetViewType() == Menu::ViewType::PopupLevelUp) levelUp = v;
  if (levelUp && levelUp->IsOpened()) {
    // The part tutorial waits for the level-up popup: it starts once that closes.
    if (onLevelUpClosed_) ui->actionViewClose.Unsubscribe(onLevelUpClosed_);
    // The member keeps the only handle to this subscription, so an earlier one has to be removed
    // before it is overwritten.
    onLevelUpClosed_ = engine::Action<Menu::ViewType>::Bind(this, &TournamentView::OnLevelUpClosed);
    ui->actionViewClose.Subscribe(onLevelUpClosed_);
  } else {
    ContinueTutor();
  }

  mod = Menu::SelectCar::ModType::Tournament;
  if (auto* pages = tabsContent.Get()) pages->InitCanvas();
  // Null for a missing info as well as for one of another type; each later use tests TOI.
  TOI = std::dynamic_pointer_cast<TournamentOpenInfo>(info);
  if (info && !TOI) Logger::LogError("The tournament screen was opened with another view's open-info; it is ignored");
  if (TOI) {
    // The mission holds this screen's link and so this open-info: let go of it here.
    TOI->GPM = nullptr;
    if (TOI->isFromRace) DataTextQuest::Advance(kQuestTournamentRace);
  }

  // Held until OpenOnCallback, so no race or purchase can start on the entry of an earlier load.
  LockButtons();
  // Also sets the state to none, so a button refresh before the data arrives finds no running
  // tournament.
  if (auto* t = timerVisual.Get()) t->HideAll();

  auto* dm = DataManager::Instance();
  dataTournament = dm ? dm->GetDataModel<DataTournament>() : nullptr;
  const int32_t entry = dataTournament ? dataTournament->data.GetGlobal().id : 0;
  // Made even without a model, because the code below uses it unchecked. The entry's id and map
  // are provisional: UpdateGlobalVisual sets both again from the loaded data.
  tournamentGPM = GetGPM(kTournamentId, entry);
  if (dataTournament) {
    engine::Ref<TournamentView> self(this);
    dataTournament->LoadData(DataCallback([self](IData*) {
      if (auto* v = self.Get()) v->OpenOnCallback();
    }));
  } else {
    Logger::LogError("No tournament model: the tournament screen shows nothing");
  }

  // Nothing that depends on the countdown or the tries is shown until both are known.
  Show(scCarInfo.Get(), false);
  Show(startBtnGO.Get(), false);
  Show(buyTriesBtnGO.Get(), false);
  if (auto* tries = triesVisual.Get()) tries->GetGameObject()->SetActive(false);

  mission = tournamentGPM->GetMission();
  mission.carTypeAccept = Menu::CarType::Non;
  selectedCar = std::make_shared<Menu::SelectCar::SelectedCar>();
  // The strip measures its viewport: the view is shown and laid out before the stands are built.
  GetGameObject()->SetActive(true);
  if (auto* layout = engine::UiSystem::Find()) layout->Layout();
  if (auto* cars = scCars.Get()) {
    cars->OpenAll(this, selectedCar->hoveredCarIndex);
    if (cars->CarsCount() == 0)
      Logger::LogWarning("Tournament: the player owns no car; there is nothing to start with");
    if (ui) {
      // The tab pages draw above the car stands.
      ui->AddToMaxOrder(cars->GetMaxOrder() + 2);
      if (auto* pages = tabsContent.Get()) pages->SetOrder(ui->GetMaxOrder() - 1);
    }
  }

  BaseView::Open(info, std::move(parent));
  tournamentGPM->parentView = std::const_pointer_cast<ParentView>(GetParentView());
  Menu::Analytics::Send("tournament_open");

  // With no running or coming tournament there is nothing to show.
  bool current = false;
  // current stays false without a model, so the screen closes in that case too.
  if (dataTournament) dataTournament->data.GetGlobal(&current);
  if (!current && ui) ui->CloseWindow(Menu::ViewType::Tournament, true);
}

// Builds a new mission on each call. Without a model the map is 0. The entry added here is the one
// Open, UpdateGlobalVisual and RaceStartRequest reach through GetMission.
std::shared_ptr<TournamentGPM> TournamentView::GetGPM(int32_t id, int32_t numMission) const {
  Logger::Log("Tournament race ", id);
  auto gpm = std::make_shared<TournamentGPM>(Menu::GameplayModType::Tournament);
  gpm->ID = id;
  gpm->missionID = numMission;
  gpm->countBots = 0;
  Menu::Garage::MissionInfo info;
  info.carTypeAccept = Menu::CarType::Non;
  info.mapID = dataTournament ? dataTournament->data.GetGlobal().mapID : 0;
  gpm->AddMisson(info);
  return gpm;
}

// Does nothing once the key is saved or while a tutorial object exists, so Open and
// OnLevelUpClosed may both call it.
void TournamentView::ContinueTutor() {
  if (engine::Prefs::HasKey(kTutorKey) || tutor.Get()) return;
  tutor = Menu::Interactive::StartPartTutorial(kTutorTemplate, kTutorKey);
}

// Hears every view that closes and waits for the level-up popup alone. It serves once: the
// subscription is removed before the tutorial starts.
void TournamentView::OnLevelUpClosed(Menu::ViewType type) {
  if (type != Menu::ViewType::PopupLevelUp) return;
  if (auto* m = uiManager.Get()) m->actionViewClose.Unsubscribe(onLevelUpClosed_);
  onLevelUpClosed_ = {};
  if (isOpened) ContinueTutor();
}

// The answer may arrive after the screen was closed and is then dropped.
void TournamentView::OpenOnCallback() {
  if (!isOpened || !dataTournament) return;
  const int32_t place = Ranked(dataTournament->data.userRecord.place);
  // Compared before previousPlace is overwritten. After a race, going from place 120 to 95 opens
  // the leaderboard; an answer without a place becomes 999999 and is never better.
  const bool better = TOI && TOI->isFromRace && place < previousPlace;
  // The info object outlives this answer, so the flag is cleared to count one race once.
  if (TOI) TOI->isFromRace = false;
  previousPlace = place;
  UpdateGlobalVisual();
  // UpdateGlobalVisual closes the screen when no entry is current; the rest is for an open one.
  if (!isOpened) return;
  UnlockButtons();
  // The tab bar ignores clicks while the screen is locked: the board opens once it is unlocked.
  if (better)
    if (auto* tabs = tabsController.Get()) tabs->ClickTab(Menu::Tab::Leaderboard);
}

// Runs after a load and after each change of the countdown's state. It asks the model for the
// current entry every time, which is how the screen passes from one tournament to the next.
void TournamentView::UpdateGlobalVisual() {
  if (!dataTournament || !isOpened) return;
  bool current = false;
  const TTimetable& g = dataTournament->data.GetGlobal(&current);
  if (!current) {
    if (auto* ui = uiManager.Get()) ui->CloseWindow(Menu::ViewType::Tournament, true);
    return;
  }
  if (auto* t = timerVisual.Get()) {
    engine::Ref<TournamentView> self(this);
    // This ticks immediately and may come back here through UpdateWaitState before it returns.
    // That inner call can close the screen, hence the test that follows.
    t->UpdateValue(g.starttime, g.endtime, [self](WaitState s) {
      if (auto* v = self.Get()) v->UpdateWaitState(s);
    });
  }
  if (!isOpened) return;
  // The mission sent to the server and the view's own mission are updated separately and must name
  // the same map.
  tournamentGPM->missionID = g.id;
  tournamentGPM->GetMission().mapID = g.mapID;
  mission.mapID = g.mapID;
  Show(scCarInfo.Get(), true);
  UpdateButtons();
}

// The reported state is ignored on purpose: it may be out of date once the refresh below has run.
void TournamentView::UpdateWaitState(WaitState) {
  UpdateGlobalVisual();
  if (!isOpened) return;
  // The refresh may have moved on to the next entry: the countdown's own state counts.
  const WaitState now = timerVisual ? timerVisual->GetWaitState() : WaitState::none;
  // The refresh shows the info block whenever an entry is current; this hides it again if the
  // countdown is not running.
  Show(scCarInfo.Get(), now != WaitState::none);
  UpdateButtons();
}

// Points into the model's own data, so it is fetched for each use and not stored.
const EventData::HeroicData* TournamentView::TriesRecord() const {
  return dataTournament && dataTournament->data.heroicData ? &*dataTournament->data.heroicData : nullptr;
}

// A stand without car info does not count as a car to race with.
bool TournamentView::HasOwnedCar() const {
  auto* cars = scCars.Get();
  auto* item = cars ? cars->SelectedItem() : nullptr;
  return item && item->GetCarInfo();
}

void TournamentView::PlaceInfoBlock(bool hasTries) {
  auto* block = scCarInfo.Get();
  auto* rect = block ? block->GetComponent<engine::RectTransform>() : nullptr;
  if (!rect) return;
  // Waiting for the start outranks the tries: the block is centred then, even with tries left.
  const WaitState state = timerVisual ? timerVisual->GetWaitState() : WaitState::none;
  rect->SetAnchoredPosition(state == WaitState::WaitStart ? kInfoBeforeStart
                            : hasTries                    ? kInfoWithTries
                                                          : kInfoWithoutTries);
}

// With the tournament running, 3 tries show the start button and the count, while 0 tries show the
// buy button. A missing record counts as no tries. The start button also needs a car, so without
// one the count stands alone.
void TournamentView::UpdateButtons() {
  const auto* tries = TriesRecord();
  const bool hasTries = tries && tries->userTriesLeft > 0;
  const bool running = timerVisual && timerVisual->GetWaitState() == WaitState::WaitEnd;
  Show(startBtnGO.Get(), running && hasTries && HasOwnedCar());
  if (auto* t = triesVisual.Get()) t->GetGameObject()->SetActive(running && hasTries);
  Show(buyTriesBtnGO.Get(), running && !hasTries);
  PlaceInfoBlock(hasTries);
  if (tries)
    if (auto* t = triesVisual.Get()) t->SetCount(tries->userTriesLeft);
}

// Asks the data manager directly, because dataTournament is not set until the first Open. No model
// means no alert.
int TournamentView::GetRedAlert() {
  auto* dm = DataManager::Instance();
  auto* model = dm ? dm->GetDataModel<DataTournament>() : nullptr;
  return model && model->data.userRecord.timeMS == 0 ? 1 : 0;
}

void TournamentView::OnRightArrowClick() {
  if (!isViewLock) SelectCarBase::OnRightArrowClick();
}

void TournamentView::OnLeftArrowClick() {
  if (!isViewLock) SelectCarBase::OnLeftArrowClick();
}

void TournamentView::OnStartBtnClick() {
  if (isViewLock) return;
  auto* cars = scCars.Get();
  auto* item = cars ? cars->SelectedItem() : nullptr;
  if (!item || !item->GetCarInfo()) {
    Logger::LogWarning("Tournament: start without a car");
    return;
  }
  // Stored before the request, which copies the id into the mission.
  if (selectedCar) selectedCar->selectedCarId = item->GetCarInfo()->Id();
  RaceStartRequest();
  Menu::Analytics::Send("tournament_startraceclick");
}

// The lock is both the test and the guard: a second click finds it set, so one request is out at a
// time. A refusal lifts it in OnRaceStartAnswer.
void TournamentView::RaceStartRequest() {
  if (isViewLock || !tournamentGPM) return;
  LockButtons();
  Menu::SoundController::PlaySingle(Menu::SoundClipType::StartRace);
  tournamentGPM->GetMission().userCarID = selectedCar ? selectedCar->selectedCarId : -1;
  engine::Ref<TournamentView> self(this);
  tournamentGPM->StartRequestToServer([self](bool ok) {
    if (auto* v = self.Get()) v->OnRaceStartAnswer(ok);
  });
}

// On success the lock stays on while the race scene loads.
void TournamentView::OnRaceStartAnswer(bool isSuccess) {
  if (!isSuccess) {
    UnlockButtons();
    return;
  }
  Menu::Analytics::Send("tournament_serverconfirm");
  if (tournamentGPM) tournamentGPM->LoadRaceScene();
}

// Locked while the popup is open. Its onClose lifts the lock whether or not tries were bought,
// while onReset only refreshes the buttons.
void TournamentView::OnBuyTriesBtnClick() {
  if (isViewLock) return;
  LockButtons();
  engine::Ref<TournamentView> self(this);
  auto info = std::make_shared<Menu::PopupTryReset::PopupMissionHeroTryResetOpenInfo>();
  info->compID = kTournamentId;
  info->missionID = dataTournament ? dataTournament->data.GetGlobal().id : 0;
  info->heroicData = TriesRecord();
  info->onReset = [self] {
    if (auto* v = self.Get()) v->UpdateButtons();
  };
  info->onClose = [self] {
    if (auto* v = self.Get()) v->UnlockButtons();
  };
  info->eventLog = "tournaments_buyTries";
  auto* ui = uiManager.Get();
  BaseView* popup = nullptr;
  if (ui)
    for (auto* v : ui->Views())
      if (v->GetViewType() == Menu::ViewType::PopupMissionHeroTryReset) popup = v;
  // Looked up beforehand because a popup that never opens never calls onClose; the path below
  // unlocks the screen itself.
  if (popup) {
    ui->OpenWindow(Menu::ViewType::PopupMissionHeroTryReset, info, nullptr);
    return;
  }
  Logger::Log("Tournament: the ", Menu::ToString(Menu::ViewType::PopupMissionHeroTryReset),
              " popup is not in this build; nothing opens");
  UnlockButtons();
}

// Undoes what Open set up. Dropping the tutorial lets the next opening start it again, and the
// level-up subscription has to go because it is bound to this view. previousPlace is kept for the
// next comparison.
void TournamentView::Close(bool isPreviousOpen) {
  if (auto* cars = scCars.Get()) cars->OnClose();
  if (auto* tabs = tabsController.Get()) tabs->ClickClose();
  if (auto* t = tutor.Get()) engine::GameObject::Destroy(t);
  tutor = nullptr;
  if (onLevelUpClosed_)
    if (auto* m = uiManager.Get()) m->actionViewClose.Unsubscribe(onLevelUpClosed_);
  onLevelUpClosed_ = {};
  BaseView::Close(isPreviousOpen);
}

}  // namespace Menu::Tournament
