/*
 * Shows the line-up before a race and sends the player either into the race or back to the menu.
 * Configure sets the part paths, Bind looks them up once, Init attaches the manager, and Open
 * fills the rows and shows the window. A lock shared by both buttons lets only the first accepted
 * press act until the next Open.
 */
#include "race/PrepareStartWindow.h"

#include "core/ButtonBinding.h"
#include "core/Localizer.h"
#include "core/Logger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/Text.h"
#include "race/CrossSceneData.h"
#include "race/GameplayManagerBase.h"
#include "race/GaragePrepareMissionBase.h"
#include "race/RaceWItem.h"

namespace Gameplay {

// Must come before the first Bind, as later path changes are not looked up.
void PrepareStartWindow::Configure(const engine::Json& v) {
  engine::json::Reader(v, "PrepareStartWindow")
      .Read("numRace", numRacePath_)
      .Read("listItems", rowPaths_)
      .Read("raceBtn", raceBtnPath_)
      .Read("exitBtn", exitBtnPath_);
}

void PrepareStartWindow::Awake() { Bind(); }

void PrepareStartWindow::Bind() {
  // It may sit in a window that is authored hidden: the parts are found before the first use
  // rather than when the object first shows.
  if (bound_) return;
  bound_ = true;
  if (auto* t = GetTransform().Find(numRacePath_)) numRace = t->GetGameObject()->GetComponent<engine::Text>();
  listItems = FindRows(*this, rowPaths_);
  Menu::BindButton(*this, raceBtnPath_, [this] { ClickNext(); });
  Menu::BindButton(*this, exitBtnPath_, [this] { ToMenu(); });
}

void PrepareStartWindow::Init(GameplayManagerBase* manager) {
  Bind();
  gameplayManager = manager;
  // Rows stay hidden until Open has racers to put in them.
  HideRows(listItems);
}

void PrepareStartWindow::Open(const CarsLiderboard& leaderboard) {
  auto* to = CrossSceneData::GetToGameplayData();
  GaragePrepareMissionBase* gpm = to ? to->GetGPM() : nullptr;
  if (numRace) {
    if (gpm && gpm->GetMissionPrepareType() == Menu::MissionPrepareType::Tournament)
      numRace->SetText(Localizer::GetTextLocalize("lb_tournament"));
    else
      numRace->SetText("Level " + std::to_string(gpm ? gpm->VisualLevel() : 0));
  }
  FillLineUp(listItems, leaderboard, std::nullopt);
  isLock = false;
  GetGameObject()->SetActive(true);
}

void PrepareStartWindow::Close() { GetGameObject()->SetActive(false); }

void PrepareStartWindow::ClickNext() {
  // Without a manager the press is ignored and the lock stays open.
  if (isLock || !gameplayManager) return;
  isLock = true;
  gameplayManager->Stage2ToGo(true);
}

void PrepareStartWindow::ToMenu() {
  if (isLock) return;
  isLock = true;
  if (auto* from = CrossSceneData::GetFromGameplayData()) {
    RaceFinish& f = from->GetRaceFinish();
    // Leaving counts as fourth place with isExit set; LastRace gets the result before the manager
    // leaves the race.
    f.rankFinish = 4;
    f.isExit = true;
    if (auto* to = CrossSceneData::GetToGameplayData()) LastRace::Record(f, to->GetRaceInfo());
  }
  if (gameplayManager) gameplayManager->ToMenu();
}

}  // namespace Gameplay
