#include "net/RequestController.h"

#include <array>
#include <charconv>
#include <memory>
#include <stdexcept>

#include "core/Logger.h"
#include "engine/core/Clock.h"
#include "engine/core/Exceptions.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/StateReport.h"
#include "engine/core/Time.h"
#include "engine/io/JsonAccess.h"
#include "engine/platform/Application.h"
#include "engine/platform/LaunchOptions.h"
#include "net/AnswerCheck.h"
#include "net/DeploymentSettings.h"

engine::Ref<RequestController> RequestController::instance;

namespace {

enum Flag : unsigned { kNone = 0, kSafe = 1, kMarket = 2, kErrorIgnore = 4 };

struct Row {
  const char* path;  // null: the value has no path
  unsigned flags;
};

// Indexed by the request value.
constexpr std::array<Row, 93> kTable{{
    {nullptr, kNone},                           // 0 Non
    {"/user/init", kNone},                      // 1 PlayerInit
    {"/userdata/all_gzip", kNone},              // 2 UserData
    {"/userdata/energy", kSafe},                // 3 Energy
    {"/userdata/resources", kSafe},             // 4 Resource
    {"/userdata/ingredients", kSafe},           // 5 Ingredients
    {"/auth/change", kSafe},                    // 6 NikChange
    {"/auth/change", kSafe},                    // 7 AvatarChange
    {"/auth/missionrating", kNone},             // 8 MissionRating
    {"/api/ev", kErrorIgnore},                  // 9 AnalyticServer
    {"/auth/setextra", kNone},                  // 10 Saves
    {"/userdata/main", kNone},                  // 11 Main
    {"/mission/init", kSafe},                   // 12 RaceStart
    {"/mission/finish", kSafe},                 // 13 RaceFinish
    {"/userdata/missions", kNone},              // 14 Campaigns
    {"/mission/auto", kSafe},                   // 15 CompainRaceAutoFinish
    {"/mission/buytries", kSafe},               // 16 CompainHeroicTryReset
    {"/giftpass/get", kSafe},                   // 17 CompaignGiftpass
    {"/user/car/setskin", kSafe},               // 18 SetSkin
    {"/user/car/starsup", kSafe},               // 19 StarsUp
    {"/user/car/levelup", kSafe},               // 20 LevelUp
    {"/user/car/slotfill", kSafe},              // 21 BuildPart
    {"/user/car/setfullup", kSafe},             // 22 SetUp
    {"/stat/chestvar_gzip", kNone},             // 23 ChestSettings
    {"/stat/userlevel_gzip", kNone},            // 24 UserLevelSettings
    {"/stat/giftpass_gzip", kNone},             // 25 CompaignGiftPassSettings
    {"/stat/lootcampaign_gzip", kNone},         // 26 CompaignLootSettings
    {"/stat/lootcampaignonce_gzip", kNone},     // 27 CompaignLootOnceSettings
    {"/stat/camapigntry_gzip", kNone},          // 28 CompaignTriesResetSettings
    {"/stat/missionconstrain_gzip", kNone},     // 29 CompaignReqSettings
    {"/stat/races_v2_gzip", kNone},             // 30 CompaignLevelsStatSettings
    {"/stat/cars_gzip", kNone},                 // 31 CarStaticSettings
    {"/stat/carlevelup_gzip", kNone},           // 32 CarLevelUpSettings
    {"/stat/carsetlevelup_gzip", kNone},        // 33 CarSetUpSettings
    {"/stat/carstars_gzip", kNone},             // 34 CarStarsUpSettings
    {"/stat/carcraft_gzip", kNone},             // 35 CarCraftPartsSettings
    {"/stat/lootevent_gzip", kNone},            // 36 EventLootSettings
    {"/stat/arena_gzip", kNone},                // 37 ArenaStatSetting
    {"/stat/market_gzip", kNone},               // 38 ShopStatSetting
    {"/stat/loot_invite_gzip", kNone},          // 39 ShareInviteLootSettings
    {"/stat/carformula_gzip", kNone},           // 40 CarParameterFormulas
    {"/stat/maraton_gzip", kNone},              // 41 MarathoneSettings
    {"/stat/weekloot_gzip", kNone},             // 42 Quest7WeekSettings
    {"/stat/skins_gzip", kNone},                // 43 SkinsSettings
    {"/stat/tournament_gzip", kNone},           // 44 TournamentSettings
    {"/stat/achievements_gzip", kNone},         // 45 AchievementSettings
    {"/dailygift/all", kNone},                  // 46 DailyGift
    {"/userdata/quest", kNone},                 // 47 TextQuest
    {"/quest/complete", kSafe},                 // 48 TextQuestProgress
    {"/quest/getloot", kSafe},                  // 49 TextQuestComplete
    {"/userdata/weekquestreward", kSafe},       // 50 Quest7WeekTake
    {"/market/getlist_gzip", kMarket | kSafe},  // 51 Shop
    {"/market/buy", kMarket | kSafe},           // 52 Buy
    {"/data/searchres", kNone},                 // 53 SearchLoot
    {"/userdata/redalert", kSafe},              // 54 Ping
    {"/userdata/rewardsconfirm", kSafe},        // 55 RewardConfirm
    {"/chest/open", kSafe},                     // 56 ChestOpen
    {"/arena/status", kNone},                   // 57 ArenaData
    {"/arena/defence", kSafe},                  // 58 DefenceOverwrite
    {"/arena/finish", kSafe},                   // 59 ArenaAttakFinish
    {"/arena/shuffle", kSafe},                  // 60 ArenaAttakShuffle
    {"/arena/journal", kNone},                  // 61 ArenaJournal
    {"/arena/rating", kNone},                   // 62 ArenaRating
    {nullptr, kNone},                           // 63 ArenaCdnTracks
    {"/userdata/maraton", kSafe},               // 64 MarathonData
    {"/maraton/get", kSafe},                    // 65 MaraphoneMissionComplete
    {"/maraton/reset", kSafe},                  // 66 MaraphoneReset
    {"/friends/propose", kSafe},                // 67 FriendPropose
    {"/friends/list", kNone},                   // 68 FriendsData
    {"/friends/find", kSafe},                   // 69 FriendSearch
    {"/friends/sendinvite", kSafe},             // 70 FriendRequestInvite
    {"/friends/acceptinvite", kSafe},           // 71 FriendInvite
    {"/friends/declineinvite", kSafe},          // 72 FriendReject
    {"/friends/delete", kSafe},                 // 73 FriendDelete
    {"/friends/sendopenall", kSafe},            // 74 FriendSendReceiveGifts
    {"/autorace/setcar", kSafe},                // 75 AutoRaceSetCar
    {"/autorace/getreward", kSafe},             // 76 AutoRaceGetReward
    {"/autorace/ffvideo", kSafe},               // 77 AutoRaceSpeedUpAds
    {"/autorace/ffgold", kSafe},                // 78 AutoRaceSpeedUpGold
    {"/userdata/mail", kSafe},                  // 79 Mail
    {"/userdata/mailconfirm", kSafe},           // 80 MailGet
    {"/userdata/getvideo", kSafe},              // 81 AdsReward
    {"/userdata/getenergychest", kSafe},        // 82 FuelChestReward
    {"/userdata/delenergychest", kNone},        // 83 FuelChestRewardReset
    {"/userdata/energychest", kNone},           // 84 FuelChestTimings
    {"/userdata/events", kSafe},                // 85 Events
    {"/userdata/tournament", kSafe},            // 86 Tournament
    {"/tournament/results", kSafe},             // 87 TournamentResult
    {"/giftcode", kSafe},                       // 88 Giftcode
    {"/userdata/achievements", kSafe},          // 89 Achievements
    {"/achievement/rating", kSafe},             // 90 AchievementRank
    {"/achievement/get", kSafe},                // 91 AchievementGet
    {"/test/setcar", kNone},                    // 92 DebugSaveCarStats
}};

}  // namespace

