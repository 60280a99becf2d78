#pragma once
// The game's entry into a running engine: registers its components and scenes, loads scene 0.
namespace engine {
class Runtime;
}

void GameBoot(engine::Runtime& runtime);
/// Registers the game's component types by name for templates and scenes.
void RegisterGameComponents();
