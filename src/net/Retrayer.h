#pragma once
// Retry policies of the transport: each queued request carries one. A policy creates the web
// request, shows the waiting overlays, judges the answer, hands the body to the caller and
// decides whether to retry, give up or release the queue.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Delay.h"
#include "engine/core/Json.h"
#include "net/WebRequest.h"

class IRetraer;

/// The transport as a policy sees it.
class INetwork {
 public:
  virtual ~INetwork() = default;
  /// Starts sending the policy's held request.
  virtual void SendRequest(std::shared_ptr<IRetraer> retraer) = 0;
  /// Releases the queue: the next request may go out.
  virtual void Next() = 0;
};

/// One queued item.
class IRequestData {
 public:
  virtual ~IRequestData() = default;
  virtual std::shared_ptr<IRetraer> GetRetraer() const = 0;
  /// The item carries the login: it waits in the queue until a login has succeeded.
  virtual bool NeedsLogin() const { return false; }
  /// Called once when the item leaves the queue, before its first attempt.
  virtual void Prepare() {}
};

/// One queued POST to the game server.
class RegularRequestData : public IRequestData {
 public:
  std::shared_ptr<IRetraer> retraer;
  std::string url;
  /// Form sections in sending order.
  std::vector<FormSection> paramsData;
  /// Receives the answer text; may be empty.
  engine::Action<const std::string&> callback;
  /// The form carries a "RequestID".
  bool isSafe = false;
  /// Answer codes other than success are not retried.
  bool isErrorIgnore = false;
  /// See IRequestData::NeedsLogin.
  bool needsLogin = false;
  /// Fills url and paramsData when the item leaves the queue (so that a request queued before the
  /// login goes out with it); empty when they are set already.
  std::function<void(RegularRequestData&)> build;
  /// A successful answer (a JSON object; an empty body counts as {}) that this test rejects is as
  /// good as lost: it is sent again under the back-off. The test says why in its second argument.
  /// Empty: every JSON object is usable.
  std::function<bool(const engine::Json&, std::string& problem)> isUsableAnswer;

  std::shared_ptr<IRetraer> GetRetraer() const override { return retraer; }
  bool NeedsLogin() const override { return needsLogin; }
  void Prepare() override {
    if (!build) return;
    auto b = std::move(build);
    build = nullptr;
    b(*this);
  }
};

class IRetraer {
 public:
  virtual ~IRetraer() = default;
  /// Takes the item and asks the transport to send it.
  virtual void SendRequest(std::shared_ptr<IRequestData> item) = 0;
  virtual std::shared_ptr<IRequestData> GetRequestData() const = 0;
  /// A new web request for the held item.
  virtual std::shared_ptr<WebRequest> CreateRequest() = 0;
  /// The attempt's web request has been created.
  virtual void StartProgress(std::shared_ptr<WebRequest> www) = 0;
  /// Sends the held item again (the back-off timer calls it).
  virtual void Reconnect() = 0;
  /// The back-off has run out.
  virtual void FinishRetry() = 0;
  /// The attempt ended with a network-level error (time-out included).
  virtual void Fail() = 0;
  /// The attempt ended with a status code.
  virtual void Success() = 0;
  /// The transport is going away: pending waits do nothing any more.
  virtual void OnDestroy() = 0;
};

/// The back-off timer of a policy.
class ITimedReconnect {
 public:
  virtual ~ITimedReconnect() = default;
  /// Waits and retries, or finishes when the retries are used up.
  virtual void NextLapse() = 0;
  virtual void Finish() = 0;
  /// Retries used so far.
  virtual int GetTries() const = 0;
  virtual void OnDestroy() = 0;
};

/// Exponential back-off: with 4 retries the waits are 1, 2, 4 and 8 seconds (the delay doubles
/// before each wait, from 500 ms).
class ExpotencialTimeReconnect : public ITimedReconnect {
 public:
  ExpotencialTimeReconnect(std::weak_ptr<IRetraer> retraer, int countMaxRetry);
  ~ExpotencialTimeReconnect() override;
  void NextLapse() override;
  void Finish() override;
  int GetTries() const override { return countRetryUse; }
  void OnDestroy() override;
  /// Milliseconds of the last wait (500 before the first).
  int StepDelay() const { return stepDelay; }

 private:
  int countMaxRetry;
  int countRetryUse = 0;
  std::shared_ptr<bool> isAsyncBreack = std::make_shared<bool>(false);
  std::weak_ptr<IRetraer> retraer;
  /// milliseconds
  int stepDelay = 500;
  engine::DelayHandle pending_;
};

