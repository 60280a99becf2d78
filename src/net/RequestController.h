#pragma once
// The one transport to the game server: maps each request to its path and flags, builds the URL
// and the multipart form, and sends queued requests one at a time, each under its retry policy.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "net/Parametr.h"
#include "net/Retrayer.h"

class RequestController : public engine::Component, public INetwork {
 public:
  /// The server requests, dense from 0 to 92.
  enum class Request : int32_t {
    Non = 0,
    PlayerInit = 1,
    UserData = 2,
    Energy = 3,
    Resource = 4,
    Ingredients = 5,
    NikChange = 6,
    AvatarChange = 7,
    MissionRating = 8,
    AnalyticServer = 9,
    Saves = 10,
    Main = 11,
    RaceStart = 12,
    RaceFinish = 13,
    Campaigns = 14,
    CompainRaceAutoFinish = 15,
    CompainHeroicTryReset = 16,
    CompaignGiftpass = 17,
    SetSkin = 18,
    StarsUp = 19,
    LevelUp = 20,
    BuildPart = 21,
    SetUp = 22,
    ChestSettings = 23,
    UserLevelSettings = 24,
    CompaignGiftPassSettings = 25,
    CompaignLootSettings = 26,
    CompaignLootOnceSettings = 27,
    CompaignTriesResetSettings = 28,
    CompaignReqSettings = 29,
    CompaignLevelsStatSettings = 30,
    CarStaticSettings = 31,
    CarLevelUpSettings = 32,
    CarSetUpSettings = 33,
    CarStarsUpSettings = 34,
    CarCraftPartsSettings = 35,
    EventLootSettings = 36,
    ArenaStatSetting = 37,
    ShopStatSetting = 38,
    ShareInviteLootSettings = 39,
    CarParameterFormulas = 40,
    MarathoneSettings = 41,
    Quest7WeekSettings = 42,
    SkinsSettings = 43,
    TournamentSettings = 44,
    AchievementSettings = 45,
    DailyGift = 46,
    TextQuest = 47,
    TextQuestProgress = 48,
    TextQuestComplete = 49,
    Quest7WeekTake = 50,
    Shop = 51,
    Buy = 52,
    SearchLoot = 53,
    Ping = 54,
    RewardConfirm = 55,
    ChestOpen = 56,
    ArenaData = 57,
    DefenceOverwrite = 58,
    ArenaAttakFinish = 59,
    ArenaAttakShuffle = 60,
    ArenaJournal = 61,
    ArenaRating = 62,
    ArenaCdnTracks = 63,
    MarathonData = 64,
    MaraphoneMissionComplete = 65,
    MaraphoneReset = 66,
    FriendPropose = 67,
    FriendsData = 68,
    FriendSearch = 69,
    FriendRequestInvite = 70,
    FriendInvite = 71,
    FriendReject = 72,
    FriendDelete = 73,
    FriendSendReceiveGifts = 74,
    AutoRaceSetCar = 75,
    AutoRaceGetReward = 76,
    AutoRaceSpeedUpAds = 77,
    AutoRaceSpeedUpGold = 78,
    Mail = 79,
    MailGet = 80,
    AdsReward = 81,
    FuelChestReward = 82,
    FuelChestRewardReset = 83,
    FuelChestTimings = 84,
    Events = 85,
    Tournament = 86,
    TournamentResult = 87,
    Giftcode = 88,
    Achievements = 89,
    AchievementRank = 90,
    AchievementGet = 91,
    DebugSaveCarStats = 92,
  };

  using Callback = engine::Action<const std::string&>;

  /// The live transport, or null.
  static RequestController* Instance() { return instance.Get(); }

  /// Builds one POST and appends it to the queue; the callback later gets the answer text.
  /// A request without a path throws std::out_of_range and queues nothing.
  void SendPOST(Request reqestType, Callback callback, const std::vector<Parametr>& parametrs = {});
  /// Appends any queued item (the content downloads add theirs this way).
  void Enqueue(std::shared_ptr<IRequestData> item);

