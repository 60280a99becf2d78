/*
 * Keeps one shared list of auto-race slots and lets several requests feed it. The set-car and
 * speed-up models hand their whole answer to the registered DataAutoRace, whose ParseJson rebuilds
 * the slot list from it, while the reward model only records whether it succeeded. Each request
 * fills its form fields before calling the base's LoadData, and each answer ends in the base's
 * ParseJson.
 */
#include "modes/DataAutoRace.h"

#include <algorithm>
#include <string>

#include "core/Logger.h"
#include "data/DataArgs.h"
#include "data/DataManager.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"

namespace J = engine::json;

namespace {
constexpr std::string_view kCtx = "auto race";
}  // namespace

DataAutoRace* DataAutoRace::Registered() {
  auto* dm = DataManager::Instance();
  return dm ? dm->GetDataModel<DataAutoRace>() : nullptr;
}

void DataAutoRace::ParseJson(const engine::Json& json) {
  if (!json.is_object()) {
    Logger::LogError("Auto race data is not an object; the slots stay as they are");
  } else if (json.contains("error")) {
    Logger::LogWarning("Auto race answer with an error; the slots stay as they are");
  } else {
    // The current value is the fallback, so an answer without a counter keeps the old count. The
    // slots have no such fallback: they are cleared first, and a missing "Data" leaves none.
    advTriesLeft = J::GetInt(json, "AdvTriesLeft", advTriesLeft, kCtx);
    goldTriesLeft = J::GetInt(json, "GoldTriesLeft", goldTriesLeft, kCtx);
    itemsData.clear();
    const engine::Json* data = J::Find(json, "Data");
    if (data && data->is_array()) {
      for (const auto& entry : *data) {
        if (!entry.is_object()) {
          Logger::LogWarning("Auto race slot entry is not an object; skipped");
          continue;
        }
        DataAutoRaceItem item;
        item.slotId = J::GetInt(entry, "SlotID", 0, kCtx);
        item.carId = J::GetInt(entry, "CarID", 0, kCtx);
        // The shifts are applied once, here, so stored times are already early: "Start" 1000
        // becomes 990 and "Finish" 1300 becomes 1295. Code that needs the server's own times must
        // add the shift back.
        item.startTime = J::GetInt64(entry, "Start", 0, kCtx) - kStartShift;
        item.endTime = J::GetInt64(entry, "Finish", 0, kCtx) - kFinishShift;
        item.loot = Menu::Loot::FromArray(J::GetArray(entry, "Loot", kCtx));
        // Keeps the rule that a parsed slot has a loot object, empty if need be, so readers need
        // no null check.
        if (!item.loot) item.loot = std::make_shared<Menu::Loot>();
        item.isReceived = J::GetInt(entry, "IsReceived", 0, kCtx) != 0;
        itemsData.push_back(std::move(item));
      }
    } else if (data && !data->is_null()) {
      Logger::LogWarning("Auto race \"Data\" is not a list; no slot holds a car");
    }
  }
  // The request models read the achievements of their answers themselves.
  DataBase::ParseJson(engine::Json::object());
}

// The pointer leads into itemsData, so it must not be kept across ParseJson or RemoveSlot.
const DataAutoRaceItem* DataAutoRace::FindSlot(int32_t slotId) const {
  auto it = std::find_if(itemsData.begin(), itemsData.end(), [&](const auto& i) { return i.slotId == slotId; });
  return it == itemsData.end() ? nullptr : &*it;
}

void DataAutoRace::RemoveSlot(int32_t slotId) {
  auto it = std::find_if(itemsData.begin(), itemsData.end(), [&](const auto& i) { return i.slotId == slotId; });
  if (it != itemsData.end()) itemsData.erase(it);
}

// An empty optional keeps "no slots" apart from a real time. The times compared are the shifted
// ones: slots ending at 1295 and 1595 give 1595.
std::optional<int64_t> DataAutoRace::LatestEndTime() const {
  std::optional<int64_t> latest;
  for (const auto& i : itemsData)
    if (!latest || i.endTime > *latest) latest = i.endTime;
  return latest;
}

// ---------------------------------------------------------------- requests

void DataAutoRaceSetCar::LoadData(DataCallback callback, const DataArgs& args) {
  parametrsLoadData = {{"CarID", std::to_string(ArgOr<int>(args, 0, 0))}};
  DataBase::LoadData(callback, args);
}

void DataAutoRaceSetCar::ParseJson(const engine::Json& json) {
  // An answer with "error" is passed on too; DataAutoRace itself then leaves the slots alone.
  if (auto* model = DataAutoRace::Registered()) model->ParseJson(json);
  else Logger::LogError("No auto race model for the set-car answer");
  DataBase::ParseJson(json);
}

void DataAutoRaceGetReward::LoadData(DataCallback callback, const DataArgs& args) {
  parametrsLoadData = {{"SlotID", std::to_string(ArgOr<int>(args, 0, 0))}};
  DataBase::LoadData(callback, args);
}

void DataAutoRaceGetReward::ParseJson(const engine::Json& json) {
  isSuccess = json.is_object() && !json.contains("error");
  if (!isSuccess) Logger::LogWarning("Auto race reward was refused");
  DataBase::ParseJson(json);
}

void DataAutoRaceSpeedUpBase::LoadData(DataCallback callback, const DataArgs& args) {
  slotId = ArgOr<int>(args, 0, 0);
  parametrsLoadData = {{"SlotID", std::to_string(slotId)}};
  DataBase::LoadData(callback, args);
}

void DataAutoRaceSpeedUpBase::ParseJson(const engine::Json& json) {
  isSuccess = json.is_object() && !json.contains("error");
  if (isSuccess) {
    // The answer replaces the whole slot list, not just the slot of slotId. Without a registered
    // model the request still counts as a success, and only the log tells that the slots are
    // stale.
    if (auto* model = DataAutoRace::Registered()) model->ParseJson(json);
    else Logger::LogError("No auto race model for the speed-up answer");
  } else {
    Logger::LogWarning("Auto race speed-up was refused");
  }
  DataBase::ParseJson(json);
}
