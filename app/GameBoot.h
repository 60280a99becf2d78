#pragma once
// The game's entry into a running engine and its composition root (see GameBoot.cpp). Each stage
// below applies every feature module's part of that kind; tests that assemble parts of the game
// call the stages they need.
#include <string>
#include <vector>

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
/// Creates and registers every data model that the features declare, in the game's model order.
void RegisterGameDataModels(DataManager& dm);
/// Installs the model registration, the user-data sections' receivers, every hook and the state
/// report's parts (once, at boot, after the catalogue is loaded). The garage reaches the current
/// catalogue (CarDatabase::Current).
void InstallGameDataModels(CarDatabase* catalogue);
/// Installs every hook and state-report part that the features implement for lower layers.
void InstallGameServices();
/// The game's one creation order of its data models, by registry name (models of features not in
/// the game yet keep their places).
const std::vector<std::string>& GameModelOrder();
/// The registry names of the models that the features declare, in module order.
std::vector<std::string> DeclaredGameModels();