  /// The request table: path and flags; throws std::out_of_range ("reqestType") for a value
  /// without a path.
  static void RequestToString(Request reqestType, std::string& suffix, bool& isMarket, bool& isSafely,
                              bool& isErrorIgnore);
  /// The form: the parameters in order, then "Token" and "Aid" once logged in.
  std::vector<FormSection> ParametrsBuilder(const std::vector<Parametr>& parametrs) const;
  /// Build number of the running application: major*100 + minor*10 + patch.
  static int32_t GetApkVersion();
  /// The same for a version text; 0 and a log line for one without three numbers.
  static int32_t ApkVersionOf(std::string_view version);

  /// A new request numbering, and logged out.
  void ReinitGame();

  /// A login answer the game can go on with: a whole account id, a token and the four host labels
  /// as DNS labels; or one that says the build is too old. Anything else is sent again.
  static bool IsUsableLogin(const engine::Json& answer);
  /// What a successful answer to the request must be to be used; an answer that fails is sent
  /// again as if lost. Null for a request whose model judges its answers itself. A request that
  /// judges blank answers (AnswerCheck::Blank) gets a test of its own for each request: the
  /// first blank answer fails, a second one is used (its model takes it as not confirmed).
  static std::function<bool(const engine::Json&, std::string& problem)> UsableAnswerTest(Request reqestType);
  /// A host label from the server: letters, digits and inner hyphens, 1 to 63 characters.
  static bool IsDnsLabel(std::string_view label);

  // INetwork
  void SendRequest(std::shared_ptr<IRetraer> retraer) override;
  void Next() override;

  // --- hosts and login state
  /// "http" or "https": the deployment's scheme (https unless the run sends everything to a
  /// stand-in server given with an http address).
  static std::string Scheme();
  static std::string Hostwork();
  static std::string Hostcdn();
  static std::string Hostanalytic();
  static std::string Hostinit();
  const std::string& HostPrefixAnalitic() const { return hostprefixAnalitic; }
  void SetHostPrefixAnalitic(std::string v) { hostprefixAnalitic = std::move(v); }
  const std::string& HostPrefixRegular() const { return hostprefixRegular; }
  void SetHostPrefixRegular(std::string v) { hostprefixRegular = std::move(v); }
  const std::string& HostPrefixMarket() const { return hostprefixMarket; }
  void SetHostPrefixMarket(std::string v) { hostprefixMarket = std::move(v); }
  const std::string& HostPrefixCDN() const { return hostprefixCdn; }
  void SetHostPrefixCDN(std::string v) { hostprefixCdn = std::move(v); }
  const std::string& Token() const { return token; }
  void SetToken(std::string v) { token = std::move(v); }
  int32_t Aid() const { return aid; }
  void SetAid(int32_t v) { aid = v; }
  bool IsLoggedIn() const { return !token.empty(); }

  // --- queue state
  bool IsLock() const { return isLock; }
  size_t QueueSize() const { return requestDatas.size(); }
  int32_t RequestIterator() const { return requestIterator; }
  int64_t RequestsSessionId() const { return requestsSessionId; }
  const std::shared_ptr<IRetraer>& WorkingRetrayer() const { return workingRetrayer; }

  /// Seconds an attempt may take before it counts as a network error.
  static constexpr double kTimeoutSeconds = 6;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine Send(std::shared_ptr<IRetraer> retraer);
  /// The URL of a POST as the login state stands now.
  std::string BuildUrl(Request reqestType, const std::string& path, bool isMarket) const;

  std::string hostprefixAnalitic, hostprefixCdn, hostprefixRegular, hostprefixMarket;
  std::string token;
  int64_t requestsSessionId = 0;
  int32_t aid = 0;
  std::shared_ptr<IRetraer> workingRetrayer;
  std::deque<std::shared_ptr<IRequestData>> requestDatas;
  bool isLock = false;
  int32_t requestIterator = 0;
  bool registered_ = false;
  bool waitingForLogin_ = false;

  static engine::Ref<RequestController> instance;
};
