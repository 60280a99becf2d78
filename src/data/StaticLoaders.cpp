/*
 * Downloads of static tables end here: an answer is tested against the table it belongs to, and
 * the table reads it only if it passes. The shared base class does the work, while the
 * constructors below differ only in the three values they pass to it: a request type, a server key
 * and a function that picks one table out of DataManager. Nothing of the table itself is kept in a
 * loader, so the presence check, the version and the parsing all go through CurrentDB and speak of
 * the table that DataManager holds at that moment.
 */
#include "data/StaticLoaders.h"

#include "core/Logger.h"
#include "data/CampaignTables.h"
#include "data/CarTables.h"
#include "data/DataManager.h"
#include "data/ShopEventTables.h"
#include "engine/core/Json.h"

using Request = RequestController::Request;

// Runs in a fixed order: find the table, let it judge the document, let it read the document, then
// hand the same answer to the base class. A missing DataManager or a missing table ends in the
// same branch as an unusable answer.
void DataStaticSettingsBase::ParseJson(const engine::Json& json) {
  DB* table = CurrentDB();
  // The null test comes first, so IsUsableDocument is called only on a table that exists. The
  // later use of table without a test of its own relies on isSuccess being true only in that case.
  isSuccess = table && table->IsUsableDocument(json);
  if (isSuccess) {
    table->ParseJson(json);
  } else {
    // Neither stored nor its version kept: the rows the table holds stay, and the sync tries
    // the table again.
    Logger::LogError("Static table ", serverKey_, ": the answer has no usable \"",
                     table ? table->DataKey() : std::string("Data"), "\"; the table keeps its rows");
  }
  // The base class gets the answer after a refusal too, and by then isSuccess already holds the
  // verdict.
  DataBase::ParseJson(json);
}

// Without a table this is false, the same result as for a table that reports no data, so a caller
// cannot tell the two apart here.
bool DataStaticSettingsBase::IsPresentData() const {
  DB* table = CurrentDB();
  return table && table->IsPresentDataInCach();
}

// The value -1 stands for no table to ask; otherwise the number is whatever the table reports,
// passed on unchanged.
int32_t DataStaticSettingsBase::GetVersionDB() const {
  DB* table = CurrentDB();
  return table ? table->Version() : -1;
}

// Looks the table up afresh on each call instead of caching it, so a loader can be constructed
// before DataManager exists. Null comes back when there is no DataManager or when the chosen
// member is empty, and the callers in this class test for it. The pointer is borrowed: the loader
// must not delete it.
DB* DataStaticSettingsBase::CurrentDB() const {
  const DataManager* dm = DataManager::Instance();
  return dm ? table_(*dm) : nullptr;
}

// The base class stores the key as a bare pointer, so it has to be a string literal or other text
// that outlives the loader. The lambda captures nothing, which is what lets it convert to the
// plain function pointer TableOf.
DataChestSettings::DataChestSettings()
    : DataStaticSettingsBase(Request::ChestSettings, "stat_loot_chest_var",
                             [](const DataManager& dm) -> DB* { return dm.energyBuyPriceDatabase.get(); }) {}

// The explicit DB* return type is part of the pattern: TableOf needs exactly that signature,
// whatever pointer type the member's get() yields.
DataUserUpSettings::DataUserUpSettings()
    : DataStaticSettingsBase(Request::UserLevelSettings, "stat_user_level",
                             [](const DataManager& dm) -> DB* { return dm.userUpDatabase.get(); }) {}

DataCompaignGiftPassSettings::DataCompaignGiftPassSettings()
    : DataStaticSettingsBase(Request::CompaignGiftPassSettings, "stat_loot_giftpass",
                             [](const DataManager& dm) -> DB* { return dm.compaignGiftPassDatabase.get(); }) {}

Menu::SearchIngr::DataCompaignRewardSettings::DataCompaignRewardSettings()
    : DataStaticSettingsBase(Request::CompaignLootSettings, "stat_loot_campaign",
                             [](const DataManager& dm) -> DB* { return dm.compainsRewardDatabase.get(); }) {}

// Shares nothing with the campaign reward loader above: request, key and table are all its own, so
// a refused answer for one leaves the other's result alone.
Menu::Static::DataCompaignLootOnceSettings::DataCompaignLootOnceSettings()
    : DataStaticSettingsBase(Request::CompaignLootOnceSettings, "stat_loot_campaign_once",
                             [](const DataManager& dm) -> DB* { return dm.compainsLootOnceDatabase.get(); }) {}

DataCompaignPriceTriesResetSettings::DataCompaignPriceTriesResetSettings()
    : DataStaticSettingsBase(Request::CompaignTriesResetSettings, "stat_campaign_gold",
                             [](const DataManager& dm) -> DB* { return dm.compainsPriceTriesDatabase.get(); }) {}

