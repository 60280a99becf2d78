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

  std::shared_ptr<IRetraer> GetRetraer() const override { return retraer; }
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
class RetrayerBase : public IRetraer, public std::enable_shared_from_this<RetrayerBase> {
 public:
  void SendRequest(std::shared_ptr<IRequestData> item) override;
  std::shared_ptr<IRequestData> GetRequestData() const override { return requestData; }
  std::shared_ptr<WebRequest> CreateRequest() override;
  void Reconnect() override;
  ITimedReconnect* TimedReconnect() const { return timedReconnect.get(); }

  /// Where unexpected status codes are reported (title, details); set by the publisher kit.
  static void SetCrashReporter(std::function<void(const std::string&, const std::string&)> reporter);
  static void ReportCrash(const std::string& title, const std::string& details);

 protected:
  RetrayerBase(INetwork* network, bool isGzip) : network(network), isGzip(isGzip) {}
  void NewTimerReconnect();
  /// The answer body as text (gunzipped when the path says so); nullopt when it cannot be read.
  std::optional<std::string> ReadBody() const;
  /// The three error lines of a failed attempt.
  void LogFailure() const;
  /// Calls the item's callback, if any.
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

  bool IsProgress() const { return isProgress; }
  /// Milliseconds after which a slow attempt shows the waiter.
  static constexpr int kLongWaitMs = 6000;

 protected:
  RegularRetrayer(INetwork* network, bool isGzip) : RetrayerBase(network, isGzip) {}
  void SetProgress(bool on) { isProgress = on; }

 private:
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

/// A body as it may be logged: the login token and similar secrets of a JSON answer are masked.
std::string RedactForLog(const std::string& body);
