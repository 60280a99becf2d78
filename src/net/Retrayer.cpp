#include "net/Retrayer.h"

#include "core/Localizer.h"
#include "core/Logger.h"
#include "engine/core/Exceptions.h"
#include "engine/core/Hook.h"
#include "engine/core/Json.h"
#include "engine/core/Statics.h"
#include "engine/io/Base64.h"
#include "engine/io/Gzip.h"
#include "engine/io/JsonAccess.h"
#include "net/TransportOverlay.h"

namespace {

// The overlay may be absent (tests of the transport alone, a destroyed overlay); the policy
// goes on without it.
ITransportOverlay& Overlay() { return engine::Hook<ITransportOverlay>::Get(); }
void OpenNotify(const std::string& text) { Overlay().OpenNotify(text); }
void CloseNotify() { Overlay().CloseNotify(); }
void OpenWaiter(engine::Color c) { Overlay().OpenWaiter(c); }
void CloseWaiter() { Overlay().CloseWaiter(); }

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

}  // namespace

bool GunzipBody(std::string_view in, std::string& out);

namespace {

// Reads one JSON string token starting at the quote at i; returns the index after its closing
// quote (or the end of a truncated text) and its raw contents in raw.
size_t SkipString(std::string_view text, size_t i, std::string_view& raw) {
  const size_t begin = i + 1;
  size_t j = begin;
  while (j < text.size() && text[j] != '"') j += text[j] == '\\' ? 2 : 1;
  raw = text.substr(begin, std::min(j, text.size()) - begin);
  return std::min(j + 1, text.size());
}

size_t SkipSpace(std::string_view text, size_t i) {
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r')) ++i;
  return i;
}

bool IsSecretKey(std::string_view key) { return key == "t" || key == "Token" || key == "token"; }

}  // namespace

std::string RedactForLog(const std::string& body) {
  std::string_view text = body;
  std::string out;
  size_t copied = 0;       // text before this index is in out already
  int depth = 0;           // nesting of objects and arrays
  bool expectKey = false;  // the next string of the top-level object is a key
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c != '"') {
      if (c == '{' || c == '[') {
        ++depth;
        expectKey = depth == 1 && c == '{';
      } else if (c == '}' || c == ']') {
        --depth;
      } else if (c == ',' && depth == 1) {
        expectKey = true;
      }
      ++i;
      continue;
    }
    std::string_view key;
    size_t next = SkipString(text, i, key);
    if (depth == 1 && expectKey && IsSecretKey(key)) {
      const size_t colon = SkipSpace(text, next);
      const size_t v = colon < text.size() && text[colon] == ':' ? SkipSpace(text, colon + 1) : text.size();
      if (v < text.size() && text[v] == '"') {
        std::string_view secret;
        next = SkipString(text, v, secret);
        out.append(text.substr(copied, v - copied));
        out += "\"***\"";
        copied = next;
      }
    }
    expectKey = false;
    i = next;
  }
  if (copied == 0) return body;
  out.append(text.substr(copied));
  return out;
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

void ICrashReporter::Report(const std::string& title, const std::string&) {
  Logger::Log("No crash reporter installed; not reported: ", title);
}

namespace {
// Length of the longest prefix of text that is whole UTF-8; text.size() when it all is.
size_t Utf8Prefix(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    const size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > text.size()) return i;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(text[i + k]) >> 6) != 0x2) return i;
    i += n;
  }
  return i;
}
}  // namespace

std::string RetrayerBase::ReportableBody(const std::string& bytes) {
  std::string text = bytes;
  const auto* raw = reinterpret_cast<const uint8_t*>(bytes.data());
  std::string unpacked;
  if (engine::Gzip::LooksLikeGzip({raw, bytes.size()}) && GunzipBody(bytes, unpacked)) text = std::move(unpacked);
  const std::string_view head = std::string_view(text).substr(0, kReportBodyBytes);
  const size_t whole = Utf8Prefix(head);
  // The cut may fall inside a character, which is no fault of the text; anything else is bytes.
  const bool cutInCharacter = text.size() > head.size() && whole + 4 > head.size();
  if (whole == head.size() || cutInCharacter) return std::string(head.substr(0, whole));
  const std::string b64 = engine::Base64::Encode(std::string_view(text).substr(0, kReportBodyBytes / 4 * 3));
  return "Base64: " + b64;
}

void RetrayerBase::ReportCrash(const std::string& title, const std::string& details) {
  engine::Hook<ICrashReporter>::Get().Report(title, RedactForLog(details));
}

std::string RetrayerBase::RequestPath() const { return requestData ? UrlPath(requestData->url) : std::string(); }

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

