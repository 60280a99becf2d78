/*
 * Registers the events' widget components, their data model and a state report with the game's
 * feature registry, all in one function. Each component goes in under its full type name as a
 * string, the same string its widget table in EventsView.cpp carries.
 */
#include "modes/events/EventsModule.h"

#include "core/GameFeatures.h"
#include "data/FeatureModels.h"
#include "engine/core/Json.h"
#include "modes/DataEvents.h"
#include "modes/events/EventPopups.h"
#include "modes/events/EventsView.h"
#include "ui/ViewReport.h"

void RegisterEventsFeature(GameFeatures& f) {
  f.Component<Menu::Events::EventsView>("Menu::Events::EventsView");
  f.Component<Menu::Events::EventsList>("Menu::Events::EventsList");
  f.Component<Menu::Events::EventItem>("Menu::Events::EventItem");
  f.Component<Menu::Events::EventTimer>("Menu::Events::EventTimer");
  f.Component<Menu::Events::EventLevels>("Menu::Events::EventLevels");
  f.Component<Menu::Events::EventLevelsInfo>("Menu::Events::EventLevelsInfo");
  f.Component<Menu::Events::EvAttempts>("Menu::Events::EvAttempts");
  f.Component<Menu::Events::Levels::EventLevelItem>("Menu::Events::Levels::EventLevelItem");
  f.Component<Menu::Events::PopupEventCarsRequire>("Menu::Events::PopupEventCarsRequire");
  f.Component<Menu::Events::ECRCarsScrollView>("Menu::Events::ECRCarsScrollView");
  f.Component<Menu::Events::ECRBottomBlock>("Menu::Events::ECRBottomBlock");
  f.Component<Menu::Events::PopupEventRewards>("Menu::Events::PopupEventRewards");
  f.Component<Menu::Events::PopupRewardEvent>("Menu::Events::PopupRewardEvent");
  // The one model type is registered twice: as a model under its own type name, and as a section
  // under the shorter name Events. Renaming one string does not rename the other.
  f.Model<DataEvents>("DataEvents");
  f.Section<DataEvents>("Events");
  // The events screen: its page, location and event, the rows in order and the level states.
  f.Report("events", &Menu::ViewReport<Menu::Events::EventsView, Menu::ViewType::Events>);
}
