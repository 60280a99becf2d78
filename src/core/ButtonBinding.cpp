/*
 * Resolves a transform path to a button and attaches the handler to its click event; a wrong path
 * and an object without a button both end in the same warning and false.
 */
#include "core/ButtonBinding.h"

#include "core/Logger.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"

namespace Menu {

bool BindButton(engine::Component& owner, const std::string& path, std::function<void()> handler) {
  // "." is the owner's own object.
  auto* t = path == "." ? &owner.GetTransform() : owner.GetTransform().Find(path);
  auto* button = t ? t->GetGameObject()->GetComponent<engine::Button>() : nullptr;
  if (!button) {
    Logger::LogWarning(owner.Name(), " has no button at ", path);
    return false;
  }
  button->onClick.Add(engine::Action<>(std::move(handler)));
  return true;
}

}  // namespace Menu
