#include "race/windows/TutorPrepareStartWindow.h"

#include "core/ButtonBinding.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "race/missions/CrossSceneData.h"
#include "race/managers/GameplayManagerBase.h"
#include "race/windows/RaceWItem.h"

using Gameplay::CarsLiderboard;
using Gameplay::GameplayManagerBase;

void TutorPrepareStartWindow::Configure(const engine::Json& v) {
  engine::json::Reader(v, "TutorPrepareStartWindow")
      .Read("listItems", rowPaths_)
      .Read("raceBtn", raceBtnPath_)
      .Read("exitBtn", exitBtnPath_);
}

void TutorPrepareStartWindow::Awake() { Bind(); }

void TutorPrepareStartWindow::Bind() {
  // It may sit in a window that is authored hidden: the parts are found before the first use
  // rather than when the object first shows.
  if (bound_) return;
  bound_ = true;
  listItems = Gameplay::FindRows(*this, rowPaths_);
  Menu::BindButton(*this, raceBtnPath_, [this] { ClickNext(); });
  Menu::BindButton(*this, exitBtnPath_, [this] { ToMenu(); });
}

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
  if (isLock || !gameplayManager) return;
  isLock = true;
  gameplayManager->Stage2ToGo(false);
}

void TutorPrepareStartWindow::ToMenu() {
  if (isLock) return;
  isLock = true;
  if (auto* from = CrossSceneData::GetFromGameplayData()) {
    from->GetRaceFinish().rankFinish = 4;
    from->GetRaceFinish().isExit = true;
  }
  if (gameplayManager) gameplayManager->ToMenu();
}
