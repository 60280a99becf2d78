/*
 * Takes the menu scene from start-up to teardown. Start settles the story and then splits on a
 * pending race record: with one, the first view waits until the record's request calls back;
 * without one, the menu finishes its start at once. Both paths meet in SetFinishProgressLoader,
 * which opens a view, drops the record and only then lets CheckNewCar queue its popups.
 * Separately, the game's timer drives BenzinRecoveryTick, which hands the fuel countdown to
 * listeners through a static event shared by all code in the program.
 */
#include "flow/MenuManager.h"

#include <algorithm>
#include <limits>

#include "core/Analytics.h"
#include "core/GameCore.h"
#include "core/GameSettings.h"
#include "core/Logger.h"
#include "core/MainThreadDispatcher.h"
#include "core/ScreenLoader.h"
#include "core/Timer.h"
#include "data/CarTables.h"
#include "data/DataEnergy.h"
#include "data/DataManager.h"
#include "data/DataPing.h"
#include "data/DataPlayerInit.h"
#include "data/DataUserData.h"
#include "engine/core/Runtime.h"
#include "engine/core/Statics.h"
#include "garage/CarDatabase.h"
#include "garage/CarInfo.h"
#include "garage/CarRules.h"
#include "modes/DataCompain.h"
#include "publisher/DarvAds.h"
#include "race/missions/CrossSceneData.h"
#include "social/DataMail.h"
#include "ui/NewCarOpenInfo.h"
#include "ui/UIManager.h"

