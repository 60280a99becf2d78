/*
 * Prepares the player for the race and passes the choice on to the race manager: start, leave or
 * skip. Open fills the title and rows, then WaiterAds decides whether a doubled reward may be
 * offered and starts a routine that polls the ads kit until a video is ready. A watched video
 * marks the cross-scene data; an unfinished one starts the polling again. One flag, isLock, is
 * shared by the buttons so that a single action runs at a time, and Open clears it.
 */
#include "race/windows/PrepareStartWindow.h"

#include "core/Analytics.h"
#include "core/GameSettings.h"
#include "core/Localizer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/ui/Text.h"
#include "publisher/DarvAds.h"
#include "race/managers/GameplayManagerBase.h"
#include "race/missions/CrossSceneData.h"
#include "race/missions/GaragePrepareMissionBase.h"
#include "race/missions/LastRace.h"

namespace {

// The first level of this campaign never offers the doubled reward.
constexpr int kNoX2Campaign = 8;
}  // namespace

// ---------------------------------------------------------------- preparation window

const Menu::WidgetTable PrepareStartWindow::kWidgets{
    "PrepareStartWindow",
    {
        {"numRace", &PrepareStartWindow::numRace, "Panel/Title"},
        {"debugSkipRace", &PrepareStartWindow::debugSkipRace, "Panel/DebugSkipButton"},
        {"rewardX2", &PrepareStartWindow::rewardX2, "Panel/X2Button"},
        {"stickerX2", &PrepareStartWindow::stickerX2, "Panel/X2Sticker"},
        {"raceBtnAnimation", &PrepareStartWindow::raceBtnAnimation},
        {"listItems", &PrepareStartWindow::listItems},
        Menu::OnClick("raceBtn", &PrepareStartWindow::ClickNext, "Panel/StartButton"),
        Menu::OnClick("rewardX2", &PrepareStartWindow::X2ForAdsClick, "Panel/X2Button"),
        Menu::OnClick("exitBtn", &PrepareStartWindow::ToMenu, "Panel/ExitButton"),
        Menu::OnClick("debugSkipRace", &PrepareStartWindow::ClickDebugSkipRace, "Panel/DebugSkipButton"),
    }};

void PrepareStartWindow::Configure(const engine::Json& v) { widgets_.Read(v); }

// The parts are bound before the rows are hidden and the skip button is set, since both are
// references that the binding fills.
void PrepareStartWindow::Init(Gameplay::GameplayManagerBase* manager) {
  BindButtons();
  gameplayManager = manager;
  Gameplay::HideRows(listItems);
  SetActivePath(debugSkipRace, GameSettings::isSkipMissionRace);
}

engine::Text* PrepareStartWindow::Title() const { return numRace.Get(); }

void PrepareStartWindow::SetActivePath(const engine::Ref<engine::GameObject>& part, bool active) const {
  if (auto* g = part.Get()) g->SetActive(active);
}

void PrepareStartWindow::RaceButtonAnimation(bool on) const { SetActivePath(raceBtnAnimation, on); }

bool PrepareStartWindow::IsOfferShown() const { return rewardX2 && rewardX2->ActiveSelf(); }

bool PrepareStartWindow::IsStickerShown() const { return stickerX2 && stickerX2->ActiveSelf(); }

void PrepareStartWindow::Open(const std::vector<std::pair<int, Gameplay::CarStatus>>& leaderboard) {
  BindButtons();
  // Without a manager or a mission the window still opens, titled as level 1.
  GaragePrepareMissionBase* mission = gameplayManager ? gameplayManager->GetGPM() : nullptr;
  if (auto* title = Title()) {
    if (mission && mission->GetMissionPrepareType() == Menu::MissionPrepareType::Tournament)
      title->SetText(Localizer::GetTextLocalize("lb_tournament"));
    else
      title->SetText(Localizer::GetTextLocalizeOr("rm_level", "Level") + " " +
                     std::to_string(mission ? mission->VisualLevel() : 1));
  }
  Gameplay::FillLineUp(listItems, leaderboard, std::nullopt);
  isLock = false;
  GetGameObject()->SetActive(true);
  RaceButtonAnimation(false);
  WaiterAds();
}

