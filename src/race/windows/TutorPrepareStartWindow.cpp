/*
 * Drives the window shown before a tutorial race. Init stores the manager and hides the rows; Open
 * fills them, releases the lock and shows the object; the two button handlers then pass control to
 * the manager. Both handlers share isLock, so the first accepted press blocks either button until
 * the next Open.
 */
#include "race/windows/TutorPrepareStartWindow.h"

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "race/missions/CrossSceneData.h"
#include "race/managers/GameplayManagerBase.h"
#include "race/windows/RaceWItem.h"

using Gameplay::CarsLiderboard;
using Gameplay::GameplayManagerBase;

const Menu::WidgetTable TutorPrepareStartWindow::kWidgets{
    "TutorPrepareStartWindow",
    {
        {"listItems", &TutorPrepareStartWindow::listItems},
        Menu::OnClick("raceBtn", &TutorPrepareStartWindow::ClickNext, "Panel/StartButton"),
        Menu::OnClick("exitBtn", &TutorPrepareStartWindow::ToMenu, "Panel/ExitButton"),
    }};

void TutorPrepareStartWindow::Configure(const engine::Json& v) { widgets_.Read(v); }

void TutorPrepareStartWindow::Awake() { Bind(); }

void TutorPrepareStartWindow::Init(GameplayManagerBase* manager) {
  Bind();
  gameplayManager = manager;
  Gameplay::HideRows(listItems);
}

void TutorPrepareStartWindow::Open(const CarsLiderboard& cars) {
  Gameplay::FillLineUp(listItems, cars, kShownPower);
  isLock = false;
  GetGameObject()->SetActive(true);
}

void TutorPrepareStartWindow::Close() { GetGameObject()->SetActive(false); }

void TutorPrepareStartWindow::ClickNext() {
  // Without a manager the press is ignored before the lock is taken, so the buttons stay usable.
  if (isLock || !gameplayManager) return;
  isLock = true;
  gameplayManager->Stage2ToGo(false);
}

void TutorPrepareStartWindow::ToMenu() {
  if (isLock) return;
  isLock = true;
  if (auto* from = CrossSceneData::GetFromGameplayData()) {
    // The result is written before the manager's ToMenu runs: leaving is recorded as rank 4 with
    // the exit flag set.
    from->GetRaceFinish().rankFinish = 4;
    from->GetRaceFinish().isExit = true;
  }
  if (gameplayManager) gameplayManager->ToMenu();
}
