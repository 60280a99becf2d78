/*
 * Hands the shop to the game's feature registry: component classes by name, data models, handlers
 * that feed user-data sections into those models, state reports and a hook. The handlers and
 * reports look up their model or view each time they run; without it a handler logs an error and a
 * report is null. The market report reads the model, the shop report the live panels and tiles, so
 * the two can differ, for example while a tile is hidden. The hook puts the small offer popup
 * behind taps on reward tiles.
 */
#include "shop/screens/ShopModule.h"

#include "core/GameFeatures.h"
#include "core/Logger.h"
#include "data/DataManager.h"
#include "data/FeatureModels.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hook.h"
#include "engine/core/Json.h"
#include "shop/DataChests.h"
#include "shop/DataFreeChests.h"
#include "shop/DataShop.h"
#include "shop/DataShopBuy.h"
#include "shop/screens/ChestRewardButtons.h"
#include "shop/screens/FreeChestPopups.h"
#include "shop/screens/PopupEmptyCurrency.h"
#include "shop/screens/PopupFuelEmpty.h"
#include "shop/screens/PopupShopBigBunnerView.h"
#include "shop/screens/PopupShopSmallBunnerView.h"
#include "shop/screens/RewardPopups.h"
#include "shop/screens/ShopBanners.h"
#include "shop/screens/ShopItems.h"
#include "shop/screens/ShopView.h"
#include "ui/MenuChrome.h"
#include "ui/RewardThings.h"
#include "ui/SharedPopupInfos.h"
#include "ui/UIManager.h"

