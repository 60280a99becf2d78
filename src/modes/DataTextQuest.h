#pragma once
// Today's daily quests ("/userdata/quest" and the "Quests" section of the user data): each with
// its progress, target and reward. Screens and race answers all over the game raise a quest's
// progress through SetTextQuestProgress, which counts it locally at once and reports the new
// absolute value to the server ("/quest/complete"); the server's answer replaces the whole list.
// The take request ("/quest/getloot") marks one quest collected.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/SafeAction.h"
#include "data/DataBase.h"
#include "data/Loot.h"
#include "data/Unconfirmed.h"

class DataTextQuest : public DataBase {
 public:
  /// One quest of today's list.
  class TextQuest {
   public:
    int32_t id = 0;
    /// The reward has been taken.
    bool isFinish = false;
    /// The target.
    int32_t progressMax = 0;
    int32_t Progress() const { return progress; }
    /// Stores the smaller of the value and the target, so the progress never passes it.
    void SetProgress(int32_t value) { progress = value < progressMax ? value : progressMax; }
    /// The reward.
    Menu::LootPtr loot = std::make_shared<Menu::Loot>();

   private:
    int32_t progress = 0;
  };
  using TextQuestPtr = std::shared_ptr<TextQuest>;

  RequestController::Request GetRequestType() const override { return RequestController::Request::TextQuest; }
  /// Sends "/userdata/quest" without fields of its own; the arguments are ignored.
  void LoadData(DataCallback callback, const DataArgs& args = {}) override;
  /// {"Quests": {"ResetTime", "QuestData"}}: the list is rebuilt from it. An answer without a
  /// "Quests" object (a refusal, say) leaves the list as it is, with a log line. Then the
  /// common tail.
  void ParseJson(const engine::Json& json) override;
  /// Rebuilds the list from an array of quest entries {"ID", "IsFinished", "PartsAll",
  /// "PartsCompleted", "Loot"} and raises onTQuestDataChange. Null (or anything but an array)
  /// changes nothing and raises nothing.
  void ParseQuestsJson(const engine::Json* array);
  /// Marks the first quest of that id collected; nothing when there is none.
  void SetQuestComplete(int32_t questId);
  /// The progress hook: raises the first quest of that id that is not complete by one (or by
  /// addProgress, at most to its target) and reports the new absolute value. Nothing happens
  /// for an id not offered today, a complete quest or a list not loaded yet.
  void SetTextQuestProgress(int32_t questId) { SetTextQuestProgress(questId, 1); }
  void SetTextQuestProgress(int32_t questId, int32_t addProgress);
  /// Sends "/quest/complete" with the quest and its absolute progress, without a callback.
  void SendProgress(int32_t questId, int32_t progress);

  /// The first quest of that id, or null.
  TextQuestPtr FindQuest(int32_t questId) const;

  /// The registry's quest model's progress hook (a log line when the game has no quest model).
  static void Advance(int32_t questId, int32_t addProgress = 1);

  /// Server time, whole seconds since 1970 UTC, at which today's list resets.
  int32_t endQuestsTime = 0;
  /// Today's quests in the server's order.
  std::vector<TextQuestPtr> tQuests;
  /// Raised every time the list has been rebuilt from a server answer.
  SafeAction<> onTQuestDataChange;
  /// The quest that the last call of the progress hook found, or null.
  TextQuestPtr questToSetProgress;
};

/// "/quest/complete": args[0] the quest id ("QuestID"), args[1] its absolute progress
/// ("Progress"). An answer with "QuestData" replaces the quest list (and its "ResetTime" the
/// reset time); any other answer changes nothing.
class DataTextQuestProgress : public DataBase {
 public:
  RequestController::Request GetRequestType() const override { return RequestController::Request::TextQuestProgress; }
  void LoadData(DataCallback callback, const DataArgs& args = {}) override;
  void ParseJson(const engine::Json& json) override;
};

/// "/quest/getloot": args[0] the quest id ("QuestID"). A confirming answer {"DailyQuest": {"ID"}}
/// marks that quest collected and hands out its reward; an empty answer, one with "error" or
/// one without the quest's id is a failure.
class DataTextQuestComplete : public PaidRequest {
 public:
  DataTextQuestComplete() : PaidRequest(PaidOutcome::Refused) {}
  RequestController::Request GetRequestType() const override { return RequestController::Request::TextQuestComplete; }
  void LoadData(DataCallback callback, const DataArgs& args = {}) override;
  /// A blank answer ({} or every member null, {"error": null} among them, which the transport
  /// has asked for once more) leaves the take not confirmed; then one with an "error" key or
  /// without "DailyQuest"."ID" is the server's refusal; {"DailyQuest": {"ID"}} takes the reward:
  /// the quest is marked collected and its reward kept. Then the common tail.
  void ParseJson(const engine::Json& json) override;

  /// The reward of the quest the last successful answer completed (empty for a quest that is
  /// not in today's list).
  Menu::LootPtr lootReward = std::make_shared<Menu::Loot>();
  /// That quest's id.
  int32_t idQst = 0;
};
