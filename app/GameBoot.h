#pragma once
// The game's entry into a running engine and its composition root (see GameBoot.cpp).
class CarDatabase;
class DataManager;
namespace engine {
class Runtime;
}

/// Registers the component types, installs the services, loads the deployment settings, the
/// device store and the car catalogue, and loads scene 0.
void GameBoot(engine::Runtime& runtime);
/// Registers the game's component types by name and its sorting layers for templates and scenes.
void RegisterGameComponents();
/// Creates and registers every data model of the game, in the game's order.
void RegisterGameDataModels(DataManager& dm);
/// Installs the model registration, the user-data sections' receivers and the hooks the models
/// and tables serve (once, at boot, after the catalogue is loaded).
void InstallGameDataModels(CarDatabase* catalogue);
/// Installs every hook, backend and service that a lower layer leaves to a higher one.
void InstallGameServices();
