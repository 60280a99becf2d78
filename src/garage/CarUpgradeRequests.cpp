/*
 * Turns the caller's integers into form fields on the way out and writes the server's answer into
 * the models on the way back. Each ParseJson first lets Judge settle the outcome, and only an
 * accepted answer goes on to the helpers in CarUpgradeAnswer, which share the steps the requests
 * have in common. The player's totals and the catalogue car are written separately, so an unknown
 * car doesn't hold back the totals. The base ParseJson comes last on every path, accepted or not,
 * after the models hold their new values.
 */
#include "garage/CarUpgradeRequests.h"

#include <string>

#include "core/Logger.h"
#include "data/CarTables.h"
#include "data/DataArgs.h"
#include "data/DataIngredients.h"
#include "data/DataManager.h"
#include "data/DataMoney.h"
#include "data/DataUserData.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "garage/CarDatabase.h"
#include "garage/CarInfo.h"
#include "modes/DataTextQuest.h"
#include "net/AnswerCheck.h"

namespace J = engine::json;

namespace CarUpgradeAnswer {

CarInfo* FindCar(CarDatabase* database, const engine::Json& car, std::string_view what) {
  const int id = J::GetInt(car, "ID", 0, what);
  // A missing catalogue and an unknown id end the same way: a null result and one warning. An
  // answer without "ID" is looked up as car 0.
  CarInfo* info = database ? database->GetCarInfoAtId(id) : nullptr;
  // The server changed a car this build does not know: only the player's totals apply.
  if (!info) Logger::LogWarning(what, " for car ", id, " that the catalogue does not have; the car is skipped");
  return info;
}

void ApplyBonus(CarInfo& car, const engine::Json& bonusArray, bool append) {
  if (!bonusArray.is_array()) return;
  size_t i = 0;
  for (auto& b : bonusArray) {
    auto v = J::AsDouble(b);
    const float value = v ? static_cast<float>(*v / 1000.0) : 0.f;
    if (i < car.listPartsData.size()) car.listPartsData[i].partBonusValue = value;
    else if (append) car.listPartsData.push_back(PartData{static_cast<int32_t>(i), value});
    ++i;
  }
}

void ApplyPlayerPower(const engine::Json& json, std::string_view ctx) {
  auto* dm = DataManager::Instance();
  // Without the key the setter is not called at all, instead of being called with the old value.
  if (auto* user = dm ? dm->GetDataModel<DataUserData>() : nullptr; user && user->Myself() && J::Has(json, "Power"))
    user->Myself()->SetPower(J::GetInt(json, "Power", user->Myself()->Power(), ctx));
}

void ApplyPlayerSilver(const engine::Json& json, std::string_view ctx) {
  auto* dm = DataManager::Instance();
  if (auto* money = dm ? dm->GetDataModel<DataMoney>() : nullptr; money && J::Has(json, "Silver"))
    money->SetSilver(J::GetCount(json, "Silver", money->Silver(), ctx));
}

// The requirement row depends on the car's craftId and the given set, so a caller that also raises
// the set must call this first, with the old set level.
void TakePartIngredients(const CarInfo& car, int32_t set, int32_t slot) {
  auto* dm = DataManager::Instance();
  auto* stock = dm ? dm->GetDataModel<DataIngredients>() : nullptr;
  if (!stock || !dm->carCraftPartsDatabase) return;
  if (const PartCraftReq* req = dm->carCraftPartsDatabase->GetPartReqAtID(car.craftId, set, slot))
    for (const auto& need : req->ingrs) stock->TakeIngredient(need);
}

}  // namespace CarUpgradeAnswer

using namespace CarUpgradeAnswer;