std::optional<std::string> RetrayerBase::ReadAnswer(std::string& problem) const {
  if (!www) return std::string("{}");
  std::string text;
  if (!isGzip || www->body.empty()) {
    text = www->body;
  } else if (!GunzipBody(www->body, text)) {
    problem = "not gzip data, " + std::to_string(www->body.size()) + " bytes";
    return std::nullopt;
  }
  // An empty body stands for an empty object, and is judged as one: for a request that needs
  // more, it is as good as lost.
  if (text.empty()) text = "{}";
  auto doc = engine::json::Parse(text, RequestPath());
  if (!doc || !doc->is_object()) {
    problem = "not a JSON object";
    return std::nullopt;
  }
  if (requestData && requestData->isUsableAnswer && !requestData->isUsableAnswer(*doc, problem)) {
    if (problem.empty()) problem = "not a usable answer to this request";
    return std::nullopt;
  }
  return text;
}

std::string RetrayerBase::ReadErrorBody() const {
  if (!www) return {};
  std::string text;
  const auto* bytes = reinterpret_cast<const uint8_t*>(www->body.data());
  if (isGzip && engine::Gzip::LooksLikeGzip({bytes, www->body.size()}) && GunzipBody(www->body, text)) return text;
  return www->body;
}

void RetrayerBase::LogFailure() const {
  Logger::LogAlert(
      "ERROR : ", www ? www->error : std::string(), " www.isNetworkError : ", TrueFalse(www && www->isNetworkError),
      " www.isHttpError : ", TrueFalse(www && www->IsHttpError()), " www.responseCode : ", www ? www->responseCode : 0);
  Logger::LogAlert("ERROR URL: ", requestData ? requestData->url : std::string());
  if (Logger::Enabled()) Logger::LogAlert("ERROR DATA: ", www ? RedactForLog(www->body) : std::string());
}

void RetrayerBase::LogBody(const std::string& text) {
  if (!text.empty() && Logger::Enabled()) Logger::LogJSON(RedactForLog(text));
}

void RetrayerBase::CallBack(const std::string& text) const {
  if (!requestData || !requestData->callback) return;
  // The handler is the caller's code: whatever it throws stops here, so that the queue goes on
  // and the game keeps running.
  auto failed = engine::CatchAll([&] { requestData->callback(text); });
  if (!failed) return;
  const std::string path = RequestPath();
  Logger::LogCritical("The answer handler of ", path, " threw: ", *failed, "; the game goes on");
  ReportCrash("Exception in the answer handler of " + path, *failed);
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
  // The status is judged before the body: an error answer need not have the form of a
  // successful one, and only a successful answer that cannot be read counts as lost.
  if (code == 200 || code == 208) {
    std::string problem;
    auto body = ReadAnswer(problem);
    Logger::Log("Response code ", code);
    if (!body) {
      LostAnswer(problem);
      return;
    }
    LogBody(*body);
    CloseWaiter();
    CallBack(*body);
  } else {
    const std::string body = ReadErrorBody();
    LogBody(body);
    Logger::Log("Response code ", code);
    if (code == 412 || code == 417) {
      std::string description = "Undefined";
      if (auto doc = engine::json::Parse(body, "server error answer"); doc && doc->is_object()) {
        auto it = doc->find("error");
        if (it != doc->end() && it->is_string()) description = it->get<std::string>();
        else if (it != doc->end() && !it->is_null()) description = it->dump();
      }
      Overlay().OpenError("Server error " + std::to_string(code), description);
      CallBack(body);
    } else {
      CloseWaiter();
      OpenNotify(body);
      ReportCrash("www.responseCode: " + std::to_string(code), ReportableBody(body));
      if (!requestData || !requestData->isErrorIgnore) {
        OpenWaiter(ITransportOverlay::kYellow);
        timedReconnect->NextLapse();
        return;
      }
      CallBack("{}");
    }
  }
  if (network) network->Next();
}

void RegularRetrayer::LostAnswer(const std::string& problem) {
  Logger::LogError("Answer of ", RequestPath(), " cannot be used (", problem, "); the same request goes again");
  RetryAfterLoss();
}

void RegularRetrayer::Fail() {
  isProgress = false;
  LogFailure();
  RetryAfterLoss();
}

void RegularRetrayer::RetryAfterLoss() {
  CloseNotify();
  OpenWaiter(engine::Color::White());
  timedReconnect->NextLapse();
}

void RegularRetrayer::FinishRetry() {
  CloseWaiter();
  CloseNotify();
  // The message keeps the policy alive until the player answers it.
  auto keep = std::static_pointer_cast<RegularRetrayer>(shared_from_this());
  if (!Overlay().OpenReconnect(Localizer::GetTextLocalize("sys_recon_title"),
                               Localizer::GetTextLocalize("sys_recon_desc"),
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
  if (code == 200 || code == 208) {
    std::string problem;
    auto body = ReadAnswer(problem);
    Logger::Log("Response code ", code);
    if (!body) {
      Logger::LogError("Answer of ", RequestPath(), " cannot be used (", problem, "); retrying");
      timedReconnect->NextLapse();
      return;
    }
    LogBody(*body);
    CallBack(*body);
  } else {
    LogBody(ReadErrorBody());
    Logger::Log("Response code ", code);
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
[[maybe_unused]] const bool kStaticsReset = engine::Statics::OnReset([] {});
}  // namespace
