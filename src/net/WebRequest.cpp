/*
 * Takes a web request from sending to a single final outcome. WebClient::Current hands out the
 * installed client, or else the fallback chosen when the code is compiled. That client's Send
 * starts the transfer and later ends the request through CompleteWith or FailWith. Both share the
 * isDone guard, so the first outcome stands and late reports change nothing. Two helpers serve the
 * callers: one cuts the path out of a URL, the other inflates a gzip body under a size cap.
 */
#include "net/WebRequest.h"

#include "core/Logger.h"
#include "engine/io/Gzip.h"
#if __has_include("engine/io/Http.h")
#include "engine/core/Statics.h"
#include "engine/io/Http.h"
// Selects EngineClient as the default below; without the engine's HTTP header the default is
// NoClient, whose sends fail at once.
#define RACING_HAS_ENGINE_HTTP 1
#endif

void WebRequest::FailWith(std::string text) {
  if (isDone) return;
  isDone = true;
  isNetworkError = true;
  responseCode = 0;
  error = std::move(text);
}

// Statuses such as 404 or 500 end here too: they are not network errors, and IsHttpError tells
// them apart by responseCode.
void WebRequest::CompleteWith(int32_t status, std::string bodyBytes) {
  if (isDone) return;
  isDone = true;
  isNetworkError = false;
  responseCode = status;
  body = std::move(bodyBytes);
}

void WebRequest::Abort() {
  if (isDone) return;
  // Runs while the request is still open, so if cancelling reports an outcome at once, that one
  // stands and the FailWith below does nothing.
  if (onAbort) onAbort();
  FailWith("Request aborted");
}

namespace {

#ifdef RACING_HAS_ENGINE_HTTP
// The engine's HTTP service: the request completes from its per-frame poll.
class EngineClient : public IWebClient {
 public:
  void Send(const std::shared_ptr<WebRequest>& request) override {
    auto& http = engine::Http::Current();
    engine::HttpRequest r;
    r.method = request->method == WebRequest::Method::Post ? engine::HttpRequest::Method::Post
                                                           : engine::HttpRequest::Method::Get;
    r.url = request->url;
    for (auto& s : request->form) r.form.push_back({s.name, s.value});
    r.timeoutSeconds = request->timeoutSeconds;
    r.maxBodyBytes = request->maxBodyBytes;
    // The callback does not keep the request alive: the sender must hold it, or the answer is
    // dropped.
    std::weak_ptr<WebRequest> weak = request;
    const engine::HttpRequestId id = http.Send(std::move(r), [weak](const engine::HttpResponse& answer) {
      auto req = weak.lock();
      if (!req) return;
      if (answer.IsNetworkError())
        req->FailWith(std::string(engine::ToString(answer.error)) + ": " + answer.errorMessage);
      else req->CompleteWith(answer.status, answer.body);
    });
    // Can be set only after Send has returned, because the id is not known earlier.
    request->onAbort = [id] { engine::Http::Current().Cancel(id); };
  }
};
using DefaultClient = EngineClient;
#else
class NoClient : public IWebClient {
 public:
  void Send(const std::shared_ptr<WebRequest>& request) override {
    Logger::LogError("No HTTP client; ", request->url, " fails");
    request->FailWith("No HTTP client");
  }
};
using DefaultClient = NoClient;
#endif

std::shared_ptr<IWebClient>& Slot() {
  static std::shared_ptr<IWebClient> client;
  return client;
}

}  // namespace

IWebClient& WebClient::Current() {
  static DefaultClient fallback;
  return Slot() ? *Slot() : fallback;
}

void WebClient::Set(std::shared_ptr<IWebClient> client) { Slot() = std::move(client); }

std::string UrlPath(std::string_view url) {
  size_t start = url.find("://");
  start = start == std::string_view::npos ? 0 : start + 3;
  const size_t slash = url.find('/', start);
  if (slash == std::string_view::npos) return "/";
  return std::string(url.substr(slash, url.find_first_of("?#", slash) - slash));
}

bool GunzipBody(std::string_view in, std::string& out) {
  // The cap applies to the inflated size, so a small body cannot expand without limit; on failure
  // out is left empty.
  auto result = engine::Gzip::Decompress(in, WebRequest::kMaxAnswerTextBytes);
  if (!result) {
    Logger::LogError("gzip answer: ", result.message);
    out.clear();
    return false;
  }
  out.assign(result.bytes.begin(), result.bytes.end());
  return true;
}

namespace {
// Back to the start state (tests run every reset before each case).
[[maybe_unused]] const bool kStaticsReset = engine::Statics::OnReset([] { WebClient::Set(nullptr); });
}  // namespace
