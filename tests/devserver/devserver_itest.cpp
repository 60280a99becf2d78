// The stand-in server, run as its own process and spoken to over loopback HTTP.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/wait.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <tuple>

#include "engine/core/Json.h"
#include "support/devserver/DevServerProcess.h"

using Json = nlohmann::ordered_json;
using testsupport::DevServerProcess;

namespace {

bool Gunzip(const std::string& gz, std::string& out) {
  out.clear();
  z_stream zs{};
  // Adding 16 to the window bits makes zlib expect a gzip header and trailer. A plain JSON body
  // therefore ends the loop with an error code and the function returns false.
  if (inflateInit2(&zs, 16 + MAX_WBITS) != Z_OK) return false;
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gz.data()));
  zs.avail_in = static_cast<uInt>(gz.size());
  char buf[8192];
  int rc;
  // A full output buffer can mean that more inflated data is waiting even when the input is used
  // up, so the loop goes on. Once the input is used up and the buffer has room left, nothing more
  // can come.
  do {
    zs.next_out = reinterpret_cast<Bytef*>(buf);
    zs.avail_out = sizeof buf;
    rc = inflate(&zs, Z_NO_FLUSH);
    out.append(buf, sizeof buf - zs.avail_out);
  } while (rc == Z_OK && !(zs.avail_in == 0 && zs.avail_out != 0));
  inflateEnd(&zs);
  // Reaching the end of the stream is the one success. A truncated body stops with Z_OK and gives
  // false, although out already holds the part that could be inflated.
  return rc == Z_STREAM_END;
}

// The ordered JSON type keeps the keys as the document wrote them, so comparing this list checks
// the server's field order too. The default nlohmann type would return them sorted by name.
std::vector<std::string> Keys(const Json& j) {
  std::vector<std::string> k;
  for (auto& [key, v] : j.items()) k.push_back(key);
  return k;
}

// The fixed seed gives the same text on each call with the same size. Whole groups of three bytes
// become four characters and a padded group closes the text: 300 gives 400 + 4 characters, a
// length that stays a multiple of four as base64 needs.
std::string RandomBase64(size_t bytes) {
  static const char* abc = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::mt19937 rng(42);
  std::string s;
  for (size_t i = 0; i < bytes / 3 * 4; ++i) s += abc[rng() % 64];
  return s + "AA==";
}

// The account number and the token are sent together, and the server checks that they belong to
// each other. Tests build mismatched pairs by hand to see them refused.
struct Session {
  int64_t aid = 0;
  std::string token;
};

// The helpers build on each other: Login calls PostJson, PostJson calls Post, and Post takes a new
// Client. Helpers that return a value use EXPECT, because gtest's ASSERT needs a void function, so
// after a failure the test goes on with an empty or unexpected value.
class DevServerTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(server.Start()) << "devserver did not start"; }

  // Each call makes a new client, so headers set on one do not reach other requests. The read
  // timeout bounds how long a test can wait for an answer that does not come.
  httplib::Client Client() {
    httplib::Client c("127.0.0.1", server.Port());
    c.set_read_timeout(5, 0);
    c.set_connection_timeout(2, 0);
    return c;
  }

  // The game's form: its own parameters, then "Token" and "Aid", then "RequestID".
  httplib::Result Post(const std::string& path, httplib::MultipartFormDataItems fields, const Session* s = nullptr,
                       const std::string& requestId = "") {
    // Without a session the two fields are left out altogether, which is how the tests send a
    // request from a player who has not logged in.
    if (s) {
      fields.push_back({"Token", s->token, "", ""});
      fields.push_back({"Aid", std::to_string(s->aid), "", ""});
    }
    // An empty id leaves the field out. Two such posts are separate requests for the server, while
    // two posts with one id count as a repeat.
    if (!requestId.empty()) fields.push_back({"RequestID", requestId, "", ""});
    auto c = Client();
    return c.Post(path.c_str(), fields);
  }

  // The path alone decides whether the body is inflated, not a response header or the status, so
  // an error answer on a "_gzip" path must be compressed as well.
  Json PostJson(const std::string& path, httplib::MultipartFormDataItems fields, const Session* s = nullptr,
                const std::string& requestId = "", int expectStatus = 200) {
    auto r = Post(path, std::move(fields), s, requestId);
    EXPECT_TRUE(r) << path;
    // Without a transport result there is no status or body to read, so the helper stops here with
    // a null value.
    if (!r) return Json();
    EXPECT_EQ(r->status, expectStatus) << path << ": " << r->body;
    std::string text = r->body;
    if (path.find("_gzip") != std::string::npos) {
      EXPECT_TRUE(Gunzip(r->body, text)) << path;
    }
    // Parsing with exceptions off turns malformed text into a discarded value, which fails the
    // test with the path and the text in the message instead of ending it by an exception.
    Json j = Json::parse(text, nullptr, false);
    EXPECT_FALSE(j.is_discarded()) << path << ": " << text;
    return j;
  }

  // The defaults turn a missing member into account 0 or an empty token, so a bad login shows up
  // in the requests that follow. Calling it again with the same device id returns the same
  // account.
  Session Login(const std::string& gaid = "device-1") {
    Json a = PostJson(
        "/user/init?apk=123",
        {{"Gaid", gaid, "", ""}, {"LT", "2024-01-01 10:00:00", "", ""}, {"Data", R"({"IsGaidRND":0})", "", ""}});
    return Session{a.value("aid", int64_t{0}), a.value("t", std::string())};
  }

  // An ASSERT that fails here leaves only this helper, not the test that called it, so the calling
  // test still runs its next lines.
  void Control(const Json& body) {
    auto c = Client();
    auto r = c.Post("/__control", body.dump(), "application/json");
    ASSERT_TRUE(r);
    ASSERT_EQ(r->status, 200) << r->body;
  }

  // The control answer, with the status it must have.
  Json ControlAnswer(const Json& body, int expectStatus = 200) {
    // Unlike Control, this returns the parsed answer and lets the caller name the status, which
    // the tests of refused switches need.
    auto c = Client();
    auto r = c.Post("/__control", body.dump(), "application/json");
    EXPECT_TRUE(r);
    if (!r) return Json();
    EXPECT_EQ(r->status, expectStatus) << body.dump() << " -> " << r->body;
    return Json::parse(r->body, nullptr, false);
  }

  // The members form the "Data" field of a race finish. Time is in milliseconds and place 1 is a
  // win, which the campaign tests see rewarded with two stars.
  Json Result(int map, int car, int timeMs, int place, const std::string& track) {
    return Json{{"MapID", map},     {"CarID", car},    {"Time", timeMs},     {"Place", place},       {"Track", track},
                {"IsBoostUsed", 0}, {"FailStatus", 0}, {"PercCompleted", 0}, {"Bots", Json::array()}};
  }

  DevServerProcess server;
};

// The login answer is checked first because its account number and token open every later call of
// this test. The user data is then read as one document, and its sections must agree with the
// login and with each other.
TEST_F(DevServerTest, InitThenUserDataGivesANewPlayerAStart) {
  Json init =
      PostJson("/user/init?apk=123", {{"Gaid", "device-1", "", ""}, {"LT", "now", "", ""}, {"Data", "{}", "", ""}});
  EXPECT_EQ(Keys(init), (std::vector<std::string>{"aid", "t", "s", "ms", "ds", "es", "m", "ab", "apk", "extra"}));
  // The four values may hold only lower-case letters, digits and hyphens, the characters of a host
  // name's label.
  for (const char* label : {"s", "ms", "ds", "es"}) {
    std::string v = init[label];
    EXPECT_FALSE(v.empty());
    EXPECT_EQ(v.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-"), std::string::npos) << v;
  }
  Session s{init["aid"], init["t"]};

  Json all = PostJson("/userdata/all_gzip", {}, &s);
  ASSERT_TRUE(all.is_object());
  EXPECT_EQ(Keys(all).front(), "GlobalVersions");
  EXPECT_EQ(all["GlobalVersions"].size(), 22u);
  EXPECT_TRUE(all["GlobalVersions"].contains("stat_cars"));
  EXPECT_EQ(Keys(all["Main"]), (std::vector<std::string>{"Myself", "AvailableAvatars", "Options", "PrivacyPolicy",
                                                         "Terms", "Y", "I", "W"}));
  EXPECT_EQ(all["Main"]["Myself"]["Aid"], s.aid);
  EXPECT_EQ(all["Main"]["Options"].size(), 10u);
  EXPECT_GT(all["Resources"]["Silver"].get<int>(), 0);
  EXPECT_GT(all["Energy"]["BenzCur"].get<int>(), 0);
  // A new player begins with a full tank, so the current fuel equals the maximum whatever the
  // tank's size is.
  EXPECT_EQ(all["Energy"]["BenzCur"], all["Energy"]["BenzMax"]);
  ASSERT_TRUE(all["Cars"].is_array());
  // The list may also hold cars with no stars, so one car with a star is enough to show ownership.
  bool owned = false;
  for (auto& car : all["Cars"]) owned = owned || car["Stars"].get<int>() > 0;
  EXPECT_TRUE(owned) << "a new player owns a car";
  EXPECT_EQ(Keys(all["Cars"][0]), (std::vector<std::string>{"ID", "SlotMask", "Bonus", "Shards", "Level", "Stars",
                                                            "Power", "Starts", "SkinUqID", "Set"}));

  // The same device logs in to the same account.
  EXPECT_EQ(Login("device-1").aid, s.aid);
  EXPECT_NE(Login("device-2").aid, s.aid);
}

// Two logins with the same first "Gaid" must reach one account even though the first form carries
// a second, different value. The third login sends the same id as a URL-encoded body and has to
// reach that account too.
TEST_F(DevServerTest, FirstFieldOfANameCountsAndUrlEncodedFormsWork) {
  Json a = PostJson("/user/init", {{"Gaid", "first", "", ""}, {"Gaid", "second", "", ""}});
  Json b = PostJson("/user/init", {{"Gaid", "first", "", ""}});
  EXPECT_EQ(a["aid"], b["aid"]);
  auto c = Client();
  auto r = c.Post("/user/init", "Gaid=first&LT=a%20b", "application/x-www-form-urlencoded");
  ASSERT_TRUE(r);
  EXPECT_EQ(Json::parse(r->body)["aid"], a["aid"]);
}

// One bad session has the right account with an unknown token, the other a real token with another
// player's account. Both must fail with 412, so neither half is accepted on its own.
TEST_F(DevServerTest, RequestsAfterLoginNeedAKnownTokenAndItsAid) {
  Session s = Login();
  Session other = Login("device-2");
  Session unknown{s.aid, "0123456789abcdef0123456789abcdef"};
  Session wrongAid{other.aid, s.token};
  for (const Session* bad : {&unknown, &wrongAid}) {
    Json j = PostJson("/userdata/energy", {}, bad, "", 412);
    EXPECT_TRUE(j.contains("error"));
  }
  PostJson("/userdata/energy", {}, nullptr, "", 412);
  // A "_gzip" path gzips its error answer too.
  Json g = PostJson("/stat/cars_gzip", {}, &unknown, "", 412);
  EXPECT_TRUE(g.contains("error"));
  // The good session still works after the refused requests made with its token and its account.
  PostJson("/userdata/energy", {}, &s);
}

// The versions announced in the user data tell a client which tables to load again, so each table
// must answer with exactly the version announced under its key.
TEST_F(DevServerTest, EveryStaticTableAnswersItsAnnouncedVersion) {
  Session s = Login();
  Json versions = PostJson("/userdata/all_gzip", {}, &s)["GlobalVersions"];
  // The list of paths and keys is read from the server's data folder, so a table added there is
  // tested without a change to the loop. Only the count of 22 is fixed here.
  std::ifstream in(std::string(RACING_SOURCE_DIR) + "/tools/devserver/data/tables.json");
  Json manifest = Json::parse(in);
  ASSERT_EQ(manifest.size(), 22u);
  for (auto& t : manifest) {
    std::string path = t["Path"], key = t["Key"];
    Json doc = PostJson(path, {}, &s);
    ASSERT_TRUE(doc.is_object()) << path;
    EXPECT_EQ(Keys(doc).front(), "Version") << path;
    EXPECT_EQ(doc["Version"], versions[key]) << path;
    // The table of cars keeps its rows under "Cars" where the other tables use "Data".
    EXPECT_TRUE(doc.contains(key == "stat_cars" ? "Cars" : "Data")) << path;
  }
}

// The raw Post is used because only the status and the path in the text are promised here, not a
// JSON body.
TEST_F(DevServerTest, UnservedPathsAnswerAClearError) {
  Session s = Login();
  auto r = Post("/clan/list", {}, &s);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->status, 404);
  EXPECT_NE(r->body.find("/clan/list"), std::string::npos);
}

