#include "shop/screens/ShopModule.h"

#include "core/GameFeatures.h"
#include "core/Logger.h"
#include "data/DataManager.h"
#include "data/FeatureModels.h"
#include "engine/core/Json.h"
#include "shop/DataShop.h"
#include "shop/DataFreeChests.h"
#include "shop/DataShopBuy.h"
#include "shop/screens/ChestRewardButtons.h"
#include "shop/screens/FreeChestPopups.h"
#include "shop/screens/PopupShopSmallBunnerView.h"
#include "shop/screens/RewardPopups.h"
#include "shop/screens/ShopBanners.h"

namespace {

template <class T>
T* Model() {
  auto* dm = DataManager::Instance();
  return dm ? dm->GetDataModel<T>() : nullptr;
}

DataShop* Market() { return Model<DataShop>(); }

// The market as the player's device holds it: each tab in the order it was first received, its
// offers in display order with their price and state.
engine::Json MarketReport() {
  auto* shop = Market();
  if (!shop) return nullptr;
  engine::Json tabs = engine::Json::array();
  for (const auto& [type, data] : shop->ShopDatas()) {
    engine::Json offers = engine::Json::array();
    for (const auto& p : data.shopProducts)
      offers.push_back({{"id", p->marketID},
                        {"currency", static_cast<int>(p->currency)},
                        {"amount", p->amount},
                        {"mod", p->proposal.staticOptions.modID},
                        {"disabled", p->serverOptions.isDisabled}});
    tabs.push_back({{"tab", Menu::ToString(type)}, {"offers", offers}});
  }
  return {{"poolValidTill", shop->marketOptions.poolValidTill}, {"tabs", tabs}};
}

}  // namespace

void RegisterShopFeature(GameFeatures& f) {
  f.Component<PopupChestOpen>("PopupChestOpen");
  f.Component<Menu::PopupReward::PopupReward>("Menu::PopupReward::PopupReward");
  f.Component<PopupPossibleReward>("PopupPossibleReward");
  f.Component<PopupShopSmallBunnerView>("PopupShopSmallBunnerView");
  f.Component<Menu::Shop::OneModBanner>("Menu::Shop::OneModBanner");
  f.Component<Menu::Shop::TwelveModBanner>("Menu::Shop::TwelveModBanner");
  f.Component<AdsChestRewardBtn>("AdsChestRewardBtn");
  f.Component<FuelChestRewardBtn>("FuelChestRewardBtn");
  f.Component<Menu::PopupAdsReward::PopupAdsRewardView>("Menu::PopupAdsReward::PopupAdsRewardView");
  f.Component<Menu::PopupFuelChest::PopupFuelChestView>("Menu::PopupFuelChest::PopupFuelChestView");

  f.Model<DataShop>("DataShop");
  f.Model<DataShopBuy>("DataShopBuy");
  f.Model<DataAdsReward>("DataAdsReward");
  f.Model<DataFuelChestReward>("DataFuelChestReward");
  f.Model<DataFuelChestRewardReset>("DataFuelChestRewardReset");
  f.Model<DataFuelChestTimings>("DataFuelChestTimings");
  f.AddSection("VideoReward", [](const engine::Json& section) {
    if (auto* m = Model<DataAdsReward>()) m->ParseSection(section);
    else Logger::LogError("No ad chest model for the user-data section VideoReward");
  });
  f.AddSection("EnergyChest", [](const engine::Json& window) {
    if (auto* m = Model<DataFuelChestReward>()) m->SetTimings(window);
    else Logger::LogError("No fuel chest model for the user-data section EnergyChest");
  });
  // The start-up data's chest offers; they stay in answer order until the next market answer.
  f.AddSection("MarketAwake", [](const engine::Json& offers) {
    if (auto* shop = Market()) shop->TabJsonParse(&offers, Menu::ShopTabType::Chest);
    else Logger::LogError("No market model for the user-data section MarketAwake");
  });
  f.Report("market", &MarketReport);
  f.Report("freeChests", [] {
    auto* ads = Model<DataAdsReward>();
    auto* fuel = Model<DataFuelChestReward>();
    if (!ads || !fuel) return engine::Json(nullptr);
    return engine::Json{{"adsNextAvailable", ads->NextAvailable},
                        {"fuelOpens", fuel->timings.startTime},
                        {"fuelClose", fuel->timings.endTime}};
  });
}
