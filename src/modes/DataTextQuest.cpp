/*
 * Keeps the daily quest list and runs the two requests that act on it. Advance finds the
 * registered list and raises a quest, SetTextQuestProgress stores the new value and SendProgress
 * reports it through DataTextQuestProgress. That request's answer comes back into the same list by
 * way of ParseQuestsJson. DataTextQuestComplete looks its quest up in the list when a take is
 * accepted, so the list has to be loaded before a reward can be handed out.
 */
#include "modes/DataTextQuest.h"

#include <algorithm>
#include <climits>
#include <string>

#include "core/Logger.h"
#include "data/DataArgs.h"
#include "data/DataManager.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"

namespace J = engine::json;

namespace {}  // namespace

// ---------------------------------------------------------------- DataTextQuest

void DataTextQuest::LoadData(DataCallback callback, const DataArgs& args) {
  parametrsLoadData.clear();
  DataBase::LoadData(callback, args);
}

void DataTextQuest::ParseJson(const engine::Json& json) {
  constexpr std::string_view ctx = "daily quests";
  const engine::Json* quests = json.is_object() ? J::GetObject(json, "Quests", ctx) : nullptr;
  isSuccess = quests != nullptr;
  if (!quests) {
    // A refusal or a broken answer holds no list; the one shown stays.
    Logger::LogWarning("Daily quest answer without a \"Quests\" object; the quest list stays as it was");
  } else {
    tQuests.clear();
    endQuestsTime = J::GetInt(*quests, "ResetTime", endQuestsTime, ctx);
    ParseQuestsJson(J::Find(*quests, "QuestData"));
  }
  DataBase::ParseJson(json);
}

// Builds new quest objects on every call. A TextQuestPtr kept from before, questToSetProgress
// included, then still points to a live quest, but to one that is no longer in tQuests.
void DataTextQuest::ParseQuestsJson(const engine::Json* array) {
  if (!array) return;
  if (!array->is_array()) {
    Logger::LogWarning("Daily quest list is not an array; the quests stay as they were");
    return;
  }
  constexpr std::string_view ctx = "daily quest";
  tQuests.clear();
  for (const auto& entry : *array) {
    if (!entry.is_object()) {
      Logger::LogWarning("Daily quest entry is not an object; skipped");
      continue;
    }
    auto quest = std::make_shared<TextQuest>();
    quest->id = J::GetInt(entry, "ID", 0, ctx);
    quest->isFinish = J::GetBool(entry, "IsFinished", false, ctx);
    quest->progressMax = J::GetInt(entry, "PartsAll", 0, ctx);
    // After the target, so that the cap is the new one.
    quest->SetProgress(J::GetInt(entry, "PartsCompleted", 0, ctx));
    quest->loot = Menu::Loot::FromArray(J::GetArray(entry, "Loot", ctx));
    tQuests.push_back(std::move(quest));
  }
  // Raised after the loop so that listeners see the finished list; an empty array raises it too.
  onTQuestDataChange.Invoke();
}

void DataTextQuest::SetQuestComplete(int32_t questId) {
  // Changes the local flag only: nothing is sent and onTQuestDataChange is not raised.
  if (auto quest = FindQuest(questId)) quest->isFinish = true;
}

DataTextQuest::TextQuestPtr DataTextQuest::FindQuest(int32_t questId) const {
  for (const auto& q : tQuests)
    if (q->id == questId) return q;
  return nullptr;
}

void DataTextQuest::SetTextQuestProgress(int32_t questId, int32_t addProgress) {
  // Reset first, so that after a call that finds nothing it does not name the quest of an earlier
  // call.
  questToSetProgress = nullptr;
  // A quest already at its target is passed over, so a later one with the same id can still be
  // raised. isFinish plays no part in the choice.
  for (const auto& q : tQuests)
    if (q->id == questId && q->Progress() < q->progressMax) {
      questToSetProgress = q;
      break;
    }
  if (!questToSetProgress) return;
  // A negative step must not lower the progress. The call goes on with 0, so the unchanged value
  // is still reported.
  if (addProgress < 0) {
    Logger::LogWarning("Daily quest ", questId, " raised by ", addProgress, "; counted as 0");
    addProgress = 0;
  }
  TextQuest& quest = *questToSetProgress;
  // Summed in 64 bits so that a large step cannot overflow before the cap is applied. With
  // progress 3, target 5 and a step of 4, raised is 7 and 5 is stored.
  const int64_t raised = static_cast<int64_t>(quest.Progress()) + addProgress;
  quest.SetProgress(static_cast<int32_t>(std::min<int64_t>(raised, quest.progressMax)));
  SendProgress(questId, quest.Progress());
}

