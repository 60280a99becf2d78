/*
 * Passes event keys along a chain of links; the server link also queues each key with its time
 * until SendPending turns the queue into one JSON batch. Destroy runs down the same chain and sets
 * isStop, which ends the sending.
 */
#include "core/AnalyticBase.h"

#include "core/Logger.h"
#include "engine/core/Clock.h"
#include "engine/core/Hook.h"
#include "engine/core/Json.h"

void AnalyticBase::KeyEvent(const std::string& key) {
  if (analiticBase) analiticBase->KeyEvent(key);
}

void AnalyticBase::Destroy() {
  if (analiticBase) analiticBase->Destroy();
}

void ServerAnalytic::KeyEvent(const std::string& key) {
  AnalyticBase::KeyEvent(key);
  if (logs.size() >= kMaxQueued) {
    logs.pop_front();
    // Only the first drop is logged; later ones are just counted.
    if (dropped++ == 0) Logger::LogWarning("Analytics queue is full; the oldest events are dropped");
  }
  logs.push_back(Log{key, engine::Clock::Current().UtcMilliseconds()});
}

void ServerAnalytic::Destroy() {
  AnalyticBase::Destroy();
  isStop = true;
}

std::string ServerAnalytic::QueueJson() const {
  engine::Json arr = engine::Json::array();
  for (auto& l : logs) {
    engine::Json e = engine::Json::object();
    e["EventID"] = l.EventID;
    e["TimeStamp"] = l.TimeStamp;
    arr.push_back(std::move(e));
  }
  return arr.dump();
}

bool ServerAnalytic::SendPending() {
  if (isStop) return false;
  if (logs.empty()) return true;
  if (!isServerUrlAccess) {
    // Returning true keeps the sender polling with the queue intact. Once ready, the flag stays
    // set and IsReady is not asked again.
    if (!engine::Hook<IAnalyticsUploader>::Get().IsReady()) return true;
    SetServerReady();
  }
  std::string batch = QueueJson();
  // Cleared before the upload, so a batch that fails is not queued again.
  logs.clear();
  engine::Hook<IAnalyticsUploader>::Get().Upload(batch);
  return true;
}

void IAnalyticsUploader::Upload(const std::string&) { Logger::LogError("No server link; a batch of events is lost"); }
