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

void PrepareStartWindow::Configure(const engine::Json& v) {
  engine::json::Reader(v, "PrepareStartWindow")
      .Read("numRace", numRacePath_)
      .Read("listItems", rowPaths_)
      .Read("raceBtn", raceBtnPath_)
      .Read("exitBtn", exitBtnPath_);
}

void PrepareStartWindow::Awake() {
  if (auto* t = GetTransform().Find(numRacePath_)) numRace = t->GetGameObject()->GetComponent<engine::Text>();
  listItems.clear();
  for (const auto& p : rowPaths_)
    if (auto* t = GetTransform().Find(p)) listItems.emplace_back(t->GetGameObject()->GetComponent<RaceWItem>());
  Menu::BindButton(*this, raceBtnPath_, [this] { ClickNext(); });
  Menu::BindButton(*this, exitBtnPath_, [this] { ToMenu(); });
}

void PrepareStartWindow::Init(GameplayManagerBase* manager) {
  gameplayManager = manager;
  for (auto& row : listItems)
    if (row) row->GetGameObject()->SetActive(false);
}

void PrepareStartWindow::Open(const std::vector<std::pair<int, CarStatus>>& leaderboard) {
  auto* to = CrossSceneData::GetToGameplayData();
  GaragePrepareMissionBase* gpm = to ? to->GetGPM() : nullptr;
  if (numRace) {
    if (gpm && gpm->GetMissionPrepareType() == Menu::MissionPrepareType::Tournament)
      numRace->SetText(Localizer::GetTextLocalize("lb_tournament"));
    else
      numRace->SetText("Level " + std::to_string(gpm ? gpm->VisualLevel() : 0));
  }
  size_t next = 1;
  for (const auto& [id, st] : leaderboard) {
    const size_t index = st.isUser ? 0 : next++;
    RaceWItem* row = index < listItems.size() ? listItems[index].Get() : nullptr;
    if (!row) continue;
    row->InitElement(st, true);
    if (st.isUser) row->SetUser(false);
    row->SetNameColor(st.isUser ? 0 : 3);
    row->SetPower(st.power);
    row->GetGameObject()->SetActive(true);
  }
  isLock = false;
  GetGameObject()->SetActive(true);
}

void PrepareStartWindow::Close() { GetGameObject()->SetActive(false); }

void PrepareStartWindow::ClickNext() {
  if (isLock || !gameplayManager) return;
  isLock = true;
  gameplayManager->Stage2ToGo(true);
}

void PrepareStartWindow::ToMenu() {
  if (isLock) return;
  isLock = true;
  if (auto* from = CrossSceneData::GetFromGameplayData()) {
    RaceFinish& f = from->GetRaceFinish();
    f.rankFinish = 4;
    f.isExit = true;
    if (auto* to = CrossSceneData::GetToGameplayData()) LastRace::Record(f, to->GetRaceInfo());
  }
  if (gameplayManager) gameplayManager->ToMenu();
}

}  // namespace Gameplay
