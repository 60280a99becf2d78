/*
 * Drives the campaign screen: it opens on a track, sends the player to a level's race and shows
 * what came back. On the way out GoToRaceStart builds a mission carrying this screen's link. On
 * the way back DeliverOutcome writes the result into that link's open-info, and the next Open uses
 * it once, leading to the win or the lose screen. The buttons stay locked under the win screen
 * until OnWinRewardClose. The tabs, the campaign list and the button that opens the screen are
 * defined here too.
 */
#include "modes/campaign/CompainView.h"

#include <algorithm>
#include <utility>

#include "core/Analytics.h"
#include "core/GameCore.h"
#include "core/Localizer.h"
#include "core/Logger.h"
#include "core/TutorialBase.h"
#include "data/DataManager.h"
#include "data/DataMoney.h"
#include "data/DataPlayerInit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hook.h"
#include "engine/core/Json.h"
#include "engine/core/Statics.h"
#include "engine/core/Templates.h"
#include "engine/io/JsonAccess.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "modes/DataCompain.h"
#include "modes/campaign/Seasones.h"
#include "race/missions/CompainGPM.h"
#include "race/missions/RaceRequests.h"
#include "ui/PanelItems.h"
#include "ui/PartTutorialHost.h"
#include "ui/PopupOpenNewContentOpenInfo.h"
#include "ui/TopPanel.h"
#include "ui/UIManager.h"

