/*
 * Joins the data models to the car catalogue, the menu and the state report by handing each of
 * them callbacks at boot. InstallGameDataModels gives DataManager the function that creates the
 * models, then installs the section receivers, the catalogue's lookups, the menu's hooks, the
 * formula reader and the player report. The callbacks hold no model: they look up the registry and
 * the model on each call, so they can be installed before a model exists. While something is
 * missing they answer null, nullopt or false, or do nothing. DataGarage differs: it is handed the
 * current catalogue when it is created.
 */
#include "app/GameModels.h"

#include "core/GameSettings.h"
#include "core/Logger.h"
#include "core/MenuManager.h"
#include "data/CdnBase.h"
#include "data/CarTables.h"
#include "data/DataAnalyticServer.h"
#include "data/DataEnergy.h"
#include "data/DataIngredients.h"
#include "data/DataManager.h"
#include "data/DataMoney.h"
#include "data/DataPing.h"
#include "data/DataPlayerInit.h"
#include "data/DataSaves.h"
#include "data/DataUserData.h"
#include "data/StaticLoaders.h"
#include "engine/core/StateReport.h"
#include "garage/CarDatabase.h"
#include "garage/DataGarage.h"
#include "race/RaceRequests.h"
#include "ui/BaseView.h"
#include "ui/SharedPopupInfos.h"
#include "ui/UIManager.h"
#include "ui/ViewType.h"

namespace {

// The pending rewards name their popups by number, below the menu's layer.
static_assert(DataPing::kPopupLevelUp == static_cast<int>(Menu::ViewType::PopupLevelUp));
// Both sides are compared as int, so renumbering one without the other stops the build here
// instead of opening the wrong popup.
static_assert(DataPing::kPopupShareReward == static_cast<int>(Menu::ViewType::PopupShareReward));

// May be null; each user in this file tests it before reaching for a model or a table.
DataManager* Registry() { return DataManager::Instance(); }

// Finds the model by its type at the moment of the call. Null when there is no registry, so
// callers test the result, use it at once and do not store it.
template <class T>
T* Model() {
  auto* dm = Registry();
  return dm ? dm->GetDataModel<T>() : nullptr;
}

// Makes the model with its default constructor and hands its ownership to the registry. The name
// is passed as text, not derived from T, so the two must be kept in step by hand.
template <class T>
void Add(DataManager& dm, const char* name) {
  dm.Register(std::make_unique<T>(), name);
}

// Sections whose model parses them as its own answer.
template <class T>
void RouteSection(const char* section) {
  // The lambda keeps the bare pointer, not a copy of the text, so the section name must outlive
  // the receiver; the string literals passed below do.
  DataUserData::RegisterSectionReceiver(section, [section](const engine::Json& argument) {
    if (auto* m = Model<T>()) m->ParseJson(argument);
    else Logger::LogError("No model for the user-data section ", section);
  });
}

void InstallSectionReceivers() {
  RouteSection<DataGarage>("Cars");
  RouteSection<DataMoney>("Resources");
  RouteSection<DataEnergy>("Energy");
  // Not routed through RouteSection because this ParseJson takes a second argument. Without a
  // model the section is dropped with no log line.
  DataUserData::RegisterSectionReceiver("Ingredients", [](const engine::Json& argument) {
    if (auto* m = Model<DataIngredients>()) m->ParseJson(argument, true);
  });
}

// What the car catalogue reads of the static tables.
void InstallCatalogueTables(CarDatabase& catalogue) {
  // Copies four fields out of the table's row, so the catalogue keeps no pointer into the table.
  // No registry, no table and an unknown car all give nullopt.
  catalogue.staticLookup = [](int carId) -> std::optional<CarStaticRow> {
    auto* dm = Registry();
    const CarStatic* row = dm && dm->carStaticDatabase ? dm->carStaticDatabase->GetCarStaticAtID(carId) : nullptr;
    if (!row) return std::nullopt;
    return CarStaticRow{row->id, row->craftId, row->tier, row->minStarsToOpen};
  };
  // Keyed by the craft id, not the car id. A recipe with an empty ingredient list is still
  // returned as found; nullopt means there is no recipe to read.
  catalogue.partRecipe = [](int craftId, int set, int slot) -> std::optional<std::vector<Menu::Ingredient>> {
    auto* dm = Registry();
    const PartCraftReq* r = dm && dm->carCraftPartsDatabase ? dm->carCraftPartsDatabase->GetPartReqAtID(craftId, set, slot) : nullptr;
    if (!r) return std::nullopt;
    return r->ingrs;
  };
}

void InstallMenuHooks() {
  DataManager::SetNewCarCheck([] {
    auto* menu = Racing::MenuManager::Instance();
    if (!menu) {
      Logger::Log("New-car check outside the menu; it runs when the menu opens");
      return false;
    }
    return menu->CheckNewCar(nullptr);
  });

  DataPing::Hooks().refreshRedAlerts = [] {
    if (auto* ui = Menu::UIManager::Instance())
      if (auto* lobby = ui->GetViewController(Menu::ViewType::Lobby)) lobby->GetRedAlert();
  };
  // Nullopt means that no reward is waiting or that there is no ping model. The reward is assigned
  // to the popup's info, not moved, because its viewType is still read afterwards.
  Menu::UIManager::SetPendingRewardSource([]() -> std::optional<Menu::Waterfall> {
    auto* ping = Model<DataPing>();
    auto reward = ping ? ping->PullAwailableReward() : nullptr;
    if (!reward) return std::nullopt;
    auto info = std::make_shared<RewardPoolPopupInfo>();
    info->reward = reward;
    return Menu::Waterfall{reward->viewType, info};
  });

  auto& services = Racing::MenuManager::Services();
  services.sendPing = [] {
    if (auto* ping = Model<DataPing>()) ping->LoadData(nullptr);
  };
  services.energy = []() -> std::optional<Racing::EnergyReading> {
    auto* energy = Model<DataEnergy>();
    if (!energy) return std::nullopt;
    Racing::EnergyReading r;
    // Both amounts are read first because they choose the getter below: 3 of 10 takes the one that
    // may ask the server, while 10 of 10 or 12 of 10 only peeks.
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
        // A car without a static row is listed as opening at 1 star. Without a current catalogue
        // the list is empty.
        auto row = car.CarStatic();
        rows.push_back({car.Id(), car.stars, car.Shards(), row ? row->minStarsToOpen : 1});
      }
    return rows;
  };
  services.starShardPrice = [](int32_t starLevel) -> std::optional<int32_t> {
    auto* dm = Registry();
    // Valid levels run from 0 to one below the table's maximum: with a maximum of 5, level 4 has a
    // price, while 5 and -1 give nullopt and never reach the table.
    if (!dm || !dm->carStarsUpPriceDatabase || starLevel < 0 || starLevel >= dm->carStarsUpPriceDatabase->GetMaxStarsInBase())
      return std::nullopt;
    return dm->carStarsUpPriceDatabase->GetStarsUpPriceAtLevel(starLevel).shards;
  };
}

