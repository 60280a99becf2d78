/*
 * Connects the loader and menu roots to the rest of the game. Two small adapters pass fuel-timer
 * subscriptions and new-car checks on to MenuManager, so that the callers depend only on the
 * interfaces. A report function gathers the player's state from whichever models exist when it is
 * called. RegisterFlowFeature hands all of this to GameFeatures.
 */
#include "flow/FlowModule.h"

#include "core/GameFeatures.h"
#include "core/Logger.h"
#include "data/DataEnergy.h"
#include "data/DataManager.h"
#include "data/DataMoney.h"
#include "data/DataPing.h"
#include "data/IngredientDatabase.h"
#include "engine/core/Hook.h"
#include "flow/Loader.h"
#include "flow/MenuManager.h"
#include "garage/CarDatabase.h"
#include "modes/DataCompain.h"
#include "ui/MenuChrome.h"

namespace {

DataManager* Registry() { return DataManager::Instance(); }

// ui ← flow: the chrome's fuel counters follow the menu root's recovery countdown.
class MenuRootChrome : public Menu::ChromeServices {
 public:
  // Unsubscribing passes the same type and callback on, so a caller should keep both.
  void SubscribeFuelTimer(Menu::ResType type, const FuelTimerCallback& callback) override {
    Racing::MenuManager::SubscribeOnEnergyTimerChange(type, callback);
  }
  void UnsubscribeFuelTimer(Menu::ResType type, const FuelTimerCallback& callback) override {
    Racing::MenuManager::UnsubscribeOnEnergyTimerChange(type, callback);
  }
};

// data ← flow: the models ask the menu root for cars that have become unlockable.
class MenuRootNewCarCheck : public INewCarCheck {
 public:
  // False can mean that no menu exists and nothing was checked, not only that the check found no
  // car.
  bool CheckNewCar() override {
    auto* menu = Racing::MenuManager::Instance();
    if (!menu) {
      Logger::Log("New-car check outside the menu; it runs when the menu opens");
      return false;
    }
    return menu->CheckNewCar(nullptr);
  }
};

// The player's money, fuel and cars, for the runner's state report.
engine::Json PlayerReport() {
  engine::Json j = engine::Json::object();
  // A missing model leaves its keys out, so an absent "silver" differs from a silver amount of 0.
  if (auto* money = DataModel<DataMoney>()) {
    j["silver"] = money->Silver();
    j["gold"] = money->Gold();
    j["xp"] = money->XpCurrent();
    j["powder"] = money->Powder();
  }
  if (auto* energy = DataModel<DataEnergy>()) {
    j["fuel"] = energy->BenzCur();
    j["fuelMax"] = energy->BenzMax();
  }
  if (auto* menu = Racing::MenuManager::Instance()) j["fuelSecondsToNext"] = menu->BenzinSecToRecover();
  if (auto* ping = DataModel<DataPing>()) j["pendingRewards"] = ping->AvailableRewards().size();
  engine::Json cars = engine::Json::array();
  // A car is listed if it has stars or shards: 0 stars with 5 shards is in, 0 with 0 is out.
  // Without a database the list stays empty but is still written.
  if (auto* db = CarDatabase::Current())
    for (auto& car : db->carInfos)
      if (car.stars > 0 || car.Shards() > 0)
        cars.push_back({{"id", car.Id()},
                        {"stars", car.stars},
                        {"shards", car.Shards()},
                        {"level", car.Level()},
                        {"set", car.Set()},
                        {"power", car.Power()}});
  j["cars"] = cars;
  // Held ingredients by id (those the player has none of are left out).
  engine::Json ingredients = engine::Json::object();
  // The ids become text because JSON object keys are strings: id 7 with a count of 3 gives "7": 3.
  if (auto* dm = Registry(); dm && dm->resIngrDatabase)
    for (const auto& row : dm->resIngrDatabase->resComponents)
      if (row.count != 0) ingredients[std::to_string(row.id)] = row.count;
  j["ingredients"] = ingredients;
  if (auto* progress = DataModel<DataCompain>()) {
    auto* open = progress->GetLastMission(DataCompain::kMainCampaign, false);
    // Level 0 is reported when GetLastMission returns no mission; without the campaign model the
    // key is absent.
    j["campaignOpenLevel"] = open ? open->level : 0;
  }
  return j;
}

}  // namespace

void RegisterFlowFeature(GameFeatures& f) {
  f.Component<Loader>("Loader");
  f.Component<Racing::MenuManager>("Racing::MenuManager");

  // The adapters hold no state, so one shared instance of each can serve every caller.
  f.Hook([] {
    engine::Hook<Menu::ChromeServices>::Install(std::make_shared<MenuRootChrome>());
    engine::Hook<INewCarCheck>::Install(std::make_shared<MenuRootNewCarCheck>());
  });
  // Passes the function itself, not a finished report, so the figures are read when it is called.
  f.Report("player", &PlayerReport);
}
