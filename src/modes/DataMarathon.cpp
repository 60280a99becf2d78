/*
 * Keeps the player's place on the marathon ladder in step with the server. DataMarathon owns the
 * state, and the reset and claim requests write into it through Registered, so they change nothing
 * there when no such model is registered. Full and reset answers share ParseContentJson, while the
 * claim answer patches only the cleared count.
 */
#include "modes/DataMarathon.h"

#include <string>

#include "core/Logger.h"
#include "data/DataArgs.h"
#include "data/DataManager.h"
#include "data/ShopEventTables.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"

namespace J = engine::json;

namespace {

constexpr const char* kCtx = "marathon";

// The table stays owned by the data manager; callers borrow the pointer and must handle null.
Database::MarathoneDatabase* Ladder() {
  auto* dm = DataManager::Instance();
  return dm ? dm->marathoneDatabase.get() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- DataMarathon

int32_t DataMarathon::LevelsCount() {
  auto* ladder = Ladder();
  return ladder ? ladder->GetMissionsCount() : 0;
}

DataMarathon* DataMarathon::Registered() {
  auto* dm = DataManager::Instance();
  return dm ? dm->GetDataModel<DataMarathon>() : nullptr;
}

void DataMarathon::LoadData(DataCallback callback, const DataArgs& args) {
  parametrsLoadData.clear();
  DataBase::LoadData(callback, args);
}

void DataMarathon::ParseJson(const engine::Json& json) {
  const engine::Json* content = json.is_object() ? J::Find(json, "MaratonData") : nullptr;
  if (content && content->is_object()) {
    isSuccess = true;
    ParseContentJson(*content);
  } else {
    // A null answer fails without this log line; the state is kept either way.
    if (!json.is_null()) Logger::LogWarning("Marathon answer without a \"MaratonData\" object; the run is kept");
    isSuccess = false;
  }
  DataBase::ParseJson(json);
}

void DataMarathon::ParseContentJson(const engine::Json& content) {
  if (!content.is_object()) {
    Logger::LogWarning("The marathon state is not an object; the run is kept");
    return;
  }
  // A key the server left out keeps what the game knew: a partial object never undoes a run.
  for (const char* key : {"Completed", "NextReset", "IsStarted", "NextTime"})
    if (!J::Has(content, key)) Logger::LogWarning("The marathon state has no \"", key, "\"; its value is kept");
  // The current count is the fallback, so the local copy is usable below even when the key is
  // absent.
  const int32_t completed = J::GetCount(content, "Completed", missionCompleteCount, kCtx);
  missionCompleteCount = completed;
  nextResetTime = J::GetInt64(content, "NextReset", nextResetTime, kCtx);
  // The flag travels as a number: 0 means not started, any other value started.
  if (J::Has(content, "IsStarted")) isStarted = J::GetInt(content, "IsStarted", isStarted ? 1 : 0, kCtx) != 0;
  // The time belongs to the level after the last cleared one: with 4 completed it is set on level
  // 5. This must therefore follow the reading of the count.
  if (J::Has(content, "NextTime"))
    if (auto* ladder = Ladder()) ladder->SetNextTime(completed + 1, J::GetInt(content, "NextTime", 0, kCtx));
}

// ---------------------------------------------------------------- DataMarathonReset

void DataMarathonReset::LoadData(DataCallback callback, const DataArgs& args) {
  parametrsLoadData.clear();
  DataBase::LoadData(callback, args);
}

void DataMarathonReset::ParseJson(const engine::Json& json) {
  if (!json.is_object() || json.empty() || J::Has(json, "error")) {
    Logger::LogWarning("The marathon reset was refused; the run goes on");
    isSuccess = false;
  } else {
    isSuccess = true;
    // A reset answer is the content object itself, without the "MaratonData" wrapper, so it
    // bypasses DataMarathon::ParseJson. The base ParseJson then runs once, for this request.
    if (auto* marathon = DataMarathon::Registered()) marathon->ParseContentJson(json);
  }
  DataBase::ParseJson(json);
}

// ---------------------------------------------------------------- DataMarathonMissionComplete

void DataMarathonMissionComplete::LoadData(DataCallback callback, const DataArgs& args) {
  parametrsLoadData = {{"Level", std::to_string(ArgOr<int>(args, 0, 0))}};
  DataBase::LoadData(callback, args);
}

void DataMarathonMissionComplete::ParseJson(const engine::Json& json) {
  if (!json.is_object()) {
    isSuccess = false;
    DataBase::ParseJson(json);
    return;
  }
  isSuccess = true;
  // Without "Loot" the builder receives null, and the reward of an earlier answer is replaced all
  // the same.
  lootReward = Menu::Loot::FromArray(json.contains("Loot") ? J::GetArray(json, "Loot", kCtx) : nullptr);
  if (const engine::Json* data = J::GetObject(json, "Data", kCtx)) {
    // The reset time goes into this request's own field; the registered marathon receives only the
    // count.
    nextResetTime = J::GetInt64(*data, "NextReset", nextResetTime, kCtx);
    if (auto* marathon = DataMarathon::Registered(); marathon && J::Has(*data, "Completed"))
      marathon->missionCompleteCount = J::GetCount(*data, "Completed", marathon->missionCompleteCount, kCtx);
  }
  DataBase::ParseJson(json);
}
