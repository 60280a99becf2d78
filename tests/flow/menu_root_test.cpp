// The menu scene's root: the first view after start-up or after a race, the interstitial rule,
// the new-car check and the fuel-recovery countdown.
#include <gtest/gtest.h>

#include "core/Analytics.h"
#include "core/GameSettings.h"
#include "core/ScreenLoader.h"
#include "core/Timer.h"
#include "data/CarTables.h"
#include "data/DataEnergy.h"
#include "data/DataManager.h"
#include "data/DataPing.h"
#include "data/DataPlayerInit.h"
#include "data/DataUserData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Templates.h"
#include "flow/MenuManager.h"
#include "garage/CarDatabase.h"
#include "garage/CarInfo.h"
#include "garage/CarRules.h"
#include "garage/CarSetting.h"
#include "modes/DataCompain.h"
#include "publisher/AdsClientDummy.h"
#include "publisher/AdsPlatform.h"
#include "publisher/DarvAds.h"
#include "race/missions/CrossSceneData.h"
#include "race/missions/GaragePrepareMissionBase.h"
#include "support/menu/MenuFixture.h"
#include "ui/NewCarOpenInfo.h"

namespace {

using Menu::ViewType;
using menutest::TagInfo;
using menutest::ViewSpec;
using Racing::MenuManager;

/// An ads client that counts interstitials and has one to show.
class CountingAds : public Darv::Ads::Platforms::Dummy::ClientDummy {
 public:
  // The platform owns the client, so the count lives in the test and is reached by reference. It
  // must outlive the client's last call.
  CountingAds(Darv::Ads::Platforms::IOnPlatform& p, int& shown) : ClientDummy(p), shown_(shown) {}
  // Reports an advert as shown but never reports it closed. The test sends the closing call
  // itself, which lets it check the two events apart.
  bool InterstitialShow() override {
    ++shown_;
    return true;
  }

 private:
  int& shown_;
};

/// The ping request, counted instead of sent.
class CountingPing : public DataPing {
 public:
  explicit CountingPing(int& pings) : pings_(pings) {}
  // The callback is dropped, so a ping is never answered and the menu has to open without waiting
  // for one.
  void LoadData(DataCallback, const DataArgs&) override { ++pings_; }