// The fuel is read before the first start, so the real cost of a start can be derived from the
// answer instead of being written into the test.
TEST_F(DevServerTest, RepeatedRequestIdChangesStateOnce) {
  Session s = Login();
  int fuel = PostJson("/userdata/energy", {}, &s)["Energy"]["BenzCur"];
  auto start = [&](const std::string& rid) {
    return Post("/mission/init", {{"CampaignID", "1", "", ""}, {"Level", "1", "", ""}}, &s, rid);
  };
  auto first = start("1000_5");
  auto again = start("1000_5");
  ASSERT_TRUE(first && again);
  EXPECT_EQ(first->status, 200) << first->body;
  // The bodies are compared as text, so the repeat has to be the kept answer itself and not a
  // newly built one that merely means the same.
  EXPECT_EQ(first->body, again->body);
  int cost = fuel - Json::parse(first->body)["Energy"]["BenzCur"].get<int>();
  EXPECT_GT(cost, 0);
  // Both posts have been handled by now, yet the fuel is down by one cost. A second charge would
  // leave fuel minus twice the cost.
  EXPECT_EQ(PostJson("/userdata/energy", {}, &s)["Energy"]["BenzCur"], fuel - cost);

  // Finishing twice with one RequestID stores one run; a second race on the map gets one ghost.
  httplib::MultipartFormDataItems finish = {{"CampaignID", "1", "", ""},
                                            {"Level", "1", "", ""},
                                            {"Data", Result(1, 1, 41000, 1, RandomBase64(300)).dump(), "", ""},
                                            {"Video", "0", "", ""}};
  Json f1 = PostJson("/mission/finish", finish, &s, "1000_6");
  Json f2 = PostJson("/mission/finish", finish, &s, "1000_6");
  EXPECT_EQ(f1, f2);
  // The finish was sent with place 1, which earns two stars.
  EXPECT_EQ(f1["Stars"], 2);
  Json next = PostJson("/mission/init", {{"CampaignID", "1", "", ""}, {"Level", "1", "", ""}}, &s, "1000_7");
  // The next start lists stored runs of the map as opponents. A repeated finish that was stored
  // twice would give two here.
  EXPECT_EQ(next["Bots"].size(), 1u);
  // The same RequestID on another path is refused rather than answered with a stale body.
  PostJson("/userdata/redalert", {}, &s, "1000_7", 417);
}

// The track is followed all the way round: sent inside a finish, named in a rival's race start,
// fetched as a file and compared with the original text.
TEST_F(DevServerTest, StoredFinishTrackComesBackFromTheContentServer) {
  Session s = Login();
  // 6000 gives a text of 8004 characters, longer than one shown by a short sample, with random
  // letters that compress poorly.
  const std::string track = RandomBase64(6000);
  PostJson("/mission/init", {{"CampaignID", "1", "", ""}, {"Level", "1", "", ""}}, &s, "1_0");
  Json fin = PostJson("/mission/finish",
                      {{"CampaignID", "1", "", ""},
                       {"Level", "1", "", ""},
                       {"Data", Result(1, 1, 39500, 1, track).dump(), "", ""},
                       {"Video", "0", "", ""}},
                      &s, "1_1");
  // A first race, won: it also reaches the first achievements ("Ach").
  EXPECT_EQ(Keys(fin),
            (std::vector<std::string>{"CampaignID", "Level", "Stars", "Loot", "LootChest", "HeroicData", "Ach"}));

  // Another player's race on the same map gets that run as a ghost.
  Session rival = Login("device-2");
  Json start = PostJson("/mission/init", {{"CampaignID", "1", "", ""}, {"Level", "1", "", ""}}, &rival, "2_0");
  ASSERT_EQ(start["Bots"].size(), 1u) << start.dump();
  Json bot = start["Bots"][0];
  EXPECT_EQ(Keys(bot), (std::vector<std::string>{"ID", "CarPower", "BotInfo", "Car"}));
  EXPECT_EQ(bot["BotInfo"]["TimerSec"], 39500);
  EXPECT_EQ(bot["Car"]["ID"], 1);
  // The answer names the file without its ending; the request below adds ".gzip" to it.
  std::string fn = bot["BotInfo"]["Fn"];

  auto c = Client();
  // The content server shares the port with the game server, so the Host header is what selects it
  // for these requests.
  c.set_default_headers({{"Host", "cdn.racing.test"}});
  auto r = c.Get(("/" + fn + ".gzip").c_str());
  ASSERT_TRUE(r);
  ASSERT_EQ(r->status, 200);
  std::string text;
  // The file is itself gzip data, so it is inflated by hand here rather than through PostJson.
  ASSERT_TRUE(Gunzip(r->body, text));
  Json file = Json::parse(text);
  EXPECT_EQ(Keys(file), (std::vector<std::string>{"ID", "MapID", "Track"}));
  EXPECT_EQ(file["ID"], bot["ID"]);
  EXPECT_EQ(file["MapID"], 1);
  EXPECT_EQ(file["Track"].get<std::string>(), track);

  auto missing = c.Get("/t999999.gzip");
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->status, 404);
  // "%2F" is an encoded slash, so this name would climb out of the content folder if it were
  // decoded into a file path. It must answer 404, just like the file that does not exist.
  auto bad = c.Get("/..%2Fetc%2Fpasswd.gzip");
  ASSERT_TRUE(bad);
  EXPECT_EQ(bad->status, 404);
}

// A level's rating comes from many players: the seeded players' best times on its map from the
// start, and every run stored on that map as it comes; fastest first.
TEST_F(DevServerTest, TheMissionRatingListsTheSeededPlayersTimesAndTheStoredRunsOfItsMap) {
  Session s = Login();
  // The helper keeps only the times of the rows, in the order of the answer, so the vector
  // comparisons check both content and sorting. An answer without "Data" gives an empty list.
  auto rating = [&](const char* campaign, const char* level) {
    const Json answer =
        PostJson("/auth/missionrating", {{"CampaignID", campaign, "", ""}, {"Level", level, "", ""}}, &s);
    std::vector<int64_t> times;
    for (const Json& row : answer.value("Data", Json::array())) times.push_back(row.value("T", int64_t{0}));
    return times;
  };
  const std::vector<int64_t> seeded{38720, 41250, 58900, 64100, 77300, 112400};  // map 1 in data/friends.json
  EXPECT_EQ(rating("1", "1"), seeded) << "a fresh stand-in: the seeded players only";
  EXPECT_EQ(rating("1", "2").front(), 43150) << "level 2 races on map 2";
  PostJson("/mission/init", {{"CampaignID", "1", "", ""}, {"Level", "1", "", ""}}, &s, "1_0");
  PostJson("/mission/finish",
           {{"CampaignID", "1", "", ""},
            {"Level", "1", "", ""},
            {"Data", Result(1, 1, 60572, 1, RandomBase64(300)).dump(), "", ""},
            {"Video", "0", "", ""}},
           &s, "1_1");
  std::vector<int64_t> withRun = seeded;
  // The new run goes to index 3 because 60572 lies between 58900 and 64100.
  withRun.insert(withRun.begin() + 3, 60572);
  EXPECT_EQ(rating("1", "1"), withRun);
  EXPECT_TRUE(rating("999", "1").empty()) << "a mission that races on no map";
}

// The stand-in's names end in the four characters a live server's names carry ("_" and three
// digits), the ones it makes and the ones it stores alike; a name sent back with its own suffix
// keeps it once.
TEST_F(DevServerTest, NicknamesEndInTheAccountsFourCharacterSuffix) {
  Session s = Login();
  char suffix[8];
  // The number is the account's last three digits padded with zeros, so account 7 would get
  // "_007". Four characters and the closing zero fit in the buffer.
  std::snprintf(suffix, sizeof suffix, "_%03d", static_cast<int>(s.aid % 1000));
  // The name is read back from the user data, so a case proves what was stored and not only what
  // the change request answered.
  auto stored = [&]() {
    return PostJson("/userdata/all_gzip", {}, &s)["Main"]["Myself"]["Nickname"].get<std::string>();
  };
  EXPECT_EQ(stored(), std::string("Racer") + suffix);
  // The limit of 20 counts characters without the suffix. The Cyrillic name has 14 characters but
  // 27 bytes in UTF-8, so counting bytes would refuse it, and 20 letters are kept as 24 characters
  // with the suffix.
  struct Case {
    std::string sent, kept;
  } cases[] = {{"Zed", std::string("Zed") + suffix},
               {std::string("Zed") + suffix, std::string("Zed") + suffix},
               {"Алексей Гонщик", std::string("Алексей Гонщик") + suffix},
               {std::string(20, 'x'), std::string(20, 'x') + suffix}};
  for (const auto& c : cases) {
    EXPECT_EQ(PostJson("/auth/change", {{"Nickname", c.sent, "", ""}}, &s)["User"]["n"], c.kept) << c.sent;
    EXPECT_EQ(stored(), c.kept);
  }
  // No characters and 21 characters are just outside the accepted range. The error is a text key,
  // not a sentence.
  for (const std::string& refused : {std::string(), std::string(21, 'x')}) {
    EXPECT_EQ(PostJson("/auth/change", {{"Nickname", refused, "", ""}}, &s, "", 417)["error"], "srv_nickname_length")
        << refused;
  }
}

TEST_F(DevServerTest, CampaignRulesHoldOnTheServer) {
  Session s = Login();
  // Level 2 opens only once level 1 has stars; the refusal is a key of the game's language table.
  EXPECT_EQ(PostJson("/mission/init", {{"CampaignID", "1", "", ""}, {"Level", "2", "", ""}}, &s, "1_0", 417)["error"],
            "srv_level_locked");
  // A finish without a start, or with a car the player does not own, is refused.
  PostJson("/mission/finish",
           {{"CampaignID", "1", "", ""}, {"Level", "1", "", ""}, {"Data", Result(1, 1, 1000, 1, "0").dump(), "", ""}},
           &s, "1_1", 417);
  // This start stays open after the refused finish below it: the winning finish with id "1_4"
  // succeeds without another start.
  PostJson("/mission/init", {{"CampaignID", "1", "", ""}, {"Level", "1", "", ""}}, &s, "1_2");
  PostJson("/mission/finish",
           {{"CampaignID", "1", "", ""}, {"Level", "1", "", ""}, {"Data", Result(1, 6, 1000, 1, "0").dump(), "", ""}},
           &s, "1_3", 417);
  Json won = PostJson("/mission/finish",
                      {{"CampaignID", "1", "", ""},
                       {"Level", "1", "", ""},
                       {"Data", Result(1, 1, 30000, 1, "0").dump(), "", ""},
                       {"Video", "1", "", ""}},
                      &s, "1_4");
  ASSERT_TRUE(won["Loot"].is_array());
  Json campaigns = PostJson("/userdata/all_gzip", {}, &s)["Campaigns"];
  // Both indexes rely on campaign 1 being first in the list and level 1 first within it. The stars
  // stored here are what lets level 2 start on the next request.
  EXPECT_EQ(campaigns[0]["Levels"][0]["Stars"], 2);
  PostJson("/mission/init", {{"CampaignID", "1", "", ""}, {"Level", "2", "", ""}}, &s, "1_5");
}

