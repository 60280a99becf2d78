#include "garage/DataStarsUp.h"

#include "core/Logger.h"
#include "data/DataArgs.h"
#include "data/DataManager.h"
#include "data/DataMoney.h"
#include "data/DataUserData.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "garage/CarDatabase.h"
#include "garage/CarInfo.h"

void DataStarsUp::LoadData(DataCallback callback, const DataArgs& args) {
  parametrsLoadData = {{"CarID", std::to_string(ArgOr<int>(args, 0, 0))}};
  DataBase::LoadData(callback, args);
}

void DataStarsUp::ParseJson(const engine::Json& json) {
  namespace J = engine::json;
  constexpr std::string_view ctx = "star-up answer";
  const engine::Json* car = json.is_object() ? J::GetObject(json, "Car", ctx) : nullptr;
  isSuccess = car != nullptr;
  if (car) {
    const int id = J::GetInt(*car, "ID", 0, ctx);
    CarInfo* info = database_ ? database_->GetCarInfoAtId(id) : nullptr;
    if (!info) {
      // The server raised a car this build does not know: nothing local to change but the
      // player's totals.
      Logger::LogWarning("Star-up answer for car ", id, " that the catalogue does not have");
    } else {
      info->SetPower(J::GetInt(*car, "Power", info->Power(), ctx));
      info->stars = J::GetInt(*car, "Stars", info->stars, ctx);
      info->SetShards(J::GetInt(*car, "Shards", info->Shards(), ctx));
      info->SetLevel(J::GetInt(*car, "Level", info->Level(), ctx));
      info->unicSkinPuted = J::GetInt(*car, "SkinUqID", info->unicSkinPuted, ctx);
    }
    auto* dm = DataManager::Instance();
    if (auto* user = dm ? dm->GetDataModel<DataUserData>() : nullptr; user && user->Myself() && J::Has(json, "Power"))
      user->Myself()->SetPower(J::GetInt(json, "Power", user->Myself()->Power(), ctx));
    if (info)
      if (auto* bonus = J::GetArray(*car, "Bonus", ctx)) {
        size_t i = 0;
        for (auto& b : *bonus) {
          auto v = J::AsDouble(b);
          const float value = v ? static_cast<float>(*v / 1000.0) : 0.f;
          if (i < info->listPartsData.size()) info->listPartsData[i].partBonusValue = value;
          else info->listPartsData.push_back(PartData{static_cast<int32_t>(i), value});
          ++i;
        }
      }
    if (auto* money = dm ? dm->GetDataModel<DataMoney>() : nullptr; money && J::Has(json, "Silver"))
      money->SetSilver(J::GetInt(json, "Silver", money->Silver(), ctx));
  }
  DataBase::ParseJson(json);
}
