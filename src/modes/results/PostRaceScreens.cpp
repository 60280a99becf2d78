#include "modes/results/PostRaceScreens.h"

#include "core/Logger.h"
#include "engine/core/MainThread.h"
#include "ui/BaseView.h"
#include "ui/UIManager.h"

namespace Menu::Race {

std::shared_ptr<Menu::Reward::WinRewardOpen> MakeWinRewardOpen(const RaceOutcome& o) {
  auto open = std::make_shared<Menu::Reward::WinRewardOpen>();
  open->stars = o.stars;
  if (o.loot) open->loot = std::make_shared<Menu::Loot>(*o.loot);
  if (o.lootChest && !o.lootChest->resOnTypes.empty()) {
    open->lootChest = std::make_shared<Menu::Loot>(*o.lootChest);
    open->chestLoot = open->lootChest;
  }
  open->isFromRace = true;
  open->GPM = o.GPM;
  open->raceTime = o.raceTime;
  return open;
}

namespace {
bool HasReward(const RaceOutcome& o) { return o.loot && !o.loot->resOnTypes.empty(); }
}  // namespace

void OpenPostRaceScreen(const RaceOutcome& o, Menu::ViewType reopenedView) {
  auto* ui = Menu::UIManager::Instance();
  if (!ui) {
    Logger::LogError("No menu to show the race's outcome in: its reward is granted now");
    if (o.isSuccess) GrantUntakenReward(o);
    return;
  }
  BaseView* view = ui->GetViewController(reopenedView);
  ParentViewPtr under = view && view->IsOpened() ? view->GetParentView() : ui->GetParentView();
  auto open = MakeWinRewardOpen(o);
  // A left race raced no place: the lose screen follows it whatever the answer paid.
  const bool win = HasReward(o) && !o.isLeft;
  if (o.isLeft && o.isSuccess && HasReward(o)) GrantUntakenReward(o);
  ui->OpenWindow(win ? Menu::ViewType::WinReward : Menu::ViewType::LooseReward, open, under);
}

std::pair<std::shared_ptr<ParentView>, OutcomeTarget> DeliverToPostRaceScreen(std::shared_ptr<ParentView> parent,
                                                                              const RaceOutcome& outcome) {
  const Menu::ViewType type = parent ? parent->viewType : Menu::ViewType::Lobby;
  // The menu root reopens the parent as soon as the finish callback returns; the screen goes
  // over it once that has happened.
  engine::MainThread::Post([outcome, type] { OpenPostRaceScreen(outcome, type); });
  // The result screen grants the reward when the player takes it, never the finish answer too.
  return {std::move(parent), OutcomeTarget::ResultScreen};
}

void OpenWinScreen(const RaceOutcome& outcome, std::shared_ptr<ParentView> parent) {
  auto* ui = Menu::UIManager::Instance();
  if (!ui) {
    Logger::LogError("No menu to show the win screen in");
    return;
  }
  ui->OpenWindow(Menu::ViewType::WinReward, MakeWinRewardOpen(outcome), std::move(parent));
}

}  // namespace Menu::Race