// Polling ends with the window, so a video that becomes ready later does not bring up the offer.
void PrepareStartWindow::Close() {
  StopRoutine(adsWaiter);
  adsWaiter = {};
  GetGameObject()->SetActive(false);
}

// Runs at every opening and again after an unfinished video. Offer and sticker are hidden before
// the early return, so a tournament or the first level shows neither, whatever was visible
// earlier.
void PrepareStartWindow::WaiterAds() {
  RaceButtonAnimation(false);
  SetActivePath(stickerX2, false);
  SetActivePath(rewardX2, false);
  GaragePrepareMissionBase* mission = gameplayManager ? gameplayManager->GetGPM() : nullptr;
  const bool tournament = mission && mission->GetMissionPrepareType() == Menu::MissionPrepareType::Tournament;
  // Both conditions must hold: level 1 of campaign 8 gets no offer, while level 2 of campaign 8
  // and level 1 of another campaign do.
  const bool firstLevel = mission && mission->CompID() == kNoX2Campaign && mission->VisualLevel() == 1;
  if (tournament || firstLevel) return;
  // The old routine is stopped before a new one takes over the handle; otherwise two would poll
  // and only the later could be stopped.
  StopRoutine(adsWaiter);
  adsWaiter = StartRoutine(RewardX2VideoWaiter());
}

// Ends at the first ready video, after showing the offer. The ads object is fetched anew after
// each wait, because it may have gone while the routine slept.
engine::Routine PrepareStartWindow::RewardX2VideoWaiter() {
  if (!DarvAds::get()) co_return;
  while (true) {
    auto* ads = DarvAds::get();
    if (!ads) co_return;
    if (ads->RewardIsReady()) {
      SetActivePath(rewardX2, true);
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
  // Held until OnAdWatchedCallback, so start, exit and skip do nothing while the video is running.
  isLock = true;
  Menu::Analytics::Send("gameplay_x2Ads_click");
  // Bound to this window: when the video ends after the race scene is gone, nothing is touched.
  ads->RewardShowIgnore(Darv::Ads::dg_OnRewardedNotifier::Bind(this, &PrepareStartWindow::OnAdWatchedCallback), "X2",
                        "1");
  SetActivePath(rewardX2, false);
}

// A finished video leaves the offer hidden, so it cannot be taken twice in one opening. Both
// outcomes release the lock, without which the window's buttons would stay dead.
void PrepareStartWindow::OnAdWatchedCallback(bool isFinish, std::string, std::string) {
  if (isFinish) {
    if (auto* from = CrossSceneData::GetFromGameplayData()) from->SetX2Reward(true);
    SetActivePath(stickerX2, true);
    Menu::Analytics::Send("gameplay_x2Ads_finished");
  } else {
    Menu::Analytics::Send("gameplay_x2Ads_notfinished");
    WaiterAds();
  }
  isLock = false;
}

void PrepareStartWindow::ClickNext() {
  if (isLock || !gameplayManager) return;
  // The lock stays on after the start, so a second tap cannot call Stage2ToGo again.
  isLock = true;
  gameplayManager->Stage2ToGo(true);
}

void PrepareStartWindow::ToMenu() {
  if (isLock) return;
  isLock = true;
  // Leaving before the start is a lost race; its result is still sent.
  if (auto* from = CrossSceneData::GetFromGameplayData()) {
    // A reference, so the rank and the exit mark are written into the cross-scene data itself.
    // They are set before Record, which is passed this result, and before the manager goes to the
    // menu.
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

// Stops the polling when the window is destroyed without having been closed.
void PrepareStartWindow::OnDestroy() { StopRoutine(adsWaiter); }
