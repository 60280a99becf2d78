#pragma once
// The game's data models and what they are wired to: every model in the game's registration
// order, the user-data sections each receives, and the hooks through which the models, the
// tables and the menu reach one another across the layers.
class CarDatabase;
class DataManager;

/// Creates and registers every data model of the game, in the game's order.
void RegisterGameDataModels(DataManager& dm);
/// Installs the registration, the section receivers and the hooks (once, at boot).
void InstallGameDataModels(CarDatabase* catalogue);
