#include "core/StartupBackend.h"
#include "engine/core/Statics.h"

namespace {
std::shared_ptr<IStartupBackend> gBackend;
}
void SetStartupBackend(std::shared_ptr<IStartupBackend> backend) { gBackend = std::move(backend); }
IStartupBackend* StartupBackend() { return gBackend.get(); }

namespace {
// Back to the start state (tests run every reset before each case).
[[maybe_unused]] const bool kStaticsReset = engine::Statics::OnReset([] {
  SetStartupBackend(nullptr);
});
}  // namespace
