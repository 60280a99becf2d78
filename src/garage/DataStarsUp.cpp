/*
 * Sends one car's star-up and, once Judge accepts the answer, replaces the local state with the
 * returned one. A value the answer leaves out falls back to the current one.
 */
#include "garage/DataStarsUp.h"

#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "garage/CarInfo.h"

void DataStarsUp::LoadData(DataCallback callback, const DataArgs& args) {
  SetFields(args, {"CarID"});
  Send(callback, args);
}

void DataStarsUp::ParseJson(const engine::Json& json) {
  namespace J = engine::json;
  using namespace CarUpgradeAnswer;
  constexpr std::string_view ctx = "star-up answer";
  isSuccess = Judge(json, ctx);
  const engine::Json* car = isSuccess ? J::GetObject(json, "Car", ctx) : nullptr;
  if (car) {
    CarInfo* info = FindCar(database_, *car, ctx);
    if (info) {
      info->SetPower(J::GetInt(*car, "Power", info->Power(), ctx));
      info->stars = J::GetCount(*car, "Stars", info->stars, ctx);
      info->SetShards(J::GetCount(*car, "Shards", info->Shards(), ctx));
      info->SetLevel(J::GetCount(*car, "Level", info->Level(), ctx));
      info->unicSkinPuted = J::GetInt(*car, "SkinUqID", info->unicSkinPuted, ctx);
    }
    ApplyPlayerPower(json, ctx);
    // Here bonuses may lengthen the part list: six parts and seven bonuses give a seventh entry,
    // where a level-up would ignore the seventh.
    if (info)
      if (auto* bonus = J::GetArray(*car, "Bonus", ctx)) ApplyBonus(*info, *bonus, true);
    ApplyPlayerSilver(json, ctx);
  }
  DataBase::ParseJson(json);
}