Menu::SearchIngr::DataCompainReqSettings::DataCompainReqSettings()
    : DataStaticSettingsBase(Request::CompaignReqSettings, "stat_mission_constrain",
                             [](const DataManager& dm) -> DB* { return dm.compainsReqDatabase.get(); }) {}

Menu::Static::DataCompainLevelStatSettings::DataCompainLevelStatSettings()
    : DataStaticSettingsBase(Request::CompaignLevelsStatSettings, "stat_races_v2",
                             [](const DataManager& dm) -> DB* { return dm.compainsLevelsStatDatabase.get(); }) {}

DataCarStaticSettings::DataCarStaticSettings()
    : DataStaticSettingsBase(Request::CarStaticSettings, "stat_cars",
                             [](const DataManager& dm) -> DB* { return dm.carStaticDatabase.get(); }) {}

// This loader and the next three cover car upgrades and crafting with separate requests, so one of
// these tables can be filled while another still has no data.
DataLevelUpPriceSettings::DataLevelUpPriceSettings()
    : DataStaticSettingsBase(Request::CarLevelUpSettings, "stat_car_levelup",
                             [](const DataManager& dm) -> DB* { return dm.carLevelUpPriceDatabase.get(); }) {}

DataSetUpPriceSettings::DataSetUpPriceSettings()
    : DataStaticSettingsBase(Request::CarSetUpSettings, "stat_car_set_levelup",
                             [](const DataManager& dm) -> DB* { return dm.carSetUpPriceDatabase.get(); }) {}

DataStarsUpPriceSettings::DataStarsUpPriceSettings()
    : DataStaticSettingsBase(Request::CarStarsUpSettings, "stat_car_stars",
                             [](const DataManager& dm) -> DB* { return dm.carStarsUpPriceDatabase.get(); }) {}

DataCraftPartSettings::DataCraftPartSettings()
    : DataStaticSettingsBase(Request::CarCraftPartsSettings, "stat_car_craft",
                             [](const DataManager& dm) -> DB* { return dm.carCraftPartsDatabase.get(); }) {}

DataEventStaticSettings::DataEventStaticSettings()
    : DataStaticSettingsBase(Request::EventLootSettings, "stat_loot_events",
                             [](const DataManager& dm) -> DB* { return dm.eventLootDatabase.get(); }) {}

Menu::Static::DataShopSettings::DataShopSettings()
    : DataStaticSettingsBase(Request::ShopStatSetting, "stat_market",
                             [](const DataManager& dm) -> DB* { return dm.shopStaticDatabase.get(); }) {}

DataShareInviteLootSettings::DataShareInviteLootSettings()
    : DataStaticSettingsBase(Request::ShareInviteLootSettings, "stat_loot_invite",
                             [](const DataManager& dm) -> DB* { return dm.shareInviteLootDatabase.get(); }) {}

DataCarParameterFormulaSettings::DataCarParameterFormulaSettings()
    : DataStaticSettingsBase(Request::CarParameterFormulas, "stat_car_formula",
                             [](const DataManager& dm) -> DB* { return dm.carParameterFormulaDatabase.get(); }) {}

DataMarathonSettings::DataMarathonSettings()
    : DataStaticSettingsBase(Request::MarathoneSettings, "stat_loot_maraton",
                             [](const DataManager& dm) -> DB* { return dm.marathoneDatabase.get(); }) {}

Menu::Static::DataQuest7WeekSettings::DataQuest7WeekSettings()
    : DataStaticSettingsBase(Request::Quest7WeekSettings, "stat_loot_week",
                             [](const DataManager& dm) -> DB* { return dm.quests7WeekDatabase.get(); }) {}

Menu::Static::DataSkinsSettings::DataSkinsSettings()
    : DataStaticSettingsBase(Request::SkinsSettings, "stat_skins",
                             [](const DataManager& dm) -> DB* { return dm.skinsDatabase.get(); }) {}

DataTournamentSettings::DataTournamentSettings()
    : DataStaticSettingsBase(Request::TournamentSettings, "stat_loot_tournament",
                             [](const DataManager& dm) -> DB* { return dm.tournamentDatabase.get(); }) {}

DataAchievementSettings::DataAchievementSettings()
    : DataStaticSettingsBase(Request::AchievementSettings, "stat_achievements",
                             [](const DataManager& dm) -> DB* { return dm.achievementsDatabase.get(); }) {}

// Overrides the shared parsing only to add the log entry; acceptance and storing stay with the
// base version.
void DataTournamentSettings::ParseJson(const engine::Json& json) {
  // The test comes before dump() so that the whole answer is not turned into text when logging is
  // off. Logging ahead of the parsing also records an answer that the table then refuses.
  if (Logger::Enabled()) Logger::LogJSON(json.dump());
  DataStaticSettingsBase::ParseJson(json);
}