void InstallTableReaders() {
  // Unlike the catalogue's lookups this hands out a pointer into the table itself, so it is good
  // only as long as the table keeps that row.
  GameSettings::SetFormulaLookup([](int32_t id) -> const Database::CarFormulasInfo* {
    auto* dm = Registry();
    return dm && dm->carParameterFormulaDatabase ? dm->carParameterFormulaDatabase->Find(id) : nullptr;
  });
}

// The player's money, fuel and cars, for the runner's state report.
void InstallPlayerReport() {
  // Built afresh whenever the provider runs. A missing key means that its model or the menu does
  // not exist, which is not the same as a value of 0.
  engine::StateReport::Set("player", [] {
    engine::Json j = engine::Json::object();
    if (auto* money = Model<DataMoney>()) {
      j["silver"] = money->Silver();
      j["gold"] = money->Gold();
      j["xp"] = money->XpCurrent();
    }
    if (auto* energy = Model<DataEnergy>()) {
      j["fuel"] = energy->BenzCur();
      j["fuelMax"] = energy->BenzMax();
    }
    if (auto* menu = Racing::MenuManager::Instance()) j["fuelSecondsToNext"] = menu->BenzinSecToRecover();
    if (auto* ping = Model<DataPing>()) j["pendingRewards"] = ping->AvailableRewards().size();
    // Unlike the keys above, this one is written even when empty. A car with 0 stars and 5 shards
    // is listed; one with neither is left out.
    engine::Json cars = engine::Json::array();
    if (auto* db = CarDatabase::Current())
      for (auto& car : db->carInfos)
        if (car.stars > 0 || car.Shards() > 0)
          cars.push_back({{"id", car.Id()}, {"stars", car.stars}, {"shards", car.Shards()}, {"level", car.Level()},
                          {"set", car.Set()}, {"power", car.Power()}});
    j["cars"] = cars;
    return j;
  });
}

}  // namespace

