#include "net/Retrayer.h"

#include "core/Localizer.h"
#include "core/Logger.h"
#include "engine/io/JsonAccess.h"
#include "engine/core/Statics.h"
#include "engine/core/Json.h"
#include "net/TransportOverlay.h"

namespace {

std::function<void(const std::string&, const std::string&)>& CrashReporter() {
  static std::function<void(const std::string&, const std::string&)> reporter;
  return reporter;
}

// The overlay may be absent (tests of the transport alone, a destroyed overlay); the policy
// goes on without it.
ITransportOverlay* Overlay() { return ITransportOverlay::Current(); }
void OpenNotify(const std::string& text) {
  if (auto* o = Overlay()) o->OpenNotify(text);
}
void CloseNotify() {
  if (auto* o = Overlay()) o->CloseNotify();
}
void OpenWaiter(engine::Color c) {
  if (auto* o = Overlay()) o->OpenWaiter(c);
}
void CloseWaiter() {
  if (auto* o = Overlay()) o->CloseWaiter();
}

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

}  // namespace

bool GunzipBody(std::string_view in, std::string& out);

std::string RedactForLog(const std::string& body) {
  if (body.find('{') == std::string::npos) return body;
  auto doc = engine::Json::parse(body, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) return body;
  bool changed = false;
  for (const char* key : {"t", "Token", "token"}) {
    auto it = doc.find(key);
    if (it != doc.end()) {
      *it = "***";
      changed = true;
    }
  }
  return changed ? doc.dump() : body;
}

// ---------------------------------------------------------------- ExpotencialTimeReconnect

ExpotencialTimeReconnect::ExpotencialTimeReconnect(std::weak_ptr<IRetraer> r, int maxRetry)
    : countMaxRetry(maxRetry), retraer(std::move(r)) {}

ExpotencialTimeReconnect::~ExpotencialTimeReconnect() {
  // A replaced timer must not fire into its policy any more.
  *isAsyncBreack = true;
  pending_.Cancel();
}

void ExpotencialTimeReconnect::NextLapse() {
  if (countRetryUse == countMaxRetry) {
    Finish();
    return;
  }
  ++countRetryUse;
  stepDelay *= 2;
  auto breack = isAsyncBreack;
  auto target = retraer;
  // Real time: a retry must not stand still while the game is paused.
  pending_ = engine::Delay::Start(
      stepDelay / 1000.0,
      [breack, target] {
        if (*breack) return;
        if (auto r = target.lock()) r->Reconnect();
      },
      true);
}

void ExpotencialTimeReconnect::Finish() {
  if (auto r = retraer.lock()) r->FinishRetry();
}

void ExpotencialTimeReconnect::OnDestroy() {
  *isAsyncBreack = true;
  pending_.Cancel();
}

// ---------------------------------------------------------------- RetrayerBase

void RetrayerBase::SetCrashReporter(std::function<void(const std::string&, const std::string&)> reporter) {
  CrashReporter() = std::move(reporter);
}

void RetrayerBase::ReportCrash(const std::string& title, const std::string& details) {
  if (CrashReporter()) CrashReporter()(title, details);
}

void RetrayerBase::SendRequest(std::shared_ptr<IRequestData> item) {
  requestData = std::dynamic_pointer_cast<RegularRequestData>(item);
  // Out of the queue the item needs no way back to its policy; dropping it breaks the cycle
  // between the two.
  if (requestData) requestData->retraer.reset();
  if (network) network->SendRequest(shared_from_this());
}

std::shared_ptr<WebRequest> RetrayerBase::CreateRequest() {
  auto r = std::make_shared<WebRequest>();
  r->method = WebRequest::Method::Post;
  if (requestData) {
    r->url = requestData->url;
    r->form = requestData->paramsData;
  }
  return r;
}

void RetrayerBase::Reconnect() { SendRequest(requestData); }

void RetrayerBase::NewTimerReconnect() {
  timedReconnect = std::make_unique<ExpotencialTimeReconnect>(weak_from_this(), 4);
}

std::optional<std::string> RetrayerBase::ReadBody() const {
  if (!www) return std::string();
  if (!isGzip) return www->body;
  if (www->body.empty()) return std::string();
  std::string text;
  if (!GunzipBody(www->body, text)) return std::nullopt;
  return text;
}

void RetrayerBase::LogFailure() const {
  Logger::LogAlert("ERROR : ", www ? www->error : std::string(), " www.isNetworkError : ",
                   TrueFalse(www && www->isNetworkError), " www.isHttpError : ", TrueFalse(www && www->IsHttpError()),
                   " www.responseCode : ", www ? www->responseCode : 0);
  Logger::LogAlert("ERROR URL: ", requestData ? requestData->url : std::string());
  Logger::LogAlert("ERROR DATA: ", www ? RedactForLog(www->body) : std::string());
}

void RetrayerBase::CallBack(const std::string& text) const {
  if (requestData && requestData->callback) requestData->callback(text);
}

// ---------------------------------------------------------------- RegularRetrayer

std::shared_ptr<RegularRetrayer> RegularRetrayer::Create(INetwork* network, bool isGzip) {
  std::shared_ptr<RegularRetrayer> r(new RegularRetrayer(network, isGzip));
  r->NewTimerReconnect();
  return r;
}

