#include "net/TransportOverlay.h"
#include "engine/core/Statics.h"

namespace {
std::shared_ptr<ITransportOverlay>& Slot() {
  static std::shared_ptr<ITransportOverlay> overlay;
  return overlay;
}
}  // namespace

ITransportOverlay* ITransportOverlay::Current() { return Slot().get(); }
void ITransportOverlay::Install(std::shared_ptr<ITransportOverlay> overlay) { Slot() = std::move(overlay); }

namespace {
// Back to the start state (tests run every reset before each case).
[[maybe_unused]] const bool kStaticsReset = engine::Statics::OnReset([] {
  ITransportOverlay::Install(nullptr);
});
}  // namespace
