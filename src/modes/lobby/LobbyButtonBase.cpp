/*
 * Drives the lobby's buttons: whether each is unlocked, how it looks while locked, its badge, and
 * which screen a click opens. Init comes first, since it binds the widgets and records the colours
 * that Open later greys or restores. Open works out isOpened from campaign progress, lets the
 * derived OnOpen adjust it and set texts, then applies the result to the button, lock, colours and
 * badge. Click checks the lock and the target screen, closes the lobby and hands over to the
 * derived OnClick. Timed buttons also recompute their remaining time on each Timer tick, from a
 * finishTime set in OnOpen.
 */
#include "modes/lobby/LobbyButtonBase.h"

#include <algorithm>

#include "core/Analytics.h"
#include "core/GameCore.h"
#include "core/Localizer.h"
#include "core/Logger.h"
#include "core/Timer.h"
#include "data/CampaignTables.h"
#include "data/DataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hook.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextCase.h"
#include "modes/DataAutoRace.h"
#include "modes/DataCompain.h"
#include "modes/DataMarathon.h"
#include "modes/campaign/CompainView.h"
#include "modes/events/EventsView.h"
#include "modes/lobby/LobbyView.h"
#include "ui/MarathonOpenInfo.h"
#include "ui/UIManager.h"

namespace Menu::Lobby {

namespace {

DataCompain* Campaigns() {
  auto* dm = DataManager::Instance();
  return dm ? dm->GetDataModel<DataCompain>() : nullptr;
}

// The main campaign's last mission: its level and whether it has stars (the track is done).
std::optional<std::pair<int32_t, bool>> LastRegularMission() {
  // Without campaign data or a last mission the result is empty, which OpenLevel reads as level 1.
  auto* progress = Campaigns();
  auto* last = progress ? progress->GetLastMission(DataCompain::kMainCampaign, false) : nullptr;
  if (!last) return std::nullopt;
  return std::pair<int32_t, bool>{last->level, last->userStars > 0};
}

// Completion percent of the main campaign's regular or heroic track.
int32_t CompletedPercent(bool heroic) {
  auto* progress = Campaigns();
  return progress ? progress->GetCompletedPercent(heroic) : 0;
}

// A localised text with its "{0}" replaced by a number (appended when the text has none).
std::string Formatted(const std::string& key, int32_t value) {
  return Localizer::FormatOne(Localizer::GetTextLocalize(key), std::to_string(value));
}

std::string Upper(const std::string& s) { return engine::ToUpperUnicode(s); }

// The menu's view of a type, without the error line of a missing one: a button whose screen has
// not come yet is an expected state, reported once on a click.
BaseView* ViewOf(Menu::UIManager* ui, ViewType type) {
  if (!ui) return nullptr;
  for (auto* v : ui->Views())
    if (v->GetViewType() == type) return v;
  return nullptr;
}

// The campaign screen on one track of the main campaign, not from a race.
OpenInfoPtr CampaignOpenInfo(Menu::Compain::SeasonMode mode) {
  auto info = std::make_shared<Menu::Compain::CompaignOpenInfo>();
  info->isFromRace = false;
  info->seasonMode = mode;
  return info;
}

}  // namespace

// The first level not yet won. With last mission level 7 and no stars it gives 7; once that
// mission has a star it gives 8; with no mission known it gives 1.
int32_t OpenLevel(const std::optional<std::pair<int32_t, bool>>& lastMission) {
  if (!lastMission) return 1;
  // The last mission is the first without stars, or the track's end once every level has some.
  return lastMission->second ? lastMission->first + 1 : lastMission->first;
}

void LobbyButtonBase::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, Name());
  if (auto* t = r.Find("openViewType")) {
    std::optional<ViewType> type;
    // A number goes through the same parser as a name, as its decimal text. A value that is
    // neither, or that the parser rejects, is logged and leaves openViewType as it was.
    if (t->is_string()) type = ViewTypeFromString(t->get<std::string>());
    else if (t->is_number_integer()) type = ViewTypeFromString(std::to_string(t->get<int>()));
    if (type) openViewType = *type;
    else Logger::LogError(Name(), " has an unknown view type ", t->dump());
  }
  buildId = r.Int("buildId", buildId);
  widgets_.Read(v);
}

