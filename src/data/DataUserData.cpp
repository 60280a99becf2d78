/*
 * Brings the static tables to the versions the server names and then spreads the user data over
 * the game's models. ParseJson keeps the document and starts two routines: CheckLoadStatic walks
 * the tables one by one, while AllLoadDataWaiter polls isStaticLoaded and only then routes the
 * sections, setting isUserDataParsed at the end. The counters generation_ and pass_ retire
 * routines and download answers that belong to an older user data answer. Receivers have to be
 * registered before the sections are routed, or those sections are skipped. "Main" has no
 * receiver; it is parsed here into the profile and options.
 */
#include "data/DataUserData.h"

#include <algorithm>

#include "core/Analytics.h"
#include "core/Logger.h"
#include "core/Timer.h"
#include "data/DB.h"
#include "data/DataManager.h"
#include "engine/core/Json.h"
#include "engine/core/Runtime.h"
#include "engine/core/Statics.h"
#include "engine/io/JsonAccess.h"

namespace {

constexpr const char* kCtx = "/userdata/all_gzip";

struct SectionEntry {
  std::string name;
  // True when the receiver expects the value under its section name, {"Chests": value}, rather
  // than the bare value.
  bool wrapped;
  DataUserData::SectionReceiver receiver;
  /// The section came without a model to take it, and that was logged (once a run).
  bool missingLogged = false;
};

// Built on first use, so a registration made during static initialisation finds the table ready.
std::vector<SectionEntry>& Sections() {
  static std::vector<SectionEntry> table = {
      {"Main", false, nullptr},
      {"Chests", true, nullptr},
      {"Cars", true, nullptr},
      {"Campaigns", true, nullptr},
      {"Events", true, nullptr},
      {"MaratonData", true, nullptr},
      {"Quests", true, nullptr},
      {"WeekQuest", false, nullptr},
      {"Resources", true, nullptr},
      {"Energy", true, nullptr},
      {"Ingredients", true, nullptr},
      {"MarketAwake", false, nullptr},
      {"AutoRace", false, nullptr},
      {"VideoReward", false, nullptr},
      {"EnergyChest", false, nullptr},
      {"FriendsAwake", false, nullptr},
      {"TournamentGlobal", false, nullptr},
      {"UserData", false, nullptr},
      {"Achievements", false, nullptr},
  };
  return table;
}

void KeyEvent(const char* key) { Menu::Analytics::Send(key); }

void ServerTimeSink(int32_t serverTime) { Timer::SetServerTime(serverTime); }

// Reads one option; a missing key gives 0, not the earlier value, and clears the flag. The flag is
// never set to true here, so one gap marks the whole set incomplete.
int32_t OptionInt(const engine::Json& o, const char* key, bool& complete) {
  if (!o.contains(key)) complete = false;
  return engine::json::GetInt(o, key, 0, "user options");
}

}  // namespace

// ---------------------------------------------------------------- Menu::User::User

namespace Menu::User {

// Raises the event only for a real change; the other setters raise theirs even when the same value
// comes again.
void User::SetLevel(int32_t v) {
  if (v == level) return;
  level = v;
  onLevelChange.Invoke(v);
}
void User::SetAvatarID(int32_t v) {
  avatarID = v;
  onAvatarChange.Invoke(v);
}
void User::SetNickName(const std::string& v) {
  nickName = v;
  onNickNameChange.Invoke(nickName);
}
void User::SetPower(int32_t v) {
  power = v;
  onPowerChange.Invoke(v);
}

// Only keys that are present overwrite a field. The power alone goes through its setter and raises
// an event; the other fields change silently.
void User::Parse(const engine::Json& j) {
  constexpr const char* ctx = "player";
  if (j.contains("Aid")) aid = engine::json::GetInt(j, "Aid", aid, ctx);
  if (j.contains("Userlevel")) level = engine::json::GetInt(j, "Userlevel", level, ctx);
  if (j.contains("Power")) SetPower(engine::json::GetInt(j, "Power", power, ctx));
  if (j.contains("Country")) country = engine::json::GetString(j, "Country", country, ctx);
  if (j.contains("Nickname")) nickName = engine::json::GetString(j, "Nickname", nickName, ctx);
  if (j.contains("AvatarID")) avatarID = engine::json::GetInt(j, "AvatarID", avatarID, ctx);
}

}  // namespace Menu::User

// ---------------------------------------------------------------- DataUserData

