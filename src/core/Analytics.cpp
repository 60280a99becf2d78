/*
 * Builds the event chain once and drains its server link from a coroutine. Init and OnEnable both
 * try to start that sender, so either may come first.
 */
#include "core/Analytics.h"

#include "core/Logger.h"
#include "engine/core/Runtime.h"

namespace Menu {

engine::Ref<Analytics> Analytics::instance_;

void Analytics::Init() {
  // A later call, even on another component, leaves the living instance and its chain alone.
  if (instance_) return;
  instance_ = this;
  server_ = std::make_shared<ServerAnalytic>();
  auto head = std::make_shared<AppsFlaerAnalytic>();
  head->analiticBase = server_;
  analiticBase = head;
  StartSender();
}

void Analytics::OnEnable() { StartSender(); }

void Analytics::StartSender() {
  // The game core may build the chain before this component is awake; the sender then starts
  // when it is enabled.
  if (!server_ || !IsActiveAndEnabled()) return;
  auto* rt = engine::Runtime::Current();
  // Keeps a second loop from draining the same queue.
  if (sender_.Valid() && rt && rt->IsRunning(sender_)) return;
  sender_ = StartRoutine(Sender(server_));
}

// Holding the link by shared pointer keeps it alive for the loop, which ends after Destroy has
// stopped it.
engine::Routine Analytics::Sender(std::shared_ptr<ServerAnalytic> link) {
  while (link->SendPending()) co_await engine::WaitSeconds{1.0};
}

void Analytics::Send(const std::string& key) {
  if (auto* a = Instance(); a && a->analiticBase) a->analiticBase->KeyEvent(key);
  else Logger::LogWarning("Analytics event before the chain exists: ", key);
}

void Analytics::OnDestroy() {
  if (analiticBase) analiticBase->Destroy();
  if (instance_.Get() == this) instance_.Reset();
}

}  // namespace Menu
