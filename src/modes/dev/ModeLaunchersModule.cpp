#include "modes/dev/ModeLaunchersModule.h"

#include "core/GameFeatures.h"
#include "core/Logger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/ui/ObjectPath.h"
#include "modes/dev/RaceQuickStart.h"

namespace {
// The launchers hang on the lobby when the menu scene loads, each under its own name (scripts tap
// "Lobby/RaceButton").
void HangLobbyLaunchers(engine::Runtime& runtime) {
  engine::SceneManager* scenes = &runtime.Scenes();
  scenes->sceneLoaded.Add(engine::Action<int>([scenes](int index) {
    const auto& list = scenes->BuildList();
    if (index < 0 || index >= static_cast<int>(list.size()) || list[static_cast<size_t>(index)] != "Menu") return;
    engine::GameObject* lobby = engine::FindByPath("Lobby");
    const auto doc = engine::Templates::LoadJson("templates/dev/LobbyLaunchers.json");
    const engine::Json* children = doc && doc->is_object() && doc->contains("children") ? &(*doc)["children"] : nullptr;
    if (!lobby || !children || !children->is_array()) {
      Logger::LogWarning("No lobby, or no launcher template: the developer launchers are not there");
      return;
    }
    // Each launcher is built straight under the lobby, so its place is the lobby's own.
    for (const auto& launcher : *children) engine::Templates::Build(launcher, &lobby->GetTransform());
  }));
}

}  // namespace

void RegisterModeLaunchersFeature(GameFeatures& f) {
  f.Component<Menu::Race::RaceQuickStart>("Menu::Race::RaceQuickStart");
  f.OnBoot(&HangLobbyLaunchers);
}
