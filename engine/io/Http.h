#pragma once
// The HTTP client: POST with multipart form sections, GET, a time-out per request, the status
// code and the body bytes. Non-blocking: transfers advance when Poll runs (once per frame, at
// frame begin, as a Subsystem of the Runtime) and callbacks run there, on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {

/// One text section of a multipart form (UTF-8).
struct HttpFormField {
  std::string name;
  std::string value;
};

struct HttpRequest {
  enum class Method { Get, Post };
  Method method = Method::Get;
  /// http or https only; other schemes fail with BadRequest.
  std::string url;
  /// POST: the multipart/form-data sections, sent in this order.
  std::vector<HttpFormField> form;
  /// Extra request headers ("Name", "value"); names and values may not hold line breaks.
  std::vector<std::pair<std::string, std::string>> headers;
  /// Whole-transfer time-out in seconds (connect included).
  double timeoutSeconds = 6;
  /// Longest body accepted, in bytes; a longer answer fails with TooLarge.
  size_t maxBodyBytes = 32u << 20;
};

/// Why a request got no answer. None means an answer with a status code arrived (whatever the code).
enum class HttpError { None, BadRequest, Resolve, Connect, Tls, Timeout, TooLarge, Network, Cancelled };
const char* ToString(HttpError e);

struct HttpResponse {
  HttpError error = HttpError::None;
  /// Details of a network error, for the log.
  std::string errorMessage;
  /// The status code of the answer (0 with a network error); redirects are not followed, so a
  /// 3xx code is an answer like any other.
  int status = 0;
  /// The body as received (no content decoding): bytes, possibly text.
  std::string body;
  /// Answer headers, names in lower case, in the order received (the last answer's only).
  std::vector<std::pair<std::string, std::string>> headers;

  bool IsNetworkError() const { return error != HttpError::None; }
  std::span<const uint8_t> Bytes() const { return {reinterpret_cast<const uint8_t*>(body.data()), body.size()}; }
  /// The first header of that name (lower case), or empty.
  std::string_view Header(std::string_view name) const;
};

using HttpCallback = std::function<void(const HttpResponse&)>;
using HttpRequestId = uint64_t;

class Http : public Subsystem {
 public:
  /// Takes the connect-to setting from LaunchOptions::Current().server.
  Http();
  ~Http() override;
  Http(const Http&) = delete;
  Http& operator=(const Http&) = delete;

  /// The client of the running Runtime (made on first use); without a Runtime, a process-wide
  /// client whose Poll the caller drives.
  static Http& Current();

  /// Starts a request; the callback runs from a later Poll (never from inside Send), exactly
  /// once, unless the request is cancelled. Returns the id for Cancel.
  HttpRequestId Send(HttpRequest request, HttpCallback callback);
  static HttpRequest Get(std::string url, double timeoutSeconds = 6);
  static HttpRequest Post(std::string url, std::vector<HttpFormField> form, double timeoutSeconds = 6);

  /// Drops a request in flight; its callback is not called. False if it was not in flight.
  bool Cancel(HttpRequestId id);
  /// Requests in flight.
  size_t InFlight() const;

  /// Advances the transfers without blocking and runs the callbacks of those that ended.
  void Poll();
  /// Blocks until a transfer has something to do or maxMs passed (tests and tools that have
  /// no frame loop); then Poll.
  void Wait(int maxMs);

  /// A server address as the runner's --server option gives it.
  struct ServerAddress {
    /// "http" or "https" when the value names one, else empty.
    std::string scheme;
    /// "host:port" (an IPv6 host in brackets).
    std::string hostPort;
  };
  /// Reads "http://HOST:PORT", "https://HOST:PORT" or "HOST:PORT" (one trailing "/" allowed);
  /// nullopt for anything else, another scheme included.
  static std::optional<ServerAddress> ParseServerAddress(std::string_view server);

  /// Sends every host name and port to this address (see ParseServerAddress). Empty clears it.
  /// False (and a log line) for a malformed value, which is ignored. The Host header and the URL
  /// keep the original name.
  bool SetConnectTo(std::string_view server);
  /// "host:port" or empty.
  const std::string& ConnectTo() const { return connectTo_; }

  void FrameBegin() override { Poll(); }

 private:
  struct Transfer;
  void Finish(Transfer& t, int curlCode);

  void* multi_ = nullptr;
  std::vector<std::unique_ptr<Transfer>> transfers_;
  struct Outcome {
    HttpRequestId id;
    HttpCallback callback;
    HttpResponse response;
  };
  std::vector<Outcome> ready_;        // ended, reported at the next Poll
  std::vector<Outcome> dispatching_;  // being reported now
  HttpRequestId nextId_ = 1;
  std::string connectTo_;
  bool polling_ = false;
};

}  // namespace engine
