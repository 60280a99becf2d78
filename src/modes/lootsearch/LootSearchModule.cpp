#include "modes/lootsearch/LootSearchModule.h"

#include "core/GameFeatures.h"
#include "data/FeatureModels.h"
#include "engine/core/Json.h"
#include "modes/DataSearchLoot.h"
#include "modes/lootsearch/SearchLootRows.h"
#include "modes/lootsearch/SearchLootView.h"
#include "ui/ViewReport.h"

void RegisterLootSearchFeature(GameFeatures& f) {
  f.Component<SearchLootView>("SearchLootView");
  f.Component<Menu::SearchLoot::SearchInfoPanel>("Menu::SearchLoot::SearchInfoPanel");
  f.Component<Menu::SearchIngr::CompainISRItem>("Menu::SearchIngr::CompainISRItem");
  f.Component<EventISRItem>("EventISRItem");
  f.Component<Menu::SearchIngr::ShopSmallISRItem>("Menu::SearchIngr::ShopSmallISRItem");
  f.Component<Menu::SearchIngr::ShopBigISRItem>("Menu::SearchIngr::ShopBigISRItem");
  f.Component<Menu::SearchIngr::ISRIngr>("Menu::SearchIngr::ISRIngr");
  f.Component<Menu::SearchIngr::SizeSetter>("Menu::SearchIngr::SizeSetter");
  f.Model<Menu::SearchLoot::DataSearchLoot>("Menu::SearchLoot::DataSearchLoot");
  // The loot search: what is sought, the rows in display order with their kind, order value and
  // buttons, and whether the nothing-found message shows.
  f.Report("searchLoot", &Menu::ViewReport<SearchLootView, Menu::ViewType::SearchLoot>);
}