bool CarUpgradeRequest::Judge(const engine::Json& json, std::string_view ctx) {
  const AnswerCheck::Shape* shape = AnswerCheck::ShapeOf(GetRequestType());
  std::string problem;
  // Refusal is tested before the shape, so an error answer is not reported as a malformed one. A
  // request without a registered shape skips this test and needs only a "Car" object to be
  // accepted.
  if (shape && AnswerCheck::IsRefusal(*shape, json)) {
    outcome = Outcome::Refused;
    Logger::LogWarning("The server refused the ", ctx, ": ", J::GetString(json, "error", "", ctx));
  } else if (shape ? !AnswerCheck::Passes(*shape, json, problem) : !J::GetObject(json, "Car", ctx)) {
    outcome = Outcome::Unconfirmed;
    Logger::LogError("The ", ctx, " is not one (", problem.empty() ? "no \"Car\"" : problem,
                     "); the change is not confirmed and nothing is applied");
  } else {
    outcome = Outcome::Accepted;
  }
  return outcome == Outcome::Accepted;
}

// Names and arguments pair up by position. With {"CarID", "CarLevelTo"}, the arguments 12 and 5
// give "12" and "5", while 12 alone gives "12" and "0". Clearing first keeps the fields of an
// earlier send out of this one.
void CarUpgradeRequest::SetFields(const DataArgs& args, std::initializer_list<const char*> names) {
  parametrsLoadData.clear();
  size_t i = 0;
  for (const char* name : names) parametrsLoadData.emplace_back(name, std::to_string(ArgOr<int>(args, i++, 0)));
}

// ---------------------------------------------------------------- level-up

void DataLevelUp::LoadData(DataCallback callback, const DataArgs& args) {
  SetFields(args, {"CarID", "CarLevelTo"});
  Send(callback, args);
}

void DataLevelUp::ParseJson(const engine::Json& json) {
  constexpr std::string_view ctx = "level-up answer";
  isSuccess = Judge(json, ctx);
  const engine::Json* car = isSuccess ? J::GetObject(json, "Car", ctx) : nullptr;
  if (car) {
    ApplyPlayerPower(json, ctx);
    if (CarInfo* info = FindCar(database_, *car, ctx)) {
      info->SetPower(J::GetInt(*car, "Power", info->Power(), ctx));
      info->SetLevel(J::GetCount(*car, "Level", info->Level(), ctx));
      if (auto* bonus = J::GetArray(*car, "Bonus", ctx)) ApplyBonus(*info, *bonus, false);
    }
    ApplyPlayerSilver(json, ctx);
    constexpr int kLevelUpQuest = 5;
    // The quest moves on for an accepted level-up even when the catalogue lacks the car, because
    // the server has made the change.
    DataTextQuest::Advance(kLevelUpQuest);
  }
  DataBase::ParseJson(json);
}

// ---------------------------------------------------------------- set-up

void DataSetUp::LoadData(DataCallback callback, const DataArgs& args) {
  SetFields(args, {"CarID"});
  Send(callback, args);
}

// Call this only after Judge has accepted the answer, since the "Car" object is taken for granted
// here.
CarInfo* DataSetUp::ApplyCar(const engine::Json& json, bool takeIngredients, std::string_view ctx) {
  const engine::Json& car = *J::GetObject(json, "Car", ctx);
  auto* dm = DataManager::Instance();
  if (auto* money = dm ? dm->GetDataModel<DataMoney>() : nullptr; money && J::Has(json, "Silver"))
    money->SetCurrencyCount(Menu::ResType::Silver, J::GetCount(json, "Silver", money->Silver(), ctx));
  CarInfo* info = FindCar(database_, car, ctx);
  if (!info) return nullptr;
  info->SetPower(J::GetInt(car, "Power", info->Power(), ctx));
  // This must run before the set is written below, because the parts were built at the old set
  // level. With lootCach {1, 0, 1, 1, 0, 1} and set 2, slots 2 and 5 are charged at set 2. The
  // flags come from lootCach and not from the car, and its default of all ones charges nothing.
  if (takeIngredients)
    for (int32_t slot = 1; slot <= 6; ++slot)
      if (lootCach[static_cast<size_t>(slot - 1)] != 1) TakePartIngredients(*info, info->Set(), slot);
  if (J::Has(car, "SlotMask")) info->arrLoots = CarDatabase::SerealizeBitMask(J::GetInt(car, "SlotMask", 0, ctx));
  if (auto* bonus = J::GetArray(car, "Bonus", ctx)) ApplyBonus(*info, *bonus, false);
  info->SetSet(J::GetCount(car, "Set", info->Set(), ctx));
  return info;
}

