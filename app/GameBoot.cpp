#include "app/GameBoot.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"

void GameBoot(engine::Runtime& runtime) {
  // The scenes in build order: 0 the loader, 1 the menu, 2 the race.
  std::vector<std::string> scenes;
  if (auto list = engine::Templates::LoadJson("scenes/build.json"); list && list->is_array())
    for (auto& s : *list)
      if (s.is_string()) scenes.push_back(s.get<std::string>());
  if (scenes.empty()) {
    engine::Log::Error("assets/scenes/build.json lists no scenes");
    return;
  }
  runtime.Scenes().SetBuildList(std::move(scenes));
  runtime.Scenes().LoadSceneImmediate(0);
}