void RequestController::RequestToString(Request reqestType, std::string& suffix, bool& isMarket, bool& isSafely,
                                        bool& isErrorIgnore) {
  const auto v = static_cast<int32_t>(reqestType);
  if (v < 1 || v >= static_cast<int32_t>(kTable.size()) || !kTable[static_cast<size_t>(v)].path)
    throw std::out_of_range("reqestType: " + std::to_string(v));
  const Row& row = kTable[static_cast<size_t>(v)];
  suffix = row.path;
  isMarket = (row.flags & kMarket) != 0;
  isSafely = (row.flags & kSafe) != 0;
  isErrorIgnore = (row.flags & kErrorIgnore) != 0;
}

int32_t RequestController::ApkVersionOf(std::string_view version) {
  int32_t parts[3] = {0, 0, 0};
  size_t pos = 0;
  for (int i = 0; i < 3; ++i) {
    size_t end = version.find('.', pos);
    std::string_view piece = version.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    auto [p, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), parts[i]);
    if (ec != std::errc() || p != piece.data() + piece.size() || piece.empty() ||
        (i < 2 && end == std::string_view::npos)) {
      Logger::LogError("Version \"", version, "\" is not major.minor.patch; build number 0");
      return 0;
    }
    pos = end == std::string_view::npos ? version.size() : end + 1;
  }
  return parts[0] * 100 + parts[1] * 10 + parts[2];
}

