/*
 * Turns changes of the enabled flag, the object's active state and destruction into lifecycle
 * callbacks. RefreshState is the hub: it compares the wanted state with the last one reported and
 * calls OnEnable or OnDisable on a difference, after Awake if that is still due. Start goes
 * through the runtime's queue and comes back by RunStart.
 */
#include "engine/core/Component.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const { return gameObject_->GetTransform(); }
const std::string& Component::Name() const { return gameObject_->Name(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  RefreshState();
}

void Component::RefreshState() {
  if (!gameObject_) return;
  Runtime* rt = Runtime::Current();
  if (!rt) return;
  // While the runtime defers Awake nothing is reported, except on an object being destroyed, which
  // still needs its OnDisable.
  if (rt->AwakeDeferred() && !gameObject_->destroying_) return;
  if (gameObject_->activeInHierarchy_ && !awoken_ && !destroying_) {
    // Set before the call, so a RefreshState triggered from inside Awake does not run it again.
    awoken_ = true;
    Awake();
  }
  bool want = enabled_ && awoken_ && gameObject_->activeInHierarchy_ && !destroying_ && !gameObject_->destroying_;
  if (want == activeAndEnabled_) return;
  activeAndEnabled_ = want;
  if (want) {
    OnEnable();
    // OnEnable may have disabled the component again, so the state is read afresh before queueing.
    if (!started_ && !startQueued_ && activeAndEnabled_) {
      startQueued_ = true;
      rt->QueueStart(this);
    }
  } else {
    rt->StopRoutinesOf(this);
    OnDisable();
  }
}

void Component::RunStart() {
  // Cleared even when Start is skipped, so a component disabled before its turn can be queued
  // again by a later enable.
  startQueued_ = false;
  if (!activeAndEnabled_ || started_ || destroying_) return;
  started_ = true;
  Start();
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!activeAndEnabled_) {
    Log::Warning("StartRoutine on '", gameObject_ ? gameObject_->Name() : std::string("?"),
                 "' ignored: the component is not active");
    return {};
  }
  return Runtime::Current()->StartRoutine(std::move(routine), this);
}

void Component::StopRoutine(RoutineHandle handle) {
  if (auto* rt = Runtime::Current()) rt->StopRoutine(handle);
}

void Component::StopAllRoutines() {
  if (auto* rt = Runtime::Current()) rt->StopRoutinesOf(this);
}

void Component::Destroy(Component* c) {
  if (!c || c->destroyQueued_ || c->destroying_) return;
  c->destroyQueued_ = true;
  Runtime::Current()->QueueDestroy(c);
}

void Component::DestroyImmediate(Component* c) {
  if (!c || c->destroying_) return;
  GameObject* g = c->gameObject_;
  // Set first: it makes the wanted state false in RefreshState and blocks a late Awake.
  c->destroying_ = true;
  c->RefreshState();  // OnDisable if it was running
  if (c->awoken_) c->OnDestroy();
  if (auto* rt = Runtime::Current()) rt->UnregisterComponent(c);
  c->EndLife();
  auto& list = g->components_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == c) {
      std::unique_ptr<Component> owned = std::move(list[i]);
      list.erase(list.begin() + i);
      break;
    }
}

}  // namespace engine