const std::vector<std::pair<std::string, bool>>& DataUserData::SectionTable() {
  static std::vector<std::pair<std::string, bool>> names = [] {
    std::vector<std::pair<std::string, bool>> v;
    for (auto& s : Sections()) v.emplace_back(s.name, s.wrapped);
    return v;
  }();
  return names;
}

// A null receiver unregisters the section, and a second registration replaces the first.
bool DataUserData::RegisterSectionReceiver(const std::string& section, SectionReceiver receiver) {
  for (auto& s : Sections()) {
    if (s.name != section) continue;
    // "Main" is parsed by the model itself and takes no receiver; the call ends like one for an
    // unknown name.
    if (s.name == "Main") break;
    s.receiver = std::move(receiver);
    return true;
  }
  Logger::LogError("User data has no section \"", section, "\" to route");
  return false;
}

void DataUserData::ParseJson(const engine::Json& json) {
  if (json.contains("error") || (!json.contains("GlobalVersions") && !json.contains("Main"))) {
    // An error answer (412, 417) holds no player data: the gate stays as it was, so start-up
    // never goes on with an empty profile. The caller still hears back.
    Logger::LogError("User data answer holds no player data",
                     json.contains("error") ? " (the server refused the request)" : "", "; nothing is loaded");
    isSuccess = false;
    DataBase::ParseJson(engine::Json::object());
    return;
  }
  // Copied because the sections are read later, after the tables are up to date, when the caller's
  // document may be gone.
  jObjectTmp = json;
  isUserDataParsed = false;
  isStaticLoaded = false;
  const uint64_t generation = ++generation_;
  (void)generation;

  auto* versions = engine::json::GetObject(json, "GlobalVersions", kCtx);
  isSuccess = versions != nullptr;
  if (auto* rt = engine::Runtime::Current()) rt->StartRoutine(AllLoadDataWaiter(LifeToken()));
  else Logger::LogError("No runtime to route the user data");

  if (!versions) {
    // Without the versions the cached tables are the best there is; the sections still go on.
    Logger::LogError("User data without \"GlobalVersions\"; the static tables stay as cached");
    isStaticLoaded = true;
  } else {
    ParseGlobalVersionData(*versions);
  }
  // The base class gets an empty object, so it reads nothing from the user data. The caller may
  // hear back here while tables and sections are still loading.
  DataBase::ParseJson(engine::Json::object());
}

// ---------------------------------------------------------------- static-table sync

void DataUserData::ParseGlobalVersionData(const engine::Json& versions) {
  statKeys.clear();
  for (const auto& [key, value] : versions.items()) {
    auto v = engine::json::AsInt64(value);
    if (!v || *v < INT32_MIN || *v > INT32_MAX)
      Logger::LogWarning("Version of static table ", key, " is not a whole number; read as 0");
    // 3000000000 does not fit an int32 and becomes 0, so a table at any other version counts as
    // stale.
    statKeys.push_back({key, v && *v >= INT32_MIN && *v <= INT32_MAX ? static_cast<int32_t>(*v) : 0});
  }
  // A download from an earlier pass may still be open. Its answer will be dropped and cannot clear
  // the flag, so a set flag would stall the new pass.
  isLoadingProcess = false;
  isStaticLoaded = false;
  const uint64_t pass = ++pass_;
  if (auto* rt = engine::Runtime::Current()) {
    rt->StartRoutine(CheckLoadStatic(LifeToken(), pass));
  } else {
    Logger::LogError("No runtime to bring the static tables up to date; they stay as they are");
    isStaticLoaded = true;
  }
}

// Finds the table for the key and looks for the wanted version on this device, leaving the loader
// in dataStaticSettingsCach for the caller.
DataUserData::LocalLoad DataUserData::LoadStaticLocally(const VersionKeys& key) {
  auto* dm = DataManager::Instance();
  dataStaticSettingsCach = dm ? dm->GetStaticSettingsModel(key.serverKey) : nullptr;
  DB* table = dataStaticSettingsCach ? dataStaticSettingsCach->GetDatabase() : nullptr;
  if (!table) {
    Logger::LogError("Local static DB on key ", key.serverKey, " not found");
    return LocalLoad::Skipped;
  }
  table->LoadDB(false);
  // The second source is tried only when the first has another version. Versions are compared for
  // equality, so a copy newer than the server's is stale too.
  if (table->Version() != key.vers) table->LoadDB(true);
  return table->Version() == key.vers ? LocalLoad::Current : LocalLoad::Stale;
}