void DataSetUp::ParseJson(const engine::Json& json) {
  constexpr std::string_view ctx = "set-up answer";
  isSuccess = Judge(json, ctx);
  if (isSuccess) {
    ApplyCar(json, true, ctx);
    // The result of ApplyCar is not needed: the player's power is updated for an unknown car too.
    ApplyPlayerPower(json, ctx);
  }
  DataBase::ParseJson(json);
}

void DataSetFullUp::ParseJson(const engine::Json& json) {
  constexpr std::string_view ctx = "full set-up answer";
  isSuccess = Judge(json, ctx);
  if (isSuccess) ApplyCar(json, false, ctx);
  DataBase::ParseJson(json);
}

// ---------------------------------------------------------------- part build

void DataBuildPart::LoadData(DataCallback callback, const DataArgs& args) {
  SetFields(args, {"CarID", "Slot"});
  data = ResponseData{};
  // The slot is remembered from the arguments because ParseJson needs it to charge the right
  // ingredients and does not read it from the answer.
  data.slotIndexBuild = ArgOr<int>(args, 1, 0);
  Send(callback, args);
}

void DataBuildPart::ParseJson(const engine::Json& json) {
  constexpr std::string_view ctx = "part build answer";
  isSuccess = Judge(json, ctx);
  const engine::Json* car = isSuccess ? J::GetObject(json, "Car", ctx) : nullptr;
  if (car) {
    // The response data is filled before the catalogue lookup, so it is complete even when the car
    // is unknown.
    data.carId = J::GetInt(*car, "ID", 0, ctx);
    data.lootMask = J::GetInt(*car, "SlotMask", 0, ctx);
    data.carPower = J::GetInt(*car, "Power", 0, ctx);
    data.bonus.clear();
    if (auto* bonus = J::GetArray(*car, "Bonus", ctx))
      for (auto& b : *bonus) data.bonus.push_back(static_cast<int32_t>(J::AsInt64(b).value_or(0)));
    ApplyPlayerPower(json, ctx);
    if (CarInfo* info = FindCar(database_, *car, ctx)) {
      info->SetPower(data.carPower);
      // A send without a slot argument leaves 0 here, which charges nothing.
      if (data.slotIndexBuild >= 1 && data.slotIndexBuild <= 6)
        TakePartIngredients(*info, info->Set(), data.slotIndexBuild);
      info->arrLoots = CarDatabase::SerealizeBitMask(data.lootMask);
      // The bonuses go back into a JSON array so that ApplyBonus can do the division by 1000. An
      // empty list changes no part.
      engine::Json bonus = engine::Json::array();
      for (int32_t b : data.bonus) bonus.push_back(b);
      ApplyBonus(*info, bonus, false);
    }
  }
  DataBase::ParseJson(json);
}

// ---------------------------------------------------------------- skin

void DataSetSkin::LoadData(DataCallback callback, const DataArgs& args) {
  SetFields(args, {"CarID", "SkinUqID"});
  Send(callback, args);
}

void DataSetSkin::ParseJson(const engine::Json& json) {
  constexpr std::string_view ctx = "skin answer";
  isSuccess = Judge(json, ctx);
  const engine::Json* car = isSuccess ? J::GetObject(json, "Car", ctx) : nullptr;
  if (car)
    if (CarInfo* info = FindCar(database_, *car, ctx))
      info->unicSkinPuted = J::GetInt(*car, "SkinUqID", info->unicSkinPuted, ctx);
  DataBase::ParseJson(json);
}
