#pragma once
// The game's entry into a running engine and its composition root (see GameBoot.cpp).
class DataManager;
namespace engine {
class Runtime;
}

/// Registers the component types, installs the services, loads the deployment settings, the
/// device store and the car catalogue, and loads scene 0.
void GameBoot(engine::Runtime& runtime);
/// Registers the game's component types by name and its sorting layers for templates and scenes.
void RegisterGameComponents();
/// Registers every data model with the registry, in the game's model order.
void RegisterDataModels(DataManager& registry);
/// Installs every hook, backend and service that a lower layer leaves to a higher one.
void InstallGameServices();