TEST_F(DevServerTest, CampaignRecordsKeepTheBetterResultAndHeroicTriesComeBackAtMidnight) {
  Session s = Login();
  // The level is looked up afresh in the user data on each call, so it shows the stored record. A
  // level that is not listed gives a null value.
  auto levelOf = [&](int comp, int level) {
    Json campaigns = PostJson("/userdata/all_gzip", {}, &s)["Campaigns"];
    for (auto& c : campaigns)
      if (c["ID"] == comp)
        for (auto& l : c["Levels"])
          if (l["Lev"] == level) return l;
    return Json();
  };
  // Each race is a start and a finish with request ids built from one id, as "1_0" and "1_1". A
  // reused id would return the kept answer instead of racing again.
  auto race = [&](const std::string& level, int place, const std::string& id) {
    PostJson("/mission/init", {{"CampaignID", "8", "", ""}, {"Level", level, "", ""}}, &s, id + "_0");
    return PostJson("/mission/finish",
                    {{"CampaignID", "8", "", ""},
                     {"Level", level, "", ""},
                     {"Data", Result(1, 1, 30000, place, "0").dump(), "", ""}},
                    &s, id + "_1");
  };
  // First place, then second: the two stars stay.
  Json first = race("1", 1, "1"), second = race("1", 2, "2");
  EXPECT_EQ(first["Stars"], 2) << first.dump();
  // The finish answers with the stars of this race, 1 for second place, while the stored record
  // below keeps the better 2.
  EXPECT_EQ(second["Stars"], 1) << second.dump();
  EXPECT_EQ(levelOf(8, 1)["Stars"], 2);
  // Each heroic race takes a try; the record comes with both answers and the user data.
  Json start = PostJson("/mission/init", {{"CampaignID", "8", "", ""}, {"Level", "1001", "", ""}}, &s, "3_0");
  // The level has five tries a day and a start takes one at once, before there is a finish. The
  // race that follows takes the next, so the record then shows 3.
  EXPECT_EQ(start["HeroicData"]["TriesLeft"], 4);
  race("1001", 4, "4");
  Json heroic = levelOf(8, 1001);
  // Fourth place earns no star, so the try is spent and the level's stars stay at 0.
  EXPECT_EQ(heroic["Stars"], 0);
  EXPECT_EQ(heroic["HeroicData"]["TriesLeft"], 3);
  const int64_t reset = heroic["HeroicData"]["ResetTime"].get<int64_t>();
  // A day has 86400 seconds, so a remainder of 0 places the reset at midnight UTC.
  EXPECT_EQ(reset % 86400, 0);
  // Past the server's midnight the tries are back before the level is reported again.
  Control({{"clockOffset", reset - static_cast<int64_t>(std::time(nullptr)) + 10}});
  Json after = levelOf(8, 1001);
  EXPECT_EQ(after["HeroicData"]["TriesLeft"], 5);
  // The passed reset time moves on by one day, so the record already names the next midnight.
  EXPECT_EQ(after["HeroicData"]["ResetTime"], reset + 86400);
  Control({{"clockOffset", 0}});
}

// The refused text is sent after the good one, so the record read back also proves that a refusal
// does not overwrite what is stored.
TEST_F(DevServerTest, SettingsRecordIsKeptAcrossRestarts) {
  Session s = Login();
  const std::string record =
      R"({"language":1,"isGameRateReady":false,"isHardTutorialComplete":true,"isHardStoryComplete":false,"isSoundOn":true,"isMusicOn":false})";
  PostJson("/auth/setextra?apk=123", {{"Extra", record, "", ""}}, &s);
  PostJson("/auth/setextra?apk=123", {{"Extra", "not json", "", ""}}, &s, "", 417);
  // The path is taken before the stop and handed to the new process, which then opens the same
  // database file. The account number and the record below can only come from that file.
  std::string db = server.DbPath();
  EXPECT_EQ(server.Stop(), 0) << "SIGTERM stops the server cleanly";
  ASSERT_TRUE(server.Start({db, "", {}, ""}));
  Json init = PostJson("/user/init", {{"Gaid", "device-1", "", ""}});
  EXPECT_EQ(init["aid"], s.aid);
  // The whole text is compared, so the record must come back with its key order and spacing
  // unchanged.
  EXPECT_EQ(init["extra"], record);
}

// Each bad record breaks one rule: members missing, two keys in a different order, a text in place
// of the number, and 0 in place of false. The order matters because the record is kept as text.
TEST_F(DevServerTest, OnlyAWholeSettingsRecordIsKept) {
  Session s = Login();
  for (
      const char* bad :
      {R"({"language":1})",
       R"({"isGameRateReady":false,"language":1,"isHardTutorialComplete":true,"isHardStoryComplete":false,"isSoundOn":true,"isMusicOn":false})",
       R"({"language":"1","isGameRateReady":false,"isHardTutorialComplete":true,"isHardStoryComplete":false,"isSoundOn":true,"isMusicOn":false})",
       R"({"language":1,"isGameRateReady":0,"isHardTutorialComplete":true,"isHardStoryComplete":false,"isSoundOn":true,"isMusicOn":false})"})
    PostJson("/auth/setextra?apk=123", {{"Extra", bad, "", ""}}, &s, "", 417);
  Json init = PostJson("/user/init", {{"Gaid", "device-1", "", ""}});
  EXPECT_EQ(init["extra"], "") << "nothing malformed was stored";
}

// The bad batches are an empty list, an object without a list around it, an event with its keys
// swapped, a time stamp given as text, and text that is not JSON.
TEST_F(DevServerTest, AnalyticsBatchesAreCheckedAndTheirEventsListedInOrder) {
  Session s = Login();
  PostJson("/api/ev", {{"Data", R"([{"EventID":"a","TimeStamp":1},{"EventID":"b","TimeStamp":2}])", "", ""}}, &s);
  PostJson("/api/ev", {{"Data", R"([{"EventID":"c","TimeStamp":3}])", "", ""}}, &s);
  for (const char* bad : {"[]", R"({"EventID":"x","TimeStamp":1})", R"([{"TimeStamp":1,"EventID":"x"}])",
                          R"([{"EventID":"x","TimeStamp":"1"}])", "not json"})
    PostJson("/api/ev", {{"Data", bad, "", ""}}, &s, "", 417);
  // This batch is well formed but has no session, so it is refused with 412 and its event must be
  // absent from the list below.
  PostJson("/api/ev", {{"Data", R"([{"EventID":"d","TimeStamp":4}])", "", ""}}, nullptr, "", 412);
  auto c = Client();
  auto r = c.Get("/__control");
  ASSERT_TRUE(r);
  Json control = Json::parse(r->body);
  // The list joins the two accepted batches in the order they arrived, and leaves out the refused
  // events.
  EXPECT_EQ(control["analytics"], Json::array({"a", "b", "c"}));
}

// A report is accepted by the number and the token in its query, without a login. The three bad
// queries have the wrong number, no token, and neither of them.
TEST_F(DevServerTest, ReportsNeedTheAppNumberAndAToken) {
  auto post = [&](const std::string& path) {
    auto c = Client();
    return c.Post(path.c_str(), httplib::MultipartFormDataItems{{"Bundle", "b", "", ""},
                                                                {"GAID", "7", "", ""},
                                                                {"Report", "www.responseCode: 500", "", ""},
                                                                {"Details", "empty", "", ""}});
  };
  auto ok = post("/report?id=51&token=abc");
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->status, 200);
  for (const char* bad : {"/report?id=50&token=abc", "/report?id=51", "/report"}) {
    auto r = post(bad);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 403) << bad;
  }
  auto c = Client();
  Json control = Json::parse(c.Get("/__control")->body);
  ASSERT_EQ(control["reports"].size(), 1u);
  EXPECT_EQ(control["reports"][0]["Report"], "www.responseCode: 500");
  EXPECT_EQ(control["reports"][0]["GAID"], "7");
  // The request counter includes the refused posts, one accepted and three refused, whereas the
  // stored list holds only the accepted one.
  EXPECT_EQ(control["requests"]["/report"], 4);
}

// ---------------------------------------------------------------- fault switches

struct FaultCase {
  const char* name;
  // This is the switch as the control call takes it, without the path and the count, which the
  // test adds itself.
  Json fault;
  const char* path;
  int status;           // expected status, 0 for a transport error
  bool gzipBroken;      // the gzip body does not inflate
  bool jsonBroken;      // the body (inflated when gzip) is not JSON
  bool plain = false;   // a "_gzip" path answers uncompressed
  size_t minBytes = 0;  // the body is at least this long
};

// The fixture adds a case parameter to the server fixture, so each kind of fault runs against its
// own server process.
class DevServerFaults : public DevServerTest, public ::testing::WithParamInterface<FaultCase> {};

// The login comes before the switch is set, so the fault cannot spoil it. The case is then judged
// layer by layer: transport, status, gzip wrapper, JSON.
TEST_P(DevServerFaults, SwitchProducesItsFault) {
  const FaultCase& fc = GetParam();
  Session s = Login();
  Json f = fc.fault;
  f["path"] = fc.path;
  // A count of 1 spends the switch on the next answer, which the last line of the test depends on.
  f["count"] = 1;
  Control({{"faults", Json::array({f})}});
  auto begin = std::chrono::steady_clock::now();
  auto r = Post(fc.path, {}, &s);
  auto elapsed = std::chrono::steady_clock::now() - begin;
  if (fc.status == 0) {
    // A dropped connection may show as no result or as an incomplete one, so the check only rules
    // out a whole answer with status 200.
    EXPECT_FALSE(r && r->status == 200 && !r->body.empty()) << "the answer should not arrive whole";
  } else {
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, fc.status);
    std::string text = r->body;
    bool gz = std::string(fc.path).find("_gzip") != std::string::npos && !fc.plain;
    EXPECT_GE(r->body.size(), fc.minBytes);
    if (gz) {
      // Inflating replaces text with the decoded body. When it fails, text may hold a partial
      // document, so the JSON check below is left out for that case.
      EXPECT_EQ(!Gunzip(r->body, text), fc.gzipBroken);
    }
    if (!fc.gzipBroken) {
      EXPECT_EQ(Json::parse(text, nullptr, false).is_discarded(), fc.jsonBroken) << text;
    }
  }
  // Only a lower bound is checked: the answer may take longer than the 300 milliseconds, but it
  // must not come sooner.
  if (fc.fault["kind"] == "delay") {
    EXPECT_GE(elapsed, std::chrono::milliseconds(fc.fault["ms"].get<int>()));
  }
  // The switch was for one answer: the next one is whole.
  PostJson(fc.path, {}, &s);
}

