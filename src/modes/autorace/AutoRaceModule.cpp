/*
 * Registers the automatic races with the game's feature list: the screen with its slot and
 * speed-up button components, the state model with its four request models, and a report that
 * reads the screen.
 */
#include "modes/autorace/AutoRaceModule.h"

#include "core/GameFeatures.h"
#include "data/FeatureModels.h"
#include "engine/core/Json.h"
#include "modes/DataAutoRace.h"
#include "modes/autorace/AutoRaceView.h"
#include "ui/ViewReport.h"

// The names are plain strings kept apart from the types, so renaming a class leaves its registered
// name as it was.
void RegisterAutoRaceFeature(GameFeatures& f) {
  f.Component<Menu::AutoRace::AutoRaceView>("Menu::AutoRace::AutoRaceView");
  f.Component<Menu::AutoRace::AutoRaceItem>("Menu::AutoRace::AutoRaceItem");
  f.Component<Menu::AutoRace::ARAdsSpeedUpBtn>("Menu::AutoRace::ARAdsSpeedUpBtn");
  f.Component<Menu::AutoRace::ARGoldSpeedUpBtn>("Menu::AutoRace::ARGoldSpeedUpBtn");
  f.Model<DataAutoRace>("DataAutoRace");
  f.Model<DataAutoRaceSetCar>("DataAutoRaceSetCar");
  f.Model<DataAutoRaceGetReward>("DataAutoRaceGetReward");
  f.Model<DataAutoRaceSpeedUpAds>("DataAutoRaceSpeedUpAds");
  f.Model<DataAutoRaceSpeedUpGold>("DataAutoRaceSpeedUpGold");
  f.Section<DataAutoRace>("AutoRace");
  // The automatic races: each slot's state, car and times, and the speed-ups left today.
  f.Report("autoRace", &Menu::ViewReport<Menu::AutoRace::AutoRaceView, Menu::ViewType::AutoRace>);
}
