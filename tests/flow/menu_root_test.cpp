// The menu scene's root: the first view after start-up or after a race, the interstitial rule,
// the new-car check and the fuel-recovery countdown.
#include <gtest/gtest.h>

#include "core/Analytics.h"
#include "core/GameSettings.h"
#include "core/ScreenLoader.h"
#include "core/Timer.h"
#include "app/GameBoot.h"
#include "data/DataManager.h"
#include "data/DataUserData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Json.h"
#include "publisher/AdsClientDummy.h"
#include "publisher/AdsPlatform.h"
#include "publisher/DarvAds.h"
#include "support/menu/MenuFixture.h"
#include "ui/NewCarOpenInfo.h"

namespace {

using Menu::ViewType;
using menutest::FakeRaceReturn;
using menutest::TagInfo;
using menutest::ViewSpec;
using Racing::MenuManager;

/// An ads client that counts interstitials and has one to show.
class CountingAds : public Darv::Ads::Platforms::Dummy::ClientDummy {
 public:
  CountingAds(Darv::Ads::Platforms::IOnPlatform& p, int& shown) : ClientDummy(p), shown_(shown) {}
  bool InterstitialShow() override {
    ++shown_;
    return true;
  }

 private:
  int& shown_;
};

class MenuRootTest : public menutest::MenuFixture {
 protected:
  void SetUp() override {
    MenuFixture::SetUp();
    GameSettings::gameSettingSaves.SetIsHardStoryComplete(true);
    MenuManager::Services().sendPing = [this] { ++pings; };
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
  /// The registry of data models with the server's option "ShowI".
  void Models(int showInterAfterLevels) {
    auto* g = engine::GameObject::Create("Data");
    auto* dm = g->AddComponent<DataManager>();
    dm->Init();
    dm->GetDataModel<DataUserData>()->ParseMyselfData(
        {{"Options", {{"ShowI", showInterAfterLevels}}}, {"Myself", engine::Json::object()}});
  }
  BaseView* View(ViewType t) { return ui->GetViewController(t); }
  int pings = 0;
};

TEST_F(MenuRootTest, FirstEntryFillsTheLoaderPingsOnceAndOpensTheLobby) {
  MakeMenu();
  auto* g = engine::Templates::Instantiate("loader/ScreenLoader");
  auto* sl = g->GetComponent<ScreenLoader>();
  sl->ActivateScreenLoader(ScreenLoader::SLType::ProgressBar, ScreenLoader::ScreenVariantType::LoaderGame,
                           engine::Action<>([] {}));
  sl->SetProgress(51);
  auto race = std::make_shared<FakeRaceReturn>();
  race->pending = false;
  MenuManager::Services().raceReturn = race;
  MakeRoot();
  Frames(1);
  EXPECT_EQ(sl->Target(), 100);
  EXPECT_EQ(pings, 1);
  EXPECT_EQ(race->finishRequests, 0);
  EXPECT_TRUE(View(ViewType::Lobby)->IsOpened());
  Frames(10);
  EXPECT_EQ(pings, 1);
}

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
    for (auto* root : runtime->Scenes().ActiveScene().RootObjects()) engine::GameObject::DestroyImmediate(root);
    MakeMenu();
    auto race = std::make_shared<FakeRaceReturn>();
    auto lobbyLink = std::make_shared<const ParentView>(nullptr, ViewType::Lobby, nullptr);
    if (c.hasParent) race->parent = std::make_shared<const ParentView>(lobbyLink, ViewType::Garage, std::make_shared<TagInfo>(5));
    MenuManager::Services().raceReturn = race;
    pings = 0;
    MakeRoot();
    Frames(5);
    EXPECT_EQ(race->finishRequests, 1);
    EXPECT_EQ(pings, 0);
    EXPECT_FALSE(View(ViewType::Lobby)->IsOpened()) << "nothing opens before the answer";
    EXPECT_FALSE(View(ViewType::Garage)->IsOpened());

    race->Answer(c.success);
    EXPECT_EQ(race->deletes, 1);
    EXPECT_FALSE(race->pending);
    EXPECT_FALSE(View(ViewType::Lobby)->IsOpened());
    BaseView* garage = View(ViewType::Garage);
    EXPECT_EQ(garage->IsOpened(), c.hasParent);
    if (c.hasParent) {
      EXPECT_EQ(dynamic_cast<TagInfo*>(garage->GetParamAvailable().get())->value, 5);
      EXPECT_EQ(garage->GetParentView()->previous, lobbyLink);
    }
    Frames(5);
    EXPECT_EQ(race->finishRequests, 1);
  }
}

