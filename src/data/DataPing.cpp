/*
 * Turns a ping answer into queued reward popups, mail and friend news, and confirms a reward with
 * the server. ParseJson fills the reward queue first, then passes the news to the installed
 * IPingNews and finishes with the base class. PullAwailableReward hands the queue out one entry at
 * a time; DataRewardConfirm is a separate request that carries only a loot id.
 */
#include "data/DataPing.h"

#include <algorithm>

#include "core/Logger.h"
#include "data/DataArgs.h"
#include "data/DataManager.h"
#include "engine/core/Hook.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"

namespace J = engine::json;

void IPingNews::Mail(const engine::Json& letters) {
  Logger::Log("Ping mail (", letters.size(), " letters) has no mail model in this build");
}

void IPingNews::FriendsAwake(const engine::Json&) {
  Logger::Log("Ping friend news has no friends model in this build");
}

void DataPing::ParseJson(const engine::Json& json) {
  constexpr const char* ctx = "/userdata/redalert";
  isSuccess = json.is_object();
  if (const engine::Json* rewards = json.contains("Rewards") ? J::GetArray(json, "Rewards", ctx) : nullptr)
    ParseRewards(*rewards);
  auto& news = engine::Hook<IPingNews>::Get();
  if (const engine::Json* mail = json.contains("Mail") ? J::GetArray(json, "Mail", ctx) : nullptr) news.Mail(*mail);
  if (const engine::Json* friends = json.contains("FriendsAwake") ? J::GetObject(json, "FriendsAwake", ctx) : nullptr)
    news.FriendsAwake(*friends);
  // Comes after the mail and friend news so that the badges are refreshed from their new state.
  news.RefreshRedAlerts();
  DataBase::ParseJson(json);
}

void DataPing::ParseRewards(const engine::Json& rewards) {
  constexpr const char* ctx = "ping reward";
  for (const auto& r : rewards) {
    if (!r.is_object()) continue;
    const std::string type = J::GetString(r, "Type", "", ctx);
    int view = 0;
    if (type == "userlevelup") view = kPopupLevelUp;
    else if (type == "friendinvite") view = kPopupShareReward;
    else continue;
    const int32_t lootId = J::GetInt(r, "LootID", 0, ctx);
    // Entries already handed out still count until the next pull drops them, so a ping that
    // repeats LootID 7 while its popup is open adds nothing. A missing LootID reads as 0, so at
    // most one such reward waits.
    const bool queued = std::any_of(availableRewards.begin(), availableRewards.end(),
                                    [&](const auto& e) { return e->lootId == lootId; });
    if (queued) continue;
    auto entry = std::make_shared<RewardPoolOpenInfo>();
    entry->lootId = lootId;
    entry->viewType = static_cast<Menu::ViewType>(view);
    entry->loot = Menu::Loot::FromArray(J::GetArray(r, "Loot", ctx));
    if (auto info = r.find("Info"); info != r.end()) entry->extraData = *info;
    availableRewards.push_back(std::move(entry));
  }
  Logger::Log("available ", availableRewards.size());
}

std::shared_ptr<RewardPoolOpenInfo> DataPing::PullAwailableReward() {
  // With A and B queued, the first pull returns A, the second drops A and returns B, and the third
  // drops B and returns null.
  std::erase_if(availableRewards, [](const auto& e) { return e->isOpened; });
  if (availableRewards.empty()) return nullptr;
  availableRewards.front()->isOpened = true;
  return availableRewards.front();
}

void DataRewardConfirm::LoadData(DataCallback callback, const DataArgs& args) {
  parametrsLoadData = {{"LootID", std::to_string(ArgOr<int>(args, 0, 0))}};
  DataBase::LoadData(callback, args);
}

void DataRewardConfirm::ParseJson(const engine::Json& json) {
  isSuccess = json.is_object() && !json.contains("error");
  if (json.is_object()) DataManager::CheckNewCar();
  DataBase::ParseJson(json);
}
