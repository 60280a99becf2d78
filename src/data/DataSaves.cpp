#include "data/DataSaves.h"

#include "core/Logger.h"
#include "data/DataManager.h"
#include "engine/core/Json.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

namespace {

struct SaveState {
  /// The latest record that could not go out yet (no login, or its transport went away).
  std::string waiting;
  bool hasWaiting = false;
  /// The latest record sent and not yet answered, and the transport it was queued in.
  std::string unanswered;
  int unansweredCount = 0;
  engine::Ref<RequestController> via;
  /// The routine that sends a waiting record after the next login.
  engine::RoutineHandle watcher;
};

SaveState& State() {
  static SaveState s;
  return s;
}

DataSaves* Model() {
  auto* dm = DataManager::Instance();
  return dm ? dm->GetDataModel<DataSaves>() : nullptr;
}

bool CanSend() {
  auto* rc = RequestController::Instance();
  return rc && rc->IsLoggedIn() && Model();
}

void StartDelivery();

void Send(const std::string& json) {
  auto& s = State();
  s.hasWaiting = false;
  s.unanswered = json;
  ++s.unansweredCount;
  s.via = RequestController::Instance();
  // The answer only tells that the record arrived; a later save supersedes an earlier one.
  Model()->LoadData(DataCallback([](IData*) {
                      auto& st = State();
                      if (st.unansweredCount > 0 && --st.unansweredCount == 0) st.unanswered.clear();
                    }),
                    {json});
  StartDelivery();
}

/// A save queued in a transport that has gone away is lost with its queue: it waits again.
void TakeBackDropped() {
  auto& s = State();
  if (s.unansweredCount == 0 || s.via) return;
  if (!s.hasWaiting) {
    s.waiting = s.unanswered;
    s.hasWaiting = true;
    Logger::LogWarning("The settings record was dropped with its transport; it is sent again after the login");
  }
  s.unanswered.clear();
  s.unansweredCount = 0;
}

// Runs while a record waits or is unanswered: sends a waiting one once a login has succeeded.
engine::Routine Deliver() {
  while (true) {
    co_await engine::WaitUntil{[] {
      TakeBackDropped();
      auto& s = State();
      return (!s.hasWaiting && s.unansweredCount == 0) || (s.hasWaiting && CanSend());
    }};
    auto& s = State();
    if (!s.hasWaiting) break;
    Send(s.waiting);
  }
  State().watcher = {};
}

void StartDelivery() {
  auto& s = State();
  auto* rt = engine::Runtime::Current();
  if (!rt) return;
  if (s.watcher.Valid() && rt->IsRunning(s.watcher)) return;
  s.watcher = rt->StartRoutine(Deliver());
}

}  // namespace

void DataSaves::SaveRecord(const std::string& json) {
  TakeBackDropped();
  if (CanSend()) {
    Send(json);
    return;
  }
  auto& s = State();
  s.waiting = json;
  s.hasWaiting = true;
  Logger::Log("Settings record waits for the login");
  if (!engine::Runtime::Current()) Logger::LogWarning("Settings not sent: no server connection yet");
  StartDelivery();
}

bool DataSaves::IsSavePending() {
  auto& s = State();
  return s.hasWaiting || s.unansweredCount > 0;
}

void DataSaves::ResetPending() {
  auto& s = State();
  if (auto* rt = engine::Runtime::Current(); rt && s.watcher.Valid()) rt->StopRoutine(s.watcher);
  s = SaveState{};
}
