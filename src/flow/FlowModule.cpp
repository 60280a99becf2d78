#include "flow/FlowModule.h"

#include "core/GameFeatures.h"
#include "core/Logger.h"
#include "data/CarTables.h"
#include "data/DataEnergy.h"
#include "data/DataManager.h"
#include "data/DataMoney.h"
#include "data/DataPing.h"
#include "data/IngredientDatabase.h"
#include "flow/Loader.h"
#include "flow/MenuManager.h"
#include "flow/MenuRaceReturn.h"
#include "garage/CarDatabase.h"
#include "modes/DataCompain.h"
#include "ui/MenuChrome.h"

namespace {

DataManager* Registry() { return DataManager::Instance(); }

template <class T>
T* Model() {
  auto* dm = Registry();
  return dm ? dm->GetDataModel<T>() : nullptr;
}

void InstallMenuServices() {
  auto& services = Racing::MenuManager::Services();
  // The menu root sends a just-ended race's result through the race's record.
  services.raceReturn = std::make_shared<Menu::Race::MenuRaceReturn>();
  services.sendPing = [] {
    if (auto* ping = Model<DataPing>()) ping->LoadData(nullptr);
  };
  services.energy = []() -> std::optional<Racing::EnergyReading> {
    auto* energy = Model<DataEnergy>();
    if (!energy) return std::nullopt;
    Racing::EnergyReading r;
    r.benzCur = energy->BenzCur();
    r.benzMax = energy->BenzMax();
    // Only read while the tank is not full: the getter asks the server once the moment passed.
    r.benzAddDatetime = r.benzCur < r.benzMax ? energy->BenzAddDatetime() : energy->PeekBenzAddDatetime();
    return r;
  };
  services.carCatalogue = [] {
    std::vector<Racing::CarUnlockRow> rows;
    if (auto* db = CarDatabase::Current())
      for (auto& car : db->carInfos) {
        // A car without a static row (the table logs it) has no opening price: never offered.
        auto row = car.CarStatic();
        if (row) rows.push_back({car.Id(), car.stars, car.Shards(), row->minStarsToOpen});
      }
    return rows;
  };
  services.starShardPrice = [](int32_t starLevel) -> std::optional<int32_t> {
    auto* dm = Registry();
    if (!dm || !dm->carStarsUpPriceDatabase || starLevel < 0 || starLevel >= dm->carStarsUpPriceDatabase->GetMaxStarsInBase())
      return std::nullopt;
    return dm->carStarsUpPriceDatabase->GetStarsUpPriceAtLevel(starLevel).shards;
  };
}

// The player's money, fuel and cars, for the runner's state report.
engine::Json PlayerReport() {
  engine::Json j = engine::Json::object();
  if (auto* money = Model<DataMoney>()) {
    j["silver"] = money->Silver();
    j["gold"] = money->Gold();
    j["xp"] = money->XpCurrent();
    j["powder"] = money->Powder();
  }
  if (auto* energy = Model<DataEnergy>()) {
    j["fuel"] = energy->BenzCur();
    j["fuelMax"] = energy->BenzMax();
  }
  if (auto* menu = Racing::MenuManager::Instance()) j["fuelSecondsToNext"] = menu->BenzinSecToRecover();
  if (auto* ping = Model<DataPing>()) j["pendingRewards"] = ping->AvailableRewards().size();
  engine::Json cars = engine::Json::array();
  if (auto* db = CarDatabase::Current())
    for (auto& car : db->carInfos)
      if (car.stars > 0 || car.Shards() > 0)
        cars.push_back({{"id", car.Id()}, {"stars", car.stars}, {"shards", car.Shards()}, {"level", car.Level()},
                        {"set", car.Set()}, {"power", car.Power()}});
  j["cars"] = cars;
  // Held ingredients by id (those the player has none of are left out).
  engine::Json ingredients = engine::Json::object();
  if (auto* dm = Registry(); dm && dm->resIngrDatabase)
    for (const auto& row : dm->resIngrDatabase->resComponents)
      if (row.count != 0) ingredients[std::to_string(row.id)] = row.count;
  j["ingredients"] = ingredients;
  if (auto* progress = Model<DataCompain>()) {
    auto* open = progress->GetLastMission(DataCompain::kMainCampaign, false);
    j["campaignOpenLevel"] = open ? open->level : 0;
  }
  return j;
}

}  // namespace

void RegisterFlowFeature(GameFeatures& f) {
  f.Component<Loader>("Loader");
  f.Component<Racing::MenuManager>("Racing::MenuManager");

  f.Hook([] {
    InstallMenuServices();
    // data ← flow: the models ask the menu root for cars that have become unlockable.
    DataManager::SetNewCarCheck([] {
      auto* menu = Racing::MenuManager::Instance();
      if (!menu) {
        Logger::Log("New-car check outside the menu; it runs when the menu opens");
        return false;
      }
      return menu->CheckNewCar(nullptr);
    });
    // ui ← flow: the chrome's fuel counters follow the menu root's recovery countdown.
    auto& chrome = Menu::Chrome();
    chrome.subscribeFuelTimer = [](Menu::ResType type, const Menu::ChromeServices::FuelTimerCallback& cb) {
      Racing::MenuManager::SubscribeOnEnergyTimerChange(type, cb);
    };
    chrome.unsubscribeFuelTimer = [](Menu::ResType type, const Menu::ChromeServices::FuelTimerCallback& cb) {
      Racing::MenuManager::UnsubscribeOnEnergyTimerChange(type, cb);
    };
  });
  f.Report("player", &PlayerReport);
}
