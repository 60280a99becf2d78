#include "net/TransportOverlay.h"

namespace {
std::shared_ptr<ITransportOverlay>& Slot() {
  static std::shared_ptr<ITransportOverlay> overlay;
  return overlay;
}
}  // namespace

ITransportOverlay* ITransportOverlay::Current() { return Slot().get(); }
void ITransportOverlay::Install(std::shared_ptr<ITransportOverlay> overlay) { Slot() = std::move(overlay); }
