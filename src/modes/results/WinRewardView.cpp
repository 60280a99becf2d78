/*
 * Shows a race's win, with or without a rank table, and grants its loot when the player takes it.
 * Open stores the open-info and loot, decides which content to show and fills it; TakeClick later
 * works from that stored state. Taking locks the buttons, grants the loot and closes the view
 * before anything else opens, then leads to the chest popup, the lose screen or the view
 * underneath. The ranked content builds on the simple one, so both show titles and rewards in the
 * same way.
 */
#include "modes/results/WinRewardView.h"

#include "core/Analytics.h"
#include "core/GameCore.h"
#include "core/Logger.h"
#include "core/SoundController.h"
#include "core/TutorialBase.h"
#include "data/DataManager.h"
#include "data/DataPlayerInit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "race/missions/GaragePrepareMissionBase.h"
#include "ui/Rank.h"
#include "ui/RewardThings.h"
#include "ui/SharedPopupInfos.h"
#include "ui/UIManager.h"

namespace Menu::Reward {

namespace {
// Null loot, or loot of a type other than Menu::Loot, counts as not doubled.
bool IsX2(const std::shared_ptr<Menu::ILoot>& loot) {
  auto* bundle = dynamic_cast<const Menu::Loot*>(loot.get());
  return bundle && bundle->isX2Reward;
}

void AdvanceFastRaceTutorial(int stage, int step) {
  if (auto* core = GameCore::Instance()) core->NextStepTutorial(TutorialBase::TutorType::Radudera, stage, step);
}
}  // namespace

// ---------------------------------------------------------------- contents

const Menu::WidgetTable WinRewardContent::kWidgets{
    "Menu::Reward::WinRewardContent",
    {
        {"rewardLoot", &WinRewardContent::rewardLoot, "Rewards", Menu::WidgetFlags::Required},
        {"title1stGO", &WinRewardContent::title1stGO, "Title1st"},
        {"title2ndGO", &WinRewardContent::title2ndGO, "Title2nd"},
        {"title3rdGO", &WinRewardContent::title3rdGO, "Title3rd"},
    }};

void WinRewardContent::Configure(const engine::Json& v) { widgets_.Read(v); }

// Binds first, so the row can be asked for before OnOpen has run.
DynamicX2BlockThings* WinRewardContent::RewardLoot() {
  Bind();
  return rewardLoot.Get();
}

// The stars value selects the title: 2 is first place, 1 second and -1 third. Any other value,
// such as 0, leaves all three hidden.
void WinRewardContent::OnOpen(const WinRewardOpen& open) {
  Bind();
  if (auto* g = title1stGO.Get()) g->SetActive(open.stars == 2);
  if (auto* g = title2ndGO.Get()) g->SetActive(open.stars == 1);
  if (auto* g = title3rdGO.Get()) g->SetActive(open.stars == -1);
  // Without loot the row is cleared, so a reopened screen doesn't keep the rewards of an earlier
  // race.
  if (auto* row = rewardLoot.Get()) {
    if (open.loot) row->SetLoot(*open.loot, IsX2(open.loot));
    else row->Clear();
  }
}

const Menu::WidgetTable WinRewardRankContent::kWidgets{
    "Menu::Reward::WinRewardRankContent",
    {{"rank", &WinRewardRankContent::rank, "RankTable", Menu::WidgetFlags::Required}}};

// Both tables read the same values: the base takes the titles and rewards, this class its rank.
void WinRewardRankContent::Configure(const engine::Json& v) {
  WinRewardContent::Configure(v);
  widgets_.Read(v);
}

// Resolves on demand, since both OnOpen and the animation callback come through here.
Rank* WinRewardRankContent::GetRank() {
  widgets_.ResolveOnce(*this);
  return rank.Get();
}

// Titles and rewards are filled first, so they show even when the rank table is missing.
void WinRewardRankContent::OnOpen(const WinRewardOpen& open) {
  WinRewardContent::OnOpen(open);
  Rank* table = GetRank();
  if (!table) return;
  // The view shows this content only for a mission with a campaign id and a level.
  if (open.GPM) table->OpenForRace(open.GPM->CompID(), open.GPM->Level(), open.raceTime);
}

void WinRewardRankContent::OnOpenAnimationCallback() {
  if (Rank* table = GetRank()) table->OnOpenAnimationCallback();
}

// ---------------------------------------------------------------- view

const Menu::WidgetTable WinRewardView::kWidgets{
    "Menu::Reward::WinRewardView",
    {
        {"simpleContent", &WinRewardView::simpleContent, "Panel/Simple", Menu::WidgetFlags::Required},
        {"rankedContent", &WinRewardView::rankedContent},
        {"x2GO", &WinRewardView::x2GO, "Panel/X2"},
        Menu::OnClick("takeButton", &WinRewardView::TakeClick, "Panel/TakeButton"),
    }};

void WinRewardView::Configure(const engine::Json& v) {
  BaseView::Configure(v);
  widgets_.Read(v);
}

void WinRewardView::Init(Menu::UIManager* manager, DataManager* data) {
  BaseView::Init(manager, data);
  widgets_.Resolve(*this);
}

// All the conditions must hold: the right test group, a mission, a campaign id and level other
// than -1, and a time above 0. A mission on campaign 8, level 3 with a time of 0 gets the simple
// content.
bool WinRewardView::IsShowRank(const std::string& abTestId, const WinRewardOpen& open) {
  // The rank table ranks the player's time: a race without one (the tutorial's first race, a
  // race left from its line-up) would leave it an empty box, so the simple content shows.
  return abTestId == kRankedGroup && open.GPM && open.GPM->CompID() != -1 && open.GPM->Level() != -1 &&
         open.raceTime > 0;
}

WinRewardContent* WinRewardView::ShownContent() const {
  // Without an authored ranked content the simple one stands in for it.
  if (isShowRank && rankedContent) return rankedContent.Get();
  return simpleContent.Get();
}

void WinRewardView::Open(OpenInfoPtr info, ParentViewPtr parent) {
  Menu::Analytics::Send("win_open");
  Menu::SoundController::PlaySingle(Menu::SoundClipType::WinRace);
  // Any other kind of info gives null here, which is replaced below so that later code can
  // dereference winRewardOpen.
  winRewardOpen = std::dynamic_pointer_cast<WinRewardOpen>(info);
  if (!winRewardOpen) {
    // Callers always give one; an empty one keeps the screen usable (nothing to grant).
    Logger::LogError("Win screen opened without its open-info; it shows no reward");
    winRewardOpen = std::make_shared<WinRewardOpen>();
  }
  loot = winRewardOpen->loot;
  if (auto* g = x2GO.Get()) g->SetActive(IsX2(loot));

  auto* dm = DataManager::Instance();
  auto* init = dm ? dm->GetDataModel<DataPlayerInit>() : nullptr;
  isShowRank = IsShowRank(init ? init->ABTestId() : std::string(), *winRewardOpen);
  // Follows the same rule as ShownContent: the simple content hides only when the ranked one is
  // both chosen and present, so the content that gets filled is the one made active.
  if (auto* simple = simpleContent.Get()) simple->GetGameObject()->SetActive(!isShowRank || !rankedContent);
  if (auto* ranked = rankedContent.Get()) ranked->GetGameObject()->SetActive(isShowRank);
  if (auto* content = ShownContent()) content->OnOpen(*winRewardOpen);

  // Lifts the lock that TakeClick left from an earlier opening; without it the take button would
  // stay dead.
  UnlockButtons();
  BaseView::Open(std::move(info), std::move(parent));
}

void WinRewardView::OpenAnimationCallback() {
  if (isShowRank)
    if (auto* ranked = rankedContent.Get()) ranked->OnOpenAnimationCallback();
  BaseView::OpenAnimationCallback();
}

// The lock is set before the grant, so a second press during the same opening returns at once and
// the loot isn't paid twice.
void WinRewardView::TakeClick() {
  if (isViewLock || !isOpened) return;
  LockButtons();
  // Granted once: the screen stays locked until it is opened again.
  if (loot) Menu::GrantLoot(*loot);
  // The open-info, back link and manager are copied to locals before closing, since the steps
  // after it still need them.
  std::shared_ptr<WinRewardOpen> open = winRewardOpen;
  // The view the win screen was opened over (the link before its own).
  const ParentViewPtr previous = parentView ? parentView->previous : nullptr;
  engine::Ref<Menu::UIManager> manager = uiManager;
  if (auto* m = manager.Get()) m->CloseWindow(GetViewType(), false);
  else Close(false);
  OnTakeReward.Invoke();

  // The chest popup takes over the close callback, to run when the chest closes. Without a chest
  // it runs right here, so it is never started from both branches.
  if (open && open->chestLoot) {
    auto chest = std::make_shared<PopupChestOpenInfo>();
    chest->isShowAnimation = true;
    chest->chestType = PopupChestOpenInfo::ChestOpenType::BlueChest;
    chest->loot = open->chestLoot;
    chest->onCloseCallback = open->onCloseCallback;
    if (auto* m = manager.Get()) m->OpenWindow(Menu::ViewType::PopupChestOpen, chest, nullptr);
  } else if (open && open->onCloseCallback) {
    open->onCloseCallback();
  }

  // Third place continues to the lose screen with the same open-info, linked to the view beneath
  // the win screen and not to the win screen itself. For other places that view gets control back.
  if (open && open->stars == -1) {
    if (auto* m = manager.Get()) m->OpenWindow(Menu::ViewType::LooseReward, open, previous);
  } else if (previous) {
    if (auto* m = manager.Get())
      if (auto* view = m->GetViewController(previous->viewType)) view->TakeBackControl();
  }

  // These steps are sent on every accepted take, whichever screen was opened above.
  AdvanceFastRaceTutorial(1, -1);
  AdvanceFastRaceTutorial(2, 3);
  AdvanceFastRaceTutorial(7, -1);
}

}  // namespace Menu::Reward