int32_t RequestController::GetApkVersion() { return ApkVersionOf(engine::Application::Version()); }

std::string RequestController::Scheme() { return DeploymentSettings::Scheme(); }
std::string RequestController::Hostwork() { return DeploymentSettings::Domain(); }
std::string RequestController::Hostcdn() { return DeploymentSettings::Domain(); }
std::string RequestController::Hostanalytic() { return DeploymentSettings::Domain(); }
std::string RequestController::Hostinit() { return DeploymentSettings::InitHost(); }

bool RequestController::IsDnsLabel(std::string_view l) {
  if (l.empty() || l.size() > 63 || l.front() == '-' || l.back() == '-') return false;
  for (char c : l) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    if (!ok) return false;
  }
  return true;
}

bool RequestController::IsUsableLogin(const engine::Json& answer) {
  if (!answer.is_object()) return false;
  // A build too old for the server is told so, logged in or not; that answer is for the loader.
  if (auto apk = answer.find("apk"); apk != answer.end())
    if (auto minimum = engine::json::AsInt64(*apk); minimum && *minimum > GetApkVersion()) return true;
  auto aid = answer.find("aid");
  if (aid == answer.end()) return false;
  auto id = engine::json::AsInt64(*aid);
  if (!id || *id < INT32_MIN || *id > INT32_MAX) return false;
  auto t = answer.find("t");
  if (t == answer.end() || !t->is_string() || t->get_ref<const std::string&>().empty()) return false;
  for (const char* key : {"s", "ms", "ds", "es"}) {
    auto it = answer.find(key);
    if (it == answer.end() || !it->is_string() || !IsDnsLabel(it->get_ref<const std::string&>())) return false;
  }
  return true;
}