// Takes the tables in order, one download at a time. The callback moves staticDataIterator on
// after a good download and leaves it after a failure, so the loop then tries the same table
// again.
engine::Routine DataUserData::CheckLoadStatic(std::weak_ptr<char> life, uint64_t pass) {
  staticDataIterator = 0;
  failedDownloads_ = 0;
  downloadedTables_ = 0;
  // The life token is tested first because pass_ belongs to the model and must not be read once
  // the model is gone.
  auto gone = [&] { return life.expired() || pass != pass_; };
  while (true) {
    if (gone()) co_return;
    const auto count = static_cast<int32_t>(statKeys.size());
    if (staticDataIterator >= count) {
      if (staticDataIterator > count) Logger::LogError("DeSenhrone version  database");
      isStaticLoaded = true;
      Logger::Log("Static data was update ", downloadedTables_, " databases");
      co_return;
    }
    if (isLoadingProcess) {
      co_await engine::WaitSecondsRealtime{kStaticStepSeconds};
      continue;
    }
    // A copy, as a new answer can rebuild statKeys during the waits below.
    const VersionKeys key = statKeys[static_cast<size_t>(staticDataIterator)];
    constexpr auto kRetries = static_cast<int32_t>(std::size(kStaticRetrySeconds));
    // Failure n waits entry n - 1 of the delays: the first failure uses entry 0, the last
    // permitted one the final entry. One failure more ends the attempts, so a table gets one
    // download more than there are delays.
    if (failedDownloads_ > 0 && failedDownloads_ <= kRetries) {
      co_await engine::WaitSecondsRealtime{kStaticRetrySeconds[failedDownloads_ - 1]};
      if (gone()) co_return;
    }
    const LocalLoad local = LoadStaticLocally(key);
    if (local == LocalLoad::Skipped) {
      ++staticDataIterator;
      continue;
    }
    DB* table = dataStaticSettingsCach->GetDatabase();
    if (local == LocalLoad::Stale && failedDownloads_ > kRetries) {
      // The server keeps sending what the table cannot read: start-up goes on with the copy
      // loaded last.
      Logger::LogError("Static table ", key.serverKey, " could not be downloaded; the ",
                       table->IsPresentDataInCach() ? "stored" : "built-in", " copy (version ", table->Version(),
                       ") stays");
    }
    // Both a current table and one given up on are put to use. Clearing the failure count gives
    // the next table its full set of attempts.
    if (local == LocalLoad::Current || failedDownloads_ > kRetries) {
      table->Init();
      ++staticDataIterator;
      failedDownloads_ = 0;
      co_await engine::WaitSecondsRealtime{kStaticStepSeconds};
      continue;
    }
    auto* loader = dynamic_cast<IData*>(dataStaticSettingsCach);
    if (!loader) {
      Logger::LogError("Loader of ", key.serverKey, " cannot send a request; skipped");
      ++staticDataIterator;
      continue;
    }
    // Set before the request: a loader that answers at once clears the flag in its callback, and
    // setting it afterwards would leave the loop waiting for good.
    isLoadingProcess = true;
    // The loader may answer after this model is gone: the life token is checked first.
    loader->LoadData(DataCallback([this, cbLife = LifeToken(), pass](IData* data) {
      if (cbLife.expired() || pass != pass_) return;
      StaticLoadCallback(data);
    }));
  }
}

void DataUserData::StaticLoadCallback(IData* data) {
  Logger::Log("Static table download ", staticDataIterator, " answered");
  auto* loader = dynamic_cast<IDataStaticSettings*>(data);
  DB* table = loader ? loader->GetDatabase() : nullptr;
  if (data && data->IsSuccess() && table) {
    table->SaveDB();
    table->Init();
    ++staticDataIterator;
    ++downloadedTables_;
    failedDownloads_ = 0;
  } else {
    ++failedDownloads_;
  }
  // Cleared last, so the loop resumes with the iterator and counters already updated.
  isLoadingProcess = false;
}

