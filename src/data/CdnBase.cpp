/*
 * Fetches a gzip file, unpacks it, parses it and hands the object to the virtual ParseJson, which
 * ends by calling the caller back. Each rejection goes through ParseBad instead, which still
 * reaches the callback, with an empty object. The callback and the race index live in members, so
 * a model serves one download at a time: wait for the callback before the next LoadData. The
 * caller learns the outcome from GetEnemy, which is null after a bad download.
 */
#include "data/CdnBase.h"

#include <cctype>

#include "core/Logger.h"
#include "data/DataArgs.h"
#include "engine/core/Json.h"
#include "engine/io/Gzip.h"
#include "engine/io/JsonAccess.h"
#include "net/AnswerCheck.h"
#include "net/CDNRetrayer.h"

// ---------------------------------------------------------------- CdnBase

void CdnBase::LoadData(DataCallback callback, const DataArgs& args) {
  const std::string path = ArgOr<std::string>(args, 0, std::string());
  callbackLoadData = callback;
  // The file may arrive after the model is gone: its life token is checked before it is touched.
  std::weak_ptr<char> life = alive_;
  SendCDN(path, [this, life](const std::string& bytes) {
    if (life.expired()) return;
    LoadDataReicve(bytes);
  });
}

void CdnBase::LoadDataReicve(const std::string& bytes) {
  if (bytes.empty()) {
    Logger::LogError("Content file is missing or empty");
    ParseBad();
    return;
  }
  // Checked before unpacking, so an oversized body costs no decompression; exactly 4 << 20 =
  // 4194304 bytes still passes.
  if (bytes.size() > kMaxFileBytes) {
    Logger::LogError("Content file of ", bytes.size(), " bytes is larger than any track; not read");
    ParseBad();
    return;
  }
  // The second cap bounds the output, because a small body can expand to far more than its own
  // size.
  auto unpacked = engine::Gzip::Decompress(std::string_view(bytes), kMaxUnpackedBytes);
  if (!unpacked) {
    Logger::LogError("Content file is not gzip data (", unpacked.message, ")");
    ParseBad();
    return;
  }
  std::string text(unpacked.bytes.begin(), unpacked.bytes.end());
  Logger::Log(text.substr(0, 200));
  auto doc = engine::json::Parse(text, "content file");
  if (!doc || !doc->is_object()) {
    Logger::LogError("Content file is not a JSON object");
    ParseBad();
    return;
  }
  ParseJson(*doc);
}

void CdnBase::ParseJson(const engine::Json&) {
  if (callbackLoadData) {
    // A copy is called because the callback may start another LoadData, which overwrites the
    // member while the call is still running.
    auto cb = callbackLoadData;
    cb(this);
  }
}

// The qualified call bypasses overrides: one that rejects the empty object would call ParseBad
// again without end.
void CdnBase::ParseBad() { CdnBase::ParseJson(engine::Json::object()); }

void CdnBase::ParseData(const std::string&) { CdnBase::ParseJson(engine::Json::object()); }

// ---------------------------------------------------------------- CDNDataCompaignBotTracks

bool CDNDataCompaignBotTracks::IsSafeFileName(std::string_view name) {
  // "runs/12-a" passes; "", "/a", ".a" and "a..b" do not.
  if (name.empty() || name.size() > 128 || name.front() == '/' || name.front() == '.') return false;
  if (name.find("..") != std::string_view::npos) return false;
  for (char c : name) {
    auto u = static_cast<unsigned char>(c);
    if (!(std::isalnum(u) || c == '_' || c == '-' || c == '.' || c == '/')) return false;
  }
  return true;
}

void CDNDataCompaignBotTracks::LoadData(DataCallback callback, const DataArgs& args) {
  const std::string name = ArgOr<std::string>(args, 0, std::string());
  raceIndex = ArgOr<int>(args, 1, 0);
  // Cleared before the name check, so GetEnemy cannot return the previous opponent while this
  // download is pending or refused.
  enemyCDNTrack.reset();
  if (!IsSafeFileName(name)) {
    // The name comes from the server and goes into a URL: refuse anything but a plain file name.
    Logger::LogError("Track file name from the server refused: \"", name.substr(0, 64), "\"");
    // This path skips the base LoadData, so the callback has to be stored here before ParseBad
    // uses it.
    callbackLoadData = callback;
    ParseBad();
    return;
  }
  CdnBase::LoadData(callback, {name + ".gzip"});
}

void CDNDataCompaignBotTracks::ParseJson(const engine::Json& json) {
  namespace J = engine::json;
  if (std::string problem; !AnswerCheck::Passes(AnswerCheck::TrackFile(), json, problem)) {
    Logger::LogError("Content file is not a track file (", problem, ")");
    ParseBad();
    return;
  }
  EnemyCDNData d;
  d.enemyID = J::GetInt(json, "ID", 0, "track file");
  d.mapId = J::GetInt(json, "MapID", 0, "track file");
  d.trackBase64 = J::GetString(json, "Track", "", "track file");
  // The race index comes from the request, not from the file.
  d.raceIndex = raceIndex;
  // Must be set before the base ParseJson, whose callback may read GetEnemy.
  enemyCDNTrack = std::move(d);
  CdnBase::ParseJson(json);
}

void CDNDataCompaignBotTracks::ParseBad() {
  enemyCDNTrack.reset();
  CdnBase::ParseJson(engine::Json::object());
}

void CDNDataCompaignBotTracks::ParseData(const std::string& bytes) {
  Logger::Log(bytes.substr(0, 200));
  CdnBase::ParseData(bytes);
}
