/*
 * Fills the game's feature registry with what the campaign needs, each entry under a fixed string
 * name. The screen's components and the two popups go in first, then the data models, and last the
 * report that exposes the campaign screen's state. The function keeps no state of its own;
 * everything goes into the registry passed in.
 */
#include "modes/campaign/CampaignModule.h"

#include "core/GameFeatures.h"
#include "data/FeatureModels.h"
#include "modes/DataCompaignGifts.h"
#include "modes/DataCompain.h"
#include "modes/DataCompainHeroicTryReset.h"
#include "modes/DataCompainRaceAutoFinish.h"
#include "modes/campaign/CampaignPopups.h"
#include "modes/campaign/CompainView.h"
#include "modes/campaign/LevelPathScroll.h"
#include "modes/campaign/Seasones.h"
#include "ui/ViewReport.h"

// The string in a Component call repeats the qualified type name and, for the classes that have a
// widget table, the name given to that table, so a rename has to change both.
void RegisterCampaignFeature(GameFeatures& f) {
  // the campaign screen and its level path
  f.Component<Menu::Compain::CompainView>("Menu::Compain::CompainView");
  f.Component<Menu::Compain::Seasones>("Menu::Compain::Seasones");
  f.Component<Menu::Compain::Scroll>("Menu::Compain::Scroll");
  f.Component<Menu::Compain::LevelItem>("Menu::Compain::LevelItem");
  f.Component<Menu::Compain::BannerItem>("Menu::Compain::BannerItem");
  f.Component<Menu::Compain::CompaignButtunTab>("Menu::Compain::CompaignButtunTab");
  f.Component<Menu::Compain::QuestButtunTab>("Menu::Compain::QuestButtunTab");
  f.Component<Menu::Compain::TabsCompaign>("Menu::Compain::TabsCompaign");
  f.Component<Menu::Compain::CampaignOpenButton>("Menu::Compain::CampaignOpenButton");
  // the instant race and the heroic tries' reset, opened from the campaign and the marathon
  f.Component<PopupInstantlyRace>("PopupInstantlyRace");
  f.Component<Menu::PopupTryReset::PopupMissionHeroTryReset>("Menu::PopupTryReset::PopupMissionHeroTryReset");

  f.Model<DataCompain>("DataCompain");
  // DataCompain is the one model here that is also registered as a section, under a second name
  // that differs from its model name.
  f.Section<DataCompain>("Campaigns");
  f.Model<DataCompainRaceAutoFinish>("DataCompainRaceAutoFinish");
  f.Model<DataCompainHeroicTryReset>("DataCompainHeroicTryReset");
  f.Model<DataCompaignGiftpass>("DataCompaignGiftpass");
  f.Model<DataCompaignGifts>("DataCompaignGifts");
  // The campaign screen: the track it shows and its title.
  f.Report("campaignScreen", &Menu::ViewReport<Menu::Compain::CompainView, Menu::ViewType::Compaingns>);
}