TEST_F(MenuRootTest, InterstitialAfterARaceOnlyPastTheServersLevelCount) {
  int shown = 0;
  Darv::Ads::Platforms::Platform::SetClientFactory(
      [&](Darv::Ads::Platforms::IOnPlatform& p, const Darv::Ads::Platforms::InitArgs&) {
        return std::make_unique<CountingAds>(p, shown);
      });
  ASSERT_TRUE(DarvAds::Init());
  auto* analytics = engine::GameObject::Create("Analytics")->AddComponent<Menu::Analytics>();
  analytics->Init();
  Models(3);
  MakeMenu();
  struct Case {
    int passed;
    int expectShown;
  } cases[] = {{3, 0}, {4, 1}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.passed);
    shown = 0;
    auto race = std::make_shared<FakeRaceReturn>();
    race->parent = std::make_shared<const ParentView>(nullptr, ViewType::Garage, nullptr);
    MenuManager::Services().raceReturn = race;
    MenuManager::Services().passedMissionsCount = [&] { return c.passed; };
    auto* root = MakeRoot();
    Frames(1);
    race->Answer(true);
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
  MenuManager::Services().starShardPrice = [](int level) -> std::optional<int32_t> {
    if (level < 0 || level > 2) return std::nullopt;
    return 10 * (level + 1);
  };
  struct Case {
    const char* name;
    Racing::CarUnlockRow car;
    bool offered;
  } cases[] = {
      {"exactly the summed prices", {1, 0, 30, 2}, true},
      {"one shard short", {2, 0, 29, 2}, false},
      {"already owned", {3, 1, 500, 1}, false},
      {"no shards", {4, 0, 0, 1}, false},
      {"a star level without a price row", {5, 0, 1000, 4}, false},
      {"one star", {6, 0, 10, 1}, true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui->CloseAllWindows();
    engine::GameObject::DestroyImmediate(ui->GetGameObject());
    MakeManager();
    MenuManager::Services().carCatalogue = [&] { return std::vector<Racing::CarUnlockRow>{c.car}; };
    EXPECT_EQ(root->CheckNewCar(nullptr), c.offered);
    EXPECT_EQ(ui->Waterfalls().size(), c.offered ? 1u : 0u);
  }
}

TEST_F(MenuRootTest, NewCarCheckQueuesEachCarOnceAndMarksTheLastForTheWorkspace) {
  MakeMenu();
  auto* root = MakeRoot();
  Frames(1);  // the lobby opens
  MenuManager::Services().starShardPrice = [](int) -> std::optional<int32_t> { return 5; };
  std::vector<Racing::CarUnlockRow> cars = {{10, 0, 5, 1}, {11, 0, 5, 1}, {10, 0, 5, 1}};
  MenuManager::Services().carCatalogue = [&] { return cars; };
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
  MenuManager::BenzinTimerCallback cb([&](int s, bool full) { seen.push_back({s, full}); });
  MenuManager::BenzinTimerCallback other([&](int s, bool full) { ignored.push_back({s, full}); });
  MenuManager::SubscribeOnEnergyTimerChange(Menu::ResType::Benzin, cb);
  MenuManager::SubscribeOnEnergyTimerChange(Menu::ResType::Gold, other);
  EXPECT_EQ(MenuManager::OnBenzinTimerChange.Count(), 1u);

  Racing::EnergyReading energy{3, 10, Timer::ServerTimeNow() + 42};
  MenuManager::Services().energy = [&] { return std::optional<Racing::EnergyReading>(energy); };
  Timer::onTick.Invoke();
  energy = {10, 10, 0};
  Timer::onTick.Invoke();
  EXPECT_EQ(seen, (std::vector<std::pair<int, bool>>{{42, false}, {42, true}}));
  EXPECT_TRUE(ignored.empty());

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
  MenuManager::Services().energy = [&] {
    ++calls;
    return std::optional<Racing::EnergyReading>(Racing::EnergyReading{1, 2, 0});
  };
  MenuManager::SubscribeOnEnergyTimerChange(Menu::ResType::Benzin, MenuManager::BenzinTimerCallback([](int, bool) {}));
  Timer::onTick.Invoke();
  EXPECT_EQ(calls, 1);
  engine::GameObject::DestroyImmediate(root->GetGameObject());
  Timer::onTick.Invoke();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(MenuManager::OnBenzinTimerChange.Empty());
  EXPECT_EQ(MenuManager::Instance(), nullptr);
}

}  // namespace
