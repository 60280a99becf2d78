/*
 * Collects racers into rows as their races end, then shows the player's time and hands the final
 * standings to the menu. Init must come first, since it hides the rows and resets the counters
 * that AddCarToFinish relies on; Open then reveals the window in two timed parts and unlocks the
 * continue button. ClickNext locks it again, refreshes the places and copies the statuses into the
 * cross-scene record before leaving the race.
 */
#include "race/windows/FinishWindow.h"

#include <algorithm>
#include <climits>

#include "core/GameCore.h"
#include "core/Localizer.h"
#include "core/Logger.h"
#include "core/Timer.h"
#include "core/TutorialBase.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/ui/Text.h"
#include "race/missions/CrossSceneData.h"
#include "race/managers/GameplayManagerBase.h"
#include "race/windows/RaceWItem.h"

using Gameplay::CarStatus;
using Gameplay::GameplayManagerBase;
using Gameplay::RaceWItem;


const Menu::WidgetTable FinishWindow::kWidgets{
    "FinishWindow",
    {
        {"userTimeTx", &FinishWindow::userTimeTx, "Panel/Time"},
        {"firstOpenGroupAnim", &FinishWindow::firstOpenGroupAnim, "Panel/First"},
        {"secondOpenGroupAnim", &FinishWindow::secondOpenGroupAnim, "Panel/Second"},
        {"listItems", &FinishWindow::listItems},
        Menu::OnClick("continueBtn", &FinishWindow::ClickNext, "Panel/Second/NextButton"),
        Menu::OnClick("restartBtn", &FinishWindow::Restart),
    }};

void FinishWindow::Configure(const engine::Json& v) { widgets_.Read(v); }

void FinishWindow::Awake() { Bind(); }

void FinishWindow::Init(GameplayManagerBase* manager) {
  Bind();
  gameplayManager = manager;
  Gameplay::HideRows(listItems);
  iteratorFinish = 0;
  isUserFinished = false;
}

bool FinishWindow::FinishCarsSort(const RaceWItem* a, const RaceWItem* b) {
  // A missing row or status ranks as INT_MAX, which puts it behind every placed racer. Equal ranks
  // keep their list order because the caller uses a stable sort.
  auto rank = [](const RaceWItem* r) {
    return r && r->GetCarStatus() ? r->GetCarStatus()->finishRank : INT_MAX;
  };
  return rank(a) < rank(b);
}

void FinishWindow::AddCarToFinish(const CarStatus& status) {
  RaceWItem* row = nullptr;
  // An inactive object marks a free row, and activating it below is what claims it. When all are
  // taken the car is dropped before the counters change.
  for (auto& r : listItems)
    if (r && !r->GetGameObject()->ActiveSelf()) {
      row = r.Get();
      break;
    }
  if (!row) {
    Logger::LogWarning("The finish window has no free row for ", status.nikName);
    return;
  }
  // Only the rows added after the player's own play their appearance.
  row->InitElement(status, isUserFinished);
  if (status.isUser) row->SetUser(true);
  row->SetTimeFinish(status.timeFinish);
  row->SetStage(status.finishRank);
  // Places start at 1 and the colour index at 0, so the winner passes 0.
  row->SetNameColor(status.finishRank - 1);
  row->GetGameObject()->SetActive(true);

  std::vector<RaceWItem*> rows;
  for (auto& r : listItems)
    if (r) rows.push_back(r.Get());
  std::stable_sort(rows.begin(), rows.end(), FinishCarsSort);
  for (size_t i = 0; i < rows.size(); ++i) rows[i]->GetTransform().SetSiblingIndex(static_cast<int>(i));

  if (status.isUser) {
    isUserFinished = true;
    // Tested before the counter goes up: a player added first or second (counter 0 or 1) gets
    // true, and one added third (counter 2) gets false.
    isNextOpenSlow = iteratorFinish < 2;
  }
  ++iteratorFinish;
}

void FinishWindow::Open(const CarStatus& player) {
  if (userTimeTx)
    userTimeTx->SetText(Localizer::GetTextLocalize("gp_fin_time") + ": <size=65>" +
                        Timer::GetTimerFormatOneSimbolMS(player.timeFinish) + "</size>");
  if (firstOpenGroupAnim) firstOpenGroupAnim->SetActive(true);
  if (secondOpenGroupAnim) secondOpenGroupAnim->SetActive(false);
  isLock = false;
  GetGameObject()->SetActive(true);
  StartRoutine(OpenSteps());
  if (auto* core = GameCore::Instance()) core->NextStepTutorial(TutorialBase::TutorType::Radudera, 0, -1);
}

engine::Routine FinishWindow::OpenSteps() {
  co_await engine::WaitSeconds{kSecondGroupDelay};
  if (secondOpenGroupAnim) secondOpenGroupAnim->SetActive(true);
  if (!isNextOpenSlow) co_return;
  // The wait is the remainder, 1.5 - 1.25 = 0.25 s, so the button step falls 1.5 s after opening.
  co_await engine::WaitSeconds{kNextButtonDelay - kSecondGroupDelay};
  NextBtnAnimation();
}

void FinishWindow::Close() { GetGameObject()->SetActive(false); }

void FinishWindow::ClickNext() {
  auto* m = gameplayManager.Get();
  if (isLock || !m) return;
  // Further clicks do nothing until Open clears the lock.
  isLock = true;
  // The ranks first: the statuses handed to the menu carry the recomputed places.
  m->RecalcRanks();
  if (auto* from = CrossSceneData::GetFromGameplayData()) {
    auto& statuses = from->GetRaceFinish().carStatuses;
    // Emptied first so that the list holds just this race's racers. They follow the map's
    // iteration order, so readers must take the place from each status, not from its position.
    // Without a record the race is still left.
    statuses.clear();
    for (const auto& [id, st] : m->mapCarsLiderboard) statuses.push_back(st);
  }
  m->ClickNextRace();
}

void FinishWindow::Restart() {
  if (auto* m = gameplayManager.Get()) m->HackRestart();
}

std::string FinishWindow::UserTimeText() const { return userTimeTx ? userTimeTx->GetText() : std::string(); }