namespace Menu::Compain {

namespace {
constexpr int32_t kHeroicBase = DataCompain::kHeroicBase;
// The lowest GameProgress sub-id that IsNewContent accepts: 11 counts as new content, 10 does not.
constexpr int32_t kFirstNewContentSubId = 11;

void Show(const engine::Ref<engine::GameObject>& g, bool on) {
  if (auto* o = g.Get()) o->SetActive(on);
}
}  // namespace

void ISelectCarOpener::Open(Menu::UIManager& ui, std::shared_ptr<GaragePrepareMissionBase>, ParentViewPtr parent) {
  Logger::Log("The select-car screen's open-info is not wired; it opens without the mission");
  ui.OpenWindow(Menu::ViewType::SelectCar, nullptr, std::move(parent));
}

// Returns false, writing nothing, when the link is null, belongs to another screen or carries
// another kind of open-info, so the caller can tell that the outcome was not taken.
bool CompainView::DeliverOutcome(const std::shared_ptr<ParentView>& link, const Menu::Race::RaceOutcome& o) {
  auto info = link && link->viewType == Menu::ViewType::Compaingns
                  ? std::dynamic_pointer_cast<CompaignOpenInfo>(link->openInfo)
                  : nullptr;
  if (!info) return false;
  WriteCampaignOutcome(*info, o);
  info->carId = o.carId;
  info->level = o.level;
  info->raceTime = o.raceTime;
  return true;
}

// Whether loot ends up null is what Open later uses to choose between the win and the lose screen.
// A reward with an empty resOnTypes counts as none. A race left from the line-up with a successful
// answer has its reward granted here and still gets null loot, so the lose screen follows.
void WriteCampaignOutcome(FromRaceOpenInfo& info, const Menu::Race::RaceOutcome& o) {
  info.stars = o.stars;
  // A lost race carries no reward, or an empty one: the lose screen follows; so does a race
  // left from its line-up, whatever its answer paid (that is mirrored into the local state).
  if (o.isLeft && o.isSuccess) Menu::Race::GrantUntakenReward(o);
  info.loot = !o.isLeft && o.loot && !o.loot->resOnTypes.empty() ? o.loot : nullptr;
  info.lootChest = o.lootChest && !o.lootChest->resOnTypes.empty() ? o.lootChest : nullptr;
  info.GPM = o.GPM;
  info.isFromRace = true;
}

// Puts one MissionInfo into the mission for each race row of the level, so a level with three rows
// becomes a mission of three races. The parent link is stored in it so that the result can find
// its way back to the screen that started the race.
std::shared_ptr<Menu::Race::CompainGPM> MakeCampaignMission(int32_t compId, int32_t level, ParentViewPtr parent) {
  auto mission = std::make_shared<Menu::Race::CompainGPM>(Menu::GameplayModType::Compaign);
  mission->compaignId = compId;
  mission->compaignLevel = level;
  mission->countBots = CompainView::kBotsPerRace;
  mission->parentView = std::const_pointer_cast<ParentView>(parent);
  auto* dm = DataManager::Instance();
  std::vector<const CompaignLevelStat*> rows;
  if (dm && dm->compainsLevelsStatDatabase)
    rows = dm->compainsLevelsStatDatabase->GetAllCompLevelStatAtLevel(compId, level);
  // A missing database leaves the list empty and ends here as well. Callers must be ready for a
  // null mission.
  if (rows.empty()) {
    Logger::LogError("Campaign ", compId, " level ", level, " has no race row; the select-car screen does not open");
    return nullptr;
  }
  for (const auto* row : rows) {
    Menu::Garage::MissionInfo info;
    info.carTypeAccept = row->mapCarTypes;
    info.mapID = row->mapId;
    info.qualityID = 0;
    mission->AddMisson(info);
  }
  return mission;
}

const Menu::WidgetTable CompainView::kWidgets{
    "Menu::Compain::CompainView",
    {
        {"seasones", &CompainView::seasones, "", Menu::WidgetFlags::Required},
        {"titleTxt", &CompainView::titleTxt},
        Menu::OnClick("closeButton", &CompainView::ClickClose),
        Menu::OnClick("continueButton", &CompainView::ContinueClick),
        // the campaign choice: the main campaign
        Menu::OnClick("compaignButton", &CompainView::CompaignClick, "", int32_t{8}),
    }};

void CompainView::Configure(const engine::Json& v) {
  BaseView::Configure(v);
  engine::json::Reader(v, "Menu::Compain::CompainView")
      .Read("regularTitleKey", regularTitleKey)
      .Read("heroicTitleKey", heroicTitleKey);
  widgets_.Read(v);
}

// Reads the track from seasones, so it has to be called after seasones has opened, each time the
// track may have changed. An empty key leaves the present title alone.
void CompainView::ShowTrackTitle() {
  auto* s = seasones.Get();
  auto* t = titleTxt.Get();
  if (!s || !t) return;
  const std::string& key = s->GetSeasonMode() == SeasonMode::Heroic ? heroicTitleKey : regularTitleKey;
  if (!key.empty()) t->SetText(Localizer::GetTextLocalize(key));
}

// Gives null until the screen has both its seasones widget and an open-info; after that the track
// reads Regular for anything but the heroic mode.
engine::Json CompainView::StateJson() const {
  auto* s = seasones.Get();
  if (!s || !openInfo) return nullptr;
  auto* t = titleTxt.Get();
  return {{"open", IsOpened()},
          {"track", s->GetSeasonMode() == SeasonMode::Heroic ? "Heroic" : "Regular"},
          {"title", t ? t->GetText() : ""}};
}

void CompainView::Init(Menu::UIManager* manager, DataManager* data) {
  // Resolved first, because seasones is reached through a widget reference on the next line.
  widgets_.Resolve(*this);
  if (auto* s = seasones.Get()) s->Init(this, engine::WhileAlive(this, &CompainView::OnClickOnLastLevel));
  BaseView::Init(manager, data);
}

void CompainView::ContinueClick() {
  // The lock is checked here because seasones handles the click itself and is not asked about this
  // view's lock.
  if (auto* s = seasones.Get(); s && !isViewLock) s->ClickOnContinueBtn();
}

// Works once: closings of other windows are passed over with the subscription kept, and the first
// closing of the level-up popup removes it and starts the tutorial.
void CompainView::OnLevelUpClosed(Menu::ViewType type) {
  if (type != Menu::ViewType::PopupLevelUp) return;
  if (auto* m = uiManager.Get()) m->actionViewClose.Unsubscribe(onLevelUpClosed_);
  ContinueTutor();
}

std::shared_ptr<CompaignOpenInfo> CompainView::Info() const {
  return std::dynamic_pointer_cast<CompaignOpenInfo>(openInfo);
}

void CompainView::Open(OpenInfoPtr info, ParentViewPtr parent) {
  // A missing open-info is replaced silently, one of the wrong kind with an error. Either way the
  // rest of the method can use Info() without a null check, which relies on the base Open having
  // stored this object.
  if (!std::dynamic_pointer_cast<CompaignOpenInfo>(info)) {
    if (info)
      Logger::LogError("The campaign screen was opened with another kind of open-info; it opens the main campaign");
    info = std::make_shared<CompaignOpenInfo>();
  }
  BaseView::Open(info, std::move(parent));
  auto oi = Info();
  if (auto* s = seasones.Get()) s->Open(oi->compId, oi->seasonMode, oi);
  ShowTrackTitle();
  auto* ui = uiManager.Get();
  if (!oi->isFromRace) {
    // A tutorial step that leads into the campaign is done once the campaign shows, whatever
    // opened it (the lobby's campaign button or quick start, a quest's go, the workshop's quick
    // start): otherwise its arrows would send the player back out, and the campaign's own
    // advances would leave the tutorial a step behind the player.
    if (auto* core = GameCore::Instance())
      for (auto [stage, step] : {std::pair{2, 0}, {4, 0}, {6, 4}})
        core->NextStepTutorial(TutorialBase::TutorType::Radudera, stage, step, TutorialReport::TowardsRace);
  }
  if (oi->isFromRace && ui) {
    // Cleared before the result is shown, so opening the screen again with the same open-info does
    // not show the race result twice.
    oi->isFromRace = false;
    // The mission holds this screen's link and so its open-info: the open-info lets go of the
    // mission here, so the two never keep each other alive.
    raceGPM_ = std::move(oi->GPM);
    oi->GPM = nullptr;
    if (oi->loot) {
      // Stays locked after this method returns; the win screen's close callback lifts it through
      // OnWinRewardClose.
      LockButtons();
      auto win = std::make_shared<Menu::Reward::WinRewardOpen>();
      win->loot = oi->loot;
      win->chestLoot = oi->lootChest;
      win->lootChest = oi->lootChest;
      win->stars = oi->stars;
      win->raceTime = oi->raceTime;
      win->GPM = raceGPM_;
      win->isFromRace = true;
      // Captures a reference and not this, so closing the win screen after the campaign view is
      // gone does nothing.
      win->onCloseCallback = [self = engine::Ref<CompainView>(this)] {
        if (auto* v = self.Get()) v->OnWinRewardClose();
      };
      ui->OpenWindow(Menu::ViewType::WinReward, win, GetParentView());
      // The win screen now holds the reward; left here, it would still look like an unclaimed win
      // in this open-info.
      oi->loot = nullptr;
    } else {
      // The lose screen gets the campaign open-info as it came back, with the mission.
      auto lost = std::make_shared<CompaignOpenInfo>(*oi);
      // The mission goes only into the copy, as the original let go of it above. Putting it back
      // into the original would restore the ownership cycle.
      lost->GPM = raceGPM_;
      lost->isFromRace = true;
      ui->OpenWindow(Menu::ViewType::LooseReward, lost, GetParentView());
      // The mission is kept only for OnWinRewardClose, which has no part in a loss, so the view
      // drops it at once.
      raceGPM_ = nullptr;
    }
  } else {
    // Reopened without a race: a mission it kept from an earlier race is over.
    oi->GPM = nullptr;
  }
  // What follows is for the heroic track alone: its opened notice and its tutorial, which migrated
  // users do not get.
  if (oi->seasonMode != SeasonMode::Heroic) return;
  OnHeroOpened();
  auto* init = DataModel<DataPlayerInit>();
  if (init && init->IsMigrateUser()) return;
  BaseView* levelUp = ui ? ui->GetViewController(Menu::ViewType::PopupLevelUp) : nullptr;
  if (levelUp && levelUp->IsOpened()) {
    // The tutorial waits for the level-up popup: it starts once that closes.
    if (onLevelUpClosed_) ui->actionViewClose.Unsubscribe(onLevelUpClosed_);
    onLevelUpClosed_ = engine::Action<Menu::ViewType>::Bind(this, &CompainView::OnLevelUpClosed);
    ui->actionViewClose.Subscribe(onLevelUpClosed_);
    return;
  }
  ContinueTutor();
}

// Does nothing when the stored key exists or a tutorial is already running, so calling it again
// from another path does not start a second one.
void CompainView::ContinueTutor() {
  if (engine::Prefs::HasKey(kHeroicTutorKey) || heroTutor.Get()) return;
  heroTutor = Menu::Interactive::StartPartTutorial(kHeroicTutorTemplate, kHeroicTutorKey);
}

void CompainView::Close(bool isPreviousOpen) {
  // A heroic tutorial still running is destroyed with the screen so that it does not outlive it.
  // If its key has not been stored by then, the next heroic opening starts it afresh.
  if (auto* t = heroTutor.Get()) engine::GameObject::Destroy(t);
  heroTutor = nullptr;
  if (auto* s = seasones.Get()) s->Close();
  BaseView::Close(isPreviousOpen);
}

// Advances only when the tutorial stands at one of the listed stages, and always from that current
// stage. With 2, 4 and 6 listed, stage 4 moves on and stage 3 is left alone.
void CompainView::AdvanceTutorialAt(std::initializer_list<int> stages, TutorialReport report) {
  auto* core = GameCore::Instance();
  auto* tutor = core ? core->GetTutorial() : nullptr;
  if (!tutor) return;
  const int stage = tutor->Stage();
  if (std::find(stages.begin(), stages.end(), stage) != stages.end())
    core->NextStepTutorial(TutorialBase::TutorType::Radudera, stage, -1, report);
}

// The lock covers the whole hand-over and is lifted on both exits, since the same view is used
// again after the race. The link given to the mission and to the opener is the one DeliverOutcome
// later checks for this screen's type.
void CompainView::GoToRaceStart(int32_t compId, int32_t level) {
  LockButtons();
  AdvanceTutorialAt({2, 4, 6}, TutorialReport::TowardsRace);
  // Without its race the level cannot be raced: nothing opens and the screen stays usable.
  auto mission = MakeCampaignMission(compId, level, GetParentView());
  if (!mission) {
    UnlockButtons();
    return;
  }
  if (auto* ui = uiManager.Get()) {
    engine::Hook<ISelectCarOpener>::Get().Open(*ui, mission, GetParentView());
    ui->CloseWindow(GetViewType(), false);
  }
  UnlockButtons();
}

// Asks only while no answer is stored, with -1 standing for none. Level 8 needs exactly 2 stars,
// so 3 stars there do not ask; levels 14, 22 and 46 need at least one.
bool CompainView::IsRatingDue(int32_t level, int32_t stars) {
  if (engine::Prefs::GetInt(kGameRatedKey, -1) != -1) return false;
  if (level == 8) return stars == 2;
  return (level == 14 || level == 22 || level == 46) && stars >= 1;
}

// A level without a one-time reward row is not new content. A car skin counts whatever its sub-id,
// while game progress counts only from the threshold up.
bool CompainView::IsNewContent(const Menu::Static::CompaignLootOnce* row) {
  if (!row) return false;
  if (row->resType == Menu::ResType::CarSkin) return true;
  return row->resType == Menu::ResType::GameProgress && row->subId >= kFirstNewContentSubId;
}

void CompainView::OnWinRewardClose() {
  auto oi = Info();
  auto* ui = uiManager.Get();
  // Prefers the mission kept by Open and falls back to the one in the open-info. It is moved into
  // a local, so the view no longer holds it and it is released when this method ends, unless
  // something else still owns it.
  const std::shared_ptr<GaragePrepareMissionBase> gpm = raceGPM_ ? std::move(raceGPM_) : (oi ? oi->GPM : nullptr);
  raceGPM_ = nullptr;
  if (oi && gpm && ui) {
    const int32_t level = gpm->Level();
    if (IsRatingDue(level, oi->stars)) ui->OpenWindow(Menu::ViewType::PopupRateGame, nullptr, GetParentView());
    auto* finish = DataModel<DataRaceFinish>();
    auto* dm = DataManager::Instance();
    // A new-content popup needs the last finished race to have passed its level; replaying a level
    // without that flag shows none, even if its row holds new content.
    if (finish && finish->isLevelPassed && dm && dm->compainsLootOnceDatabase) {
      const auto* row = dm->compainsLootOnceDatabase->GetCompLootOnceAtLevel(gpm->CompID(), level);
      if (IsNewContent(row)) {
        // Money is requested again without a callback, so the popup below opens without waiting
        // for the answer.
        if (auto* money = DataModel<DataMoney>()) money->LoadData(nullptr);
        auto popup = std::make_shared<Menu::NewContent::PopupOpenNewContentOpenInfo>();
        popup->openContentData = *row;
        ui->OpenWindow(Menu::ViewType::PopupOpenNewContent, popup, nullptr);
      }
    }
  }
  // Outside the condition on purpose: Open locked the buttons before the win screen, and they must
  // come back even when the mission or the manager is missing.
  UnlockButtons();
}

// While the view is locked only the analytics and the tutorial step are skipped; the click still
// goes on to the base.
void CompainView::LeftTopPanelOnClick(Menu::PanelItemBase* item) {
  if (item && !isViewLock) {
    if (item->GetPanelItemType() == Menu::TopPanel::PanelItemType::Garage) {
      Menu::Analytics::Send("compaign_garageclick");
      AdvanceTutorialAt({3});
    } else if (item->GetPanelItemType() == Menu::TopPanel::PanelItemType::Quests) {
      Menu::Analytics::Send("compaign_questclick");
      AdvanceTutorialAt({8});
    }
  }
  BaseView::LeftTopPanelOnClick(item);
}

void CompainView::ClickClose() {
  if (isViewLock) return;
  Menu::Analytics::Send("compaign_close");
  if (auto* ui = uiManager.Get()) ui->CloseWindow(GetViewType(), true);
}

void CompainView::OnClickOnLastLevel() { onClickOnLastLevel(); }

void CompainView::CompaignClick(int32_t compId) {
  auto* core = GameCore::Instance();
  if (core) {
    // Choosing a campaign leads on into its races.
    for (auto [stage, step] : {std::pair{2, -1}, {7, 2}, {8, 2}, {4, -1}, {6, -1}})
      core->NextStepTutorial(TutorialBase::TutorType::Radudera, stage, step, TutorialReport::TowardsRace);
  }
  OnCompaignClick();
  // Choosing a campaign always lands on its regular track, even from the heroic one, which is why
  // the title is refreshed right after.
  if (auto* s = seasones.Get()) s->Open(compId, SeasonMode::Regular, Info());
  ShowTrackTitle();
  OnCompaignClick();
  Menu::Analytics::Send("compaign_select_" + std::to_string(compId));
}

// Switches the track the way CompaignClick does but sends no analytics and moves no tutorial step;
// its own notice goes out after the title is right.
void CompainView::OpenSeason(int32_t compId) {
  if (auto* s = seasones.Get()) s->Open(compId, SeasonMode::Regular, Info());
  ShowTrackTitle();
  OnCrossOpenSeasons();
}

// ------------------------------------------------------------------------------ tabs

// The tab is its own button when its object has one.
const Menu::WidgetTable CompaignButtunTab::kWidgets{
    "Menu::Compain::CompaignButtunTab",
    {
        {"title", &CompaignButtunTab::title},
        {"selectbg", &CompaignButtunTab::selectbg},
        {"openedBg", &CompaignButtunTab::openedBg},
        {"lockBg", &CompaignButtunTab::lockBg},
        Menu::OnClick("button", &CompaignButtunTab::Click, ".", Menu::WidgetFlags::IfPresent),
    }};

void CompaignButtunTab::Configure(const engine::Json& v) {
  engine::json::Reader r(v, "Menu::Compain::CompaignButtunTab");
  // The id that Click hands to the tab bar. The present value is passed as the default for when
  // none is authored.
  idTab = r.Int("idTab", idTab);
  r.Read("selectedColor", selectedColor).Read("openedColor", openedColor).Read("lockColor", lockColor);
  widgets_.Read(v);
}

void CompaignButtunTab::Init(Menu::Tabs* bar, bool reverse) {
  tabs = bar;
  isReverse = reverse;
  widgets_.Resolve(*this);
  button = GetGameObject()->GetComponent<engine::Button>();
}

// Shows exactly one of the three backgrounds. A status that is neither selected nor unselected
// takes the lock colour.
void CompaignButtunTab::Select(Status status) {
  if (auto* t = title.Get())
    t->SetColor(status == Status::Selected ? selectedColor : status == Status::Unselected ? openedColor : lockColor);
  Show(selectbg, status == Status::Selected);
  Show(openedBg, status == Status::Unselected);
  Show(lockBg, status == Status::Locked);
}

// Stores the flag and blocks input only. The locked look comes from Select with the Locked status,
// so a caller needs both for a tab that is locked and looks it.
void CompaignButtunTab::Lock(bool locked) {
  isLock = locked;
  SetInteractable(!locked);
}

// The tab does not select itself: it reports its id to the bar, which decides. Before Init has set
// a bar, a click does nothing.
void CompaignButtunTab::Click() {
  if (auto* bar = tabs.Get()) bar->TabClick(idTab);
}

// The same values are read twice, first for the base's widgets and then for this class's own
// table, which adds the lock image. Init resolves them in the same order.
void QuestButtunTab::Configure(const engine::Json& v) {
  CompaignButtunTab::Configure(v);
  widgets_.Read(v);
}

const Menu::WidgetTable QuestButtunTab::kWidgets{"Menu::Compain::QuestButtunTab",
                                                 {{"lockImg", &QuestButtunTab::lockImg}}};

void QuestButtunTab::Init(Menu::Tabs* bar, bool reverse) {
  CompaignButtunTab::Init(bar, reverse);
  widgets_.Resolve(*this);
}

// Colours the title as the base does but switches only the lock image, leaving the base's
// backgrounds as they are.
void QuestButtunTab::Select(Status status) {
  if (auto* t = title.Get())
    t->SetColor(status == Status::Selected ? selectedColor : status == Status::Unselected ? openedColor : lockColor);
  Show(lockImg, status == Status::Locked);
}

// ------------------------------------------------------------------------------ campaign list

std::vector<CompaignItemData> Compaigns::Build(DataCompain& progress,
                                               const std::function<bool(Menu::CarType)>& carOpen) const {
  // Goes through the player's campaigns in their order and pairs each with the first authored item
  // of the same car type. A campaign without such an item is left out of the list.
  std::vector<CompaignItemData> out;
  for (const auto& comp : progress.Compains()) {
    const auto it = std::find_if(items.begin(), items.end(),
                                 [&](const CampaignItemInfo& i) { return i.compaignCarType == comp->CarTypeReq(); });
    if (it == items.end()) continue;
    CompaignItemData d;
    d.compId = comp->CompaignId();
    d.currCups = comp->CountAllGoldCups();
    // With no carOpen function given, no campaign is marked as lacking its car.
    d.isNoCar = carOpen && !carOpen(comp->CarTypeReq());
    // Points into this object's items, so the returned list is valid only as long as items is
    // neither changed nor destroyed.
    d.info = &*it;
    out.push_back(d);
  }
  // Moves campaigns whose car is missing to the end and keeps the order within both groups. If A
  // and C lack a car, A, B, C, D becomes B, D, A, C.
  std::stable_partition(out.begin(), out.end(), [](const CompaignItemData& d) { return !d.isNoCar; });
  return out;
}

// ------------------------------------------------------------------------------ opener

void CampaignOpenButton::Configure(const engine::Json& v) {
  engine::json::Reader r(v, "Menu::Compain::CampaignOpenButton");
  // The position of the name is cast straight to SeasonMode, so the names must stay in the order
  // of the enum's values. Without a value the button opens the regular track.
  mode_ = static_cast<SeasonMode>(r.Enum("seasonMode", {"Regular", "Heroic"}, 0));
  widgets_.Read(v);
}

const Menu::WidgetTable CampaignOpenButton::kWidgets{"Menu::Compain::CampaignOpenButton",
                                                     {Menu::OnClick("button", &CampaignOpenButton::Open, ".")}};

// The button is not set up through an Init call as the views are, so its click is bound when the
// component wakes.
void CampaignOpenButton::Awake() { widgets_.Resolve(*this); }

void CampaignOpenButton::Open() {
  auto* ui = Menu::UIManager::Instance();
  if (!ui) return;
  auto info = std::make_shared<CompaignOpenInfo>();
  info->seasonMode = mode_;
  // Opened in place of the lobby, which it goes back to.
  BaseView* lobby = ui->GetViewController(Menu::ViewType::Lobby);
  const bool fromLobby = lobby && lobby->IsOpened();
  // With the lobby open, the campaign takes over the lobby's own parent link, and the lobby is
  // closed only after that link has been used. Otherwise the manager's current link is the parent
  // and nothing is closed.
  ui->OpenWindow(Menu::ViewType::Compaingns, info, fromLobby ? lobby->GetParentView() : ui->GetParentView());
  if (fromLobby) ui->CloseWindow(Menu::ViewType::Lobby, false);
}

}  // namespace Menu::Compain