// The button is the one at "button" (its own object by default), whatever kind of selectable.
const Menu::WidgetTable LobbyButtonBase::kWidgets{
    "LobbyButtonBase",
    {
        {"redAlert", &LobbyButtonBase::redAlert},
        {"lockGO", &LobbyButtonBase::lockGO},
        {"lockTxt", &LobbyButtonBase::lockTxt},
        {"button", &LobbyButtonBase::button, ".", Menu::WidgetFlags::IfPresent},
        Menu::OnClick("button", &LobbyButtonBase::Click, "."),
    }};

// Call this while the button has its normal colours: the ones recorded here are what ApplyGrey
// later restores and greys from. The parts are bound before OnInit because the derived versions
// write titles into them.
void LobbyButtonBase::Init(LobbyView* lobby, Menu::UIManager* manager, const std::string&) {
  lobbyView = engine::Ref<LobbyView>(lobby);
  uiManager = manager;
  widgets_.Resolve(*this);
  BindParts();
  graphics.clear();
  for (auto* g : GetGameObject()->GetComponentsInChildren<engine::Graphic>(true))
    graphics.push_back({engine::Ref<engine::Graphic>(g), g->GetColor()});
  // Matches the colours just recorded, so the next ApplyGrey(true) does its work instead of
  // returning early.
  grey_ = false;
  OnInit();
}

// Runs on each opening of the lobby button and starts from fresh progress. A buildId of 0, a
// missing table or a missing row all mean that no level is required, so the button starts as open.
void LobbyButtonBase::Open() {
  auto* dm = DataManager::Instance();
  const Menu::Static::CompaignLootOnce* row = nullptr;
  if (buildId != 0 && dm && dm->compainsLootOnceDatabase)
    row = dm->compainsLootOnceDatabase->GetCompLootOnceAtTypeAndSubId(ResType::GameProgress, buildId);
  unlockLevel_ = row ? row->level : 0;
  if (row) {
    const int32_t openLevel = OpenLevel(LastRegularMission());
    // The required level must be won, not just reached. For a row at level 7, an unstarred mission
    // 7 gives 7 < 7 and stays locked; with a star it becomes 7 < 8 and opens.
    isOpened = row->level < openLevel;
    if (!isOpened) SetLockText(Localizer::GetTextLocalize("lb_level") + " " + std::to_string(row->level));
  } else {
    isOpened = true;
  }
  // Must stay between working out isOpened and applying it: an override may change isOpened, as
  // ClosedLB does, or replace the lock text set above.
  OnOpen();
  SetInteractable(isOpened);
  if (auto* g = lockGO.Get()) g->SetActive(!isOpened);
  ApplyGrey(!isOpened);
  // A locked button hides its badge directly, without asking the target screen.
  if (isOpened) GetRedAlert();
  else if (auto* g = redAlert.Get()) g->SetActive(false);
}

// Each grey is computed from the recorded colour, never from the current one, so repeated locking
// and unlocking does not drift. Nothing happens when the state is unchanged.
void LobbyButtonBase::ApplyGrey(bool grey) {
  if (grey == grey_) return;
  grey_ = grey;
  for (auto& t : graphics) {
    // A graphic may have gone since Init recorded it; such an entry is skipped.
    auto* g = t.graphic.Get();
    if (!g) continue;
    if (!grey) {
      g->SetColor(t.original);
      continue;
    }
    const auto c = t.original;
    // Weighted brightness, with alpha kept. An orange of (1, 0.5, 0) gives 0.299 + 0.2935, about
    // 0.59 in all three channels.
    const float l = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
    g->SetColor(engine::Color{l, l, l, c.a});
  }
}

