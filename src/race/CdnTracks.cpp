/*
 * Downloads the opponents' track files and turns them into enemyCDNTrack. LoadData checks the name
 * and queues a GET request; the answer reaches LoadDataReicve, which unpacks the gzip data and
 * parses the JSON, and ParseJson fills the track before calling the caller back. A refused name, a
 * missing file and unreadable data end in ParseBad, which makes the same callback without a track.
 * CDNRetrayer chooses by response code whether to deliver, give up or retry, and lets the request
 * queue move on only in the first two cases.
 */
#include "race/CdnTracks.h"

#include <cctype>

#include "core/Localizer.h"
#include "core/Logger.h"
#include "engine/core/Delay.h"
#include "engine/io/Gzip.h"
#include "engine/io/JsonAccess.h"
#include "net/RequestController.h"
#include "ui/NotificationCanv.h"

namespace {

// A track file is a few hundred kilobytes at most; anything far larger is not one.
constexpr size_t kMaxTrackFile = 16u << 20;
constexpr int kLongWaitMs = 6000;

Menu::NotificationCanv* Overlay() { return Menu::NotificationCanv::Instance(); }

}  // namespace

void SendCDN(const std::string& path, std::function<void(const std::string&)> callback) {
  auto* rc = RequestController::Instance();
  if (!rc) {
    Logger::LogError("No transport; the content file ", path, " is not downloaded");
    return;
  }
  auto item = std::make_shared<RegularRequestData>();
  item->retraer = CDNRetrayer::Create(rc);
  // The slash is added here, so path must not begin with one.
  item->url = RequestController::Scheme() + "://" + rc->HostPrefixCDN() + RequestController::Hostcdn() + "/" + path;
  item->callback = engine::Action<const std::string&>(std::move(callback));
  rc->Enqueue(item);
}

// ---------------------------------------------------------------- CdnBase

void CdnBase::LoadData(DataCallback callback, const DataArgs& args) {
  std::string path;
  // The pointer form of any_cast gives null instead of throwing. Only a std::string matches: a
  // bare literal is held as const char* and would leave the path empty.
  if (!args.empty())
    if (auto* p = std::any_cast<std::string>(&args[0])) path = *p;
  callbackLoadData = callback;
  // The answer may come after this object is gone, so the token is tested before any member is
  // touched.
  std::weak_ptr<char> life = alive_;
  SendCDN(path, [this, life](const std::string& bytes) {
    if (life.expired()) return;
    LoadDataReicve(bytes);
  });
}

void CdnBase::LoadDataReicve(const std::string& bytes) {
  // An empty body is also how CDNRetrayer passes on a file it has given up.
  if (bytes.empty()) {
    Logger::LogError("Content file is missing or empty");
    ParseBad();
    return;
  }
  auto unpacked = engine::Gzip::Decompress(std::string_view(bytes), kMaxTrackFile);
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
    // Called through a copy, because the callback may start another load, which replaces
    // callbackLoadData while it is still running.
    auto cb = callbackLoadData;
    cb(this);
  }
}

// The qualified call goes round a derived ParseJson, which would build a track out of the empty
// object.
void CdnBase::ParseBad() { CdnBase::ParseJson(engine::Json::object()); }

// ---------------------------------------------------------------- CDNDataCompaignBotTracks

bool CDNDataCompaignBotTracks::IsSafeFileName(std::string_view name) {
  if (name.empty() || name.size() > 128 || name.front() == '/' || name.front() == '.') return false;
  // Refused anywhere in the name, so a path cannot climb out of its folder: "a/b-1" passes,
  // "a/../b" does not.
  if (name.find("..") != std::string_view::npos) return false;
  for (char c : name) {
    // std::isalnum is undefined for negative values, which a plain char may hold.
    auto u = static_cast<unsigned char>(c);
    if (!(std::isalnum(u) || c == '_' || c == '-' || c == '.' || c == '/')) return false;
  }
  return true;
}

void CDNDataCompaignBotTracks::LoadData(DataCallback callback, const DataArgs& args) {
  std::string name;
  int index = 0;
  if (!args.empty())
    if (auto* p = std::any_cast<std::string>(&args[0])) name = *p;
  if (args.size() > 1)
    if (auto* p = std::any_cast<int>(&args[1])) index = *p;
  raceIndex = index;
  // Dropped before the request, so a failed load cannot leave the previous race's track behind.
  enemyCDNTrack.reset();
  if (!IsSafeFileName(name)) {
    // The name comes from the server and goes into a URL: refuse anything but a plain file name.
    Logger::LogError("Track file name from the server refused: \"", name.substr(0, 64), "\"");
    // Set here because the base LoadData, which normally stores it, is not reached. The callback
    // then runs before this method returns.
    callbackLoadData = callback;
    ParseBad();
    return;
  }
  CdnBase::LoadData(callback, {name + ".gzip"});
}

void CDNDataCompaignBotTracks::ParseJson(const engine::Json& json) {
  namespace J = engine::json;
  EnemyCDNData d;
  d.enemyID = J::GetInt(json, "ID", 0, "track file");
  d.mapId = J::GetInt(json, "MapID", 0, "track file");
  d.trackBase64 = J::GetString(json, "Track", "", "track file");
  d.raceIndex = raceIndex;
  // The track must be in place before the base ParseJson runs the callback that reads it.
  enemyCDNTrack = std::move(d);
  CdnBase::ParseJson(json);
}

void CDNDataCompaignBotTracks::ParseBad() {
  enemyCDNTrack.reset();
  CdnBase::ParseJson(engine::Json::object());
}

// ---------------------------------------------------------------- CDNRetrayer

std::shared_ptr<CDNRetrayer> CDNRetrayer::Create(INetwork* network) {
  std::shared_ptr<CDNRetrayer> r(new CDNRetrayer(network));
  r->NewTimerReconnect();
  return r;
}

std::shared_ptr<WebRequest> CDNRetrayer::CreateRequest() {
  auto w = std::make_shared<WebRequest>();
  w->method = WebRequest::Method::Get;
  w->url = requestData ? requestData->url : std::string();
  return w;
}

// 200 delivers the body and 404 or 410 an empty string, each followed by Next. Another code, say
// 503, or no response at all (code 0) is reported, the waiting display is opened again and the
// reconnect timer goes on; Next is not called, so this request keeps its place.
void CDNRetrayer::Success() {
  SetProgress(false);
  if (auto* o = Overlay()) {
    o->CloseWaiter();
    o->CloseNotify();
  }
  const int code = www ? www->responseCode : 0;
  Logger::Log("ok. : ", code);
  if (code == 200) {
    CallBack(www->body);
    if (network) network->Next();
    return;
  }
  if (code == 404 || code == 410) {
    // The file is not there and asking again will not make it so; the race was paid for already,
    // so the opponent races without its ghost instead of holding the start behind the retries.
    Logger::LogError("Content file ", RequestPath(), " is missing (", code, "); it is given up");
    CallBack(std::string());
    if (network) network->Next();
    return;
  }
  RetrayerBase::ReportCrash("www.responseCode: " + std::to_string(code), www ? www->body.substr(0, 500) : "");
  if (auto* o = Overlay()) {
    o->OpenNotify("");
    o->OpenWaiter("", engine::Color{1, 0.92f, 0.016f, 1});
  }
  timedReconnect->NextLapse();
}