 private:
  int& pings_;
};

/// The mission object of a race that has just ended: it keeps the finish request until the test
/// answers it.
class RecordingMission : public ModeMission {
 public:
  RecordingMission() : ModeMission(Menu::GameplayModType::Compaign) {}
  Menu::MissionPrepareType GetMissionPrepareType() const override { return Menu::MissionPrepareType::Compaign; }
  int VisualLevel() const override { return 1; }
  int Level() const override { return 1; }
  // The same id as the campaign that PassedLevels fills, so the race and the passed levels belong
  // to one campaign.
  int CompID() const override { return 8; }
  void StartRequestToServer(std::function<void(bool)>) override {}
  // Holding the callback leaves the request open for as long as the test likes, so the state
  // between request and answer can be checked.
  void FinishRequestToServer(std::function<void(bool)> callback) override {
    ++finishRequests;
    done = std::move(callback);
  }
  int finishRequests = 0;
  std::function<void(bool)> done;
};

/// The race record a race leaves behind, with its mission object naming the view to reopen.
struct PendingRace {
  // Shared with the cross-scene record. The test can still count requests and give the answer
  // after the menu root has dropped that record.
  std::shared_ptr<RecordingMission> mission = std::make_shared<RecordingMission>();
  explicit PendingRace(std::shared_ptr<ParentView> parent = nullptr) {
    mission->parentView = std::move(parent);
    auto record = std::make_shared<CrossGameplayData>();
    record->SetGPM(mission);
    CrossSceneData::CreateGameplayData(record);
  }
  // Looks at the global record and not at this object, so it tells whether a race is still waiting
  // for the menu.
  static bool Pending() { return CrossSceneData::GetFromGameplayData() != nullptr; }
  int FinishRequests() const { return mission->finishRequests; }
  /// The server answers the finish request.
  void Answer(bool success) {
    // The callback is taken out and the member cleared before the call, so each request is
    // answered at most once. If no request was made there is no callback and nothing happens.
    auto cb = std::move(mission->done);
    mission->done = nullptr;
    if (cb) cb(success);
  }
};

class MenuRootTest : public menutest::MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    GameSettings::gameSettingSaves.SetIsHardStoryComplete(true);
    // The models the menu root reads, with the ping counted.
    DataManager::SetModelRegistration([this](DataManager& dm) {
      dm.Register(std::make_unique<DataPlayerInit>(), "DataPlayerInit");
      dm.Register(std::make_unique<DataUserData>(), "DataUserData");
      dm.Register(std::make_unique<DataEnergy>(), "DataEnergy");
      dm.Register(std::make_unique<DataCompain>(), "DataCompain");
      // The type is named so that the counting model is registered as DataPing. Left to deduction
      // it would be registered under its own class, and a lookup of DataPing would not find it.
      dm.Register<DataPing>(std::make_unique<CountingPing>(pings), "DataPing");
    });
    dm = engine::GameObject::Create("Data")->AddComponent<DataManager>();
    dm->Init();
    CarDatabase::SetCurrent(&catalogue);
  }
  void TearDown() override {
    // The current catalogue points at a member of this fixture and the registration captures the
    // fixture itself, so both are unhooked before the fixture goes away.
    CarDatabase::SetCurrent(nullptr);
    DataManager::SetModelRegistration(nullptr);
    MenuFixture::TearDown();
  }
  /// The usual menu: lobby, garage, the new-car popup (queued), then the manager.
  void MakeMenu() {
    AddView({ViewType::Lobby});
    AddView({ViewType::Garage});
    AddView({.type = ViewType::PopupNewcarOpen, .waterfall = true});
    MakeManager();
  }
  /// The menu root; its start runs on the next frame.
  MenuManager* MakeRoot() {
    auto* g = engine::GameObject::Create("MenuManager");
    return g->AddComponent<MenuManager>();
  }
  /// The server's option "ShowI": interstitials after this many passed levels.
  void ShowInterAfter(int levels) {
    dm->GetDataModel<DataUserData>()->ParseMyselfData(
        {{"Options", {{"ShowI", levels}}}, {"Myself", engine::Json::object()}});
  }
  /// The main campaign with that many levels passed.
  void PassedLevels(int passed) {
    engine::Json levels = engine::Json::array();
    for (int l = 1; l <= passed; ++l) levels.push_back({{"Lev", l}, {"Stars", 2}});
    dm->GetDataModel<DataCompain>()->ParseJson(engine::Json{{"Campaigns", {{{"ID", 8}, {"Levels", levels}}}}});
  }
  /// A catalogue car that opens at minStars stars, with its static row.
  struct Car {
    int id, stars, shards, minStars;
  };
  // Replaces the catalogue and the static rows together, so the two always describe the same cars.
  // Ids are not checked for duplicates, and the queue test relies on that to list one car twice.
  void SetCars(const std::vector<Car>& cars) {
    catalogue.carInfos.clear();
    dm->carStaticDatabase->listStaticSettings.clear();
    for (const Car& c : cars) {
      catalogue.carInfos.push_back(CarInfo::FromJson(engine::Json{{"carType", c.id}}, &catalogue));
      auto setting = std::make_shared<CarSetting>();
      setting->m_id = c.id;
      catalogue.carInfos.back().carSetting = setting;
      catalogue.carInfos.back().stars = c.stars;
      catalogue.carInfos.back().SetShards(c.shards);
      CarStatic row;
      row.id = c.id;
      row.minStarsToOpen = c.minStars;
      dm->carStaticDatabase->listStaticSettings.push_back(row);
    }
  }
  /// Shards each star level costs, from level 0.
  void StarPrices(const std::vector<int>& shards) {
    auto& rows = dm->carStarsUpPriceDatabase->listPricesStars;
    rows.clear();
    for (int n : shards) rows.push_back({n, 0});
  }
  void SetFuel(int cur, int max, int64_t nextTick) {
    dm->GetDataModel<DataEnergy>()->UserEnergyUpdate(
        engine::Json{{"Energy", {{"BenzCur", cur}, {"BenzMax", max}, {"BenzNextTick", nextTick}}}});
  }
  BaseView* View(ViewType t) { return ui->GetViewController(t); }
  int pings = 0;
  DataManager* dm = nullptr;
  CarDatabase catalogue;
};

