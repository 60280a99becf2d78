/*
 * Sends a car's edited stats as text fields and writes the answered state into the catalogue car.
 * It works straight on DataBase, so there is no Judge step and no outcome to read, only isSuccess.
 */
#include "garage/dev/DataDebugSaveCar.h"

#include "core/Logger.h"
#include "data/DataArgs.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "garage/CarDatabase.h"

// A catalogue given to the model wins over the current one.
CarDatabase* DataDebugSaveCar::Catalogue() const { return database_ ? database_ : CarDatabase::Current(); }

void DataDebugSaveCar::LoadData(DataCallback callback, const DataArgs& args) {
  static const char* const keys[] = {"CarID", "CarLevel", "CarStars", "CarSetLevel", "LootMask"};
  parametrsLoadData.clear();
  for (size_t i = 0; i < std::size(keys); ++i)
    parametrsLoadData.emplace_back(keys[i], i < args.size() ? ArgText(args[i]) : std::string());
  DataBase::LoadData(std::move(callback), args);
}

void DataDebugSaveCar::ParseJson(const engine::Json& json) {
  namespace J = engine::json;
  constexpr std::string_view ctx = "/test/setcar answer";
  isSuccess = false;
  const engine::Json* car = json.is_object() ? J::GetObject(json, "Car", ctx) : nullptr;
  const int id = car ? J::GetInt(*car, "ID", 0, ctx) : 0;
  CarDatabase* db = Catalogue();
  CarInfo* info = db && car ? db->GetCarInfoAtId(id) : nullptr;
  // An answer without "Car" also ends here and is logged as id 0.
  if (!info) {
    Logger::LogWarning("DataGarage-ParseJson / car don't find in database ", id);
    return;
  }
  isSuccess = true;
  // For example mask 37, binary 100101, gives the flags {1, 0, 1, 0, 0, 1}.
  DecodeSlotMask(J::GetInt64(*car, "SlotMask", 0, ctx), info->arrLoots);
  if (auto* bonus = J::GetArray(*car, "Bonus", ctx)) {
    size_t i = 0;
    for (auto& b : *bonus) {
      // Growing by one entry as needed guarantees that index i exists when the bonus is written.
      if (info->listPartsData.size() <= i) info->listPartsData.push_back(PartData{static_cast<int32_t>(i), 0.f});
      auto v = J::AsDouble(b);
      info->listPartsData[i].partBonusValue = v ? static_cast<float>(*v / 1000.0) : 0.f;
      ++i;
    }
  }
  info->SetLevel(J::GetInt(*car, "Level", info->Level(), ctx));
  info->stars = J::GetInt(*car, "Stars", info->stars, ctx);
  info->SetSet(J::GetInt(*car, "Set", info->Set(), ctx));
  DataBase::ParseJson(json);
}