void RegisterGameDataModels(DataManager& dm) {
  // The game's order: rewards go to the first model that claims their kind, and the tables are
  // brought up to date in the order their keys are announced.
  Add<DataPlayerInit>(dm, "DataPlayerInit");
  Add<DataUserData>(dm, "DataUserData");
  Add<DataMoney>(dm, "DataMoney");
  Add<DataEnergy>(dm, "DataEnergy");
  Add<DataMain>(dm, "DataMain");
  Add<DataAnalyticServer>(dm, "DataAnalyticServer");
  Add<DataSaves>(dm, "DataSaves");
  Add<DataIngredients>(dm, "DataIngredients");
  // Registered without Add because its constructor takes the catalogue. Current() is read when the
  // registration runs, so the catalogue must have been made current by then.
  dm.Register(std::make_unique<DataGarage>(CarDatabase::Current()), "DataGarage");
  Add<CDNDataCompaignBotTracks>(dm, "CDNDataCompaignBotTracks");
  Add<DataRaceStart>(dm, "DataRaceStart");
  Add<DataRaceFinish>(dm, "DataRaceFinish");
  Add<DataPing>(dm, "DataPing");
  Add<DataRewardConfirm>(dm, "DataRewardConfirm");
  Add<CDNDataMarathonLoadBotsTrack>(dm, "CDNDataMarathonLoadBotsTrack");
  Add<Menu::Static::DataCompaignLootOnceSettings>(dm, "Menu::Static::DataCompaignLootOnceSettings");
  Add<DataCompaignGiftPassSettings>(dm, "DataCompaignGiftPassSettings");
  Add<DataCompaignPriceTriesResetSettings>(dm, "DataCompaignPriceTriesResetSettings");
  Add<Menu::SearchIngr::DataCompaignRewardSettings>(dm, "Menu::SearchIngr::DataCompaignRewardSettings");
  Add<Menu::SearchIngr::DataCompainReqSettings>(dm, "Menu::SearchIngr::DataCompainReqSettings");
  Add<Menu::Static::DataCompainLevelStatSettings>(dm, "Menu::Static::DataCompainLevelStatSettings");
  Add<DataCarStaticSettings>(dm, "DataCarStaticSettings");
  Add<DataLevelUpPriceSettings>(dm, "DataLevelUpPriceSettings");
  Add<DataSetUpPriceSettings>(dm, "DataSetUpPriceSettings");
  Add<DataStarsUpPriceSettings>(dm, "DataStarsUpPriceSettings");
  Add<DataCraftPartSettings>(dm, "DataCraftPartSettings");
  Add<DataEventStaticSettings>(dm, "DataEventStaticSettings");
  Add<DataTournamentSettings>(dm, "DataTournamentSettings");
  Add<DataAchievementSettings>(dm, "DataAchievementSettings");
  Add<DataUserUpSettings>(dm, "DataUserUpSettings");
  Add<DataChestSettings>(dm, "DataChestSettings");
  Add<Menu::Static::DataShopSettings>(dm, "Menu::Static::DataShopSettings");
  Add<DataShareInviteLootSettings>(dm, "DataShareInviteLootSettings");
  Add<DataCarParameterFormulaSettings>(dm, "DataCarParameterFormulaSettings");
  Add<DataMarathonSettings>(dm, "DataMarathonSettings");
  Add<Menu::Static::DataQuest7WeekSettings>(dm, "Menu::Static::DataQuest7WeekSettings");
  Add<Menu::Static::DataSkinsSettings>(dm, "Menu::Static::DataSkinsSettings");
}

void InstallGameDataModels(CarDatabase* catalogue) {
  DataManager::SetModelRegistration(RegisterGameDataModels);
  InstallSectionReceivers();
  // Null skips only the catalogue's two lookups; the rest is still installed. DataGarage uses the
  // current catalogue, not this argument, so the two should be the same object.
  if (catalogue) InstallCatalogueTables(*catalogue);
  InstallMenuHooks();
  InstallTableReaders();
  InstallPlayerReport();
}
