/*
 * Asks the server to buy back tries for one level, then copies the answer into the money model and
 * the campaign model. The two ids stored by LoadData name the level when the answer arrives,
 * because ParseJson reads no ids from it. Both outcomes end in the base ParseJson.
 */
#include "modes/DataCompainHeroicTryReset.h"

#include <string>
#include <string_view>

#include "core/Logger.h"
#include "data/DataArgs.h"
#include "data/DataManager.h"
#include "data/DataMoney.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "modes/DataCompain.h"
#include "modes/DataEvents.h"

namespace J = engine::json;

void DataCompainHeroicTryReset::LoadData(DataCallback callback, const DataArgs& args) {
  compaignID = ArgOr<int>(args, 0, 0);
  level = ArgOr<int>(args, 1, 0);
  parametrsLoadData = {{"CampaignID", std::to_string(compaignID)}, {"Level", std::to_string(level)}};
  DataBase::LoadData(callback, args);
}

void DataCompainHeroicTryReset::ParseJson(const engine::Json& json) {
  constexpr std::string_view ctx = "/mission/buytries";
  isSuccess = json.is_object() && !J::Has(json, "error") && J::Has(json, "Gold");
  if (!isSuccess) {
    Logger::LogError("The tries purchase of ", compaignID, " level ", level,
                     " was refused or carries no \"Gold\"; nothing changes");
    DataBase::ParseJson(json);
    return;
  }
  auto* dm = DataManager::Instance();
  if (auto* money = dm ? dm->GetDataModel<DataMoney>() : nullptr)
    money->SetGold(J::GetInt(json, "Gold", money->Gold(), ctx));
  if (const engine::Json* tries = J::Find(json, "HeroicData") ? J::GetObject(json, "HeroicData", ctx) : nullptr)
    if (auto* campaigns = dm ? dm->GetDataModel<DataCompain>() : nullptr) {
      // A key the record lacks arrives here as the HeroicData default (-1 tries, 0 bought, next
      // server midnight), not as the level's previous value.
      const EventData::HeroicData record(*tries);
      campaigns->UpdateHeroicData(compaignID, level, record.userTriesLeft, record.buyedToday, record.resetTime);
    }
  DataBase::ParseJson(json);
}
