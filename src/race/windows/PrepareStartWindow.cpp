#include "race/windows/PrepareStartWindow.h"

#include "core/Analytics.h"
#include "core/ButtonBinding.h"
#include "core/GameSettings.h"
#include "core/Localizer.h"
#include "core/Logger.h"
#include "core/WidgetFind.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/Text.h"
#include "publisher/DarvAds.h"
#include "race/missions/CrossSceneData.h"
#include "race/missions/LastRace.h"
#include "race/managers/GameplayManagerBase.h"
#include "race/missions/GaragePrepareMissionBase.h"

namespace {

// The first level of this campaign never offers the doubled reward.
constexpr int kNoX2Campaign = 8;
}  // namespace

// ---------------------------------------------------------------- preparation window

void PrepareStartWindow::Configure(const engine::Json& v) {
  engine::json::Reader(v, "PrepareStartWindow")
      .Read("numRace", numRace_)
      .Read("debugSkipRace", debugSkipRace_)
      .Read("rewardX2", rewardX2_)
      .Read("raceBtn", raceBtn_)
      .Read("exitBtn", exitBtn_)
      .Read("stickerX2", stickerX2_)
      .Read("raceBtnAnimation", raceBtnAnimation_)
      .Read("listItems", listItemPaths_);
}

void PrepareStartWindow::BindButtons() {
  if (bound_) return;
  bound_ = true;
  listItems = Gameplay::FindRows(*this, listItemPaths_);
  Menu::BindButton(*this, raceBtn_, [this] { ClickNext(); });
  Menu::BindButton(*this, rewardX2_, [this] { X2ForAdsClick(); });
  Menu::BindButton(*this, exitBtn_, [this] { ToMenu(); });
  Menu::BindButton(*this, debugSkipRace_, [this] { ClickDebugSkipRace(); });
}

void PrepareStartWindow::Init(Gameplay::GameplayManagerBase* manager) {
  BindButtons();
  gameplayManager = manager;
  Gameplay::HideRows(listItems);
  SetActivePath(debugSkipRace_, GameSettings::isSkipMissionRace);
}

engine::Text* PrepareStartWindow::Title() const { return Menu::FindWidget<engine::Text>(*this, numRace_); }

void PrepareStartWindow::SetActivePath(const std::string& path, bool active) const {
  if (auto* t = GetTransform().Find(path)) t->GetGameObject()->SetActive(active);
}

void PrepareStartWindow::RaceButtonAnimation(bool on) const {
  if (raceBtnAnimation_.empty()) return;
  SetActivePath(raceBtnAnimation_, on);
}

bool PrepareStartWindow::IsOfferShown() const {
  auto* t = GetTransform().Find(rewardX2_);
  return t && t->GetGameObject()->ActiveSelf();
}

bool PrepareStartWindow::IsStickerShown() const {
  auto* t = GetTransform().Find(stickerX2_);
  return t && t->GetGameObject()->ActiveSelf();
}

void PrepareStartWindow::Open(const std::vector<std::pair<int, Gameplay::CarStatus>>& leaderboard) {
  BindButtons();
  GaragePrepareMissionBase* mission = gameplayManager ? gameplayManager->GetGPM() : nullptr;
  if (auto* title = Title()) {
    if (mission && mission->GetMissionPrepareType() == Menu::MissionPrepareType::Tournament)
      title->SetText(Localizer::GetTextLocalize("lb_tournament"));
    else
      title->SetText("Level " + std::to_string(mission ? mission->VisualLevel() : 1));
  }
  Gameplay::FillLineUp(listItems, leaderboard, std::nullopt);
  isLock = false;
  GetGameObject()->SetActive(true);
  RaceButtonAnimation(false);
  WaiterAds();
}

void PrepareStartWindow::Close() {
  StopRoutine(adsWaiter);
  adsWaiter = {};
  GetGameObject()->SetActive(false);
}

void PrepareStartWindow::WaiterAds() {
  RaceButtonAnimation(false);
  SetActivePath(stickerX2_, false);
  SetActivePath(rewardX2_, false);
  GaragePrepareMissionBase* mission = gameplayManager ? gameplayManager->GetGPM() : nullptr;
  const bool tournament = mission && mission->GetMissionPrepareType() == Menu::MissionPrepareType::Tournament;
  const bool firstLevel = mission && mission->CompID() == kNoX2Campaign && mission->VisualLevel() == 1;
  if (tournament || firstLevel) return;
  StopRoutine(adsWaiter);
  adsWaiter = StartRoutine(RewardX2VideoWaiter());
}

engine::Routine PrepareStartWindow::RewardX2VideoWaiter() {
  if (!DarvAds::get()) co_return;
  while (true) {
    auto* ads = DarvAds::get();
    if (!ads) co_return;
    if (ads->RewardIsReady()) {
      SetActivePath(rewardX2_, true);
      co_return;
    }
    co_await engine::WaitSeconds{kAdPoll};
  }
}

void PrepareStartWindow::X2ForAdsClick() {
  RaceButtonAnimation(true);
  if (isLock) return;
  auto* ads = DarvAds::get();
  if (!ads) return;
  isLock = true;
  Menu::Analytics::Send("gameplay_x2Ads_click");
  // Bound to this window: when the video ends after the race scene is gone, nothing is touched.
  ads->RewardShowIgnore(Darv::Ads::dg_OnRewardedNotifier::Bind(this, &PrepareStartWindow::OnAdWatchedCallback), "X2",
                        "1");
  SetActivePath(rewardX2_, false);
}

void PrepareStartWindow::OnAdWatchedCallback(bool isFinish, std::string, std::string) {
  if (isFinish) {
    if (auto* from = CrossSceneData::GetFromGameplayData()) from->SetX2Reward(true);
    SetActivePath(stickerX2_, true);
    Menu::Analytics::Send("gameplay_x2Ads_finished");
  } else {
    Menu::Analytics::Send("gameplay_x2Ads_notfinished");
    WaiterAds();
  }
  isLock = false;
}

void PrepareStartWindow::ClickNext() {
  if (isLock || !gameplayManager) return;
  isLock = true;
  gameplayManager->Stage2ToGo(true);
}

void PrepareStartWindow::ToMenu() {
  if (isLock) return;
  isLock = true;
  // Leaving before the start is a lost race; its result is still sent.
  if (auto* from = CrossSceneData::GetFromGameplayData()) {
    RaceFinish& f = from->GetRaceFinish();
    f.rankFinish = 4;
    f.isExit = true;
    if (auto* to = CrossSceneData::GetToGameplayData()) LastRace::Record(f, to->GetRaceInfo());
  }
  if (gameplayManager) gameplayManager->ToMenu();
}

void PrepareStartWindow::ClickDebugSkipRace() {
  if (isLock || !gameplayManager) return;
  isLock = true;
  gameplayManager->SkipRaceForDebug();
}

void PrepareStartWindow::OnDestroy() { StopRoutine(adsWaiter); }