TEST_F(MenuRootTest, FirstEntryFillsTheLoaderPingsOnceAndOpensTheLobby) {
  MakeMenu();
  auto* g = engine::Templates::Instantiate("loader/ScreenLoader");
  auto* sl = g->GetComponent<ScreenLoader>();
  sl->ActivateScreenLoader(ScreenLoader::SLType::ProgressBar, ScreenLoader::ScreenVariantType::LoaderGame,
                           engine::Action<>([] {}));
  // The value at which start-up leaves the bar before the menu scene loads. The root's first frame
  // has to fill it from there to 100.
  sl->SetProgress(51);
  MakeRoot();
  Frames(1);
  EXPECT_EQ(sl->Target(), 100);
  EXPECT_EQ(pings, 1);
  EXPECT_TRUE(View(ViewType::Lobby)->IsOpened());
  Frames(10);
  EXPECT_EQ(pings, 1);
}

// With a race waiting, the root sends the finish request and opens nothing until the answer comes.
// Success and failure both lead to the reopening, so a failed request cannot leave the player
// without a view.
TEST_F(MenuRootTest, AfterARaceTheResultIsSentOnceAndTheNamedViewReopens) {
  struct Case {
    const char* name;
    bool success;
    bool hasParent;
  } cases[] = {
      {"answered", true, true},
      {"failed request still reopens", false, true},
      {"no parent view opens nothing", true, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each round begins with an empty scene, so a view or root from the round before cannot
    // satisfy a check.
    for (auto* root : runtime->Scenes().ActiveScene().RootObjects()) engine::GameObject::DestroyImmediate(root);
    MakeMenu();
    // The garage is the view to reopen and the lobby is only the link behind it. The lobby must
    // stay closed, while the garage receives this same link as its way back.
    auto lobbyLink = std::make_shared<const ParentView>(nullptr, ViewType::Lobby, nullptr);
    PendingRace race(c.hasParent
                         ? std::make_shared<ParentView>(lobbyLink, ViewType::Garage, std::make_shared<TagInfo>(5))
                         : nullptr);
    pings = 0;
    MakeRoot();
    Frames(5);
    EXPECT_EQ(race.FinishRequests(), 1);
    // The first entry sends a ping, but an entry after a race does not.
    EXPECT_EQ(pings, 0);
    EXPECT_FALSE(View(ViewType::Lobby)->IsOpened()) << "nothing opens before the answer";
    EXPECT_FALSE(View(ViewType::Garage)->IsOpened());

    race.Answer(c.success);
    EXPECT_FALSE(race.Pending()) << "the record goes once the view is open";
    EXPECT_FALSE(View(ViewType::Lobby)->IsOpened());
    BaseView* garage = View(ViewType::Garage);
    EXPECT_EQ(garage->IsOpened(), c.hasParent);
    if (c.hasParent) {
      EXPECT_EQ(dynamic_cast<TagInfo*>(garage->GetParamAvailable().get())->value, 5);
      EXPECT_EQ(garage->GetParentView()->previous, lobbyLink);
    }
    Frames(5);
    EXPECT_EQ(race.FinishRequests(), 1);
  }
}

TEST_F(MenuRootTest, InterstitialAfterARaceOnlyPastTheServersLevelCount) {
  int shown = 0;
  // The factory has to be in place before the kit is initialised, since the kit's client is made
  // through it.
  Darv::Ads::Platforms::Platform::SetClientFactory(
      [&](Darv::Ads::Platforms::IOnPlatform& p, const Darv::Ads::Platforms::InitArgs&) {
        return std::make_unique<CountingAds>(p, shown);
      });
  ASSERT_TRUE(DarvAds::Init());
  auto* analytics = engine::GameObject::Create("Analytics")->AddComponent<Menu::Analytics>();
  analytics->Init();
  ShowInterAfter(3);
  MakeMenu();
  // The limit is 3 and has to be exceeded: three passed levels show nothing, four show one advert.
  // The quiet case comes first because the event log is not cleared between rounds, so an earlier
  // opening event would still be found.
  struct Case {
    int passed;
    int expectShown;
  } cases[] = {{3, 0}, {4, 1}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.passed);
    shown = 0;
    PassedLevels(c.passed);
    PendingRace race(std::make_shared<ParentView>(nullptr, ViewType::Garage, nullptr));
    auto* root = MakeRoot();
    // The root starts on this frame and hands over its callback. An answer given sooner would find
    // none and do nothing.
    Frames(1);
    race.Answer(true);
    EXPECT_EQ(shown, c.expectShown);
    EXPECT_EQ(HasEvent("inter_open"), c.expectShown > 0);
    engine::GameObject::DestroyImmediate(root->GetGameObject());
  }
  EXPECT_FALSE(HasEvent("inter_close"));
  Darv::Ads::Platforms::Platform::Instance().OnInterstitialClosed();
  Frames(2);
  EXPECT_TRUE(HasEvent("inter_close"));
}