std::function<bool(const engine::Json&, std::string&)> RequestController::UsableAnswerTest(Request reqestType) {
  const AnswerCheck::Shape* shape = AnswerCheck::ShapeOf(reqestType);
  if (reqestType == Request::PlayerInit)
    return [shape](const engine::Json& answer, std::string& problem) {
      if (!IsUsableLogin(answer)) {
        problem = "no whole account id, token and host labels";
        return false;
      }
      return !shape || AnswerCheck::Passes(*shape, answer, problem);
    };
  // A request whose model reads a bad answer as its own failure gets it as it came.
  if (!shape || shape->onFailure != AnswerCheck::OnFailure::Resend) return nullptr;
  if (shape->blank != AnswerCheck::Blank::NotJudged) {
    // A blank answer cannot tell paid from refused; it may be a paid answer whose values were
    // lost: it goes once more with the same RequestID. A second one goes to the model, which
    // says that the change is not confirmed and loads what it may have changed again.
    auto blankSeen = std::make_shared<bool>(false);
    return [shape, blankSeen](const engine::Json& answer, std::string& problem) {
      if (AnswerCheck::IsBlank(*shape, answer)) {
        if (*blankSeen) return true;
        *blankSeen = true;
        problem = "nothing in it holds a value, which may be a refusal or a lost answer; asked once more";
        return false;
      }
      return AnswerCheck::Passes(*shape, answer, problem);
    };
  }
  return [shape](const engine::Json& answer, std::string& problem) {
    return AnswerCheck::Passes(*shape, answer, problem);
  };
}

std::vector<FormSection> RequestController::ParametrsBuilder(const std::vector<Parametr>& parametrs) const {
  std::vector<FormSection> form;
  form.reserve(parametrs.size() + 3);
  for (const auto& p : parametrs) {
    // The client id alone logs the player in: it is masked in the log like the token.
    Logger::Log("<color=white>", p.Key, ":", p.Key == "Gaid" ? std::string_view("***") : std::string_view(p.Value),
                "</color>");
    form.push_back({p.Key, p.Value});
  }
  if (!token.empty()) {
    form.push_back({"Token", token});
    form.push_back({"Aid", std::to_string(aid)});
  }
  return form;
}

void RequestController::SendPOST(Request reqestType, Callback callback, const std::vector<Parametr>& parametrs) {
  std::string path;
  bool isMarket = false, isSafely = false, isErrorIgnore = false;
  RequestToString(reqestType, path, isMarket, isSafely, isErrorIgnore);

  auto item = std::make_shared<RegularRequestData>();
  std::string requestId;
  if (isSafely) requestId = std::to_string(requestsSessionId) + "_" + std::to_string(requestIterator);
  // The URL and the form are made when the request leaves the queue: one that waited for the
  // login then goes to the right host with the login in its form. Only this controller's own
  // queue runs it (Prepare, before the send), so it never outlives the controller.
  item->build = [this, reqestType, path, isMarket, parametrs, requestId](RegularRequestData& d) {
    d.url = BuildUrl(reqestType, path, isMarket);
    d.paramsData = ParametrsBuilder(parametrs);
    if (!requestId.empty()) d.paramsData.push_back({"RequestID", requestId});
  };
  const bool isGzip = path.find("_gzip") != std::string::npos;
  if (reqestType == Request::AnalyticServer) item->retraer = SilentRetrayer::Create(this, isGzip);
  else item->retraer = RegularRetrayer::Create(this, isGzip);
  item->callback = std::move(callback);
  item->isSafe = isSafely;
  item->isErrorIgnore = isErrorIgnore;
  // Only the login itself goes out without a login.
  item->needsLogin = reqestType != Request::PlayerInit;
  item->isUsableAnswer = UsableAnswerTest(reqestType);
  requestDatas.push_back(std::move(item));
  ++requestIterator;
}

std::string RequestController::BuildUrl(Request reqestType, const std::string& path, bool isMarket) const {
  std::string prefix = isMarket ? hostprefixMarket : hostprefixRegular;
  std::string host, query;
  if (token.empty()) {
    host = Hostinit();
    query = "?apk=" + std::to_string(GetApkVersion());
  } else {
    host = Hostwork();
  }
  switch (reqestType) {
    case Request::NikChange:
    case Request::AvatarChange:
    case Request::MissionRating:
    case Request::Saves:
      prefix.clear();
      host = Hostinit();
      query = "?apk=" + std::to_string(GetApkVersion());
      break;
    case Request::AnalyticServer:
      prefix = hostprefixAnalitic;
      host = Hostanalytic();
      query.clear();
      break;
    default:
      break;
  }
  return Scheme() + "://" + prefix + host + path + query;
}