// Shows the badge when the target screen reports more than zero. If the badge or the screen is
// missing, it returns 0 and leaves the badge as it is.
int LobbyButtonBase::GetRedAlert() {
  auto* badge = redAlert.Get();
  auto* view = ViewOf(uiManager, openViewType);
  if (!badge || !view) return 0;
  const bool shown = isOpened && view->GetRedAlert() > 0;
  badge->SetActive(shown);
  return shown ? 1 : 0;
}

void LobbyButtonBase::Click() {
  auto* lobby = lobbyView.Get();
  if (!isOpened || !lobby || lobby->IsViewLock() || !uiManager) return;
  // Checked before the lobby is closed, so that a click on a button without a screen leaves the
  // player in the lobby.
  if (NeedsTargetView() && !ViewOf(uiManager, openViewType)) {
    Logger::LogWarning(Name(), ": the ", ToString(openViewType), " screen is not in the game yet");
    return;
  }
  // Closing the lobby may destroy this button, so the reference is tested before OnClick uses any
  // member.
  engine::Ref<LobbyButtonBase> self(this);
  uiManager->CloseWindow(ViewType::Lobby, false);
  if (self) OnClick();
}

void LobbyButtonBase::OpenViewReporting(const char* event) {
  Analytics::Send(event);
  OpenView(nullptr);
}

// The new screen gets the lobby's parent link, or null when the lobby is gone. A null info is
// passed on as it is.
void LobbyButtonBase::OpenView(OpenInfoPtr info) {
  auto* lobby = lobbyView.Get();
  if (!uiManager) return;
  uiManager->OpenWindow(openViewType, std::move(info), lobby ? lobby->GetParentView() : nullptr);
}

LobbyView* LobbyButtonBase::Lobby() const { return lobbyView.Get(); }

void LobbyButtonBase::SetText(const engine::Ref<engine::Text>& label, const std::string& value) {
  if (auto* text = label.Get()) text->SetText(value);
}

void LobbyButtonBase::SetLockText(const std::string& value) {
  if (auto* t = lockTxt.Get()) t->SetText(value);
}

void LobbyButtonBase::SetActivePath(const engine::Ref<engine::GameObject>& part, bool active) {
  if (auto* g = part.Get()) g->SetActive(active);
}

void LobbyButtonBase::SetInteractable(bool interactable) {
  if (auto* b = button.Get()) b->SetInteractable(interactable);
}

// ---------------------------------------------------------------- countdown

void LobbyButtonTimeredBase::OnEnable() {
  // The flag keeps repeated enabling from subscribing twice. The bound action is stored because
  // OnDisable has to unsubscribe that same one.
  if (!subscribed_) {
    tick_ = engine::Action<>::Bind(this, &LobbyButtonTimeredBase::Tick);
    Timer::onTick.Subscribe(tick_);
    subscribed_ = true;
  }
  // Refreshes at once, so the label does not show an old time until the next timer tick.
  Tick();
}

void LobbyButtonTimeredBase::OnDisable() {
  if (subscribed_) Timer::onTick.Unsubscribe(tick_);
  subscribed_ = false;
}

// The time left is taken from the server clock on each tick rather than counted down, so missed
// ticks cause no error. A locked button keeps its last value.
void LobbyButtonTimeredBase::Tick() {
  if (!isOpened) return;
  timeToFinish = finishTime - Timer::ServerTimeNow();
  OnTick();
}

void LobbyButtonTimeredBase::ShowCountdown(const engine::Ref<engine::Text>& label) {
  // A negative finishTime means there is nothing to count, and the label keeps its text.
  if (finishTime < 0) return;
  // The ready text appears only once the end has passed. With finishTime 1000, a clock of 940
  // shows 60 seconds, 1000 still shows zero, and 1001 shows ready.
  SetText(label, timeToFinish < 0 ? Localizer::GetTextLocalize("lb_chest_ready")
                                  : Timer::GetTimerFormat(static_cast<int32_t>(timeToFinish)));
}

// ---------------------------------------------------------------- the buttons