namespace Racing {

engine::Ref<MenuManager> MenuManager::instance_;
SafeAction<int, bool> MenuManager::OnBenzinTimerChange;

namespace {}  // namespace

void MenuManager::Awake() { instance_ = this; }

void MenuManager::Start() {
  // A player the server moved from another account has been through the story already.
  auto* init = DataModel<DataPlayerInit>();
  // This has to come before the story check below: setting the flag here is what keeps a migrated
  // player from being sent into the story.
  if (init && init->IsMigrateUser() && !GameSettings::gameSettingSaves.IsHardStoryComplete())
    GameSettings::gameSettingSaves.SetIsHardStoryComplete(true);
  if (!GameSettings::gameSettingSaves.IsHardStoryComplete()) {
    if (auto* core = GameCore::Instance()) core->InitStory(0);
    else Logger::LogError("Menu start without a game core: the story does not start");
  }

  // The mail's read state, before any mail or ping answer of this scene is shown.
  ::Menu::Mail::MailSaver::Init();
  if (auto* race = CrossSceneData::GetFromGameplayData()) {
    // The callback may come after this scene is gone, so it holds a Ref and checks it instead of
    // capturing a bare this.
    engine::Ref<MenuManager> self(this);
    race->FinishRequestToServer([self](bool isSuccess) {
      if (auto* m = self.Get()) m->SetFinishProgressLoader(isSuccess);
    });
  } else {
    SetFinishProgressLoader(false);
    if (auto* ping = DataModel<DataPing>()) ping->LoadData(nullptr);
  }

  benzinSecToRecover = 0;
  Timer::onTick += SafeAction<>::Callback::Bind(this, &MenuManager::BenzinRecoveryTick);
  // Remembered so that OnDestroy takes the handler off the timer only if Start got as far as
  // adding it.
  energySubscribed_ = true;
}

void MenuManager::OnDestroy() {
  if (energySubscribed_) Timer::onTick -= SafeAction<>::Callback::Bind(this, &MenuManager::BenzinRecoveryTick);
  energySubscribed_ = false;
  // The event is static and would keep its listeners beyond this scene, so all of them are dropped
  // here, including any that did not unsubscribe themselves.
  OnBenzinTimerChange.Clear();
  // Another manager may have replaced this one in Awake; its registration must survive the
  // destruction of the older one.
  if (instance_.Get() == this) instance_.Reset();
}

void MenuManager::SetFinishProgressLoader(bool isSuccess) {
  (void)isSuccess;
  if (auto* loader = ScreenLoader::Instance()) loader->SetProgress(100);
  auto* ui = ::Menu::UIManager::Instance();
  // The record is looked up again because this can run from the request's callback, later than the
  // lookup in Start.
  if (auto* race = CrossSceneData::GetFromGameplayData()) {
    if (ParentViewPtr parent = race->GetParentViewToOpen()) {
      if (ui) ui->OpenWindow(parent->viewType, parent->openInfo, parent->previous);
      else Logger::LogError("Menu has no UI manager to reopen ", ::Menu::ToString(parent->viewType));
    }
    // Reached only on the way back from a race; a plain menu start shows no interstitial.
    ShowInterstitialIfDue();
  } else if (ui) {
    ui->OpenWindow(::Menu::ViewType::Lobby, nullptr, nullptr);
  } else {
    Logger::LogError("Menu has no UI manager to open the lobby");
  }
  // Must follow the block above, which still reads the view type, open info and previous view
  // through the record.
  CrossSceneData::DeleteCrossGameplayData();
  CheckNewCar(nullptr);
}

// The count of passed missions must exceed the server option: with showInterAfterLevels at 3,
// three passed missions show nothing and the fourth makes it due. Missing campaign data counts as
// 0 missions, which ends here for any option of 0 or more; missing user data makes the threshold
// 0, so one passed mission is enough.
void MenuManager::ShowInterstitialIfDue() {
  auto* campaigns = DataModel<DataCompain>();
  int32_t passed = campaigns ? campaigns->GetPassedMissionsCount() : 0;
  auto* user = DataModel<DataUserData>();
  int32_t after = user ? user->GetOptions().showInterAfterLevels : 0;
  if (passed <= after) return;
  auto* ads = DarvAds::get();
  if (!ads) {
    Logger::LogWarning("No ads kit: the after-race interstitial is skipped");
    return;
  }
  ::Menu::Analytics::Send(kInterOpenKey);
  // The ads kit may call back on its own thread.
  ads->InterstitialShow(Darv::Ads::dg_OnInterstitialClosed(
      [] { MainThreadDispatcher::Instance().Enqueue([] { ::Menu::Analytics::Send(kInterCloseKey); }); }));
}

// Works in two passes: it first collects an offer for each car that qualifies, then queues them
// all. The last offer has to be known before any popup is opened, because it alone carries the
// workspace flag.
bool MenuManager::CheckNewCar(ParentViewPtr parentView) {
  auto* ui = ::Menu::UIManager::Instance();
  using Info = ::Menu::NewCar::NewCarOpenInfo;

  // Searches both the waiting windows and the opened ones, matching on the car id in their open
  // info. Without a UI manager it answers false, so the offers are still collected and counted in
  // the error below.
  auto alreadyOffered = [&](int32_t carId) {
    if (!ui) return false;
    for (auto& w : ui->Waterfalls())
      if (w.viewType == ::Menu::ViewType::PopupNewcarOpen)
        if (auto* i = dynamic_cast<Info*>(w.param.get()); i && i->carId == carId) return true;
    // The popup on screen offers its car already; queueing it again would show it twice.
    for (auto* view : ui->Views())
      if (view->GetViewType() == ::Menu::ViewType::PopupNewcarOpen && view->IsOpened())
        if (auto* i = dynamic_cast<Info*>(view->GetParamAvailable().get()); i && i->carId == carId) return true;
    return false;
  };

  std::vector<std::shared_ptr<Info>> offers;
  auto* catalogue = CarDatabase::Current();
  for (const CarInfo& car : catalogue ? catalogue->carInfos : std::vector<CarInfo>{}) {
    // The garage's rule: not owned, some shards, and at least its opening price (a star the
    // price table lacks is logged and costs nothing).
    if (!::Menu::StarsUp::IsReadyToOpen(car)) continue;
    const auto row = car.CarStatic();
    // Guards against a catalogue that lists the same car id twice; the queue cannot show this yet,
    // as nothing is opened until the loop has ended.
    bool listed = std::any_of(offers.begin(), offers.end(), [&](auto& o) { return o->carId == car.Id(); });
    if (listed || alreadyOffered(car.Id())) continue;
    auto info = std::make_shared<Info>();
    info->carId = car.Id();
    info->parentView = parentView;
    info->isOpenWorkspace = false;
    info->starsToOpen = row->minStarsToOpen;
    offers.push_back(std::move(info));
  }
  if (offers.empty()) return false;
  if (!ui) {
    Logger::LogError("Menu has no UI manager to offer ", offers.size(), " new cars");
    return false;
  }
  // One offer per check gets the flag: three new cars give false, false, true. The list is known
  // not to be empty here, which back() needs.
  offers.back()->isOpenWorkspace = true;
  for (auto& info : offers)
    Logger::Log("New car ", info->carId, " is ready to open at ", info->starsToOpen, " stars: its popup is queued",
                info->isOpenWorkspace ? " (the last of this check)" : "");
  for (auto& info : offers) ui->OpenWindow(::Menu::ViewType::PopupNewcarOpen, info, parentView);
  return true;
}

void MenuManager::SubscribeOnEnergyTimerChange(::Menu::ResType type, const BenzinTimerCallback& callback) {
  if (type != ::Menu::ResType::Benzin) return;
  OnBenzinTimerChange += callback;
}

void MenuManager::UnsubscribeOnEnergyTimerChange(::Menu::ResType type, const BenzinTimerCallback& callback) {
  if (type != ::Menu::ResType::Benzin) return;
  OnBenzinTimerChange -= callback;
}

// While the tank is full the stored seconds are left as they were, so listeners should look at the
// full flag first. Without energy data no event is raised at all.
void MenuManager::BenzinRecoveryTick() {
  auto* energy = DataModel<DataEnergy>();
  if (!energy) return;
  bool full = energy->BenzCur() >= energy->BenzMax();
  if (!full) {
    // Only read while the tank is not full: the getter asks the server once the moment passed.
    int64_t left = energy->BenzAddDatetime() - Timer::ServerTimeNow();
    // Clamped while still 64-bit, so that the narrowing to int below cannot change the value. A
    // difference of 90 stays 90, and a moment already passed gives a negative number, which
    // listeners must expect.
    left = std::clamp<int64_t>(left, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    benzinSecToRecover = static_cast<int>(left);
  }
  OnBenzinTimerChange.Invoke(benzinSecToRecover, full);
}

void MenuManager::ChangeScene() {
  // Deferred to the next frame: the caller is a handler of this scene, which the load destroys.
  if (auto* rt = engine::Runtime::Current()) rt->Scenes().LoadSceneAsync(2);
}

}  // namespace Racing

namespace {
// Back to the start state (tests run every reset before each case).
[[maybe_unused]] const bool kStaticsReset =
    engine::Statics::OnReset([] { Racing::MenuManager::OnBenzinTimerChange.Clear(); });
}  // namespace
