/*
 * Rebuilds the player's side of the car catalogue from the user data. Every catalogue car is reset
 * first and the listed cars are then filled in by id, so a car missing from the list keeps only
 * its reset state. Between such loads the shard methods change single cars, and all of them reach
 * the car through Find.
 */
#include "garage/DataGarage.h"

#include "data/DataManager.h"
#include "data/Loot.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/io/JsonAccess.h"

void DataGarage::CalcLootBitmask(int mask, std::array<int32_t, 6>& flags) {
  flags = CarDatabase::SerealizeBitMask(mask);
}

void DataGarage::ParseJson(const engine::Json& answer) {
  namespace J = engine::json;
  constexpr std::string_view ctx = "garage section";
  isSuccess = false;
  const engine::Json* cars = answer.is_object() && answer.contains("Cars") ? J::GetArray(answer, "Cars", ctx) : nullptr;
  // This check comes before the reset, so a section without a car list leaves the previous car
  // state standing.
  if (!database_ || !cars) {
    if (!database_) engine::Log::Error("Garage section without a car catalogue; no car changes");
    DataBase::ParseJson(answer);
    return;
  }
  isSuccess = true;
  for (auto& info : database_->carInfos) {
    info.Clear();
    auto row = info.CarStatic();
    // Set after Clear, from the static row. The craft requirements are looked up by this number,
    // and a car without a row gets 0.
    info.craftId = row ? row->craftId : 0;
  }
  database_->Clear();
  for (auto& car : *cars) {
    if (!car.is_object()) {
      engine::Log::Warning("DataGarage-ParseJson / a car entry is not an object");
      continue;
    }
    int id = J::GetInt(car, "ID", 0, ctx);
    CarInfo* info = Find(id);
    if (!info) {
      engine::Log::Warning("DataGarage-ParseJson / car don't find in database ", id);
      continue;
    }
    CalcLootBitmask(J::GetInt(car, "SlotMask", 0, ctx), info->arrLoots);
    if (auto* bonus = J::GetArray(car, "Bonus", ctx)) {
      int i = 0;
      for (auto& b : *bonus) {
        auto v = J::AsDouble(b);
        // Thousandths become units, so 1250 is stored as 1.25, and an unreadable bonus still takes
        // its place as 0.
        info->listPartsData.push_back(PartData{i, v ? static_cast<float>(*v / 1000.0) : 0.f});
        ++i;
      }
    } else {
      // An entry without bonuses still has a part entry per slot, so the workshop's parameter
      // rows never index past the list.
      for (int32_t i = 0; i < 6; ++i) info->listPartsData.push_back(PartData{i, 0.f});
    }
    info->SetShards(J::GetCount(car, "Shards", 0, ctx));
    info->SetLevel(J::GetCount(car, "Level", 0, ctx));
    info->stars = J::GetCount(car, "Stars", 0, ctx);
    info->SetPower(J::GetInt(car, "Power", 0, ctx));
    info->races = J::GetCount(car, "Starts", 0, ctx);
    info->unicSkinPuted = J::GetInt(car, "SkinUqID", 0, ctx);
    info->SetSet(J::GetCount(car, "Set", 0, ctx));
  }
  DataBase::ParseJson(answer);
}

// The pointer leads into the catalogue itself, so what callers write through it changes the shared
// car.
CarInfo* DataGarage::Find(int carId) const {
  if (!database_) return nullptr;
  for (auto& c : database_->carInfos)
    if (c.Id() == carId) return &c;
  return nullptr;
}

void DataGarage::SetShard(int carId, int count) {
  if (CarInfo* c = Find(carId)) c->SetShards(count);
}

void DataGarage::AddShards(int carId, int count) {
  if (CarInfo* c = Find(carId)) c->SetShards(Menu::AddCount(c->Shards(), count));
  DataManager::CheckNewCar();
}

void DataGarage::AddThing(const Menu::LootElement& element) {
  if (element.resType == Menu::ResType::Shard) AddShards(element.elId, element.elCount);
  else DataManager::CheckNewCar();
}

std::optional<int32_t> DataGarage::GetCarShards(int32_t carId) const {
  if (CarInfo* c = Find(carId)) return c->Shards();
  // No value tells an unknown car apart from a known one with 0 shards.
  return std::nullopt;
}

bool DataGarage::SetCarShards(int32_t carId, int32_t count) {
  CarInfo* c = Find(carId);
  if (c) c->SetShards(count);
  return c != nullptr;
}