namespace {

DataShop* Market() { return DataModel<DataShop>(); }

// The market as the player's device holds it: each tab in the order it was first received, its
// offers in display order with their price and state.
engine::Json MarketReport() {
  auto* shop = Market();
  // Without a market model the whole report is null, which differs from a market without tabs,
  // whose "tabs" is an empty array.
  if (!shop) return nullptr;
  engine::Json tabs = engine::Json::array();
  for (const auto& [type, data] : shop->ShopDatas()) {
    engine::Json offers = engine::Json::array();
    // Disabled offers stay in the list and carry their flag. The currency goes out as the enum's
    // number, so renumbering CurrencyType would change the report.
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

// The shop screen as the player sees it: the tab on display, whether the market has arrived, each
// tab's badge and the tiles on display with the texts that matter.
engine::Json ShopReport() {
  auto* ui = Menu::UIManager::Instance();
  // No UI manager, no Shop view and a view controller of another class, for which dynamic_cast
  // gives null, all end in a null report. The manager is tested first because the calls after it
  // use the pointer.
  auto* view = ui && Menu::HasView(ui, Menu::ViewType::Shop)
                   ? dynamic_cast<ShopView*>(ui->GetViewController(Menu::ViewType::Shop))
                   : nullptr;
  if (!view) return nullptr;
  engine::Json tabs = engine::Json::array();
  for (const auto& p : view->Panels()) {
    auto* panel = p.Get();
    if (!panel) continue;
    engine::Json tiles = engine::Json::array();
    for (auto* tile : panel->Items()) {
      // Only the tile's own object is tested, not its panel's, so a tab that is off display can
      // still list tiles; its "shown" flag tells them apart.
      if (!tile->GetGameObject()->ActiveSelf()) continue;
      // The mod comes from the tile's class, -1 for a SmallItem and 12 for a TwelveModBigItem,
      // whereas the market report takes it from the offer's static options.
      tiles.push_back({{"id", tile->GetMarketId()}, {"mod", tile->GetModId()}, {"redAlert", tile->GetRedAlert()}});
    }
    tabs.push_back({{"tab", Menu::ToString(panel->ShopTabType())},
                    {"shown", panel->GetGameObject()->ActiveSelf()},
                    {"redAlert", panel->GetRedAlert()},
                    {"tiles", tiles}});
  }
  // A view without a mover reports an empty tab name; both branches below are std::string so that
  // the conditional has one type.
  const auto* mover = view->Mover();
  return {{"open", view->IsOpened()},
          {"loaded", view->IsShopLoaded()},
          {"tab", mover ? std::string(Menu::ToString(mover->GetCurrentTabType())) : std::string()},
          {"redAlert", view->GetRedAlert()},
          {"tabs", tabs}};
}

// An ingredient or shard tile of a reward tapped anywhere: the small offer popup as its card,
// without an offer.
class SmallOfferCard : public ISmallOfferOpener {
 public:
  void Open(const Menu::LootElement& element) override {
    auto* ui = Menu::UIManager::Instance();
    if (!Menu::HasView(ui, Menu::ViewType::PopupShopSmallBunner)) {
      // The qualified name runs the base version when the UI has no small offer popup; a plain
      // Open(element) would call this method again without end.
      ISmallOfferOpener::Open(element);
      return;
    }
    auto info = std::make_shared<Menu::Shop::ShopSmallBunnerOpenInfo>();
    info->lootElement = element;
    ui->OpenWindow(Menu::ViewType::PopupShopSmallBunner, info, nullptr);
  }
};

}  // namespace

// Each component string repeats the class name with its namespace. The compiler does not tie the
// two together, so renaming a class leaves its string unchanged and a misspelt string still
// builds.
void RegisterShopFeature(GameFeatures& f) {
  f.Component<PopupChestOpen>("PopupChestOpen");
  f.Component<Menu::PopupReward::PopupReward>("Menu::PopupReward::PopupReward");
  f.Component<PopupPossibleReward>("PopupPossibleReward");
  f.Component<PopupShopSmallBunnerView>("PopupShopSmallBunnerView");
  f.Component<ShopCarItem>("ShopCarItem");
  f.Component<PopupShopBigBunnerView>("PopupShopBigBunnerView");
  f.Component<Menu::Shop::PopupEmptyCurrency>("Menu::Shop::PopupEmptyCurrency");
  f.Component<PopupFuelEmpty>("PopupFuelEmpty");
  f.Component<BannerLoot>("BannerLoot");
  f.Component<Menu::Shop::OneModBanner>("Menu::Shop::OneModBanner");
  f.Component<Menu::Shop::TwoModBanner>("Menu::Shop::TwoModBanner");
  f.Component<Menu::Shop::ThreeModBanner>("Menu::Shop::ThreeModBanner");
  f.Component<Menu::Shop::FourModBanner>("Menu::Shop::FourModBanner");
  f.Component<Menu::Shop::FiveModBanner>("Menu::Shop::FiveModBanner");
  f.Component<Menu::Shop::SixModBanner>("Menu::Shop::SixModBanner");
  f.Component<Menu::Shop::SevenModBanner>("Menu::Shop::SevenModBanner");
  f.Component<Menu::Shop::EightModBanner>("Menu::Shop::EightModBanner");
  f.Component<Menu::Shop::NineModBanner>("Menu::Shop::NineModBanner");
  f.Component<Menu::Shop::TenModBanner>("Menu::Shop::TenModBanner");
  f.Component<Menu::Shop::ElevenModBanner>("Menu::Shop::ElevenModBanner");
  f.Component<Menu::Shop::TwelveModBanner>("Menu::Shop::TwelveModBanner");
  f.Component<AdsChestRewardBtn>("AdsChestRewardBtn");
  f.Component<FuelChestRewardBtn>("FuelChestRewardBtn");
  f.Component<Menu::PopupAdsReward::PopupAdsRewardView>("Menu::PopupAdsReward::PopupAdsRewardView");
  f.Component<Menu::PopupFuelChest::PopupFuelChestView>("Menu::PopupFuelChest::PopupFuelChestView");

  f.Component<ShopView>("ShopView");
  f.Component<ShopTabPanel>("ShopTabPanel");
  f.Component<ShopResetButton>("ShopResetButton");
  f.Component<Menu::Shop::ShopTabButton>("Menu::Shop::ShopTabButton");
  f.Component<Menu::Shop::TabsShop>("Menu::Shop::TabsShop");
  f.Component<Menu::Shop::TabsMover>("Menu::Shop::TabsMover");
  // ShopItemBase, TimedShopItem and ModItemCarExtention have no entry: GetModId is still pure in
  // them, so no object of those classes can be made.
  f.Component<Menu::Shop::OneModBigItem>("Menu::Shop::OneModBigItem");
  f.Component<Menu::Shop::TwoModBigItem>("Menu::Shop::TwoModBigItem");
  f.Component<Menu::Shop::ThreeModBigItem>("Menu::Shop::ThreeModBigItem");
  f.Component<Menu::Shop::FourModBigItem>("Menu::Shop::FourModBigItem");
  f.Component<Menu::Shop::FiveModBigItem>("Menu::Shop::FiveModBigItem");
  f.Component<Menu::Shop::SixModBigItem>("Menu::Shop::SixModBigItem");
  f.Component<Menu::Shop::SevenModBigItem>("Menu::Shop::SevenModBigItem");
  f.Component<Menu::Shop::EightModBigItem>("Menu::Shop::EightModBigItem");
  f.Component<Menu::Shop::NineModBigItem>("Menu::Shop::NineModBigItem");
  f.Component<Menu::Shop::TenModBigItem>("Menu::Shop::TenModBigItem");
  f.Component<Menu::Shop::ElevenModBigItem>("Menu::Shop::ElevenModBigItem");
  f.Component<Menu::Shop::TwelveModBigItem>("Menu::Shop::TwelveModBigItem");
  f.Component<Menu::Shop::SmallItem>("Menu::Shop::SmallItem");

  f.Model<DataShop>("DataShop");
  f.Model<DataChests>("DataChests");
  f.Model<DataChestOpen>("DataChestOpen");
  // DataChests is tied to its section by type alone, while the AddSection calls below name the
  // model and the method that takes the data.
  f.Section<DataChests>("Chests");
  f.Model<DataShopBuy>("DataShopBuy");
  f.Model<DataAdsReward>("DataAdsReward");
  f.Model<DataFuelChestReward>("DataFuelChestReward");
  f.Model<DataFuelChestRewardReset>("DataFuelChestRewardReset");
  f.Model<DataFuelChestTimings>("DataFuelChestTimings");
  // The model is fetched when the section arrives, so the lambda keeps no pointer that could go
  // stale. If it is missing, the section is logged and dropped.
  f.AddSection("VideoReward", [](const engine::Json& section) {
    if (auto* m = DataModel<DataAdsReward>()) m->ParseSection(section);
    else Logger::LogError("No ad chest model for the user-data section VideoReward");
  });
  f.AddSection("EnergyChest", [](const engine::Json& window) {
    if (auto* m = DataModel<DataFuelChestReward>()) m->SetTimings(window);
    else Logger::LogError("No fuel chest model for the user-data section EnergyChest");
  });
  // The start-up data's chest offers; they stay in answer order until the next market answer.
  f.AddSection("MarketAwake", [](const engine::Json& offers) {
    // The tab is fixed to Chest here, not read from the section.
    if (auto* shop = Market()) shop->TabJsonParse(&offers, Menu::ShopTabType::Chest);
    else Logger::LogError("No market model for the user-data section MarketAwake");
  });
  f.Report("market", &MarketReport);
  f.Report("shop", &ShopReport);
  // Callers that know only ISmallOfferOpener reach the shop's popup through this object, without
  // naming the popup themselves.
  f.Hook([] { engine::Hook<ISmallOfferOpener>::Install(std::make_shared<SmallOfferCard>()); });
  f.Report("freeChests", [] {
    auto* ads = DataModel<DataAdsReward>();
    auto* fuel = DataModel<DataFuelChestReward>();
    // The lambda declares no return type, so both returns must have the same one and null is
    // spelled out as engine::Json. One missing model also leaves out the other's figures.
    if (!ads || !fuel) return engine::Json(nullptr);
    return engine::Json{{"adsNextAvailable", ads->NextAvailable},
                        {"fuelOpens", fuel->timings.startTime},
                        {"fuelClose", fuel->timings.endTime}};
  });
}