/// Shared pieces of the POST policies.
/// Where unexpected status codes and failing answer handlers are reported
/// (engine::Hook<ICrashReporter>, installed by the publisher kit); without one a report is only
/// logged.
class ICrashReporter {
 public:
  virtual ~ICrashReporter() = default;
  virtual void Report(const std::string& title, const std::string& details);
};

class RetrayerBase : public IRetraer, public std::enable_shared_from_this<RetrayerBase> {
 public:
  void SendRequest(std::shared_ptr<IRequestData> item) override;
  std::shared_ptr<IRequestData> GetRequestData() const override { return requestData; }
  std::shared_ptr<WebRequest> CreateRequest() override;
  void Reconnect() override;
  ITimedReconnect* TimedReconnect() const { return timedReconnect.get(); }

  /// Reports through the installed ICrashReporter; the details are masked as for the log first.
  static void ReportCrash(const std::string& title, const std::string& details);
  /// An answer body as a report may carry it: gunzipped when it is gzip data, as it is when that
  /// is UTF-8 text, else "Base64: " and its bytes in Base64; at most kReportBodyBytes of it.
  static std::string ReportableBody(const std::string& bytes);
  static constexpr size_t kReportBodyBytes = 2000;

  /// The path of the held request's URL, for log lines ("" when there is none).
  std::string RequestPath() const;

 protected:
  RetrayerBase(INetwork* network, bool isGzip) : network(network), isGzip(isGzip) {}
  void NewTimerReconnect();
  /// The body of a successful answer as text: gunzipped when the path says so, then a JSON object
  /// (read with the depth cap; an empty body is "{}") that the item finds usable. nullopt, with the
  /// reason in problem, when it is not: the caller treats it as a lost answer.
  std::optional<std::string> ReadAnswer(std::string& problem) const;
  /// The body of any other answer as text: gunzipped when it is gzip data, else as it came (a
  /// server may send its error answers uncompressed on a "_gzip" path).
  std::string ReadErrorBody() const;
  /// The three error lines of a failed attempt.
  void LogFailure() const;
  /// Logs an answer body (masked) when logging is on; no work otherwise.
  static void LogBody(const std::string& text);
  /// Calls the item's callback, if any. A callback that throws is logged with the request's path
  /// and reported; the answer still counts as handled.
  void CallBack(const std::string& text) const;

  INetwork* network;
  std::shared_ptr<RegularRequestData> requestData;
  std::shared_ptr<WebRequest> www;
  std::unique_ptr<ITimedReconnect> timedReconnect;
  bool isGzip;
};

/// The policy of every game-server request but the analytics post: overlays while it waits,
/// the server-error message on 412/417 and the reconnect message when the back-off runs out.
class RegularRetrayer : public RetrayerBase {
 public:
  static std::shared_ptr<RegularRetrayer> Create(INetwork* network, bool isGzip);
  void StartProgress(std::shared_ptr<WebRequest> www) override;
  void FinishRetry() override;
  void Fail() override;
  void Success() override;
  void OnDestroy() override;
  /// The reconnect message's action: a fresh back-off and the same item sent again. Other
  /// message types are ignored.
  void NotificationMessageCallback(int notifyType);
  /// The overlay's number of the reconnect message.
  static constexpr int kReconnectMessage = 1;
  /// An answer that cannot be used: logged, then the same item again under the back-off, as after
  /// a network error.
  void LostAnswer(const std::string& problem);

  bool IsProgress() const { return isProgress; }
  /// Milliseconds after which a slow attempt shows the waiter.
  static constexpr int kLongWaitMs = 6000;

 protected:
  RegularRetrayer(INetwork* network, bool isGzip) : RetrayerBase(network, isGzip) {}
  void SetProgress(bool on) { isProgress = on; }

 private:
  /// The white waiter and the next back-off step, after a network error or a lost answer.
  void RetryAfterLoss();

  bool isProgress = false;
  std::shared_ptr<bool> isAsyncBreack = std::make_shared<bool>(false);
};

/// The analytics post's policy: nothing is shown, and a request that keeps failing is dropped.
class SilentRetrayer : public RetrayerBase {
 public:
  static std::shared_ptr<SilentRetrayer> Create(INetwork* network, bool isGzip);
  void StartProgress(std::shared_ptr<WebRequest> www) override;
  void FinishRetry() override;
  void Fail() override;
  void Success() override;
  void OnDestroy() override;

 private:
  SilentRetrayer(INetwork* network, bool isGzip) : RetrayerBase(network, isGzip) {}
};

/// A body as it may be logged: the string values of the login token keys ("t", "Token", "token")
/// of the top-level object are masked. Works on the text itself, so malformed, truncated or
/// deeply nested bodies are masked too, in one pass and without recursion.
std::string RedactForLog(const std::string& body);
