#pragma once
// The stand-in game server and content server: one loopback HTTP port, player state in SQLite.
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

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
  int port = 0;  ///< 0 picks a free port
  std::string dbPath = ":memory:";
  std::string dataDir = "tools/devserver/data";
  std::string portFile;  ///< where the bound port is written, when set
  std::vector<Fault> faults;
  bool verbose = false;
  /// Serves the developer builds' "/test/setcar"; without it that request is refused.
  bool developer = false;
};

/// The whole number under key of an object; fallback when absent or of another type.
int64_t IntOf(const Json& j, const char* key, int64_t fallback = 0);

/// The shards and silver of a star-up from the star-price table row of the car's stars; false
/// without that row.
bool StarPrice(const Json* table, int64_t stars, int64_t& shards, int64_t& silver);

/// The four characters a player's nickname ends with ("_" and the account number's last three
/// digits): the game's rank table drops them and its race rows cut at the "_".
std::string NickSuffix(int64_t aid);

/// The server's next midnight (UTC), where the daily counts start again.
inline int64_t NextMidnight(int64_t now) { return (now / 86400 + 1) * 86400; }

/// True for 127.0.0.0/8, ::1 and "localhost".
bool IsLoopbackHost(const std::string& host);
/// The address as a URL's host part: an IPv6 address in brackets ("[::1]"), any other as it is.
std::string UrlHost(const std::string& host);

/// Connections the listening socket queues before the workers take them.
inline constexpr int kListenBacklog = 512;

/// The settings record ("/auth/setextra"): exactly these keys in this order, the language as its
/// number and the five flags as booleans.
inline constexpr const char* kSettingsRecordKeys[] = {
    "language", "isGameRateReady", "isHardTutorialComplete", "isHardStoryComplete", "isSoundOn", "isMusicOn"};
/// The main campaign, the one whose progress unlocks the lobby's modes.
inline constexpr int64_t kMainCampaign = 8;

/// One answer of a game-server path before it goes on the wire.
struct Answer {
  int status = 200;
  Json body = Json::object();
};

