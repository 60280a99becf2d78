#pragma once
// One web request of the transport and the client that carries it out. The transport polls the
// request's state each frame; the client fills in the outcome when it is done. Tests install a
// scripted client, the game the one over the engine's HTTP service.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

/// One text section of a multipart form.
struct FormSection {
  std::string name;
  std::string value;
  bool operator==(const FormSection&) const = default;
};

class WebRequest {
 public:
  enum class Method { Get, Post };

  Method method = Method::Post;
  std::string url;
  /// Multipart sections in sending order (POST only).
  std::vector<FormSection> form;
  /// Seconds after which the request counts as failed with a network error.
  double timeoutSeconds = 6;
  /// Longest answer body taken, in bytes; a longer one fails as a network error.
  size_t maxBodyBytes = kMaxAnswerBytes;

  /// The largest answers of the game are an opponent's track file (about 50 KB a minute of
  /// racing) and the whole user data (tens of KB); 4 MiB holds either many times over and keeps
  /// a hostile answer from taking the game's memory.
  static constexpr size_t kMaxAnswerBytes = 4u << 20;
  /// What a "_gzip" answer may inflate to.
  static constexpr size_t kMaxAnswerTextBytes = 16u << 20;

  // --- outcome, written by the client
  bool isDone = false;
  /// The request ended without a status code (no connection, time-out, aborted).
  bool isNetworkError = false;
  /// HTTP status code; 0 after a network error.
  int32_t responseCode = 0;
  /// Description of a network error.
  std::string error;
  /// The answer body as it came (bytes).
  std::string body;

  bool IsHttpError() const { return !isNetworkError && responseCode >= 400; }
  /// Completes the request with a network error (does nothing once it is done).
  void FailWith(std::string text);
  /// Completes the request with a status code and body (does nothing once it is done).
  void CompleteWith(int32_t status, std::string bodyBytes);
  /// Stops a running request; it completes as a network error.
  void Abort();

  /// Set by the client: how to stop the transfer it runs for this request.
  std::function<void()> onAbort;
};

/// Carries out web requests; completion may come on a later frame (it is always observed on the
/// main thread).
class IWebClient {
 public:
  virtual ~IWebClient() = default;
  virtual void Send(const std::shared_ptr<WebRequest>& request) = 0;
};

/// The path of a URL: from the first "/" after the host to the query ("/user/init").
std::string UrlPath(std::string_view url);

class WebClient {
 public:
  /// The client in use: the engine's HTTP service unless one was set.
  static IWebClient& Current();
  /// Replaces the client (tests); null restores the default.
  static void Set(std::shared_ptr<IWebClient> client);
};