void DataTextQuest::SendProgress(int32_t questId, int32_t progress) {
  // The callback is empty because the answer is handled by the request model's own ParseJson.
  if (auto* request = DataModel<DataTextQuestProgress>()) request->LoadData(DataCallback{}, {questId, progress});
  else Logger::LogError("No quest progress request in this game; quest ", questId, " stays at ", progress, " locally");
}

void DataTextQuest::Advance(int32_t questId, int32_t addProgress) {
  if (auto* quests = DataModel<DataTextQuest>()) quests->SetTextQuestProgress(questId, addProgress);
  else Logger::Log("No daily-quest model: quest ", questId, " does not advance by ", addProgress);
}

// ---------------------------------------------------------------- DataTextQuestProgress

void DataTextQuestProgress::LoadData(DataCallback callback, const DataArgs& args) {
  // An argument left out is sent as "0".
  parametrsLoadData = {{"QuestID", std::to_string(ArgOr<int32_t>(args, 0, 0))},
                       {"Progress", std::to_string(ArgOr<int32_t>(args, 1, 0))}};
  DataBase::LoadData(callback, args);
}

void DataTextQuestProgress::ParseJson(const engine::Json& json) {
  constexpr std::string_view ctx = "quest progress answer";
  // Here "QuestData" and "ResetTime" lie at the top level of the answer, not inside a "Quests"
  // object as in the list's own answer.
  const engine::Json* list = json.is_object() ? J::GetArray(json, "QuestData", ctx) : nullptr;
  isSuccess = list != nullptr;
  if (!list) {
    // The locally raised value stays until the next list arrives.
    Logger::LogWarning("Quest progress answer without \"QuestData\"; the quest list stays as it was");
  } else if (auto* quests = DataModel<DataTextQuest>()) {
    quests->endQuestsTime = J::GetInt(json, "ResetTime", quests->endQuestsTime, ctx);
    // Goes through the same rebuild as a full list, so the listeners are told here as well.
    quests->ParseQuestsJson(list);
  }
  DataBase::ParseJson(json);
}

// ---------------------------------------------------------------- DataTextQuestComplete

void DataTextQuestComplete::LoadData(DataCallback callback, const DataArgs& args) {
  parametrsLoadData = {{"QuestID", std::to_string(ArgOr<int32_t>(args, 0, 0))}};
  Send(callback, args);
}

void DataTextQuestComplete::ParseJson(const engine::Json& json) {
  constexpr std::string_view ctx = "quest reward answer";
  const engine::Json* quest = nullptr;
  // The lambda returns true for a refusal. It also leaves quest pointing into json, which the
  // accepted branch below dereferences. The error test comes first, so an answer with both an
  // error and a "DailyQuest" is refused.
  outcome = Unconfirmed::Classify(RequestController::Request::TextQuestComplete, json, [&] {
    if (Unconfirmed::NamesError(json)) return true;
    quest = J::GetObject(json, "DailyQuest", ctx);
    return quest == nullptr || !J::Has(*quest, "ID");
  });
  // False for a refused and for an unconfirmed take alike; a caller that must tell them apart has
  // to read outcome.
  isSuccess = outcome == PaidOutcome::Accepted;
  if (outcome == PaidOutcome::Unconfirmed) {
    // Asked for once more and still nothing in it: it says neither paid nor refused.
    Logger::LogWarning("Quest reward answer with nothing in it; the take is not confirmed");
  } else if (!isSuccess) {
    Logger::LogWarning("Quest reward answer without a completed quest; nothing is taken");
  } else {
    idQst = J::GetInt(*quest, "ID", 0, ctx);
    auto* quests = DataModel<DataTextQuest>();
    auto found = quests ? quests->FindQuest(idQst) : nullptr;
    if (found) {
      // Shares the quest's loot object, so the reward stays valid after the list is rebuilt.
      lootReward = found->loot;
      quests->SetQuestComplete(idQst);
    } else {
      Logger::LogWarning("Quest reward answer for quest ", idQst, ", which is not in today's list; no reward");
      // A new empty loot replaces the reward of an earlier take, which would otherwise be shown
      // for this quest.
      lootReward = std::make_shared<Menu::Loot>();
    }
  }
  DataBase::ParseJson(json);
}
