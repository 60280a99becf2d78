#pragma once
// The one shape of a hook: an interface that a lower layer owns, whose every operation has a safe
// default (a logged no-op, an empty answer), and one implementation that a higher layer installs
// once at boot. Callers always get an object, so they never test for null:
//
//   class IOverlay { public: virtual ~IOverlay() = default; virtual void Show() { Log(...); } };
//   engine::Hook<IOverlay>::Get().Show();                          // the lower layer calls
//   engine::Hook<IOverlay>::Install(std::make_shared<MenuOverlay>());  // the composition root installs
//
// A reset of the statics (every test case) takes the installed implementation away again.
#include <memory>

#include "engine/core/Statics.h"

namespace engine {

template <class I>
class Hook {
 public:
  /// The installed implementation, or the interface's own defaults.
  static I& Get() {
    auto& slot = Slot();
    return slot ? *slot : Default();
  }
  /// Replaces the implementation (null puts the defaults back).
  static void Install(std::shared_ptr<I> implementation) { Slot() = std::move(implementation); }
  static bool IsInstalled() { return Slot() != nullptr; }

 private:
  static std::shared_ptr<I>& Slot() {
    static std::shared_ptr<I> slot;
    [[maybe_unused]] static const bool reset = Statics::OnReset([] { Slot().reset(); });
    return slot;
  }
  static I& Default() {
    static I defaults;
    return defaults;
  }
};

}  // namespace engine
