// The static-table sync: each announced table comes from its built-in copy, its device copy or
// the server, in the order announced; answers the table cannot read are retried with a back-off
// and then left, so start-up always goes on.
#include <gtest/gtest.h>

#include "app/GameBoot.h"
#include "data/CarTables.h"
#include "data/DataManager.h"
#include "data/DataUserData.h"
#include "engine/core/Json.h"
#include "engine/io/Prefs.h"
#include "engine/platform/LaunchOptions.h"
#include "support/io/LogCapture.h"
#include "support/net/TransportFixture.h"

using testnet::FakeWebClient;
using testnet::Reply;

namespace {

class StaticSyncTest : public testnet::TransportFixture {
 protected:
  void SetUp() override {
    TransportFixture::SetUp();
    engine::Prefs::DeleteAll();
    DataManager::SetModelRegistration(RegisterGameDataModels);
    dm = engine::GameObject::Create("Core")->AddComponent<DataManager>();
    dm->Init();
    user = dm->GetDataModel<DataUserData>();
    LogIn();
    // Each table path answers what the test put under it; anything else hangs.
    web->responder = [this](const WebRequest& r) {
      for (auto& [path, reply] : answers)
        if (r.url.ends_with(path)) return reply;
      return Reply::Never();
    };
  }
  void TearDown() override {
    DataManager::SetModelRegistration(nullptr);
    engine::Prefs::DeleteAll();
    TransportFixture::TearDown();
  }
  void Sync(const char* versions) { user->ParseGlobalVersionData(engine::Json::parse(versions)); }
  int Sent(const std::string& path) const {
    int n = 0;
    for (auto& r : web->sent) n += r->url.ends_with(path);
    return n;
  }
  static std::string LevelPrices(int version, int first) {
    return R"({"Version":)" + std::to_string(version) + R"(,"Data":[[{"ID":2,"SubID":0,"Count":)" +
           std::to_string(first) + "}]]}";
  }