// Holds the sections back until the tables are ready, and leaves quietly when the model is gone or
// a newer answer has started its own waiter.
engine::Routine DataUserData::AllLoadDataWaiter(std::weak_ptr<char> life) {
  const uint64_t generation = generation_;
  KeyEvent("loader9_staticloading");
  while (true) {
    if (life.expired() || generation != generation_) co_return;
    if (isStaticLoaded) break;
    co_await engine::WaitSecondsRealtime{kPollSeconds};
  }
  KeyEvent("loaderA_userdataloading");
  ParseAllUserData();
  while (true) {
    if (life.expired() || generation != generation_) co_return;
    if (isUserDataParsed) break;
    co_await engine::WaitSecondsRealtime{kPollSeconds};
  }
  Logger::Log("User data completed");
}

void DataUserData::ParseAllUserData() {
  if (!jObjectTmp) {
    isUserDataParsed = true;
    return;
  }
  // Moved out of the member first, so an answer stored there by a receiver does not disturb the
  // document being walked.
  const engine::Json doc = std::move(*jObjectTmp);
  jObjectTmp.reset();
  for (const auto& [name, value] : doc.items()) {
    SectionEntry* entry = nullptr;
    for (auto& s : Sections())
      if (s.name == name) entry = &s;
    if (!entry) continue;  // GlobalVersions and names the game does not know
    if (name == "Main") {
      // User data starts from a fresh profile and default options, unlike a "Main" answer, which
      // updates the existing ones.
      myself = std::make_unique<Menu::User::User>();
      options = Menu::User::Options{};
      ParseMyselfData(value);
      Logger::Log("Loaded ", "Main");
      continue;
    }
    // A player without events gets null; the events model has nothing to read then.
    if (name == "Events" && value.is_null()) continue;
    if (!entry->receiver) {
      if (!entry->missingLogged) Logger::Log("User data section \"", name, "\" has no model in this build; skipped");
      entry->missingLogged = true;
      continue;
    }
    RouteSection(name, value);
  }
  isUserDataParsed = true;
}

// Hands "Chests" on as {"Chests": value} but "AutoRace" as the bare value. A section without a
// receiver is left alone.
void DataUserData::RouteSection(const std::string& name, const engine::Json& value) {
  for (auto& entry : Sections()) {
    if (entry.name != name || !entry.receiver) continue;
    if (entry.wrapped) {
      engine::Json wrapped = engine::Json::object();
      wrapped[name] = value;
      entry.receiver(wrapped);
    } else {
      entry.receiver(value);
    }
    return;
  }
}

// Asks for the whole user data again but applies only the named sections, leaving the static
// tables and loading flags alone. The done callback gets false for a missing transport or unusable
// answer, and is not called once the model is gone.
void DataUserData::ReloadSections(std::vector<std::string> sections, std::function<void(bool)> done) {
  auto* rc = RequestController::Instance();
  if (!rc) {
    Logger::LogError("No transport; the user data is not asked for again");
    if (done) done(false);
    return;
  }
  std::weak_ptr<char> life = LifeToken();
  rc->SendPOST(RequestController::Request::UserData,
               [this, life, sections = std::move(sections), done = std::move(done)](const std::string& text) {
                 if (life.expired()) return;
                 auto doc = engine::json::Parse(text, kCtx);
                 const bool ok = doc && doc->is_object() && !doc->contains("error") && doc->contains("GlobalVersions");
                 if (!ok) {
                   Logger::LogError("User data asked for again holds no player data; nothing is loaded");
                 } else {
                   for (const auto& [name, value] : doc->items()) {
                     if (std::find(sections.begin(), sections.end(), name) == sections.end()) continue;
                     if (name == "Main") ParseMyselfData(value);
                     else RouteSection(name, value);
                   }
                   Logger::Log("User data sections loaded again");
                 }
                 if (done) done(ok);
               });
}