// "truncate" breaks the gzip layer, while "malformedGzip" is sound gzip around broken JSON. The
// size of "huge" is measured compressed: deflate shrinks at most about 1032 to 1, so 3 MiB still
// leave about 3000 bytes. "deep" needs two characters for each of its 3000 levels, hence 6000.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DevServerFaults,
    ::testing::Values(
        FaultCase{"drop", {{"kind", "drop"}}, "/userdata/energy", 0, false, false},
        FaultCase{"delay", {{"kind", "delay"}, {"ms", 300}}, "/userdata/energy", 200, false, false},
        FaultCase{"status500", {{"kind", "status"}, {"status", 500}}, "/userdata/energy", 500, false, false},
        FaultCase{"status412", {{"kind", "status"}, {"status", 412}}, "/userdata/all_gzip", 412, false, false},
        FaultCase{"status417", {{"kind", "status"}, {"status", 417}}, "/userdata/main", 417, false, false},
        FaultCase{"truncate", {{"kind", "truncate"}}, "/userdata/all_gzip", 200, true, false},
        FaultCase{"malformedGzip", {{"kind", "malformed"}}, "/stat/cars_gzip", 200, false, true},
        FaultCase{"malformed", {{"kind", "malformed"}}, "/userdata/main", 200, false, true},
        FaultCase{"status412Plain",
                  {{"kind", "status"}, {"status", 412}, {"plain", true}},
                  "/userdata/all_gzip",
                  412,
                  false,
                  false,
                  true},
        FaultCase{"deep", {{"kind", "deep"}, {"size", 3000}}, "/userdata/main", 200, false, false, false, 6000},
        FaultCase{"huge", {{"kind", "huge"}, {"size", 3 << 20}}, "/userdata/all_gzip", 200, false, false, false, 3000},
        FaultCase{"body", {{"kind", "body"}, {"body", "{\"aid\":\"x\"}"}}, "/userdata/energy", 200, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// With "after" set the server handles the race start and only then drops the answer, so the player
// has paid without learning it. The retry has to carry the same request id to get the kept answer.
TEST_F(DevServerTest, DroppedAnswerAfterHandlingIsRepeatedForTheSameRequestId) {
  Session s = Login();
  Control(
      {{"faults", Json::array({Json{{"path", "/mission/init"}, {"kind", "drop"}, {"after", true}, {"count", 1}}})}});
  auto lost = Post("/mission/init", {{"CampaignID", "1", "", ""}, {"Level", "1", "", ""}}, &s, "9_1");
  EXPECT_FALSE(lost && lost->status == 200 && !lost->body.empty());
  Json retried = PostJson("/mission/init", {{"CampaignID", "1", "", ""}, {"Level", "1", "", ""}}, &s, "9_1");
  int fuelAfterOneStart = retried["Energy"]["BenzCur"];
  EXPECT_EQ(PostJson("/userdata/energy", {}, &s)["Energy"]["BenzCur"], fuelAfterOneStart);
}

// "nulls" handles the request and nulls every value of its answer; the same RequestID then gets
// the kept answer whole (on a "_gzip" path too).
TEST_F(DevServerTest, NulledAnswerKeepsItsKeysAndTheKeptAnswerComesWhole) {
  Session s = Login();
  for (const char* path : {"/userdata/energy", "/userdata/all_gzip"}) {
    SCOPED_TRACE(path);
    Control({{"faults", Json::array({Json{{"path", path}, {"kind", "nulls"}, {"count", 1}}})}});
    // The request id is built from the path, so the two rounds of the loop do not share a kept
    // answer. The second post must use the same id to be taken as a repeat.
    const Json nulled = PostJson(path, {}, &s, std::string(path) + "_1");
    ASSERT_TRUE(nulled.is_object());
    ASSERT_FALSE(nulled.empty());
    for (const auto& [key, value] : nulled.items()) EXPECT_TRUE(value.is_null()) << key;
    const Json kept = PostJson(path, {}, &s, std::string(path) + "_1");
    // Equal size together with the key check below means that both answers have the same set of
    // keys.
    EXPECT_EQ(kept.size(), nulled.size());
    for (const auto& [key, value] : nulled.items()) EXPECT_TRUE(kept.contains(key)) << key;
    EXPECT_FALSE(kept.begin()->is_null());
  }
}

// The faults are given on the command line this time, so they are in place before the first
// request. Each one is spent by the first request that matches it.
TEST_F(DevServerTest, ContentFilesAndStartFlagsTakeFaultsToo) {
  std::string db = server.DbPath();
  server.Stop();
  ASSERT_TRUE(
      server.Start({db, "", {"--fault", "*.gzip=status:500,count=1", "--fault", "/user/init=malformed,count=1"}, ""}));
  // This login takes the malformed answer and uses up that switch, which is why the Login below
  // succeeds.
  auto broken = Post("/user/init", {{"Gaid", "x", "", ""}});
  ASSERT_TRUE(broken);
  EXPECT_TRUE(Json::parse(broken->body, nullptr, false).is_discarded());
  Session s = Login();
  PostJson("/mission/init", {{"CampaignID", "1", "", ""}, {"Level", "1", "", ""}}, &s, "1_0");
  PostJson("/mission/finish",
           {{"CampaignID", "1", "", ""},
            {"Level", "1", "", ""},
            {"Data", Result(1, 1, 30000, 1, RandomBase64(30)).dump(), "", ""}},
           &s, "1_1");
  auto c = Client();
  // The race just finished is the first stored run, so its file is "t1". The first request gets
  // the fault and the second the file.
  EXPECT_EQ(c.Get("/t1.gzip")->status, 500);
  EXPECT_EQ(c.Get("/t1.gzip")->status, 200);

  auto state = c.Get("/__control");
  ASSERT_TRUE(state);
  Json j = Json::parse(state->body);
  // The counter includes the request that was answered with the fault, and a switch that has been
  // used up leaves the list.
  EXPECT_EQ(j["requests"]["/t1.gzip"], 2);
  EXPECT_TRUE(j["faults"].empty());
}

// Three switches are checked through the paths a player uses, not through the control answer, so
// the change must reach the real data.
TEST_F(DevServerTest, ControlSwitchesReplaceATableSetACarAndQueueAReward) {
  Session s = Login();
  Json table = PostJson("/stat/carlevelup_gzip", {}, &s);
  // The table is the server's own document with one number changed, so whatever is compared later
  // differs from the start only in its version.
  table["Version"] = 7;
  Control({{"table", {{"key", "stat_car_levelup"}, {"doc", table}}}});
  // Replacing a table has to move the announced version with it, or a client would keep the old
  // copy.
  EXPECT_EQ(PostJson("/userdata/all_gzip", {}, &s)["GlobalVersions"]["stat_car_levelup"], 7);
  EXPECT_EQ(PostJson("/stat/carlevelup_gzip", {}, &s), table);

  Control({{"car", {{"aid", s.aid}, {"ID", 1}, {"Level", 9}, {"Set", 2}, {"Bonus", {500}}}}});
  Json cars = PostJson("/userdata/all_gzip", {}, &s)["Cars"];
  bool found = false;
  for (auto& car : cars)
    if (car["ID"] == 1) {
      found = true;
      EXPECT_EQ(car["Level"], 9);
      EXPECT_EQ(car["Set"], 2);
      EXPECT_EQ(car["Bonus"], Json::array({500}));
      EXPECT_EQ(car["Stars"], 1);  // what the switch does not name stays
    }
  EXPECT_TRUE(found);

  Control({{"reward",
            {{"aid", s.aid}, {"Type", "friendinvite"}, {"Loot", Json::parse(R"([{"ID":3,"SubID":0,"Count":2}])")}}}});
  // The queued reward is handed over by the player's next ping.
  Json ping = PostJson("/userdata/redalert", {}, &s, "p1");
  ASSERT_EQ(ping["Rewards"].size(), 1u);
  EXPECT_EQ(ping["Rewards"][0]["Type"], "friendinvite");

  // The bad switches are a table key that does not exist, a table without a version, an account
  // given as text, an account that does not exist, and a reward with neither type nor loot.
  for (const char* bad :
       {R"({"table":{"key":"stat_nope","doc":{"Version":1}}})", R"({"table":{"key":"stat_cars","doc":{}}})",
        R"({"car":{"aid":"x","ID":1}})", R"({"car":{"aid":999,"ID":1}})", R"({"reward":{"aid":1}})"}) {
    auto c = Client();
    auto r = c.Post("/__control", bad, "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 400) << bad;
  }
}

// A preset puts a player at a chosen point: the login, the user data, the race rules and the
// settings record all see the same state, and the main campaign's levels reach past every lobby
// unlock.
TEST_F(DevServerTest, APresetPutsAPlayerWhereTheLaterModesAreOpen) {
  Json made = ControlAnswer({{"preset",
                              {{"gaid", "device-9"},
                               {"campaignLevel", 120},
                               {"stars", 1},
                               {"level", 12},
                               {"silver", 54321},
                               {"gold", 321},
                               {"fuel", 20},
                               {"cars",
                                {{{"ID", 1}, {"Level", 20}, {"Set", 2}, {"Power", 400}},
                                 {{"ID", 4}, {"Stars", 3}, {"Power", 900}, {"Bonus", {10, 20}}},
                                 {{"ID", 5}, {"Stars", 0}, {"Level", 0}, {"Shards", 7}}}},
                               {"ingredients", {{{"ID", 65}, {"Count", 9}}}},
                               {"tutorialDone", true},
                               {"language", 5}}}});
  ASSERT_TRUE(made.contains("preset")) << made.dump();
  const int64_t aid = made["preset"]["aid"].get<int64_t>();
  // The client id logs in to the preset player, with the settings record the preset wrote.
  Json init = PostJson("/user/init", {{"Gaid", "device-9", "", ""}});
  EXPECT_EQ(init["aid"], aid);
  EXPECT_EQ(
      init["extra"],
      R"({"language":5,"isGameRateReady":false,"isHardTutorialComplete":true,"isHardStoryComplete":false,"isSoundOn":true,"isMusicOn":true})");
  Session s{aid, init["t"]};

  Json all = PostJson("/userdata/all_gzip", {}, &s);
  EXPECT_EQ(all["Main"]["Myself"]["Level"], 12);
  EXPECT_EQ(all["Resources"]["Silver"], 54321);
  EXPECT_EQ(all["Resources"]["Gold"], 321);
  EXPECT_EQ(all["Energy"]["BenzCur"], 20);
  EXPECT_EQ(all["Energy"]["BenzMax"], 52) << "the tank of level 12";
  // The tank holds 20 of 52, so fuel is still to come back and the time of the next unit must be
  // set.
  EXPECT_GT(all["Energy"]["BenzNextTick"].get<int64_t>(), 0);
  std::vector<std::tuple<int, int, int, int, int, int>> cars;  // id, stars, level, set, shards, power
  for (auto& c : all["Cars"])
    cars.emplace_back(c["ID"].get<int>(), c["Stars"].get<int>(), c["Level"].get<int>(), c["Set"].get<int>(),
                      c["Shards"].get<int>(), c["Power"].get<int>());
  EXPECT_EQ(cars, (std::vector<std::tuple<int, int, int, int, int, int>>{
                      {1, 1, 20, 2, 0, 400}, {4, 3, 1, 0, 0, 900}, {5, 0, 0, 0, 7, 0}}))
      << "the listed cars are the garage, owned at level 1 with a star unless they say otherwise";
  EXPECT_EQ(all["Cars"][1]["Bonus"], Json::array({10, 20}));
  // The player's power is the sum over the garage: 400 + 900, and 0 for the car that is not owned.
  EXPECT_EQ(all["Main"]["Myself"]["Power"], 1300);
  EXPECT_EQ(all["Ingredients"], Json::parse(R"([{"ID":65,"Count":9}])"));
  // The campaign is found by its id, because its place in the list is not fixed. If it were not
  // found, the size check below would fail on the null value.
  Json main;
  for (auto& c : all["Campaigns"])
    if (c["ID"] == 8) main = c["Levels"];
  ASSERT_EQ(main.size(), 120u);
  EXPECT_EQ(main[0]["Lev"], 1);
  EXPECT_EQ(main[119]["Lev"], 120);
  EXPECT_EQ(main[119]["Stars"], 1);

  // Level 121 is the open one: it races (its fuel taken), level 122 does not.
  PostJson("/mission/init", {{"CampaignID", "8", "", ""}, {"Level", "122", "", ""}}, &s, "r0", 417);
  Json start = PostJson("/mission/init", {{"CampaignID", "8", "", ""}, {"Level", "121", "", ""}}, &s, "r1");
  // Level 121 costs 8 fuel, taken from the 20 that the preset put in the tank.
  EXPECT_EQ(start["Energy"]["BenzCur"], 20 - 8);
  Json won = PostJson(
      "/mission/finish",
      {{"CampaignID", "8", "", ""}, {"Level", "121", "", ""}, {"Data", Result(1, 4, 30000, 1, "0").dump(), "", ""}}, &s,
      "r2");
  EXPECT_EQ(won["Stars"], 2);
  ASSERT_TRUE(won["Loot"].is_array() && !won["Loot"].empty()) << won.dump();

  // A later preset of the same player by its aid: fewer levels passed, the language kept.
  ControlAnswer({{"preset", {{"aid", aid}, {"campaignLevel", 3}, {"tutorialDone", false}}}});
  init = PostJson("/user/init", {{"Gaid", "device-9", "", ""}});
  EXPECT_EQ(
      init["extra"],
      R"({"language":5,"isGameRateReady":false,"isHardTutorialComplete":false,"isHardStoryComplete":false,"isSoundOn":true,"isMusicOn":true})");
  // The login above issued a token, so the session takes it over before the next request.
  s.token = init["t"];
  const Json campaigns = PostJson("/userdata/all_gzip", {}, &s)["Campaigns"];
  for (auto& c : campaigns)
    if (c["ID"] == 8) {
      ASSERT_EQ(c["Levels"].size(), 3u);
      EXPECT_EQ(c["Levels"][2]["Stars"], 2) << "two stars unless the preset says otherwise";
    }
  // The silver is the preset's 54321 plus the first loot entry of the race won above. The second
  // preset does not mention silver and so must leave that sum alone.
  EXPECT_EQ(PostJson("/userdata/resources", {}, &s)["Resources"]["Silver"], 54321 + won["Loot"][0]["Count"].get<int>())
      << "what a preset does not name stays";
}

TEST_F(DevServerTest, APresetIsRefusedWholeWhenAnyPartIsWrong) {
  Session s = Login();
  const std::string aid = std::to_string(s.aid);
  // The list covers both ids at once, unknown or mistyped accounts, values just past a limit such
  // as level 361 or 3 stars, stars without levels, unknown keys, a car listed twice or without id,
  // a fractional bonus and a missing count. Each should be the only wrong part of its preset.
  for (const char* part :
       {R"({"gaid":"x","aid":1})", R"({"aid":999})", R"({"aid":"1"})", R"({"silver":-1})", R"({"campaignLevel":361})",
        R"({"campaignLevel":5,"stars":3})", R"({"stars":1})", R"({"level":31})", R"({"cars":[{"ID":1,"Colour":2}]})",
        R"({"cars":[{"ID":1},{"ID":1}]})", R"({"cars":[{"Level":3}]})", R"({"cars":[{"ID":1,"Bonus":[1.5]}]})",
        R"({"ingredients":[{"ID":1}]})", R"({"tutorialDone":1})", R"({"silvr":5})"}) {
    Json preset = Json::parse(part);
    // Cases that do not name a player get the session's account, so they fail for the listed part
    // and not for a missing player.
    if (!preset.contains("aid") && !preset.contains("gaid")) preset["aid"] = s.aid;
    preset["gold"] = 777;  // a valid part that must not be applied either
    Json answer = ControlAnswer({{"preset", preset}}, 400);
    EXPECT_TRUE(answer.contains("error")) << part;
  }
  // The refusal covers the whole preset: the valid gold of 777 was sent with each of the bad cases
  // and must not have been stored by any of them.
  EXPECT_NE(PostJson("/userdata/resources", {}, &s)["Resources"]["Gold"], 777);
  // The A/B group is the stand-in's, for every login after the switch.
  EXPECT_EQ(ControlAnswer({{"abTestId", "03_01"}})["abTestId"], "03_01");
  EXPECT_EQ(PostJson("/user/init", {{"Gaid", "device-1", "", ""}})["ab"], "03_01");
  ControlAnswer({{"abTestId", ""}}, 400);
}

TEST_F(DevServerTest, DailyQuestsKeepTheLargerProgressPayOnceAndStartAgainAtMidnight) {
  Session s = Login();
  // The pairs are quest id and completed parts in list order, so one comparison covers both
  // progress and order.
  auto progress = [&](const Json& list) {
    std::vector<std::pair<int64_t, int64_t>> out;
    for (auto& q : list["QuestData"]) out.emplace_back(q["ID"].get<int64_t>(), q["PartsCompleted"].get<int64_t>());
    return out;
  };
  auto report = [&](const std::string& id, const std::string& value, int status = 200) {
    return PostJson("/quest/complete", {{"QuestID", id, "", ""}, {"Progress", value, "", ""}}, &s, "", status);
  };
  Json all = PostJson("/userdata/all_gzip", {}, &s);
  const Json& start = all["Quests"];
  ASSERT_TRUE(start["QuestData"].is_array()) << all["Quests"].dump();
  EXPECT_GT(start["ResetTime"].get<int64_t>(), static_cast<int64_t>(std::time(nullptr)));
  EXPECT_EQ(Keys(start["QuestData"][0]),
            (std::vector<std::string>{"ID", "IsFinished", "PartsAll", "PartsCompleted", "Loot"}));
  std::vector<int64_t> ids;
  for (auto& q : start["QuestData"]) ids.push_back(q["ID"]);
  // Later lines address quests by position: quest 4 is at index 2 and quest 2 at index 1.
  EXPECT_EQ(ids, (std::vector<int64_t>{1, 2, 4, 17, 15, 5, 13, 14, 11, 20, 8, 21}));

  EXPECT_EQ(progress(report("4", "1"))[2], (std::pair<int64_t, int64_t>{4, 1}));
  // The quest's target is 2, so a report of 9 is stored as 2. The later report of 0 does not lower
  // it.
  EXPECT_EQ(progress(report("4", "9"))[2], (std::pair<int64_t, int64_t>{4, 2})) << "at most the target";
  const Json kept = report("4", "0");
  EXPECT_EQ(progress(kept)[2], (std::pair<int64_t, int64_t>{4, 2})) << "the larger value stays";
  EXPECT_EQ(progress(report("99", "1")), progress(kept)) << "a quest not offered changes nothing";
  // A negative number, a word and an empty field are refused outright with 417, unlike the unknown
  // quest above, which is answered normally.
  for (const char* bad : {"-1", "x", ""}) report("4", bad, 417);

  auto take = [&](const std::string& id) { return PostJson("/quest/getloot", {{"QuestID", id, "", ""}}, &s); };
  const int64_t fuel = all["Energy"]["BenzCur"];
  EXPECT_TRUE(take("2").contains("error")) << "not done yet";
  report("2", "1");
  // Taking the reward names only the quest and its new state. The payment itself is seen in the
  // fuel below.
  EXPECT_EQ(take("2"), (Json{{"DailyQuest", {{"ID", 2}, {"IsFinished", true}}}}));
  EXPECT_TRUE(take("2").contains("error")) << "paid once";
  // The tank was full when the fuel was read, so the reward's 5 units are added past the maximum.
  EXPECT_EQ(PostJson("/userdata/energy", {}, &s)["Energy"]["BenzCur"], fuel + 5);
  Json asked = PostJson("/userdata/quest", {}, &s);
  EXPECT_EQ(asked["Quests"]["QuestData"][1]["IsFinished"], true);

  // A new day: the list again, from no progress.
  const int64_t reset = asked["Quests"]["ResetTime"];
  // The clock moves to ten seconds past the reset. It is set back right after the list has been
  // read, and the checks then work on the copy.
  Control({{"clockOffset", reset - static_cast<int64_t>(std::time(nullptr)) + 10}});
  Json next = PostJson("/userdata/quest", {}, &s)["Quests"];
  Control({{"clockOffset", 0}});
  EXPECT_EQ(next["ResetTime"], reset + 86400);
  EXPECT_EQ(next["QuestData"][1]["IsFinished"], false);
  for (auto& [id, done] : progress(next)) EXPECT_EQ(done, 0) << id;
}

TEST_F(DevServerTest, MailPaysOnceAndAchievementsAreReportedOnceCollectedOnceAndRanked) {
  Session s = Login(), other = Login("device-2");
  const Json loot = Json::array({{{"ID", 2}, {"SubID", 0}, {"Count", 250}}});
  Control({{"mail", {{"aid", s.aid}, {"Type", "gift"}, {"Loot", loot}, {"Info", {{"Title", "T"}, {"Message", "M"}}}}}});
  // In turn these lack a type, give the account as text, give loot that is not a list, and give an
  // info without its message.
  for (const Json& bad :
       {Json{{"aid", s.aid}}, Json{{"aid", "1"}, {"Type", "gift"}}, Json{{"aid", s.aid}, {"Type", "gift"}, {"Loot", 3}},
        Json{{"aid", s.aid}, {"Type", "gift"}, {"Info", {{"Title", "T"}}}}})
    ControlAnswer({{"mail", bad}}, 400);
  const Json mail = PostJson("/userdata/mail", {}, &s)["Data"];
  ASSERT_EQ(mail.size(), 1u) << mail.dump();
  // The mail has number 1 and is alone in the list, so the refused switches stored nothing.
  EXPECT_EQ(mail[0],
            (Json{{"LootID", 1}, {"Type", "gift"}, {"Loot", loot}, {"Info", {{"Title", "T"}, {"Message", "M"}}}}));
  EXPECT_EQ(PostJson("/userdata/redalert", {}, &s)["Mail"], mail) << "the ping carries the mail too";
  EXPECT_TRUE(PostJson("/userdata/mail", {}, &other)["Data"].empty());
  // The number is right but the mail belongs to the other player, so the claim is refused and the
  // owner can still take it below.
  EXPECT_EQ(PostJson("/userdata/mailconfirm", {{"MailID", "1", "", ""}}, &other)["Result"], "error");
  const int64_t silver = PostJson("/userdata/resources", {}, &s)["Resources"]["Silver"];
  EXPECT_EQ(PostJson("/userdata/mailconfirm", {{"MailID", "1", "", ""}}, &s)["Result"], "ok");
  EXPECT_EQ(PostJson("/userdata/mailconfirm", {{"MailID", "1", "", ""}}, &s)["Result"], "error") << "taken once";
  // One payment of 250 is counted although the claim was sent twice.
  EXPECT_EQ(PostJson("/userdata/resources", {}, &s)["Resources"]["Silver"], silver + 250);
  EXPECT_TRUE(PostJson("/userdata/mail", {}, &s)["Data"].empty());

  // Achievements: nothing reached at the start; a won race reaches the first race and the first win.
  const Json start = PostJson("/userdata/all_gzip", {}, &s)["Achievements"];
  EXPECT_EQ(start["1"], (Json{{"Progress", 0}, {"IsCollected", 0}})) << start.dump();
  EXPECT_TRUE(PostJson("/achievement/get", {{"AchievementID", "1", "", ""}}, &s).contains("error")) << "not reached";
  auto race = [&](const std::string& id, int place) {
    PostJson("/mission/init", {{"CampaignID", "1", "", ""}, {"Level", "1", "", ""}}, &s, id + "_0");
    return PostJson(
        "/mission/finish",
        {{"CampaignID", "1", "", ""}, {"Level", "1", "", ""}, {"Data", Result(1, 1, 30000, place, "0").dump(), "", ""}},
        &s, id + "_1");
  };
  // Two numbers in braces make a JSON list here, so the expected value is [1,2].
  EXPECT_EQ(race("1", 1)["Ach"], (Json{1, 2}));
  EXPECT_FALSE(race("2", 4).contains("Ach")) << "each achievement is reported once";
  const Json after = PostJson("/userdata/achievements", {}, &s)["Data"];
  // Progress keeps counting after an achievement is reached: two races were run, and one of them
  // was won.
  EXPECT_EQ(after["1"], (Json{{"Progress", 2}, {"IsCollected", 0}}));
  EXPECT_EQ(after["2"], (Json{{"Progress", 1}, {"IsCollected", 0}}));
  EXPECT_EQ(PostJson("/achievement/get", {{"AchievementID", "1", "", ""}}, &s)["Loot"],
            Json::parse(R"([{"ID": 2, "SubID": 0, "Count": 200}])"))
      << "the first race's row of the table";
  EXPECT_TRUE(PostJson("/achievement/get", {{"AchievementID", "1", "", ""}}, &s).contains("error")) << "paid once";
  EXPECT_EQ(PostJson("/userdata/achievements", {}, &s)["Data"]["1"]["IsCollected"], 1);
  // A request without the achievement's number is a malformed form and gets 417, while one that is
  // merely not allowed gets an error in a normal answer.
  PostJson("/achievement/get", {}, &s, "", 417);

  // The ranking: the player with two achievements ahead of the one with none.
  const Json ranking = PostJson("/achievement/rating", {}, &s)["Data"];
  ASSERT_EQ(ranking.size(), 2u) << ranking.dump();
  EXPECT_EQ(Keys(ranking[0]), (std::vector<std::string>{"P", "A", "V", "O", "C", "N", "L", "X", "H"}));
  EXPECT_EQ(ranking[0]["A"], s.aid);
  // The count in the ranking includes both reached achievements, although the reward of only one
  // was collected.
  EXPECT_EQ(ranking[0]["H"], 2);
  EXPECT_EQ(ranking[1]["A"], other.aid);
  EXPECT_EQ(ranking[1]["P"], 2);
}

TEST_F(DevServerTest, FreeChestsPayOncePerTimeAndTheServerKeepsTheWindow) {
  Session s = Login();
  // The time is read once and the windows below are set relative to it, with margins of many
  // seconds, so a slow run does not change which side of a window a request falls on.
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  Json all = PostJson("/userdata/all_gzip", {}, &s);
  EXPECT_LE(all["VideoReward"]["NextAvailable"].get<int64_t>(), now + 1) << "a new player's ad chest is open";
  const Json window = all["EnergyChest"];
  EXPECT_EQ(window["Close"].get<int64_t>() - window["Opens"].get<int64_t>(), 2 * 3600);
  // The remainder is the time of day in UTC: 12 * 3600 seconds is noon.
  EXPECT_EQ(window["Opens"].get<int64_t>() % 86400, 12 * 3600) << "from noon";
  EXPECT_EQ(PostJson("/userdata/energychest", {}, &s), (Json{{"EnergyChest", window}}));
  const int64_t silver = all["Resources"]["Silver"], fuel = all["Energy"]["BenzCur"];

  // The ad chest: paid, then closed until its next time, so a request sent again pays nothing.
  Json video = PostJson("/userdata/getvideo", {}, &s);
  ASSERT_TRUE(video.contains("Loot")) << video.dump();
  EXPECT_GE(video["NextAvailable"].get<int64_t>(), now + 4 * 3600);
  EXPECT_TRUE(PostJson("/userdata/getvideo", {}, &s).contains("error"));
  // The closed time is stored with the account and not only told in the answer, so a client that
  // starts again sees the same time.
  EXPECT_EQ(PostJson("/userdata/all_gzip", {}, &s)["VideoReward"]["NextAvailable"], video["NextAvailable"]);

  // The fuel chest: refused outside its window; inside it paid once, the next window named.
  Control({{"freeChests", {{"aid", s.aid}, {"fuelOpens", now + 600}, {"fuelClose", now + 1200}}}});
  EXPECT_TRUE(PostJson("/userdata/getenergychest", {}, &s).contains("error")) << "not open yet";
  Control({{"freeChests", {{"aid", s.aid}, {"fuelOpens", now - 10}, {"fuelClose", now + 1200}}}});
  // The request is answered with an empty object. The window read next is unchanged, and the chest
  // can still be taken afterwards.
  EXPECT_EQ(PostJson("/userdata/delenergychest", {}, &s), Json::object());
  EXPECT_EQ(PostJson("/userdata/energychest", {}, &s)["EnergyChest"]["Opens"], now - 10) << "a reset changes nothing";
  Json taken = PostJson("/userdata/getenergychest", {}, &s);
  ASSERT_TRUE(taken.contains("Loot")) << taken.dump();
  // The next opening must lie beyond the end of the current window, or the chest could be taken
  // twice within it.
  EXPECT_GT(taken["EnergyChest"]["Opens"].get<int64_t>(), now + 1200);
  EXPECT_TRUE(PostJson("/userdata/getenergychest", {}, &s).contains("error")) << "paid once";
  Json after = PostJson("/userdata/all_gzip", {}, &s);
  EXPECT_EQ(after["EnergyChest"], taken["EnergyChest"]);
  // The silver was read before either chest was opened, so 500 is what the ad chest and the fuel
  // chest paid together.
  EXPECT_EQ(after["Resources"]["Silver"].get<int64_t>(), silver + 500);
  EXPECT_GE(after["Energy"]["BenzCur"].get<int64_t>(), fuel + 10);
}

TEST_F(DevServerTest, TheMarketListsEveryTabAndSellsForTheMoneyItChecks) {
  Session s = Login();
  Json list = PostJson("/market/getlist_gzip", {}, &s);
  EXPECT_EQ(Keys(list), (std::vector<std::string>{"Data", "MarketOptions"}));
  EXPECT_EQ(Keys(list["Data"]), (std::vector<std::string>{"Daily", "Promo", "Chest", "Gold", "ClanPoint",
                                                          "MarathonCoin", "Campaign3Point"}));
  // A client must read the currency in both forms, so the loop looks for at least one offer of
  // each across all tabs.
  bool byNumber = false, byName = false;
  for (auto& [tab, content] : list["Data"].items()) {
    EXPECT_FALSE(content["List"].empty()) << tab;
    for (auto& entry : content["List"]) {
      byNumber = byNumber || entry["Price"]["MoneyType"].is_number_integer();
      byName = byName || entry["Price"]["MoneyType"].is_string();
      EXPECT_EQ(Keys(entry["Options"]),
                (std::vector<std::string>{"Count", "WasFirstBuy", "IsFree", "NextAvailable", "Disabled", "End"}));
    }
  }
  EXPECT_TRUE(byNumber && byName) << "the price's currency comes as a number and as a name";
  const int64_t poolEnd = list["MarketOptions"]["PoolValidTill"];
  EXPECT_GT(poolEnd, static_cast<int64_t>(std::time(nullptr)));
  // The pool changes at fixed times of the day, at whole multiples of six hours, and not six hours
  // after a player's first look.
  EXPECT_EQ(poolEnd % (6 * 3600), 0);
  EXPECT_EQ(PostJson("/userdata/all_gzip", {}, &s)["MarketAwake"], list["Data"]["Chest"]["List"]);

  // "GoldBefore" is sent as 0 although the player holds gold, and the purchases still go through:
  // the server judges by its own count.
  auto buy = [&](const std::string& id, int count) {
    return PostJson("/market/buy",
                    {{"MarketID", id, "", ""},
                     {"Count", std::to_string(count), "", ""},
                     {"GoldBefore", "0", "", ""},
                     {"TOS", "0", "", ""}},
                    &s);
  };
  auto money = [&] { return PostJson("/userdata/resources", {}, &s)["Resources"]; };
  // A new player: 1500 silver, 20 gold. A currency pack's first purchase pays twice, the next ones once.
  Json bought = buy("silver_small", 1);
  EXPECT_EQ(bought, (Json{{"Loot", {{{"ID", 2}, {"SubID", 0}, {"Count", 2000}}}},
                          {"Options", {{"Disabled", 0}, {"NextAvailable", 0}}}}));
  // The pack costs 5 gold, so 20 becomes 15. The doubled first purchase brings 2000 silver, which
  // lifts 1500 to 3500.
  EXPECT_EQ(money()["Gold"], 15);
  EXPECT_EQ(money()["Silver"], 3500);
  EXPECT_EQ(buy("silver_small", 1)["Loot"][0]["Count"], 1000);
  EXPECT_EQ(money()["Gold"], 10);
  EXPECT_EQ(money()["Silver"], 4500);
  // Five pieces cost 5 * 300 silver, so 4500 becomes 3000, and they bring 5 * 3 = 15 of the
  // ingredient.
  bought = buy("daily_ingr", 5);  // 300 silver each, three of ingredient 9 each
  EXPECT_EQ(bought["Loot"][0]["Count"], 15);
  EXPECT_EQ(money()["Silver"], 3000);
  EXPECT_TRUE(buy("shards_sand", 1).contains("error")) << "25 gold with 10 held";
  EXPECT_EQ(money()["Gold"], 10);
  for (const char* other : {"gold_pack", "clan_shards", "no_such_offer"})
    EXPECT_TRUE(buy(other, 1).contains("error")) << other;
  // A count of zero is a malformed request and gets 417, not the error answer of an offer that
  // cannot be paid.
  PostJson("/market/buy", {{"MarketID", "silver_small", "", ""}, {"Count", "0", "", ""}}, &s, "", 417);

  // A one-time offer is taken for good; the free collect waits four hours.
  Control({{"preset", {{"aid", s.aid}, {"gold", 100}}}});
  EXPECT_EQ(buy("shards_sand", 1)["Options"]["Disabled"], 1);
  EXPECT_TRUE(buy("shards_sand", 1).contains("error"));
  const int64_t now = static_cast<int64_t>(std::time(nullptr));
  // The money is read just before the free chest, since the preset and the purchase above have
  // changed it.
  const Json before = money();
  const Json collected = buy("chest_daily_free", 1);
  EXPECT_GE(collected["Options"]["NextAvailable"].get<int64_t>(), now + 4 * 3600);
  // The free chest opens at once: the answer pays what it holds, and the money shows it.
  EXPECT_EQ(collected["Loot"], (Json{{{"ID", 2}, {"SubID", 0}, {"Count", 500}},
                                     {{"ID", 3}, {"SubID", 0}, {"Count", 3}},
                                     {{"ID", 0}, {"SubID", 9}, {"Count", 2}}}));
  EXPECT_EQ(money()["Silver"], before["Silver"].get<int64_t>() + 500);
  EXPECT_EQ(money()["Gold"], before["Gold"].get<int64_t>() + 3);
  EXPECT_TRUE(buy("chest_daily_free", 1).contains("error"));
  Json again = PostJson("/market/getlist_gzip", {}, &s)["Data"];
  for (auto& entry : again["Daily"]["List"])
    if (entry["MarketID"] == "shards_sand") {
      EXPECT_EQ(entry["Options"]["Disabled"], 1);
      EXPECT_EQ(entry["Options"]["WasFirstBuy"], 1);
    }
  for (auto& entry : again["Chest"]["List"])
    if (entry["MarketID"] == "chest_daily_free") {
      EXPECT_EQ(entry["Options"]["IsFree"], 1);
    }
  // The lose screen's star offers are still sold by their own rule.
  EXPECT_TRUE(buy("STARS2:1", 1).contains("Loot"));
}

// The server is started directly through the shell, because the exit code is what counts here. The
// wait macros first make sure that it ended by itself and not by a signal, then take the code out
// of the result.
TEST(DevServerProcessTest, RefusesToListenBeyondLoopback) {
  std::string bin = std::string(RACING_BIN_DIR) + "/devserver";
  std::string cmd = bin + " --host 0.0.0.0 --port 0 --db :memory: --data " + RACING_SOURCE_DIR +
                    "/tools/devserver/data >/dev/null 2>&1";
  int rc = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(rc));
  EXPECT_EQ(WEXITSTATUS(rc), 2);
}

TEST(DevServerProcessTest, BadDataFolderStopsWithAMessage) {
  DevServerProcess p;
  // The folder holds nothing but a broken player file, so the start has to fail while reading its
  // data. Start must report that as false.
  std::string dir = DevServerProcess::MakeTempDir();
  std::ofstream(dir + "/player.json") << "{ not json";
  EXPECT_FALSE(p.Start({"", dir, {}, ""}));
}

}  // namespace

// Events: a preset's list by location with its runs, tries and stars; an event race takes a try
// and keeps the best stars; the instant race pays a two-star level for one powder and a try and
// refuses everything else; periodical runs move on and tries come back once the day is over.
TEST_F(DevServerTest, EventsKeepRunsTriesAndStarsAndTheInstantRacePaysOnlyTwoStarLevels) {
  // StartsIn counts from now: event 11 began a minute ago and still runs for most of its hour.
  // Event 13 began two hours ago and lasted one, so it ended an hour ago.
  Json made = ControlAnswer(
      {{"preset",
        {{"gaid", "device-ev"},
         {"powder", 1},
         {"events",
          {{{"Location", 1}, {"ID", 11}, {"StartsIn", -60}, {"Lasts", 3600}, {"TriesLeft", 2}, {"Stars", {2, 0}}},
           {{"Location", 2}, {"ID", 13}, {"StartsIn", -7200}, {"Lasts", 3600}}}}}}});
  ASSERT_TRUE(made.contains("preset")) << made.dump();
  Json init = PostJson("/user/init", {{"Gaid", "device-ev", "", ""}});
  Session s{made["preset"]["aid"].get<int64_t>(), init["t"]};
  auto events = [&] { return PostJson("/userdata/events", {}, &s)["Events"]; };
  Json list = events();
  ASSERT_EQ(list.size(), 2u) << list.dump();
  EXPECT_EQ(list[0]["Location"], 1);
  const Json& e11 = list[0]["Data"][0];
  EXPECT_EQ(e11["HeroicData"]["TriesLeft"], 2);
  EXPECT_EQ(e11["Levels"], Json::parse(R"([{"ID":1,"UserStars":2},{"ID":2,"UserStars":0}])"));
  // Event 13 repeats every two days: its run that ended an hour ago has moved on by a period.
  const Json& e13 = list[1]["Data"][0];
  EXPECT_EQ(e13["TimeEnd"].get<int64_t>() - e13["TimeStart"].get<int64_t>(), 3600);
  // Moved on by two days, the start lies 172800 - 7200 = 165600 seconds ahead, well past the hour
  // that the check asks for.
  EXPECT_GT(e13["TimeStart"].get<int64_t>(), static_cast<int64_t>(std::time(nullptr)) + 3600);

  // The request id is passed in so that each attempt is a new request. With a reused id a refusal
  // could not be told from a kept answer.
  auto instant = [&](const char* id, const char* level, const std::string& rid, int status) {
    return PostJson("/mission/auto", {{"CampaignID", id, "", ""}, {"Level", level, "", ""}, {"Count", "1", "", ""}}, &s,
                    rid, status);
  };
  instant("11", "2", "1_1", 417);  // not won with two stars
  instant("13", "1", "1_2", 417);  // not running
  Json paid = instant("11", "1", "1_3", 200);
  EXPECT_EQ(paid["Powder"], 0);
  // The preset gave one powder and two tries, and the instant race takes one of each.
  EXPECT_EQ(paid["HeroicData"]["TriesLeft"], 1);
  EXPECT_EQ(paid["Loot"], Json::parse(R"([{"ID":2,"SubID":0,"Count":300}])"));
  for (const char* key : {"Energy", "Powder", "HeroicData", "Loot"}) EXPECT_TRUE(paid.contains(key)) << key;
  instant("11", "1", "1_4", 417);  // no powder left

  // A race of level 2 takes the last try and its win keeps two stars; no try is left after it.
  PostJson("/mission/init", {{"CampaignID", "11", "", ""}, {"Level", "2", "", ""}}, &s, "1_5");
  PostJson("/mission/finish",
           {{"CampaignID", "11", "", ""},
            {"Level", "2", "", ""},
            {"Data", R"({"MapID":3,"CarID":1,"Time":50000,"Place":1,"Track":"0","FailStatus":0})", "", ""}},
           &s, "1_6");
  list = events();
  // The win raises the second level from 0 to two stars and leaves the first level's stars alone.
  EXPECT_EQ(list[0]["Data"][0]["Levels"][1]["UserStars"], 2);
  EXPECT_EQ(list[0]["Data"][0]["HeroicData"]["TriesLeft"], 0);
  PostJson("/mission/init", {{"CampaignID", "11", "", ""}, {"Level", "2", "", ""}}, &s, "1_7", 417);
  // The next day gives the event's three daily tries again.
  Control({{"clockOffset", 86400}});
  // The new day restores the event's own daily number, 3, and not the 2 that the preset had set.
  EXPECT_EQ(events()[0]["Data"][0]["HeroicData"]["TriesLeft"], 3);
  Control({{"clockOffset", 0}});
}

TEST_F(DevServerTest, MarathonRunsAreResetOnlyOnceTheirTimeHasComeAndCompleteLaddersStartAgainByThemselves) {
  Session s = Login();
  auto state = [&] { return PostJson("/userdata/maraton", {}, &s)["MaratonData"]; };
  Json fresh = state();
  EXPECT_EQ(fresh["Completed"], 0);
  EXPECT_EQ(fresh["IsStarted"], 0);
  EXPECT_EQ(fresh["NextTime"], 66000) << "the first level's time";
  // Resetting without a run is answered with an empty object, not with an error status.
  EXPECT_EQ(PostJson("/maraton/reset", {}, &s, "1_1"), Json::object()) << "no run to reset";

  // The preset names the device that Login used, so it changes the account of the open session.
  // Two levels are cleared and the reset is five minutes away.
  Control({{"preset", {{"gaid", "device-1"}, {"marathon", {{"Completed", 2}, {"ResetIn", 300}}}}}});
  Json run = state();
  EXPECT_EQ(run["Completed"], 2);
  EXPECT_EQ(run["IsStarted"], 1);
  EXPECT_EQ(run["NextTime"], 70000) << "level 3's time";
  EXPECT_GT(run["NextReset"].get<int64_t>(), 0);
  EXPECT_EQ(PostJson("/userdata/all_gzip", {}, &s)["MaratonData"], run) << "the user data holds the same run";
  EXPECT_EQ(PostJson("/maraton/reset", {}, &s, "1_2"), Json::object()) << "before its time";
  EXPECT_EQ(state()["Completed"], 2);

  // A cleared level names its reward; one not cleared is refused.
  Json reward = PostJson("/maraton/get", {{"Level", "2", "", ""}}, &s, "1_3");
  EXPECT_EQ(reward["Loot"], Json::parse(R"([{"ID":13,"SubID":0,"Count":20}])"));
  EXPECT_EQ(reward["Data"]["Completed"], 2);
  PostJson("/maraton/get", {{"Level", "3", "", ""}}, &s, "1_4", 417);

  // A negative ResetIn puts the reset time five seconds into the past, so the reset becomes
  // allowed without moving the clock.
  Control({{"preset", {{"gaid", "device-1"}, {"marathon", {{"Completed", 2}, {"ResetIn", -5}}}}}});
  EXPECT_EQ(state()["Completed"], 2) << "an incomplete run waits for the player's reset";
  Json reset = PostJson("/maraton/reset", {}, &s, "1_5");
  EXPECT_EQ(reset["Completed"], 0);
  EXPECT_EQ(reset["IsStarted"], 0);

  // The ladder has six levels, so 6 means complete, and with its time past the run starts again on
  // the next read. A preset of 7 is outside the ladder and is refused.
  Control({{"preset", {{"gaid", "device-1"}, {"marathon", {{"Completed", 6}, {"ResetIn", -5}}}}}});
  EXPECT_EQ(state()["Completed"], 0) << "a complete ladder starts again by itself";
  EXPECT_EQ(
      ControlAnswer({{"preset", {{"gaid", "device-1"}, {"marathon", {{"Completed", 7}}}}}}, 400).contains("error"),
      true);
}

// A skin is equipped only when owned (the default look always is); a car not owned opens at its
// opening stars once its shards reach the price, and not before.
TEST_F(DevServerTest, SkinsAreOwnedBeforeTheyAreWornAndShardsOpenACar) {
  Session s = Login();
  // The number is the skin's place within its car, while the switch below uses ids that are unique
  // over all cars.
  auto skin = [&](int car, int number) {
    return PostJson("/user/car/setskin",
                    {{"CarID", std::to_string(car), "", ""}, {"SkinUqID", std::to_string(number), "", ""}}, &s);
  };
  // A new player owns car 1's first skin (unique id 1, the one the first-run tutorial shows).
  EXPECT_EQ(PostJson("/userdata/resources", {}, &s)["Resources"]["AvailableSkins"], Json({{"1", {1}}}));
  EXPECT_EQ(skin(1, 1)["Car"], Json({{"ID", 1}, {"SkinUqID", 1}}));
  EXPECT_EQ(skin(1, 2)["error"], "skin is not owned");
  EXPECT_EQ(ControlAnswer({{"skins", {{"aid", s.aid}, {"skins", {999999}}}}}, 400)["error"], "skins: no skin 999999");
  // Unique id 102 is car 1's second skin and 201 belongs to car 2, as the owned list shows. That
  // is why skin 2 of car 1, refused above, can be worn afterwards.
  Control({{"skins", {{"aid", s.aid}, {"skins", {102, 201}}}}});
  EXPECT_EQ(PostJson("/userdata/resources", {}, &s)["Resources"]["AvailableSkins"],
            Json({{"1", {1, 102}}, {"2", {201}}}));
  EXPECT_EQ(skin(1, 2)["Car"], Json({{"ID", 1}, {"SkinUqID", 2}}));
  EXPECT_EQ(skin(1, 0)["Car"], Json({{"ID", 1}, {"SkinUqID", 0}}));

  // Car 4 opens at 2 stars: the shards of stars 0 and 1 of the price table (10 + 20).
  auto starsUp = [&] { return PostJson("/user/car/starsup", {{"CarID", "4", "", ""}}, &s); };
  // Opening costs 10 + 20 = 30 shards, so 29 is one short.
  Control({{"car", {{"aid", s.aid}, {"ID", 4}, {"Stars", 0}, {"Shards", 29}}}});
  EXPECT_EQ(starsUp()["error"], "not enough shards to open the car");
  Control({{"car", {{"aid", s.aid}, {"ID", 4}, {"Stars", 0}, {"Shards", 35}}}});
  Json opened = starsUp();
  ASSERT_TRUE(opened.contains("Car")) << opened.dump();
  EXPECT_EQ(opened["Car"]["Stars"], 2);
  // The price is taken from the 35 shards and the rest stays with the car.
  EXPECT_EQ(opened["Car"]["Shards"], 5);
  EXPECT_GE(opened["Car"]["Level"], 1);
  EXPECT_TRUE(opened.contains("Power"));
  // Car 77 is not in the garage, so it gets a different error from a car that lacks shards.
  EXPECT_EQ(PostJson("/user/car/starsup", {{"CarID", "77", "", ""}}, &s)["error"], "car is not opened");
}

TEST_F(DevServerTest, FriendsInvitationsGiftsAndLimitsFollowTheStandInsState) {
  Session s = Login();
  auto aidField = [](int64_t aid) {
    return httplib::MultipartFormDataItems{{"FriendAid", std::to_string(aid), "", ""}};
  };
  // Some lists hold the players directly and others wrap each one in an object, so a key names the
  // wrapper and nullptr means there is none.
  auto aids = [](const Json& list, const char* key) {
    std::vector<int64_t> out;
    for (auto& p : list) out.push_back(key ? p[key]["Aid"].get<int64_t>() : p["Aid"].get<int64_t>());
    return out;
  };
  // A new player: the seeded invitations, a friend whose gift waits, both news set.
  Json all = PostJson("/userdata/all_gzip", {}, &s);
  EXPECT_EQ(all["FriendsAwake"], (Json{{"NewGift", true}, {"NewInvite", true}}));
  Json propose = PostJson("/friends/propose", {}, &s);
  EXPECT_EQ(aids(propose["Invites"], nullptr), (std::vector<int64_t>{900001, 900002}));
  EXPECT_EQ(aids(propose["Recommended"], nullptr), (std::vector<int64_t>{900003, 900004, 900005}));
  EXPECT_EQ(propose["C"], 1);
  EXPECT_EQ(propose["FriendAwake"]["NewInvite"], true) << "told before they count as seen";
  // Asking for the invitations marks them as seen after the answer is built, so the next ping no
  // longer reports them as new.
  EXPECT_EQ(PostJson("/userdata/redalert", {}, &s)["FriendsAwake"]["NewInvite"], false);

  // Invite one, decline one, accept one; refused actions answer 412 or 417 and change nothing.
  PostJson("/friends/sendinvite", aidField(900003), &s);
  PostJson("/friends/declineinvite", aidField(900002), &s);
  PostJson("/friends/acceptinvite", aidField(900001), &s);
  // The invitation was declined above, so there is nothing left to accept. Inviting someone who is
  // already a friend gets 412 instead of 417.
  PostJson("/friends/acceptinvite", aidField(900002), &s, "", 417);
  PostJson("/friends/sendinvite", aidField(900001), &s, "", 412);
  PostJson("/friends/sendinvite", aidField(12345), &s, "", 417);
  PostJson("/friends/delete", aidField(900005), &s, "", 417);
  // The search ignores case and looks inside the name, so "UN" finds "Dune" and "Runner" but lists
  // the player once.
  Json found = PostJson("/friends/find", {{"Nickname", "UN", "", ""}}, &s)["Data"];
  ASSERT_EQ(aids(found, "Friend"), (std::vector<int64_t>{900001})) << found.dump();  // "Dune Runner"
  EXPECT_EQ(found[0]["Invites"], (Json{{"Send", 0}, {"Inbox", 0}}));
  found = PostJson("/friends/find", {{"Nickname", "hill", "", ""}}, &s)["Data"];
  // This is the player invited above, and the search result shows the invitation as sent.
  EXPECT_EQ(found[0]["Invites"]["Send"], 1);
  EXPECT_TRUE(PostJson("/friends/find", {{"Nickname", "", "", ""}}, &s)["Data"].empty());

  Json list = PostJson("/friends/list", {}, &s);
  // The friend from the seeded data comes first and the one just accepted after it. The gift
  // checks below rely on these positions.
  EXPECT_EQ(aids(list["Friends"], "Friend"), (std::vector<int64_t>{900006, 900001}));
  EXPECT_EQ(list["Friends"][0]["Gifts"], (Json{{"S", 0}, {"W", 1}}));
  EXPECT_EQ(list["Options"]["ValidTill"].get<int64_t>() % 86400, 0);

  // The gifts: all sent, the waiting one opened once.
  Json gifts = PostJson("/friends/sendopenall", {}, &s);
  EXPECT_EQ(gifts["Friends"][0]["Gifts"], (Json{{"S", 1}, {"W", 2}}));
  // The new friend receives a gift but had none waiting, so only the first friend's second value
  // changes, from 1 to 2.
  EXPECT_EQ(gifts["Friends"][1]["Gifts"], (Json{{"S", 1}, {"W", 0}}));
  ASSERT_TRUE(gifts["Loot"].is_array()) << gifts.dump();
  EXPECT_TRUE(PostJson("/friends/sendopenall", {}, &s)["Loot"].is_null()) << "nothing left to open";
  EXPECT_EQ(PostJson("/userdata/redalert", {}, &s)["FriendsAwake"], (Json{{"NewGift", false}, {"NewInvite", false}}));
  // The next day every friend can be sent a gift again.
  Control({{"clockOffset", 86400}});
  // A gift sent yesterday no longer blocks today's, which makes the gift news true again.
  EXPECT_EQ(PostJson("/userdata/redalert", {}, &s)["FriendsAwake"]["NewGift"], true);
  Control({{"clockOffset", 0}});

  // A control call has a seeded player invite the player; an unknown one is refused.
  Control({{"friendInvite", {{"aid", s.aid}, {"from", 900004}}}});
  EXPECT_EQ(PostJson("/userdata/redalert", {}, &s)["FriendsAwake"]["NewInvite"], true);
  ControlAnswer({{"friendInvite", {{"aid", s.aid}, {"from", 7}}}}, 400);
  PostJson("/friends/delete", aidField(900001), &s);
  EXPECT_EQ(PostJson("/friends/propose", {}, &s)["C"], 1);
}

// The day's purchases: fuel along the price ladder (its rung's gold, its fuel, the counter the
// user data reports, nothing past the last rung, a new day from none), the instant race of a
// campaign level charging powder and fuel per race, and tries bought back along the price table.
TEST_F(DevServerTest, PurchasesOfTheDayFollowTheirLaddersAndStartAgainAtMidnight) {
  Json made = ControlAnswer(
      {{"preset", {{"gaid", "device-buy"}, {"gold", 75}, {"fuel", 100}, {"powder", 3}, {"campaignLevel", 12}}}});
  ASSERT_TRUE(made.contains("preset")) << made.dump();
  Json init = PostJson("/user/init", {{"Gaid", "device-buy", "", ""}});
  Session s{made["preset"]["aid"].get<int64_t>(), init["t"]};
  // The day's counter is read from the user data. The -1 for a missing entry cannot be mistaken
  // for a day without purchases.
  auto taken = [&] {
    const Json data = PostJson("/userdata/all_gzip", {}, &s);
    for (const Json& c : data["Chests"])
      if (c["Type"] == "ChestVar_Benzin") return c["CurrentStatus"].get<int>();
    return -1;
  };
  auto buy = [&](const std::string& rid, int status) {
    return PostJson("/chest/open", {{"ChestType", "ChestVar_Benzin", "", ""}}, &s, rid, status);
  };
  EXPECT_EQ(taken(), 0);
  // Rungs of 10, 20 and 40 gold; the fourth (80) is more than is left. Each brings powder too.
  Json first = buy("2_1", 200);
  // The gold runs 75 - 10 = 65, then 45, then 5. The last is read after the third purchase below.
  EXPECT_EQ(first["Gold"], 65);
  EXPECT_EQ(first["Loot"], Json::parse(R"([{"ID":5,"SubID":0,"Count":10},{"ID":10,"SubID":0,"Count":1}])"));
  EXPECT_EQ(first["Status"][0], Json::parse(R"({"Type":"ChestVar_Benzin","CurrentStatus":1})"));
  EXPECT_EQ(buy("2_1", 200), first) << "the same request again changes nothing";
  EXPECT_EQ(buy("2_2", 200)["Loot"], Json::parse(R"([{"ID":5,"SubID":0,"Count":20},{"ID":10,"SubID":0,"Count":1}])"));
  EXPECT_EQ(buy("2_3", 200)["Gold"], 5);
  buy("2_4", 417);  // not enough gold for the fourth rung
  EXPECT_EQ(taken(), 3);
  Json energy = PostJson("/userdata/energy", {}, &s)["Energy"];
  // The tank held 100, and the three rungs brought 10 + 20 + 40. The refused fourth adds nothing.
  EXPECT_EQ(energy["BenzCur"], 170);
  buy("2_5", 417);
  Control({{"clockOffset", 86400}});
  // The clock is moved only for this reading and then set back, because the tries and prices below
  // belong to the first day.
  EXPECT_EQ(taken(), 0) << "a new day";
  Control({{"clockOffset", 0}});

  // Level 12 (6 fuel) won with two stars: two instant races take 2 of the 7 powder and 12 fuel.
  Json race = PostJson("/mission/auto", {{"CampaignID", "8", "", ""}, {"Level", "12", "", ""}, {"Count", "2", "", ""}},
                       &s, "2_6");
  EXPECT_EQ(race["Powder"], 5);
  // Two races at 6 fuel each take 12 from the 170.
  EXPECT_EQ(race["Energy"]["BenzCur"], 158);
  PostJson("/mission/auto", {{"CampaignID", "8", "", ""}, {"Level", "12", "", ""}, {"Count", "6", "", ""}}, &s, "2_7",
           417);  // five powder left

  // Tries of heroic level 1001 are used up by its races, then bought back for the table's price.
  for (int i = 0; i < 5; ++i)
    PostJson("/mission/init", {{"CampaignID", "8", "", ""}, {"Level", "1001", "", ""}}, &s, "3_" + std::to_string(i));
  // The five starts in the loop used five different request ids, so each took a try, and none is
  // left for this one.
  PostJson("/mission/init", {{"CampaignID", "8", "", ""}, {"Level", "1001", "", ""}}, &s, "3_9", 417);
  // 35 gold covers the first two prices, 10 and 20, and leaves 5, which is too little for the
  // third purchase.
  Control({{"preset", {{"aid", s.aid}, {"gold", 35}}}});
  Json tries = PostJson("/mission/buytries", {{"CampaignID", "8", "", ""}, {"Level", "1001", "", ""}}, &s, "4_1");
  EXPECT_EQ(tries["Gold"], 25);
  EXPECT_EQ(tries["HeroicData"]["TriesLeft"], 5);
  EXPECT_EQ(tries["HeroicData"]["BuysToday"], 1);
  EXPECT_EQ(PostJson("/mission/buytries", {{"CampaignID", "8", "", ""}, {"Level", "1001", "", ""}}, &s, "4_2")["Gold"],
            5);
  PostJson("/mission/buytries", {{"CampaignID", "8", "", ""}, {"Level", "1001", "", ""}}, &s, "4_3", 417);
  // Level 12 is a regular level without limited tries, so there is nothing to buy back.
  PostJson("/mission/buytries", {{"CampaignID", "8", "", ""}, {"Level", "12", "", ""}}, &s, "4_4", 417);
}

// The loot search lists the campaign levels that reward the resource, then the player's running
// events that give it (also by chance), then one market entry of every offer that sells it, in the
// market list's own form; an unknown resource finds nothing and bad fields are refused.
TEST_F(DevServerTest, TheLootSearchFindsLevelsEventsAndOffersOfAResource) {
  Session s = Login();
  auto search = [&](const std::string& type, const std::string& id, int status = 200) {
    return PostJson("/data/searchres", {{"ID", type, "", ""}, {"SubID", id, "", ""}}, &s, "", status);
  };
  Json car3 = search("1", "3")["Data"];
  ASSERT_TRUE(car3.is_array()) << car3.dump();
  ASSERT_EQ(car3.size(), 3u) << car3.dump();
  EXPECT_EQ(car3[0]["Source"], "Campaign");
  EXPECT_EQ(car3[0]["TypeID"], 1);
  EXPECT_EQ(car3[0]["Level"], 1);
  EXPECT_TRUE(car3[0]["Loot"].is_array());
  // An event entry has no "Loot" member, unlike the campaign and market entries, and comparing the
  // whole object checks that.
  EXPECT_EQ(car3[1], (Json{{"Source", "Events"}, {"TypeID", 13}, {"Level", 1}}));
  EXPECT_EQ(car3[2]["Source"], "Market");
  std::vector<std::string> ids;
  for (auto& item : car3[2]["Loot"]) {
    ids.push_back(item["MP"]["MarketID"]);
    EXPECT_TRUE(item["MP"].contains("Options")) << item.dump();
  }
  // The offers found on several tabs are gathered in one market entry, and their order is part of
  // the check.
  EXPECT_EQ(ids, (std::vector<std::string>{"car_hill", "chest_timed", "clan_shards"}));

  // The snow car's shards: level 3 of the main campaign (the first-run tutorial's snow car), an
  // event, an offer.
  Json car2 = search("1", "2")["Data"];
  ASSERT_EQ(car2.size(), 3u) << car2.dump();
  EXPECT_EQ(car2[0]["Source"], "Campaign");
  EXPECT_EQ(car2[0]["TypeID"], 8);
  EXPECT_EQ(car2[0]["Level"], 3);
  EXPECT_EQ(car2[1], (Json{{"Source", "Events"}, {"TypeID", 11}, {"Level", 1}}));
  EXPECT_EQ(car2[2]["Loot"].size(), 1u);

  // An unknown resource is a valid question with an empty list for an answer, while a type that is
  // not a number is refused with 417.
  EXPECT_EQ(search("1", "999")["Data"], Json::array());
  search("x", "3", 417);
}

// Every ingredient a part of any car of the catalogue takes can be won somewhere: the loot search
// finds it, at least on a level of the main campaign's regular track, so that every part can be
// built. The starter car's second part takes "Hardened spring" (89): the second level pays it.
TEST_F(DevServerTest, EveryIngredientACarsPartsTakeHasASource) {
  auto table = [](const std::string& asset) {
    std::ifstream in(std::string(RACING_SOURCE_DIR) + "/tools/devserver/data/tables/" + asset + ".json");
    return Json::parse(in, nullptr, false);
  };
  const Json cars = table("CarStaticDatabase"), parts = table("CarCraftPartsDatabase");
  ASSERT_TRUE(cars["Cars"].is_array());
  ASSERT_TRUE(parts["Data"].is_array());
  // The craft ids of the cars are collected first, so that only table rows which some car really
  // uses add their ingredients. The sets drop repeats, and each ingredient is searched for once.
  std::set<int64_t> crafts, ingredients;
  for (const Json& car : cars["Cars"]) crafts.insert(car["CraftId"].get<int64_t>());
  for (const Json& row : parts["Data"])
    if (crafts.count(row["CraftID"].get<int64_t>()))
      for (const Json& el : row["Loot"]) ingredients.insert(el["SubID"].get<int64_t>());
  // Without this floor an empty set would let the loop below pass without having checked anything.
  ASSERT_GT(ingredients.size(), 100u);

  Session s = Login();
  for (int64_t id : ingredients) {
    const Json found = PostJson("/data/searchres", {{"ID", "0", "", ""}, {"SubID", std::to_string(id), "", ""}}, &s);
    // One entry on a level up to 360 of campaign 8 is enough. Heroic levels such as 1001 belong to
    // the same campaign but lie above that limit and do not count.
    bool onTheTrack = false;
    for (const Json& entry : found["Data"])
      onTheTrack = onTheTrack || (entry["Source"] == "Campaign" && entry["TypeID"] == 8 && entry["Level"] <= 360);
    EXPECT_TRUE(onTheTrack) << "ingredient " << id << ": " << found.dump();
  }
  const Json spring = PostJson("/data/searchres", {{"ID", "0", "", ""}, {"SubID", "89", "", ""}}, &s);
  ASSERT_FALSE(spring["Data"].empty());
  // The whole first entry is compared, including the other rewards of the level, so a change of
  // that level's loot in the data has to be repeated here.
  EXPECT_EQ(spring["Data"][0], (Json{{"Source", "Campaign"},
                                     {"TypeID", 8},
                                     {"Level", 2},
                                     {"Loot",
                                      {{{"ID", 2}, {"SubID", 0}, {"Count", 80}},
                                       {{"ID", 9}, {"SubID", 0}, {"Count", 20}},
                                       {{"ID", 0}, {"SubID", 89}, {"Count", 1}},
                                       {{"ID", 1}, {"SubID", 6}, {"Count", 70}}}}}));
}
