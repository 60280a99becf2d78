/*
 * Reads the seven-day state from the server into one shared model and applies the answer of the
 * take request to it. The model's own answer and the take's "WeekQuest" member both go through
 * ParseWeek, so one set of reading rules serves both. The take reaches the model through
 * Registered() and skips the refresh when there is none, yet still reads its rewards.
 */
#include "modes/DataQuest7Week.h"

#include "core/Logger.h"
#include "data/DataManager.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"

namespace J = engine::json;

// ---------------------------------------------------------------- DataQuest7Week

DataQuest7Week* DataQuest7Week::Registered() {
  auto* dm = DataManager::Instance();
  return dm ? dm->GetDataModel<DataQuest7Week>() : nullptr;
}

void DataQuest7Week::ParseWeek(const engine::Json& json) {
  constexpr std::string_view ctx = "seven-day quest";
  if (!json.is_object()) {
    Logger::LogWarning("Seven-day quest state is not an object; the week stays as it was");
    return;
  }
  currDay = J::GetInt(json, "Day", currDay, ctx);
  week = J::GetInt(json, "Week", week, ctx);
  nextTime = J::GetInt(json, "NextTime", nextTime, ctx);
  completeTime = J::GetInt(json, "CompleteTime", completeTime, ctx);
  // Read as a number so that the present flag can serve as the fallback; only 1 counts as true, so
  // a 2 gives false.
  isComplete = J::GetInt(json, "IsComplete", isComplete ? 1 : 0, ctx) == 1;
}

void DataQuest7Week::ParseJson(const engine::Json& json) {
  ParseWeek(json);
  isSuccess = json.is_object();
  DataBase::ParseJson(json);
}

// ---------------------------------------------------------------- DataQuest7WeekTake

void DataQuest7WeekTake::LoadData(DataCallback callback, const DataArgs& args) {
  parametrsLoadData.clear();
  DataBase::LoadData(callback, args);
}

namespace {

// One reward element of an answer; null (or an element that cannot be read) gives none.
Menu::LootElementPtr Element(const engine::Json& json, const char* key) {
  const engine::Json* o = J::Find(json, key);
  if (!o || o->is_null()) return nullptr;
  auto loot = Menu::Loot::FromObject(o);
  // Only the first element is handed out; further ones in the same object are ignored.
  return loot->resOnTypes.empty() ? nullptr : loot->resOnTypes.front();
}

}  // namespace

void DataQuest7WeekTake::ParseJson(const engine::Json& json) {
  // Dropped before the answer is judged, so a refusal leaves no reward of an earlier take behind.
  loot = nullptr;
  bonusLoot = nullptr;
  const engine::Json* weekState = json.is_object() ? J::Find(json, "WeekQuest") : nullptr;
  if (!json.is_object() || json.empty() || J::Has(json, "error") || !weekState || !weekState->is_object()) {
    Logger::LogWarning("The seven-day gift was refused or the answer holds no week; nothing is given");
    isSuccess = false;
  } else {
    isSuccess = true;
    if (auto* w = DataQuest7Week::Registered()) {
      w->ParseWeek(*weekState);
      // Shifted here and not in ParseWeek, so a time from the user data stays unshifted: a
      // "NextTime" of 1000 becomes 970 only after a take.
      w->nextTime -= kNextTimeLead;
    }
    loot = Element(json, "Loot");
    bonusLoot = Element(json, "BonusLoot");
  }
  DataBase::ParseJson(json);
}