/// The refusals a player can meet (412 and 417 answers that the game shows in its error
/// message) are keys of the game's language table, so that the game shows them in the player's
/// language; refusals of malformed forms, which only a faulty client sends, stay plain English.
namespace refusal {
inline constexpr const char* kNoTriesLeft = "srv_no_tries_left";
inline constexpr const char* kNotEnoughFuel = "srv_not_enough_fuel";
inline constexpr const char* kNotEnoughGold = "srv_not_enough_gold";
inline constexpr const char* kNotEnoughPowder = "srv_not_enough_powder";
inline constexpr const char* kNoPurchaseToday = "srv_no_purchase_today";
inline constexpr const char* kLevelLocked = "srv_level_locked";
inline constexpr const char* kLevelNeverRaced = "srv_level_never_raced";
inline constexpr const char* kLevelNotWon = "srv_level_not_won";
inline constexpr const char* kEventNotRunning = "srv_event_not_running";
inline constexpr const char* kTournamentNotRunning = "srv_tournament_not_running";
inline constexpr const char* kMarathonNotCleared = "srv_marathon_not_cleared";
inline constexpr const char* kNoRaceStarted = "srv_no_race_started";
inline constexpr const char* kCarNotOwned = "srv_car_not_owned";
inline constexpr const char* kNoSuchReward = "srv_no_such_reward";
inline constexpr const char* kNoSuchPlayer = "srv_no_such_player";
inline constexpr const char* kAlreadyFriends = "srv_already_friends";
inline constexpr const char* kFriendListFull = "srv_friend_list_full";
inline constexpr const char* kNoSuchInvitation = "srv_no_such_invitation";
inline constexpr const char* kNotAFriend = "srv_not_a_friend";
inline constexpr const char* kNicknameLength = "srv_nickname_length";
inline constexpr const char* kAvatarLocked = "srv_avatar_locked";
/// Every key above, for the check that the game's table translates each of them.
inline constexpr const char* kAll[] = {
    kNoTriesLeft,     kNotEnoughFuel,  kNotEnoughGold,   kNotEnoughPowder,      kNoPurchaseToday,    kLevelLocked,
    kLevelNeverRaced, kLevelNotWon,    kEventNotRunning, kTournamentNotRunning, kMarathonNotCleared, kNoRaceStarted,
    kCarNotOwned,     kNoSuchReward,   kNoSuchPlayer,    kAlreadyFriends,       kFriendListFull,     kNoSuchInvitation,
    kNotAFriend,      kNicknameLength, kAvatarLocked};
}  // namespace refusal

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
  /// Makes a new player for a client id; the id itself is kept only as its SHA-256 hash.
  int64_t CreatePlayer(const std::string& gaid);
  /// The player of a client id, 0 when none.
  int64_t FindPlayer(const std::string& gaid);
  /// A database of an earlier version kept client ids in clear: they become hashes once.
  void HashStoredClientIds();
  int UserLevelBenzMax(int level) const;
  const Json* Table(const std::string& key) const;
  /// The kind of race a mission id names.
  enum class RaceKind { Unknown, Campaign, Event, Marathon, Tournament };
  int MapOf(int64_t source, int64_t level, int& botCount, RaceKind& kind) const;
  /// The running tournament and the next one, as the game reads them ("Global").
  Json TournamentGlobal() const;
  /// The tournament object of a finish answer: timetable, leaderboard, the player's record and tries.
  Json TournamentState(int64_t aid, int64_t tournament);
  // The marathon (Marathon.cpp): each player's place on the ladder and the run's reset time.
  void InstallMarathon();
  /// The marathon state of a player ("MaratonData"), a complete ladder started again once its
  /// time has passed (called with dbMutex held, as all below).
  Json MarathonState(int64_t aid);
  /// The required time of a marathon level, milliseconds (0 when the level is unknown).
  int64_t MarathonRequiredTime(int64_t level) const;
  /// The number of levels of the marathon table.
  int64_t MarathonLevels() const;
  void SetMarathon(int64_t aid, int64_t completed, int64_t nextReset);
  /// A won level: the next one cleared (the first starts the run's reset clock); others change nothing.
  void MarathonLevelWon(int64_t aid, int64_t level);
  Answer MarathonReset(Call& c);
  Answer MarathonLevelReward(Call& c);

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
  // The seven-day quest (WeekQuest.cpp): each player's week of login gifts, from day 1 today.
  void InstallWeekQuest();
  struct WeekState {
    int64_t week = 1;
    /// Gifts taken this week.
    int64_t taken = 0;
    /// The server day (days since 1970) of the last gift taken, -1 for none.
    int64_t lastDay = -1;
  };
  /// The player's week, a finished week turned into the next once its last day has passed
  /// (called with dbMutex held, as the two below).
  WeekState WeekOf(int64_t aid);
  /// The "WeekQuest" section: {"Day", "Week", "NextTime", "CompleteTime", "IsComplete"}.
  Json WeekQuestSection(int64_t aid);
  Answer WeekQuestTake(Call& c);
  // Automatic races (AutoRace.cpp): each player's three slots and the day's speed-ups.
  void InstallAutoRace();
  const Json& AutoRaceSettings() const;
  /// The video and gold speed-ups left today, given in full after the server's midnight.
  std::pair<int64_t, int64_t> AutoRaceTries(int64_t aid);
  /// {"AdvTriesLeft", "GoldTriesLeft", "Data"}: the "AutoRace" section and the answers' object.
  Json AutoRaceSection(int64_t aid);
  Answer AutoRaceSetCar(Call& c);
  Answer AutoRaceTake(Call& c);
  Answer AutoRaceSpeedUp(Call& c, bool forGold);
  /// Control {"LineSeconds", "RaceSeconds"} (each optional, 0 or more): the wait in line and every
  /// slot's race time from now on.
  std::string SetAutoRace(const Json& times);
  // Tournaments (Tournament.cpp): boards with the rivals of player.json, tries of the day.
  void InstallTournament();
  /// The tournament a race names: mission id 31 carries it as the level.
  int64_t TournamentOf(int64_t source, int64_t level) const;
  /// The id of the first timetable entry that has not ended (0 when none).
  int64_t CurrentTournament() const;
  /// Every player's best and the rivals, fastest first (called with dbMutex held).
  Json TournamentBoard(int64_t tournament);
  /// The player's tries record {"TriesLeft", "BuysToday", "ResetTime"}, refilled after midnight.
  Json TournamentTries(int64_t aid, int64_t tournament);
  /// Takes one try; false when none is left.
  bool TakeTournamentTry(int64_t aid, int64_t tournament);
  // Events (Events.cpp): each player's events, made from player.json's "Events" on first use or
  // set by a preset, with their runs, tries and level stars; the instant race.
  void InstallEvents();
  /// The event table's row of an event; null when the table has none.
  const Json* EventRow(int64_t id) const;
  /// Why a preset's "events" cannot be stored; empty when it can.
  std::string EventsError(const Json& events) const;
  /// Makes the player's events anew from that list (called with dbMutex held, as all below).
  void StoreEvents(int64_t aid, const Json& events);
  /// Makes the player's events when there are none, moves runs that are over and gives the
  /// tries of a new day.
  void RollEvents(int64_t aid);
  /// {"BuysToday", "TriesLeft", "ResetTime"} of a player's event; null without it.
  Json EventTries(int64_t aid, int64_t id);
  /// The "Events" section: one {"Location", "Data"} per location, in order.
  Json EventsSection(int64_t aid);
  /// Takes a try for an event race; why the race cannot start, empty when it can.
  std::string EventRaceStart(int64_t aid, int64_t id);
  /// A won event race keeps the level's best stars.
  void EventRaceWon(int64_t aid, int64_t id, int64_t level, int64_t stars);
  Answer InstantRace(Call& c);
  // The market (Market.cpp): player.json's "Market" offers by tab, with each player's state of
  // every offer.
  void InstallMarket();
  /// The entries of one tab as the market list sends them (called with dbMutex held).
  Json MarketTab(int64_t aid, const std::string& tab);
  int64_t OfferEnd(const Json& offer) const;
  /// The offer's row of the static shop table (an empty object when it has none).
  Json MarketRow(const std::string& marketId) const;
  /// What an offer gives: its own "Product", else its static row's.
  Json OfferProduct(const Json& offer) const;
  /// A product with each chest element replaced by what a chest of its kind holds.
  Json OpenChests(const Json& product) const;
  // The loot search (SearchLoot.cpp): where a resource can be won or bought.
  void InstallSearchLoot();
  Answer SearchLoot(Call& c);
  std::string SetMarket(const Json& market);
  Answer MarketList(Call& c);
  /// Buys an offer of the market's tabs: checks and takes the price, grants the contents.
  Answer MarketListBuy(Call& c);
  // The garage's skins and new cars (CarSkins.cpp), called with dbMutex held unless named a control.
  void InstallSkins();
  /// The car of a skin by its unique id (-1 for none); number gets its number on the car.
  int64_t SkinCar(int64_t skinUid, int64_t* number) const;
  /// {"car id": [unique skin ids]} of the skins the player owns.
  Json OwnedSkins(int64_t aid);
  /// The player owns the car's skin of that number (0, the default look, always).
  bool OwnsSkin(int64_t aid, int64_t carId, int64_t number);
  void GrantSkin(int64_t aid, int64_t skinUid);
  /// Control {"aid", "skins": [unique skin ids]}: the player owns those skins.
  std::string GrantSkins(const Json& grant);
  /// Opens a car not owned whose shards reach its opening price (the star-up of such a car).
  Answer OpenCar(int64_t aid, int64_t carId);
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
  // Purchases of the day (Chests.cpp): fuel along the fuel price ladder, tries of heroic levels
  // and of the tournament along the tries price table.
  void InstallChests();
  // The seasonal week (Seasonal.cpp): seven day offers of the seasonal module in the shop table.
  void InstallSeasonal();
  /// Puts the seven day offers into the shop table, day 1 from start, leaving out skipDays.
  void PlaceSeasonalWeek(int64_t start, const std::vector<int64_t>& skipDays);
  /// Control {"startIn", "skipDays"}: the week from now on; why it cannot be set, empty when it can.
  std::string SetSeasonalWeek(const Json& week);
  /// Purchases of that fuel kind ("ChestVar_Benzin") made in the current server day.
  int64_t ChestTaken(int64_t aid, const std::string& type);
  /// The player's gold.
  int64_t Gold(int64_t aid);
  /// The "Chests" section: one {"Type", "CurrentStatus"} per fuel kind.
  Json ChestsSection(int64_t aid);
  Answer ChestOpen(Call& c);
  Answer BuyTries(Call& c);
  Json CarObject(int64_t aid, int64_t carId);
  Answer AnalyticEvents(Call& c);
  // the mail, the achievements and the ranking (Social.cpp)
  /// Makes the tables and registers the paths of the mail, the achievements and the ranking.
  void InstallSocial();
  /// The player's messages whose reward is not taken, oldest first, as the game reads them.
  Json MailList(int64_t aid);
  Answer MailConfirm(Call& c);
  /// Control: a message for a player ({"aid", "Type", "Loot", "Info": {"Title", "Message"}}).
  std::string AddMail(const Json& mail);
  /// The player's progress on one achievement, by its counter in player.json.
  int64_t AchievementProgress(int64_t aid, int64_t achievementId);
  /// {id: {"Progress", "IsCollected"}} for every achievement of the table.
  Json AchievementsSection(int64_t aid);
  /// Counts a finished race (won or not) and returns the achievements it made reached, each
  /// reported once.
  Json CountAchievements(int64_t aid, bool won);
  Answer AchievementGet(Call& c);
  Answer AchievementRating(Call& c);
  // The profile (Profile.cpp): nickname and avatar changes, gift codes.
  void InstallProfile();
  Answer ProfileChange(Call& c);
  Answer GiftCode(Call& c);
  // Friends (Friends.cpp): the seeded players of data/friends.json, invitations either way,
  // friendships with the day's gifts.
  void InstallFriends();
  /// The seeded player of that aid; null when none.
  const Json* SeededPlayer(int64_t aid) const;
  /// A player's public profile as the friend answers carry it.
  Json FriendProfile(int64_t aid) const;
  /// Gives a player seen for the first time the invitations and friends of "NewPlayer" (called
  /// with dbMutex held, as all below).
  void SeedFriends(int64_t aid);
  /// The gift day: whole days since 1970 by the server's clock.
  int64_t FriendDay() const;
  int64_t FriendCount(int64_t aid);
  bool IsFriend(int64_t aid, int64_t other);
  bool HasInvite(int64_t from, int64_t to);
  /// {"NewGift", "NewInvite"}: a gift to open or to send today, an invitation not yet seen.
  Json FriendsAwakeSection(int64_t aid);
  /// {"Friends": [{"Friend", "Gifts": {"S", "W"}}], "Options": {"ValidTill"}}.
  Json FriendList(int64_t aid);
  Answer FriendsPropose(Call& c);
  Answer FriendsFind(Call& c);
  /// "sendinvite", "acceptinvite", "declineinvite" or "delete" with the form's "FriendAid".
  Answer FriendAction(Call& c, const std::string& action);
  Answer FriendsSendOpenAll(Call& c);
  /// Control {"aid", "from"}: a seeded player invites the player.
  std::string AddFriendInvite(const Json& invite);
  /// Developer builds' car editor: sets a car's level, stars, set-up level and slot mask.
  Answer DebugSetCar(Call& c);
  /// The publisher's report service (error and rating reports); no game login needed.
  Answer Report(const httplib::Request& req, const Form& form);

  Config config;
  std::unique_ptr<httplib::Server> http;
  int port = 0;
  /// The listening socket, as the server made it.
  std::atomic<int> listenSocket{-1};
  Db db;
  std::mutex dbMutex;
  Faults faults;
  std::map<std::string, Route> routes;

  // data folder
  Json settings;                                                // player.json
  Json friendsSeed;                                             // friends.json
  std::vector<std::pair<std::string, std::string>> tablePaths;  // path -> server key
  std::map<std::string, Json> tables;                           // server key -> document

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
  /// When above 0, the first listed tournament ends this many seconds after the control call.
  std::atomic<int64_t> tournamentEnd{0};
};

}  // namespace devserver
