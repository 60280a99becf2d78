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
  auto item = std::make_shared<CDNRequestData>();
  item->retraer = CDNRetrayer::Create(rc);
  item->url = RequestController::Scheme() + "://" + rc->HostPrefixCDN() + RequestController::Hostcdn() + "/" + path;
  item->callback = std::move(callback);
  rc->Enqueue(item);
}

// ---------------------------------------------------------------- CdnBase

void CdnBase::LoadData(DataCallback callback, const DataArgs& args) {
  std::string path;
  if (!args.empty())
    if (auto* p = std::any_cast<std::string>(&args[0])) path = *p;
  callbackLoadData = callback;
  std::weak_ptr<char> life = alive_;
  SendCDN(path, [this, life](const std::string& bytes) {
    if (life.expired()) return;
    LoadDataReicve(bytes);
  });
}

void CdnBase::LoadDataReicve(const std::string& bytes) {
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
    auto cb = callbackLoadData;
    cb(this);
  }
}

void CdnBase::ParseBad() { CdnBase::ParseJson(engine::Json::object()); }

// ---------------------------------------------------------------- CDNDataCompaignBotTracks

bool CDNDataCompaignBotTracks::IsSafeFileName(std::string_view name) {
  if (name.empty() || name.size() > 128 || name.front() == '/' || name.front() == '.') return false;
  if (name.find("..") != std::string_view::npos) return false;
  for (char c : name) {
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
  enemyCDNTrack.reset();
  if (!IsSafeFileName(name)) {
    // The name comes from the server and goes into a URL: refuse anything but a plain file name.
    Logger::LogError("Track file name from the server refused: \"", name.substr(0, 64), "\"");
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
  r->NewTimer();
  return r;
}

void CDNRetrayer::NewTimer() { timedReconnect = std::make_unique<ExpotencialTimeReconnect>(weak_from_this(), 4); }

void CDNRetrayer::SendRequest(std::shared_ptr<IRequestData> item) {
  requestData = std::dynamic_pointer_cast<CDNRequestData>(item);
  // Out of the queue the item needs no way back to its policy; dropping it breaks the cycle.
  if (requestData) requestData->retraer.reset();
  if (network) network->SendRequest(shared_from_this());
}

std::shared_ptr<WebRequest> CDNRetrayer::CreateRequest() {
  auto w = std::make_shared<WebRequest>();
  w->method = WebRequest::Method::Get;
  w->url = requestData ? requestData->url : std::string();
  return w;
}

void CDNRetrayer::StartProgress(std::shared_ptr<WebRequest> w) {
  www = std::move(w);
  if (auto* o = Overlay()) o->OpenNotify("");
  isProgress = true;
  std::weak_ptr<CDNRetrayer> self = weak_from_this();
  auto breack = isAsyncBreack;
  engine::Delay::Start(
      kLongWaitMs / 1000.0,
      [self, breack] {
        if (*breack) return;
        auto r = self.lock();
        if (r && r->isProgress)
          if (auto* o = Overlay()) o->OpenWaiter("", engine::Color::White());
      },
      true);
}

void CDNRetrayer::Success() {
  isProgress = false;
  if (auto* o = Overlay()) {
    o->CloseWaiter();
    o->CloseNotify();
  }
  const int code = www ? www->responseCode : 0;
  Logger::Log("ok. : ", code);
  if (code == 200) {
    if (requestData && requestData->callback) requestData->callback(www->body);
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

void CDNRetrayer::Fail() {
  isProgress = false;
  Logger::LogError("ERROR : ", www ? www->error : std::string());
  Logger::LogError("ERROR URL: ", requestData ? requestData->url : std::string());
  Logger::LogError("ERROR DATA: ", www ? www->body.substr(0, 200) : std::string());
  if (auto* o = Overlay()) {
    o->CloseNotify();
    o->OpenWaiter("", engine::Color::White());
  }
  timedReconnect->NextLapse();
}

void CDNRetrayer::FinishRetry() {
  auto* o = Overlay();
  if (!o) {
    Logger::LogError("Download ", requestData ? requestData->url : std::string(),
                     " was given up and there is no overlay to offer a reconnect");
    return;
  }
  o->CloseWaiter();
  o->CloseNotify();
  auto keep = shared_from_this();
  engine::Action<Menu::NotificationCanv::NotifyType> holder = [keep](Menu::NotificationCanv::NotifyType t) {
    keep->NotificationMessageCallback(static_cast<int>(t));
  };
  o->OpenMessage(std::make_shared<Menu::NotificationOpenInfo>(Menu::NotificationCanv::NotifyType::Reconnect, holder,
                                                             Localizer::GetTextLocalize("sys_recon_title"),
                                                             Localizer::GetTextLocalize("sys_recon_desc")));
}

void CDNRetrayer::NotificationMessageCallback(int notifyType) {
  if (notifyType != static_cast<int>(Menu::NotificationCanv::NotifyType::Reconnect) || *isAsyncBreack) return;
  NewTimer();
  SendRequest(requestData);
}

void CDNRetrayer::OnDestroy() {
  *isAsyncBreack = true;
  if (timedReconnect) timedReconnect->OnDestroy();
}
