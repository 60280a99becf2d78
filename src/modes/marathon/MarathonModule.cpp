/*
 * Ties the marathon's components and models to string names in the feature table it is handed,
 * then adds the data section and a state report for the screen. The component names are the same
 * strings the widget tables in MarathonView.cpp carry, so a renamed class needs both changed.
 */
#include "modes/marathon/MarathonModule.h"

#include "core/GameFeatures.h"
#include "data/FeatureModels.h"
#include "engine/core/Json.h"
#include "modes/DataMarathon.h"
#include "modes/marathon/MarathonView.h"
#include "ui/ViewReport.h"

void RegisterMarathonFeature(GameFeatures& f) {
  f.Component<Menu::Marathon::MarathonView>("Menu::Marathon::MarathonView");
  f.Component<Menu::Marathon::Mission>("Menu::Marathon::Mission");
  f.Component<Menu::Marathon::MarathonInfo>("Menu::Marathon::MarathonInfo");
  f.Component<Menu::Marathon::MarathonThingItemPart>("Menu::Marathon::MarathonThingItemPart");
  f.Component<Menu::Marathon::MarathonChest>("Menu::Marathon::MarathonChest");
  f.Component<Menu::Marathon::MarathonResetButton>("Menu::Marathon::MarathonResetButton");
  f.Component<Menu::Marathon::MarathonZoom>("Menu::Marathon::MarathonZoom");
  f.Model<DataMarathon>("DataMarathon");
  f.Model<DataMarathonMissionComplete>("DataMarathonMissionComplete");
  f.Model<DataMarathonReset>("DataMarathonReset");
  // DataMarathon is entered a second time under a section key spelled differently from its model
  // name.
  f.Section<DataMarathon>("MaratonData");
  // The marathon screen: the ladder's levels, the reward summary, the start and reset buttons.
  f.Report("marathon", &Menu::ViewReport<Menu::Marathon::MarathonView, Menu::ViewType::Marathon>);
}
