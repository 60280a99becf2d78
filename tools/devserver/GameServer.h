#pragma once
// The stand-in game server and content server: one loopback HTTP port, player state in SQLite.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Db.h"
#include "Faults.h"
#include "Support.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

namespace devserver {

using Json = nlohmann::ordered_json;


struct Config {
  std::string host = "127.0.0.1";
  int port = 0;             ///< 0 picks a free port
  std::string dbPath = ":memory:";
  std::string dataDir = "tools/devserver/data";
  std::string portFile;     ///< where the bound port is written, when set
  std::vector<Fault> faults;
  bool verbose = false;
  /// Serves the developer builds' "/test/setcar"; without it that request is refused.
  bool developer = false;
};

/// The whole number under key of an object; fallback when absent or of another type.
int64_t IntOf(const Json& j, const char* key, int64_t fallback = 0);

/// True for 127.0.0.0/8, ::1 and "localhost".
bool IsLoopbackHost(const std::string& host);

/// The settings record ("/auth/setextra"): exactly these keys in this order, the language as its
/// number and the five flags as booleans.
inline constexpr const char* kSettingsRecordKeys[] = {"language", "isGameRateReady", "isHardTutorialComplete",
                                                      "isHardStoryComplete", "isSoundOn", "isMusicOn"};
/// The main campaign, the one whose progress unlocks the lobby's modes.
inline constexpr int64_t kMainCampaign = 8;

/// One answer of a game-server path before it goes on the wire.
struct Answer {
  int status = 200;
  Json body = Json::object();
};

/// An answer of that status holding only {"error": text}.
inline Answer Error(int status, const std::string& text) {
  Answer a;
  a.status = status;
  a.body = Json::object({{"error", text}});
  return a;
}

/// One request being handled: its form and the logged-in account.
struct Call {
  const Form& form;
  const std::string& path;
  int64_t aid = 0;
};

class GameServer {
 public:
  /// Loads the data folder and opens the database; throws std::runtime_error with a clear text on bad data.
  explicit GameServer(Config config);
  ~GameServer();

  /// Binds the address; false when it cannot. Port() is then the bound port.
  bool Bind();
  /// Serves until Stop(); blocks.
  void Serve();
  void Stop();
  int Port() const { return port; }

 private:
  struct Route {
    bool auth = true;  ///< needs a known "Token" and matching "Aid"
    std::function<Answer(Call&)> handler;
  };

  void LoadData();
  void CreateSchema();
  void Routes();
  void HandlePost(const httplib::Request& req, httplib::Response& res, const Form& form);
  void HandleContent(const httplib::Request& req, httplib::Response& res);
  void HandleControl(const httplib::Request& req, httplib::Response& res, const std::string& body);
  // control switches; each gives an error text, empty when it was applied
  std::string ReplaceTable(const Json& table);
  std::string SetCar(const Json& car);
  std::string SetPlayer(const Json& player);
  std::string AddReward(const Json& reward);
  /// Puts one player, named by "aid" or made by a client id ("gaid"), in the state the preset
  /// describes, all or nothing; aid gets the player's account id.
  std::string ApplyPreset(const Json& preset, int64_t& aid);
  /// Sets the fields a car object names (its row made when missing); called with dbMutex held.
  void StoreCar(int64_t aid, const Json& car);
  /// The regular levels 1..N of the main campaign that have a race row.
  int64_t MainCampaignLevels() const;
  void Count(const std::string& path);

  // state helpers (called with dbMutex held)
  int64_t Now() const;
  int64_t FindAid(const Form& form, std::string& error);
  Json MainSection(int64_t aid);
  Json ResourcesSection(int64_t aid);
  Json EnergySection(int64_t aid);
  Json IngredientsSection(int64_t aid);
  Json CarsSection(int64_t aid);
  Json CampaignsSection(int64_t aid);
  /// The sections of the features this stand-in keeps no state for, as a new player has them
  /// (made from the tables), added to a user-data answer.
  void AddFeatureSections(Json& body) const;
  void RecoverFuel(int64_t aid);
  void ApplyLoot(int64_t aid, const Json& loot, int times);
  void CheckLevelUp(int64_t aid);
  int64_t CreatePlayer(const std::string& gaid);
  int UserLevelBenzMax(int level) const;
  const Json* Table(const std::string& key) const;
  /// The kind of race a mission id names.
  enum class RaceKind { Unknown, Campaign, Event, Marathon, Tournament };
  int MapOf(int64_t source, int64_t level, int& botCount, RaceKind& kind) const;
  /// The running tournament and the next one, as the game reads them ("Global").
  Json TournamentGlobal() const;
  /// The tournament object of a finish answer: timetable, leaderboard and the player's record.
  Json TournamentState(int64_t aid, int64_t tournament);
  /// The marathon state of a player ("MaratonData").
  Json MarathonState(int64_t aid);
  /// The required time of a marathon level, milliseconds (0 when the level is unknown).
  int64_t MarathonRequiredTime(int64_t level) const;

