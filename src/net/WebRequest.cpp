#include "net/WebRequest.h"

#include "core/Logger.h"

void WebRequest::FailWith(std::string text) {
  if (isDone) return;
  isDone = true;
  isNetworkError = true;
  responseCode = 0;
  error = std::move(text);
}

void WebRequest::CompleteWith(int32_t status, std::string bodyBytes) {
  if (isDone) return;
  isDone = true;
  isNetworkError = false;
  responseCode = status;
  body = std::move(bodyBytes);
}

void WebRequest::Abort() {
  if (isDone) return;
  if (onAbort) onAbort();
  FailWith("Request aborted");
}

namespace {

// Until the engine's HTTP service is wired in, every request fails as unreachable.
class NoClient : public IWebClient {
 public:
  void Send(const std::shared_ptr<WebRequest>& request) override {
    Logger::LogError("No HTTP client; ", request->url, " fails");
    request->FailWith("No HTTP client");
  }
};

std::shared_ptr<IWebClient>& Slot() {
  static std::shared_ptr<IWebClient> client;
  return client;
}

}  // namespace

IWebClient& WebClient::Current() {
  static NoClient fallback;
  return Slot() ? *Slot() : fallback;
}

void WebClient::Set(std::shared_ptr<IWebClient> client) { Slot() = std::move(client); }

bool GunzipBody(std::string_view in, std::string& out) {
  (void)in;
  out.clear();
  return false;
}
