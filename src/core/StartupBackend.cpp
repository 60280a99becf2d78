#include "core/StartupBackend.h"

namespace {
std::shared_ptr<IStartupBackend> gBackend;
}
void SetStartupBackend(std::shared_ptr<IStartupBackend> backend) { gBackend = std::move(backend); }
IStartupBackend* StartupBackend() { return gBackend.get(); }
