#pragma once
// The analytics chain: each link may act on an event key and passes it to the next link.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

class AnalyticBase {
 public:
  virtual ~AnalyticBase() = default;
  /// Forwards the key to the next link.
  virtual void KeyEvent(const std::string& key);
  /// Forwards to the next link (the server link stops its sender).
  virtual void Destroy();
  /// Marks this link's server as reachable.
  void SetServerReady() { isServerUrlAccess = true; }

  std::shared_ptr<AnalyticBase> analiticBase;
  bool isServerUrlAccess = false;
};

/// The head of the chain; passes every event on unchanged.
class AppsFlaerAnalytic : public AnalyticBase {};

/// Where the server link sends its batches (engine::Hook<IAnalyticsUploader>, installed by the
/// server data layer); until then the events stay queued.
class IAnalyticsUploader {
 public:
  virtual ~IAnalyticsUploader() = default;
  /// True once the transport exists and knows the analytics host.
  virtual bool IsReady() { return false; }
  /// Posts one batch (a JSON array) to the game server; no answer is awaited.
  virtual void Upload(const std::string& batch);
};

/// Queues each event with its time and hands the queue to the uploader once a second.
class ServerAnalytic : public AnalyticBase {
 public:
  struct Log {
    std::string EventID;
    /// Milliseconds since 1970-01-01 UTC.
    int64_t TimeStamp = 0;
  };

  /// Events kept while the network is not ready; beyond this the oldest are dropped, so a
  /// game that never reaches its server does not grow without limit.
  static constexpr size_t kMaxQueued = 2000;

  void KeyEvent(const std::string& key) override;
  void Destroy() override;

  /// One sender step: when events are queued and the network is ready, posts them all as one
  /// batch and empties the queue. Returns false once the link has been stopped.
  bool SendPending();
  /// The JSON array of the queued events, oldest first, without blanks.
  std::string QueueJson() const;

  const std::deque<Log>& Logs() const { return logs; }
  bool IsStopped() const { return isStop; }
  size_t Dropped() const { return dropped; }

 private:
  std::deque<Log> logs;
  bool isStop = false;
  size_t dropped = 0;
};
