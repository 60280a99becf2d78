#include "core/AnalyticBase.h"

#include "core/Logger.h"
#include "engine/core/Clock.h"
#include "engine/core/Json.h"
#include "engine/core/Statics.h"

namespace {
std::shared_ptr<AnalyticsUploader> gUploader;
}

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
    if (!gUploader || !gUploader->isReady || !gUploader->isReady()) return true;
    SetServerReady();
  }
  if (!gUploader || !gUploader->upload) return true;
  std::string batch = QueueJson();
  logs.clear();
  gUploader->upload(batch);
  return true;
}

void ServerAnalytic::SetUploader(std::shared_ptr<AnalyticsUploader> uploader) { gUploader = std::move(uploader); }
std::shared_ptr<AnalyticsUploader> ServerAnalytic::Uploader() { return gUploader; }

namespace {
// Back to the start state (tests run every reset before each case).
[[maybe_unused]] const bool kStaticsReset = engine::Statics::OnReset([] {
  ServerAnalytic::SetUploader(nullptr);
});
}  // namespace