  DataManager* dm = nullptr;
  DataUserData* user = nullptr;
  std::vector<std::pair<std::string, Reply>> answers;
};

TEST_F(StaticSyncTest, EachTableComesFromTheCopyThatCarriesTheAnnouncedVersion) {
  struct Case {
    const char* name;
    int announced;
    std::optional<std::string> stored;  // the device copy before the pass
    std::optional<std::string> served;  // the server's answer
    int requests;
    int version;       // after the pass
    int firstPrice;    // row 0 after the pass
    bool storedAfter;  // the device copy is the server's answer
  } cases[] = {
      {"built-in is current", 1, std::nullopt, std::nullopt, 0, 1, 50, false},
      {"device copy is current", 3, LevelPrices(3, 33), std::nullopt, 0, 3, 33, false},
      {"newer on the server", 2, std::nullopt, LevelPrices(2, 22), 1, 2, 22, true},
      {"older on the server", 0, std::nullopt, LevelPrices(0, 11), 1, 0, 11, true},
      {"newer than the device copy", 4, LevelPrices(3, 33), LevelPrices(4, 44), 1, 4, 44, true},
      {"the answer's version is kept as it came", 5, std::nullopt, LevelPrices(6, 66), 1, 6, 66, true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Prefs::DeleteAll();
    if (c.stored) engine::Prefs::SetString("CarPriceDatabase", *c.stored);
    web->sent.clear();
    answers.clear();
    if (c.served) answers.push_back({"/stat/carlevelup_gzip", Reply::Gz(*c.served)});
    Sync((R"({"stat_car_levelup":)" + std::to_string(c.announced) + "}").c_str());
    RunFor(0.5);
    EXPECT_TRUE(user->IsStaticLoaded());
    EXPECT_EQ(Sent("/stat/carlevelup_gzip"), c.requests);
    EXPECT_EQ(dm->carLevelUpPriceDatabase->Version(), c.version);
    EXPECT_EQ(dm->carLevelUpPriceDatabase->GetPriceAtId(0), c.firstPrice);
    if (c.storedAfter) {
      EXPECT_EQ(engine::Prefs::GetString("CarPriceDatabase"), engine::Json::parse(*c.served).dump());
    }
    EXPECT_EQ(user->DownloadedTables(), c.requests);
  }
}

TEST_F(StaticSyncTest, KeysAreTakenInOrderAndUnknownOnesSkipped) {
  testio::LogCapture log;
  engine::LaunchOptions::Current().log = true;
  answers.push_back({"/stat/carlevelup_gzip", Reply::Gz(LevelPrices(2, 22))});
  // The reader keeps one member per name (the last value, at the first place), so a key
  // announced twice is handled once.
  Sync(R"({"stat_nope":1,"stat_car_levelup":2,"stat_skins":2,"stat_car_levelup":2})");
  RunFor(1);
  engine::LaunchOptions::Current().log = false;
  EXPECT_TRUE(user->IsStaticLoaded());
  EXPECT_EQ(log.Count(engine::LogLevel::Error, {"Local static DB on key stat_nope not found"}), 1);
  EXPECT_EQ(Sent("/stat/carlevelup_gzip"), 1);
  ASSERT_EQ(user->StatKeys().size(), 3u);
  EXPECT_EQ(user->StatKeys()[1].serverKey, "stat_car_levelup");
  EXPECT_EQ(user->StatKeys()[2].serverKey, "stat_skins");
}

TEST_F(StaticSyncTest, AnEmptyAnnouncementEndsThePassAtOnce) {
  const int before = dm->carStaticDatabase->Version();
  Sync("{}");
  rt->RunFrames(1);
  EXPECT_TRUE(user->IsStaticLoaded());
  EXPECT_TRUE(web->sent.empty());
  EXPECT_EQ(dm->carStaticDatabase->Version(), before);
  // A table the announcement leaves out keeps its built-in rows.
  EXPECT_FALSE(dm->carStaticDatabase->listStaticSettings.empty());
}

TEST_F(StaticSyncTest, UnusableAnswersAreRetriedWithABackOffThenTheLastCopyStays) {
  struct Case {
    const char* name;
    const char* key;
    const char* path;
    std::string answer;
    std::optional<std::string> stored;
  } cases[] = {
      {"no rows", "stat_car_levelup", "/stat/carlevelup_gzip", R"({"Version":2})", std::nullopt},
      {"rows of the wrong type", "stat_car_levelup", "/stat/carlevelup_gzip", R"({"Version":2,"Data":{"0":5}})",
       LevelPrices(3, 33)},
      {"car statics with Data but no Cars", "stat_cars", "/stat/cars_gzip", R"({"Version":2,"Data":[{"ID":1}]})",
       std::nullopt},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Prefs::DeleteAll();
    if (c.stored) engine::Prefs::SetString("CarPriceDatabase", *c.stored);
    web->sent.clear();
    answers = {{c.path, Reply::Gz(c.answer)}};
    Sync((std::string(R"({")") + c.key + R"(":2,"stat_skins":2})").c_str());
    // One request at once, then one after 1, 2, 4 and 8 s more.
    const double waits[] = {0.5, 1.0, 2.0, 4.0, 8.0};
    int expected = 0;
    for (double w : waits) {
      RunFor(w);
      ++expected;
      EXPECT_EQ(Sent(c.path), expected) << "after the wait of " << w << " s";
      EXPECT_EQ(user->IsStaticLoaded(), expected == 5);  // the fifth answer ends the tries
    }
    RunFor(1);
    EXPECT_EQ(Sent(c.path), 5);
    EXPECT_TRUE(user->IsStaticLoaded());  // start-up goes on
    DB* table = std::string(c.key) == "stat_cars" ? static_cast<DB*>(dm->carStaticDatabase.get())
                                                  : static_cast<DB*>(dm->carLevelUpPriceDatabase.get());
    EXPECT_EQ(table->Version(), c.stored ? 3 : 1);  // the stored copy if any, else the built-in one
    EXPECT_EQ(engine::Prefs::GetString(table->Name()), c.stored.value_or(""));  // nothing stored
  }
}

TEST_F(StaticSyncTest, UserDataSectionsWaitForTheTables) {
  std::vector<std::string> routed;
  DataUserData::RegisterSectionReceiver("Energy", [&](const engine::Json&) { routed.push_back("Energy"); });
  web->responder = nullptr;
  web->script = {
      Reply::Gz(R"({"GlobalVersions":{"stat_car_levelup":2},"Energy":{"BenzCur":1,"BenzMax":30,"BenzNextTick":0}})"),
      Reply::Never()};
  user->LoadData(nullptr);
  RunFor(2);
  EXPECT_FALSE(user->IsStaticAndUserDataLoaded());
  EXPECT_TRUE(routed.empty());
  ASSERT_EQ(web->sent.size(), 2u);
  web->sent[1]->CompleteWith(200, [] {
    auto b = engine::Gzip::Compress(LevelPrices(2, 22));
    return std::string(b.begin(), b.end());
  }());
  RunFor(0.5);
  EXPECT_TRUE(user->IsStaticAndUserDataLoaded());
  EXPECT_EQ(routed, std::vector<std::string>{"Energy"});
  DataUserData::RegisterSectionReceiver("Energy", nullptr);
}

}  // namespace