void AchievementLB::OnClick() { OpenViewReporting("lobby_achievement"); }
void FriendsLB::OnClick() { OpenViewReporting("lobby_friends"); }
void GarageLB::OnClick() { OpenViewReporting("lobby_garage"); }
void MailLB::OnClick() { OpenViewReporting("lobby_mail"); }
void QuestsLB::OnClick() { OpenViewReporting("lobby_quest"); }
void ShopLB::OnClick() { OpenViewReporting("lobby_market"); }

// Locks the button whatever the player's progress. This works because Open applies isOpened after
// this call, and the text replaces any level text set before it.
void ClosedLB::OnOpen() {
  isOpened = false;
  SetLockText(Localizer::GetTextLocalize("lb_closed"));
}

void QuickStartLB::OnClick() {
  Analytics::Send("lobby_quickstart");
  OpenView(CampaignOpenInfo(Menu::Compain::SeasonMode::Regular));
}

// The base reads its own settings and widget paths first; this class then reads the paths of its
// own table from the same values.
void CampaignLB::Configure(const engine::Json& v) {
  LobbyButtonBase::Configure(v);
  widgets_.Read(v);
}

const Menu::WidgetTable CampaignLB::kWidgets{"CampaignLB",
                                             {
                                                 {"completedPercentTxt", &CampaignLB::completedPercentTxt},
                                                 {"titleTxt", &CampaignLB::titleTxt},
                                             }};

void CampaignLB::BindParts() { widgets_.Resolve(*this); }

void CampaignLB::OnInit() { SetText(titleTxt, Upper(Localizer::GetTextLocalize("lb_company_low"))); }

void CampaignLB::OnOpen() {
  // The title again on every opening: the language may have changed since the set-up.
  OnInit();
  SetText(completedPercentTxt, std::to_string(CompletedPercent(false)) + "%");
}

void CampaignLB::OnClick() {
  Analytics::Send("lobby_compaign");
  // Without a game core the tutorial step is skipped, but the campaign still opens.
  if (auto* core = GameCore::Instance()) core->NextStepTutorial(TutorialBase::TutorType::Radudera, 2, -1, TutorialReport::TowardsRace);
  OpenView(CampaignOpenInfo(Menu::Compain::SeasonMode::Regular));
}

void HeroModeLB::Configure(const engine::Json& v) {
  CampaignLB::Configure(v);
  widgets_.Read(v);
}

const Menu::WidgetTable HeroModeLB::kWidgets{"HeroModeLB", {{"descriptionsGO", &HeroModeLB::descriptionsGO}}};

void HeroModeLB::BindParts() {
  // The title and percent labels belong to the campaign button's table, so they must be bound here
  // too, or the texts set below would have no label to go to.
  CampaignLB::BindParts();
  widgets_.Resolve(*this);
}

void HeroModeLB::OnInit() { SetText(titleTxt, Upper(Localizer::GetTextLocalize("lb_starmode"))); }

void HeroModeLB::OnOpen() {
  OnInit();
  SetActivePath(descriptionsGO, isOpened);
  // While locked, the percent label keeps its former text and the heroic progress is not queried.
  if (!isOpened) return;
  SetText(completedPercentTxt, std::to_string(CompletedPercent(true)) + "%");
}

void HeroModeLB::OnClick() {
  Analytics::Send("lobby_heromode");
  OpenView(CampaignOpenInfo(Menu::Compain::SeasonMode::Heroic));
}

void TournamentLB::Configure(const engine::Json& v) {
  LobbyButtonBase::Configure(v);
  const engine::json::Reader r(v, Name());
  isPVPTab = r.Bool("isPVPTab", isPVPTab);
  widgets_.Read(v);
}

const Menu::WidgetTable TournamentLB::kWidgets{"TournamentLB", {{"titleTxt", &TournamentLB::titleTxt}}};

void TournamentLB::BindParts() { widgets_.Resolve(*this); }

void TournamentLB::OnInit() { SetText(titleTxt, Upper(Localizer::GetTextLocalize("lb_tournament"))); }