void RequestController::Enqueue(std::shared_ptr<IRequestData> item) {
  if (item) requestDatas.push_back(std::move(item));
}

void RequestController::ReinitGame() {
  requestIterator = 0;
  isLock = false;
  token.clear();
  hostprefixRegular.clear();
  hostprefixMarket.clear();
  requestsSessionId = engine::Clock::Current().LocalMillisecondsSince2021();
}

void RequestController::Awake() {
  if (!instance) {
    instance = this;
    registered_ = true;
    engine::GameObject::DontDestroyOnLoad(GetGameObject());
    engine::StateReport::Set("network", [] {
      engine::Json j = engine::Json::object();
      auto* rc = RequestController::Instance();
      if (!rc) return j;
      j["loggedIn"] = rc->IsLoggedIn();
      j["aid"] = rc->Aid();
      j["busy"] = rc->IsLock();
      j["queued"] = rc->QueueSize();
      return j;
    });
  }
  isLock = false;
}

void RequestController::OnDestroy() {
  if (workingRetrayer) workingRetrayer->OnDestroy();
  if (!requestDatas.empty())
    Logger::LogWarning("Transport destroyed with ", requestDatas.size(), " queued requests; they are dropped");
  requestDatas.clear();
  if (registered_) {
    engine::StateReport::Remove("network");
    instance.Reset();
  }
}

void RequestController::Update() {
  if (requestDatas.empty() || isLock) return;
  // Before a login has succeeded only what needs none may go; the rest keeps its order and waits.
  auto it = requestDatas.begin();
  if (!IsLoggedIn())
    while (it != requestDatas.end() && (*it)->NeedsLogin()) ++it;
  if (it == requestDatas.end()) {
    if (!waitingForLogin_) Logger::Log(requestDatas.size(), " request(s) wait for the login");
    waitingForLogin_ = true;
    return;
  }
  waitingForLogin_ = false;
  isLock = true;
  auto item = *it;
  requestDatas.erase(it);
  item->Prepare();
  if (auto r = item->GetRetraer()) {
    r->SendRequest(item);
  } else {
    Logger::LogError("Queued request without a policy; skipped");
    isLock = false;
  }
}

void RequestController::SendRequest(std::shared_ptr<IRetraer> retraer) {
  if (!retraer) return;
  StartRoutine(Send(std::move(retraer)));
}

void RequestController::Next() { isLock = false; }

engine::Routine RequestController::Send(std::shared_ptr<IRetraer> retraer) {
  workingRetrayer = retraer;
  auto www = retraer->CreateRequest();
  www->timeoutSeconds = kTimeoutSeconds;
  Logger::Log("<color=#FFE840>", www->url, "</color>");
  retraer->StartProgress(www);
  const double started = engine::Time::RealtimeSinceStartup();
  WebClient::Current().Send(www);
  while (!www->isDone) {
    // The client has its own time-out; this one holds on the frame clock as well, so a stuck
    // transfer cannot hold the queue.
    if (engine::Time::RealtimeSinceStartup() - started >= kTimeoutSeconds) {
      www->Abort();
      if (!www->isDone) www->FailWith("Request timeout");
      break;
    }
    co_await engine::NextFrame{};
  }
  // The policy's own code must not hold the queue for ever: whatever escapes it is logged and
  // reported, and the queue moves on.
  auto failed = engine::CatchAll([&] {
    if (www->isNetworkError) retraer->Fail();
    else retraer->Success();
  });
  www->onAbort = nullptr;
  if (failed) {
    const std::string path = UrlPath(www->url);
    Logger::LogCritical("Handling the answer of ", path, " threw: ", *failed, "; the queue moves on");
    RetrayerBase::ReportCrash("Exception while handling the answer of " + path, *failed);
    Next();
  }
}