  Answer UserInit(Call& c);
  Answer UserData(Call& c);
  Answer StaticTable(Call& c, const std::string& key);
  Answer SetExtra(Call& c);
  Answer RaceStart(Call& c);
  Answer RaceFinish(Call& c);
  Answer Ping(Call& c);
  Answer RewardConfirm(Call& c);
  Answer MissionRating(Call& c);
  Answer StarsUp(Call& c);
  Answer LevelUp(Call& c);
  Answer SetFullUp(Call& c);
  Answer SlotFill(Call& c);
  Answer SetSkin(Call& c);
  /// The player's total power: the sum of the owned cars' powers.
  int64_t PlayerPower(int64_t aid);
  /// Adds step thousandths to each of the car's six part bonuses (capped at 1000) and its power.
  void RaiseCar(int64_t aid, int64_t carId, int64_t bonusStep, int64_t powerStep);
  /// The ingredients of the car's part of slot at set level: (id, count); false without a row.
  bool PartRecipe(int64_t carId, int64_t set, int64_t slot, std::vector<std::pair<int64_t, int64_t>>& out);
  Answer MarketBuy(Call& c);

  // Daily quests (Quests.cpp): each player's list of the day, made from player.json's
  // "DailyQuests" and made again once the server's midnight has passed.
  void InstallQuests();
  /// {"ResetTime", "QuestData"} of the player's list (called with dbMutex held).
  Json QuestsSection(int64_t aid);
  /// Makes the player's list of the day when there is none or its day has passed; the reset time.
  int64_t QuestDay(int64_t aid);
  Answer QuestProgress(Call& c);
  Answer QuestTake(Call& c);
  // The market (Market.cpp): player.json's "Market" offers by tab, with each player's state of
  // every offer.
  void InstallMarket();
  /// The entries of one tab as the market list sends them (called with dbMutex held).
  Json MarketTab(int64_t aid, const std::string& tab);
  Answer MarketList(Call& c);
  /// Buys an offer of the market's tabs: checks and takes the price, grants the contents.
  Answer MarketListBuy(Call& c);
  // The free chests (FreeChests.cpp): each player's next ad chest time and fuel chest window.
  void InstallFreeChests();
  /// The player's fuel chest window (the next one once it has closed); videoNext gets the ad
  /// chest's next time (called with dbMutex held).
  std::pair<int64_t, int64_t> FreeChestTimes(int64_t aid, int64_t& videoNext);
  void StoreFreeChestTimes(int64_t aid, int64_t videoNext, std::pair<int64_t, int64_t> window);
  /// Control {"aid", "videoNext", "fuelOpens", "fuelClose"} (each time optional): sets a player's
  /// free chest times.
  std::string SetFreeChests(const Json& times);
  Json AdsChestSection(int64_t aid);
  Json FuelChestSection(int64_t aid);
  Answer AdsChestTake(Call& c);
  Answer FuelChestTake(Call& c);
  Json CarObject(int64_t aid, int64_t carId);
  Answer AnalyticEvents(Call& c);
  /// Developer builds' car editor: sets a car's level, stars, set-up level and slot mask.
  Answer DebugSetCar(Call& c);
  /// The publisher's report service (error and rating reports); no game login needed.
  Answer Report(const httplib::Request& req, const Form& form);

  Config config;
  std::unique_ptr<httplib::Server> http;
  int port = 0;
  Db db;
  std::mutex dbMutex;
  Faults faults;
  std::map<std::string, Route> routes;

  // data folder
  Json settings;                                 // player.json
  std::vector<std::pair<std::string, std::string>> tablePaths;  // path -> server key
  std::map<std::string, Json> tables;            // server key -> document

  std::mutex statsMutex;
  std::map<std::string, int> requestCounts;
  std::vector<std::string> analyticEvents;  // event ids received, oldest first
  std::vector<Json> reports;                // reports received, oldest first
  std::atomic<int> minApk{0};
  // The options a test switches through /__control ("options"): the lobby's update prompt and
  // its invite button; and, in place of player.json's, the interstitial's level count and period
  // (-1: player.json's).
  std::atomic<int> showUpdate{0}, showInviteFriend{0};
  std::atomic<int> showI{-1}, interP{-1};
  std::atomic<int64_t> clockOffset{0};
};

}  // namespace devserver