void TournamentLB::OnOpen() { OnInit(); }

void TournamentLB::OnClick() {
  Analytics::Send(isPVPTab ? "lobby_tournament_PVP" : "lobby_tournament");
  OpenView(nullptr);
}

void EventLBBase::Configure(const engine::Json& v) {
  LobbyButtonBase::Configure(v);
  const engine::json::Reader r(v, Name());
  locationID = r.Int("locationID", locationID);
  widgets_.Read(v);
}

const Menu::WidgetTable EventLBBase::kWidgets{"EventLBBase", {{"littleDescTxt", &EventLBBase::littleDescTxt}}};

void EventLBBase::BindParts() { widgets_.Resolve(*this); }

void EventLBBase::OnOpen() {
  // Open has already stored the required level, so the locked text can name it. An open button
  // clears the line.
  SetText(littleDescTxt, isOpened ? std::string() : Formatted("lb_openlvl", UnlockLevel()));
}

// Replaces the base version because the events screen is asked about this button's location, not
// the one it was last opened on. Unlike the base, it hides the badge when that screen is missing.
int EventLBBase::GetRedAlert() {
  auto* badge = RedAlertObject();
  if (!badge) return 0;
  auto* events = dynamic_cast<Menu::Events::EventsView*>(ViewOf(Menu::UIManager::Instance(), ViewType::Events));
  // The order matters: the location query also updates stored badge states of its events, so a
  // locked button must stop before reaching it.
  const bool shown = isOpened && events && events->GetRedAlert(locationID) > 0;
  badge->SetActive(shown);
  return shown ? 1 : 0;
}

void EventLBBase::OnClick() {
  Analytics::Send("lobby_carevent");
  // Only the location is set. The event id stays at -1, so the screen opens on the list of events.
  auto info = std::make_shared<Menu::Events::EventOpenInfo>();
  info->locationId = locationID;
  OpenView(std::move(info));
}

void AutoraceLB::Configure(const engine::Json& v) {
  LobbyButtonTimeredBase::Configure(v);
  widgets_.Read(v);
}

const Menu::WidgetTable AutoraceLB::kWidgets{"AutoraceLB",
                                             {
                                                 {"littleDescTxt", &AutoraceLB::littleDescTxt},
                                                 {"timerTxt", &AutoraceLB::timerTxt},
                                             }};

void AutoraceLB::BindParts() { widgets_.Resolve(*this); }

void AutoraceLB::OnOpen() {
  auto* races = DataAutoRace::Registered();
  const auto end = races ? races->LatestEndTime() : std::nullopt;
  // With no race data or no end time, -1 tells ShowCountdown to leave the timer label alone.
  finishTime = end ? *end : -1;
  if (isOpened) {
    SetText(littleDescTxt, "");
    // finishTime has to be set before this call. Ticks that came while the button was locked did
    // nothing, so this one brings the label up to date right after an unlock.
    Tick();
  } else {
    SetText(littleDescTxt, Formatted("lb_openlvl", UnlockLevel()));
  }
}

void AutoraceLB::OnTick() { ShowCountdown(timerTxt); }

void AutoraceLB::OnClick() { OpenViewReporting("lobby_autorace"); }

void MarathonLB::OnOpen() {
  const DataMarathon* marathon = DataMarathon::Registered();
  // The reset time counts only for a started marathon; a missing or idle one gives -1.
  finishTime = marathon && marathon->isStarted ? marathon->nextResetTime : -1;
  if (isOpened) {
    SetText(littleDescTxt, "");
    // Cleared first because with a finishTime of -1 the countdown writes nothing, and the time of
    // an earlier marathon would stay on show.
    SetText(timerTxt, "");
    Tick();
  } else {
    SetText(littleDescTxt, Formatted("lb_lock_marthone", UnlockLevel()));
  }
}

void MarathonLB::OnClick() {
  Analytics::Send("lobby_marathon");
  OpenView(std::make_shared<Menu::Marathon::MarathonOpenInfo>());
}

}  // namespace Menu::Lobby
