#include "ui/ButtonBinding.h"

#include "core/Logger.h"
#include "engine/core/GameObject.h"

namespace Menu {

bool BindButton(engine::Component& owner, const std::string& path, std::function<void()> handler) {
  (void)handler;
  auto* t = owner.GetTransform().Find(path);
  if (!t) {
    Logger::LogWarning(owner.Name(), " has no button at ", path);
    return false;
  }
  // Widgets come with the UI toolkit; until then the handlers are called directly.
  return false;
}

}  // namespace Menu