TEST_F(MenuRootTest, NewCarCheckTable) {
  MakeMenu();
  auto* root = MakeRoot();
  // Star levels 0, 1, 2 cost 10, 20, 30 shards; level 3 has no row.
  StarPrices({10, 20, 30});
  // Opening costs the sum of the levels below the required stars. For two stars that is 10 + 20 =
  // 30, so 30 shards are enough and 29 are not.
  struct Case {
    const char* name;
    Car car;  // id, stars, shards, stars to open
    bool offered;
  } cases[] = {
      {"exactly the summed prices", {1, 0, 30, 2}, true},
      {"one shard short", {2, 0, 29, 2}, false},
      {"already owned", {3, 1, 500, 1}, false},
      {"no shards", {4, 0, 0, 1}, false},
      // The garage's rule: the missing row is logged and costs nothing, so opening costs 60.
      {"a star level without a price row", {5, 0, 60, 4}, true},
      {"short of the priced rows", {7, 0, 59, 4}, false},
      {"one star", {6, 0, 10, 1}, true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui->CloseAllWindows();
    // The manager holds the popup queue, so a new one is made for each case and an offer from the
    // last round cannot be counted again.
    engine::GameObject::DestroyImmediate(ui->GetGameObject());
    MakeManager();
    SetCars({c.car});
    EXPECT_EQ(root->CheckNewCar(nullptr), c.offered);
    EXPECT_EQ(ui->Waterfalls().size(), c.offered ? 1u : 0u);
    // One price for the menu's offer and the garage's counter.
    const CarInfo* info = CarDatabase::Current()->GetCarInfoAtId(c.car.id);
    ASSERT_NE(info, nullptr);
    // Owned cars are left out because the price alone does not decide for them: the car with one
    // star has 500 shards, more than enough, and still must not be offered.
    if (c.car.stars == 0) {
      EXPECT_EQ(c.offered, info->Shards() >= Menu::StarsUp::GetShardsToOpenCar(*info));
    }
  }
}

TEST_F(MenuRootTest, NewCarCheckQueuesEachCarOnceAndMarksTheLastForTheWorkspace) {
  MakeMenu();
  auto* root = MakeRoot();
  Frames(1);  // the lobby opens
  StarPrices({5, 5, 5, 5, 5, 5, 5});
  // Car 10 is listed twice and must be queued once. The workspace mark falls on car 11, the last
  // one queued, although the last catalogue entry is the repeated car 10.
  SetCars({{10, 0, 5, 1}, {11, 0, 5, 1}, {10, 0, 5, 1}});
  auto parent = ui->GetParentView();
  ASSERT_TRUE(root->CheckNewCar(parent));
  using Info = Menu::NewCar::NewCarOpenInfo;
  auto& queue = ui->Waterfalls();
  ASSERT_EQ(queue.size(), 2u);
  auto* a = dynamic_cast<Info*>(queue[0].param.get());
  auto* b = dynamic_cast<Info*>(queue[1].param.get());
  EXPECT_EQ(a->carId, 10);
  EXPECT_FALSE(a->isOpenWorkspace);
  EXPECT_EQ(b->carId, 11);
  EXPECT_TRUE(b->isOpenWorkspace);
  EXPECT_EQ(a->parentView, parent);
  EXPECT_EQ(a->starsToOpen, 1);

  // Queued already: nothing new. Shown already (the popup is open): nothing new either.
  EXPECT_FALSE(root->CheckNewCar(nullptr));
  // Enough frames for the first queued popup to open, which takes the queue from two entries to
  // one. Car 10 is then no longer queued, so the next check has to recognise it from the open
  // popup.
  Frames(30);
  ASSERT_TRUE(View(ViewType::PopupNewcarOpen)->IsOpened());
  ASSERT_EQ(ui->Waterfalls().size(), 1u);
  EXPECT_FALSE(root->CheckNewCar(nullptr));
  EXPECT_EQ(ui->Waterfalls().size(), 1u);
}

TEST_F(MenuRootTest, FuelTimerTicksWithTheSecondsLeftAndOnlyBenzinSubscribes) {
  MakeMenu();
  MakeRoot();
  Frames(1);
  std::vector<std::pair<int, bool>> seen, ignored;
  // Kept in a variable because unsubscribing needs the very callback that was subscribed.
  MenuManager::BenzinTimerCallback cb([&](int s, bool full) { seen.push_back({s, full}); });
  MenuManager::BenzinTimerCallback other([&](int s, bool full) { ignored.push_back({s, full}); });
  MenuManager::SubscribeOnEnergyTimerChange(Menu::ResType::Benzin, cb);
  MenuManager::SubscribeOnEnergyTimerChange(Menu::ResType::Gold, other);
  EXPECT_EQ(MenuManager::OnBenzinTimerChange.Count(), 1u);

  SetFuel(3, 10, Timer::ServerTimeNow() + 42);
  Timer::onTick.Invoke();
  // With a full tank there is no next tick to count down to. The expected second call therefore
  // repeats the last value, 42, and only the full flag changes.
  SetFuel(10, 10, 0);
  Timer::onTick.Invoke();
  EXPECT_EQ(seen, (std::vector<std::pair<int, bool>>{{42, false}, {42, true}}));
  EXPECT_TRUE(ignored.empty());

  // The callback is subscribed, but for another resource. The call must be ignored and must not
  // remove it, so the count stays at one.
  MenuManager::UnsubscribeOnEnergyTimerChange(Menu::ResType::Gold, cb);
  EXPECT_EQ(MenuManager::OnBenzinTimerChange.Count(), 1u);
  MenuManager::UnsubscribeOnEnergyTimerChange(Menu::ResType::Benzin, cb);
  EXPECT_EQ(MenuManager::OnBenzinTimerChange.Count(), 0u);
}

TEST_F(MenuRootTest, DestroyingTheRootStopsTheTickAndClearsTheTimerEvent) {
  MakeMenu();
  auto* root = MakeRoot();
  Frames(1);
  int calls = 0;
  SetFuel(1, 2, Timer::ServerTimeNow() + 30);
  MenuManager::SubscribeOnEnergyTimerChange(Menu::ResType::Benzin,
                                            MenuManager::BenzinTimerCallback([&](int, bool) { ++calls; }));
  Timer::onTick.Invoke();
  EXPECT_EQ(calls, 1);
  engine::GameObject::DestroyImmediate(root->GetGameObject());
  // A tick after the root is gone must reach nobody. The timer event is static and would otherwise
  // carry its subscribers into the next menu scene.
  Timer::onTick.Invoke();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(MenuManager::OnBenzinTimerChange.Empty());
  EXPECT_EQ(MenuManager::Instance(), nullptr);
}

}  // namespace