void RegularRetrayer::StartProgress(std::shared_ptr<WebRequest> w) {
  www = std::move(w);
  OpenNotify("");
  isProgress = true;
  auto self = std::weak_ptr<RegularRetrayer>(std::static_pointer_cast<RegularRetrayer>(shared_from_this()));
  auto breack = isAsyncBreack;
  engine::Delay::Start(
      kLongWaitMs / 1000.0,
      [self, breack] {
        if (*breack) return;
        auto r = self.lock();
        if (r && r->isProgress) OpenWaiter(engine::Color::White());
      },
      true);
}

void RegularRetrayer::Success() {
  isProgress = false;
  CloseNotify();
  const int code = www ? www->responseCode : 0;
  auto body = ReadBody();
  if (!body) {
    // A body that does not decompress is as good as a lost answer: try again.
    Logger::LogError("Answer of ", requestData ? requestData->url : std::string(), " is not gzip data (",
                     www ? www->body.size() : 0, " bytes); retrying");
    OpenWaiter(engine::Color::White());
    timedReconnect->NextLapse();
    return;
  }
  if (!body->empty()) Logger::LogJSON(RedactForLog(*body));
  Logger::Log("Response code ", code);

  if (code == 200 || code == 208) {
    CloseWaiter();
    CallBack(body->empty() ? std::string("{}") : *body);
  } else if (code == 412 || code == 417) {
    std::string description = "Undefined";
    if (auto doc = engine::json::Parse(*body, "server error answer"); doc && doc->is_object()) {
      auto it = doc->find("error");
      if (it != doc->end() && it->is_string()) description = it->get<std::string>();
      else if (it != doc->end() && !it->is_null()) description = it->dump();
    }
    if (auto* o = Overlay()) o->OpenError("Server error " + std::to_string(code), description);
    CallBack(*body);
  } else {
    CloseWaiter();
    OpenNotify(*body);
    ReportCrash("www.responseCode: " + std::to_string(code), RedactForLog(*body));
    if (!requestData || !requestData->isErrorIgnore) {
      OpenWaiter(ITransportOverlay::kYellow);
      timedReconnect->NextLapse();
      return;
    }
    CallBack("{}");
  }
  if (network) network->Next();
}

void RegularRetrayer::Fail() {
  isProgress = false;
  LogFailure();
  CloseNotify();
  OpenWaiter(engine::Color::White());
  timedReconnect->NextLapse();
}

void RegularRetrayer::FinishRetry() {
  CloseWaiter();
  CloseNotify();
  // The message keeps the policy alive until the player answers it.
  auto keep = std::static_pointer_cast<RegularRetrayer>(shared_from_this());
  auto* o = Overlay();
  if (!o || !o->OpenReconnect(Localizer::GetTextLocalize("sys_recon_title"), Localizer::GetTextLocalize("sys_recon_desc"),
                              [keep] { keep->NotificationMessageCallback(kReconnectMessage); })) {
    Logger::LogError("Request ", requestData ? requestData->url : std::string(),
                     " was given up and there is no overlay to offer a reconnect");
  }
}

void RegularRetrayer::NotificationMessageCallback(int notifyType) {
  if (notifyType != kReconnectMessage) return;
  if (*isAsyncBreack) {
    Logger::LogWarning("Reconnect pressed after the transport went away; nothing is sent");
    return;
  }
  NewTimerReconnect();
  SendRequest(requestData);
}

void RegularRetrayer::OnDestroy() {
  *isAsyncBreack = true;
  if (timedReconnect) timedReconnect->OnDestroy();
}

// ---------------------------------------------------------------- SilentRetrayer

std::shared_ptr<SilentRetrayer> SilentRetrayer::Create(INetwork* network, bool isGzip) {
  std::shared_ptr<SilentRetrayer> r(new SilentRetrayer(network, isGzip));
  r->NewTimerReconnect();
  return r;
}

void SilentRetrayer::StartProgress(std::shared_ptr<WebRequest> w) { www = std::move(w); }

void SilentRetrayer::Success() {
  const int code = www ? www->responseCode : 0;
  auto body = ReadBody();
  if (!body) {
    Logger::LogError("Answer of ", requestData ? requestData->url : std::string(), " is not gzip data; retrying");
    timedReconnect->NextLapse();
    return;
  }
  if (!body->empty()) Logger::LogJSON(RedactForLog(*body));
  Logger::Log("Response code ", code);
  if (code == 200 || code == 208) {
    CallBack(body->empty() ? std::string("{}") : *body);
  } else {
    if (!requestData || !requestData->isErrorIgnore) {
      timedReconnect->NextLapse();
      return;
    }
    CallBack("{}");
  }
  if (network) network->Next();
}

void SilentRetrayer::Fail() {
  LogFailure();
  timedReconnect->NextLapse();
}

void SilentRetrayer::FinishRetry() {
  Logger::Log("finish retrayer");
  if (network) network->Next();
}

void SilentRetrayer::OnDestroy() {
  if (timedReconnect) timedReconnect->OnDestroy();
}

namespace {
// Back to the start state (tests run every reset before each case).
[[maybe_unused]] const bool kStaticsReset = engine::Statics::OnReset([] {
  RetrayerBase::SetCrashReporter(nullptr);
});
}  // namespace
