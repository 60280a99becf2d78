/*
 * Holds the player's fuel count, its maximum and the moment of the next unit, all taken from
 * server answers. ParseJson hands the answer to UserEnergyUpdate, keeps the result in isSuccess
 * and then lets the base class process the same answer. The setters store before they raise, so a
 * listener that reads the model back sees the new value. Rewards change only the local count,
 * which the next answer overwrites.
 */
#include "data/DataEnergy.h"

#include "core/Logger.h"
#include "core/Timer.h"
#include "data/Loot.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"

namespace J = engine::json;
using Menu::ResType;

void DataEnergy::Init() {
  RegisterEvent(ResType::Benzin);
  RegisterEvent(ResType::Diesel);
}

void DataEnergy::ParseJson(const engine::Json& json) {
  isSuccess = UserEnergyUpdate(json);
  DataBase::ParseJson(json);
}

bool DataEnergy::UserEnergyUpdate(const engine::Json& answer) {
  constexpr const char* ctx = "\"Energy\"";
  const engine::Json* e = J::GetObject(answer, "Energy", ctx);
  if (!e) {
    Logger::LogError("Fuel answer without an \"Energy\" object; the fuel stays as it was");
    return false;
  }
  bool complete = true;
  for (const char* key : {"BenzCur", "BenzMax", "BenzNextTick"})
    if (!e->contains(key)) {
      Logger::LogError(ctx, " lacks \"", key, "\"; that value stays");
      complete = false;
    }
  // The current value is passed as the default, so a field whose key is missing keeps it. Both
  // setters raise Benzin, and during the first event the maximum is still the old one.
  SetBenzCur(J::GetCount(*e, "BenzCur", benzCur, ctx));
  SetBenzMax(J::GetCount(*e, "BenzMax", benzMax, ctx));
  benzAddDatetime = J::GetInt64(*e, "BenzNextTick", benzAddDatetime, ctx);
  return complete;
}

void DataEnergy::SetBenzCur(int32_t v) {
  benzCur = v;
  RaiseChange(ResType::Benzin, benzCur);
}

void DataEnergy::SetBenzMax(int32_t v) {
  benzMax = v;
  RaiseChange(ResType::Benzin, benzCur);
}

int64_t DataEnergy::BenzAddDatetime() {
  const int64_t now = Timer::ServerTimeNow();
  if (benzAddDatetime >= now) return benzAddDatetime;
  LoadData(nullptr);
  // With a stored moment of 990 and a clock at 1000, this stores 1010: calls up to second 1010
  // return early, and the one at 1011 asks again.
  benzAddDatetime = now + kAskAgainSeconds;
  return benzAddDatetime;
}

bool DataEnergy::CheckToAddFuel(int64_t time) {
  if (time >= Timer::ServerTimeNow()) return false;
  LoadData(nullptr);
  return true;
}

std::optional<EnergyValue> DataEnergy::GetEnergyCount(ResType type) const {
  if (type != ResType::Benzin) return std::nullopt;
  return EnergyValue{benzCur, benzMax};
}

void DataEnergy::AddEnergyCount(ResType type, int32_t count) {
  if (type == ResType::Benzin) SetBenzCur(Menu::AddCount(benzCur, count));
}

bool DataEnergy::IsAddThing(ResType type) const { return type == ResType::Benzin || type == ResType::Diesel; }

void DataEnergy::AddThing(const Menu::LootElement& e) {
  // Diesel is claimed so that no other model takes it, and changes nothing.
  if (e.resType == ResType::Benzin) SetBenzCur(Menu::AddCount(benzCur, e.elCount));
}