// Returns true when no gap was found in the profile keys or options; what is there is applied
// either way. A missing profile key keeps its old value.
bool DataUserData::ParseMyselfData(const engine::Json& main) {
  constexpr const char* ctx = "user data \"Main\"";
  bool complete = true;
  // A "Main" answer that comes before the user data still has a profile to fill.
  if (!myself) myself = std::make_unique<Menu::User::User>();
  const engine::Json* me = engine::json::GetObject(main, "Myself", ctx);
  if (!me) {
    Logger::LogError("\"Main\" without a \"Myself\" object; the profile keeps its values");
    complete = false;
  } else {
    for (const char* k : {"Aid", "Nickname", "Level", "AvatarID", "Power", "Country", "InviteCode"})
      if (!me->contains(k)) {
        Logger::LogWarning("\"Myself\" lacks \"", k, "\"");
        complete = false;
      }
    myself->aid = engine::json::GetInt(*me, "Aid", myself->aid, ctx);
    myself->SetNickName(engine::json::GetString(*me, "Nickname", myself->nickName, ctx));
    myself->SetLevel(engine::json::GetInt(*me, "Level", myself->level, ctx));
    myself->avatarID = engine::json::GetInt(*me, "AvatarID", myself->avatarID, ctx);
    myself->SetPower(engine::json::GetInt(*me, "Power", myself->power, ctx));
    myself->country = engine::json::GetString(*me, "Country", myself->country, ctx);
    myself->invateCode = engine::json::GetString(*me, "InviteCode", myself->invateCode, ctx);
  }
  // Cleared first so that a reload does not list avatars twice; an answer without the list leaves
  // it empty.
  myself->availableAvatars.clear();
  const engine::Json* avatars = engine::json::GetArray(main, "AvailableAvatars", ctx);
  // The list may stand beside "Myself" or inside it; the outer one is preferred.
  if (!avatars && me) avatars = engine::json::GetArray(*me, "AvailableAvatars", ctx);
  if (avatars)
    for (const auto& a : *avatars)
      if (auto v = engine::json::AsInt64(a); v && *v >= INT32_MIN && *v <= INT32_MAX)
        myself->availableAvatars.push_back(static_cast<int32_t>(*v));

  // A null "Options" is accepted: the options stay and the result is not marked incomplete.
  auto opt = main.is_object() ? main.find("Options") : main.end();
  if (!main.is_object() || opt == main.end()) {
    Logger::LogError("\"Main\" without \"Options\"; the options keep their values");
    complete = false;
  } else if (opt->is_object()) {
    const engine::Json& o = *opt;
    options.benzinRestoreSeconds = OptionInt(o, "BenzinRestoreSeconds", complete);
    options.campaignHeroicMaxTries = OptionInt(o, "CampaignHeroicMaxTries", complete);
    options.serverTime = OptionInt(o, "ServerDT", complete);
    options.showInviteFriend = OptionInt(o, "ShowInviteFriend", complete);
    options.showDownloadNewVersionSoft = OptionInt(o, "ShowUpdate", complete);
    options.maxFriends = OptionInt(o, "MaxFriends", complete);
    options.autoRaceGoldPrice = OptionInt(o, "AutoRaceGoldPrice", complete);
    options.autoRaceVideoHoursShift = OptionInt(o, "AutoRaceVideoHoursShift", complete);
    options.showInterAfterLevels = OptionInt(o, "ShowI", complete);
    options.interPeriod = OptionInt(o, "InterP", complete);
    ServerTimeSink(options.serverTime);
  } else if (!opt->is_null()) {
    Logger::LogError("\"Options\" is neither an object nor null; the options keep their values");
    complete = false;
  }

  privacyPolicyUrl = engine::json::GetString(main, "PrivacyPolicy", privacyPolicyUrl, ctx);
  termsUrl = engine::json::GetString(main, "Terms", termsUrl, ctx);
  youtubeUrl = engine::json::GetString(main, "Y", youtubeUrl, ctx);
  instUrl = engine::json::GetString(main, "I", instUrl, ctx);
  siteUrl = engine::json::GetString(main, "W", siteUrl, ctx);
  return complete;
}

// ---------------------------------------------------------------- DataMain

void DataMain::ParseJson(const engine::Json& json) {
  // Succeeds only when ParseMyselfData finds no gap. With no user data model to fill, the answer
  // also counts as failed.
  isSuccess = false;
  auto* dm = DataManager::Instance();
  auto* ud = dm ? dm->GetDataModel<DataUserData>() : nullptr;
  if (const engine::Json* main = engine::json::GetObject(json, "Main", "/userdata/main"); main && ud)
    isSuccess = ud->ParseMyselfData(*main);
  else Logger::LogError("Main answer without a \"Main\" object; the profile keeps its values");
  DataBase::ParseJson(json);
}

namespace {
// Back to the start state (tests run every reset before each case).
[[maybe_unused]] const bool kStaticsReset = engine::Statics::OnReset([] {
  // Unregisters each receiver; "Main" is left out since registration refuses it and would log an
  // error.
  for (auto& [name, wrapped] : DataUserData::SectionTable())
    if (name != "Main") DataUserData::RegisterSectionReceiver(name, nullptr);
  for (auto& s : Sections()) s.missingLogged = false;
});
}  // namespace
