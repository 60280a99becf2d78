/*
 * Puts a tutorial canvas into the scene and finds it again later, both through the
 * IPartTutorialRoot component, so neither function needs a concrete tutorial type.
 */
#include "ui/PartTutorialHost.h"

#include "core/Logger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"

namespace Menu::Interactive {

engine::GameObject* StartPartTutorial(std::string_view canvasTemplate, std::string_view keySaveTutor) {
  if (!engine::Templates::Exists(canvasTemplate)) {
    Logger::LogWarning("The part tutorial ", canvasTemplate, " is not in the package (save key ", keySaveTutor, ")");
    return nullptr;
  }
  engine::GameObject* g = engine::Templates::Instantiate(canvasTemplate);
  if (!g) return nullptr;
  // A canvas without the component still stays in the scene and is returned; it just never
  // receives the save key.
  if (auto* root = g->GetComponent<IPartTutorialRoot>()) root->Init(std::string(keySaveTutor));
  else
    Logger::LogWarning("The part tutorial ", canvasTemplate, " has no part-tutorial component: nothing saves ",
                       keySaveTutor);
  Logger::Log("Part tutorial shown: ", g->Name(), " (", keySaveTutor, ")");
  return g;
}

engine::GameObject* FindPartTutorial() {
  auto* rt = engine::Runtime::Current();
  if (!rt) return nullptr;
  // The component may sit below a scene root, so the object that carries it is returned, not the
  // root. The first match wins.
  for (engine::GameObject* root : rt->Scenes().ActiveScene().RootObjects())
    if (auto* t = root->GetComponentInChildren<IPartTutorialRoot>(true)) return t->GetGameObject();
  return nullptr;
}

}  // namespace Menu::Interactive
