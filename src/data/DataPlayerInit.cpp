/*
 * Logs the player in from the answer and takes the build check, A/B data and settings record that
 * come with it. The login is all or nothing: the account id, token and four host labels are
 * validated first, and the transport is changed only if each of them holds. The remaining fields
 * are read whether or not the login succeeded, and the base class finishes the answer last.
 */
#include "data/DataPlayerInit.h"

#include "core/GameSettings.h"
#include "core/Logger.h"
#include "data/DataArgs.h"
#include "data/DataSaves.h"
#include "engine/core/Json.h"
#include "engine/core/Statics.h"
#include "engine/io/JsonAccess.h"

namespace {
// A local static, so it exists on first use whichever file's static initialisers run first.
std::function<void(const std::string&)>& SettingsReader() {
  static std::function<void(const std::string&)> r;
  return r;
}
constexpr const char* kCtx = "/user/init";
}  // namespace

void DataPlayerInit::SetSettingsReader(std::function<void(const std::string&)> reader) {
  SettingsReader() = std::move(reader);
}

bool DataPlayerInit::IsDnsLabel(std::string_view l) { return RequestController::IsDnsLabel(l); }

void DataPlayerInit::LoadData(DataCallback callback, const DataArgs& args) {
  static const char* kKeys[] = {"Gaid", "LT", "Data"};
  parametrsLoadData.clear();
  // The three fields are always sent in this order; one without an argument goes out empty.
  for (size_t i = 0; i < 3; ++i) parametrsLoadData.emplace_back(kKeys[i], i < args.size() ? ArgText(args[i]) : "");
  DataBase::LoadData(std::move(callback), args);
}

void DataPlayerInit::ParseJson(const engine::Json& json) {
  isSuccess = false;
  if (json.contains("aid")) {
    auto* rc = RequestController::Instance();
    const auto aidValue = json.find("aid");
    auto aid = engine::json::AsInt64(*aidValue);
    // Checked before the narrowing cast below, which would turn 4294967297 into account 1.
    bool ok = aid && *aid >= INT32_MIN && *aid <= INT32_MAX;
    std::string token;
    if (auto it = json.find("t"); it != json.end() && it->is_string() && !it->get<std::string>().empty())
      token = it->get<std::string>();
    else ok = false;
    std::string labels[4];
    const char* keys[4] = {"s", "ms", "ds", "es"};
    for (int i = 0; i < 4; ++i) {
      auto it = json.find(keys[i]);
      if (it == json.end() || !it->is_string() || !IsDnsLabel(it->get<std::string>())) {
        Logger::LogError("Login answer: host label \"", keys[i],
                         "\" is missing or not a DNS label; staying logged out");
        ok = false;
        // Goes on to the next label so that one answer logs each bad label, not just the first.
        continue;
      }
      labels[i] = it->get<std::string>();
    }
    if (!ok) {
      Logger::LogError("Login answer with \"aid\" lacks a whole account id or a token; staying logged out");
    } else if (!rc) {
      Logger::LogError("Login answer without a transport to log in");
    } else {
      rc->SetAid(static_cast<int32_t>(*aid));
      rc->SetToken(token);
      // Labels are stored as host prefixes with a trailing dot: "abc" becomes "abc.".
      rc->SetHostPrefixRegular(labels[0] + ".");
      rc->SetHostPrefixMarket(labels[1] + ".");
      rc->SetHostPrefixCDN(labels[2] + ".");
      rc->SetHostPrefixAnalitic(labels[3] + ".");
      isSuccess = true;
      Logger::Log("Logged in as ", *aid);
    }
  } else {
    Logger::LogWarning("Login answer without \"aid\"; staying logged out");
  }
  if (json.contains("m")) isMigrateUser = engine::json::GetBool(json, "m", isMigrateUser, kCtx);
  if (json.contains("ab")) abTestId = engine::json::GetString(json, "ab", abTestId, kCtx);
  if (json.contains("apk")) {
    const int32_t minimum = engine::json::GetInt(json, "apk", 0, kCtx);
    // With a minimum of 120, build 119 is invalid and build 120 is accepted. Without "apk" the
    // earlier verdict stays.
    isVersionInvalid = RequestController::GetApkVersion() < minimum;
  }
  // An empty record is ignored; otherwise an installed reader takes it in place of GameSettings.
  if (auto it = json.find("extra"); it != json.end() && it->is_string() && !it->get<std::string>().empty()) {
    // A record the player changed that has not reached the server yet is newer than the copy
    // this login brings back (a language chosen just before the restart, say): it stays.
    if (DataSaves::IsSavePending())
      Logger::Log("The login's settings record is older than the one waiting to be sent; the local one stays");
    else if (SettingsReader()) SettingsReader()(it->get<std::string>());
    else GameSettings::ReadServerRecord(it->get<std::string>());
  }
  DataBase::ParseJson(json);
}

namespace {
// Back to the start state (tests run every reset before each case).
[[maybe_unused]] const bool kStaticsReset =
    engine::Statics::OnReset([] { DataPlayerInit::SetSettingsReader(nullptr); });
}  // namespace
