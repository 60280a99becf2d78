/*
 * Sends a campaign race's start and finish requests through the shared mission code and reports
 * both to analytics. FinishRequestToServer turns the server's answer into a RaceOutcome, lets
 * DeliverOutcome find the target it belongs to, names the analytics event by that target and then
 * calls the menu back. In both requests the follow-up work holds the mission weakly and is dropped
 * once the mission is gone.
 */
#include "race/missions/CompainGPM.h"

#include "core/Analytics.h"
#include "engine/core/Hook.h"
#include "race/missions/MissionOutcome.h"

namespace Menu::Race {

namespace {
// The views a campaign race can come from (Menu::ViewType numbers), which name its analytics.
constexpr int kCampaignsView = 3, kSearchLootView = 4;
}  // namespace

void CompainGPM::StartRequestToServer(std::function<void(bool)> callback) {
  std::weak_ptr<GaragePrepareMissionBase> self = weak_from_this();
  StartRequest(compaignId, compaignLevel, std::move(callback), [self] {
    auto s = std::static_pointer_cast<CompainGPM>(self.lock());
    if (!s || !s->parentView) return;
    const int view = engine::Hook<MissionMenuHooks>::Get().ParentViewType(*s->parentView);
    // Campaign 3 at level 1002 gives "3_normalRace_1002" after the prefix; the raw level is used,
    // so heroic tries keep their extra 1000.
    const std::string race = std::to_string(s->compaignId) + "_normalRace_" + std::to_string(s->compaignLevel);
    if (view == kCampaignsView) Menu::Analytics::Send("compaign" + race);
    else if (view == kSearchLootView) Menu::Analytics::Send("search" + race);
  });
}

void CompainGPM::FinishRequestToServer(std::function<void(bool)> callback) {
  callbackToMenu = std::move(callback);
  auto* record = CrossSceneData::GetCrossGameplayData();
  // Read before sending, since the pending record may have been replaced or deleted by the time
  // the answer comes.
  isRewardX2 = record && record->IsX2Reward();
  std::weak_ptr<GaragePrepareMissionBase> self = weak_from_this();
  SendRaceFinish(compaignId, compaignLevel, Menu::MissionPrepareType::Compaign, isRewardX2, {},
                 [self](const FinishAnswer& a) {
                   auto s = std::static_pointer_cast<CompainGPM>(self.lock());
                   if (!s) return;
                   RaceOutcome o;
                   o.mode = Menu::MissionPrepareType::Compaign;
                   o.isSuccess = a.isSuccess;
                   o.stars = a.stars;
                   o.loot = a.loot;
                   if (o.loot) o.loot->isX2Reward = s->isRewardX2;
                   o.lootChest = a.lootChest;
                   o.carId = a.carId;
                   o.level = a.level;
                   const std::string finish = std::to_string(s->compaignId) + "_raceFinish_" +
                                              std::to_string(s->compaignLevel) + "_" + std::to_string(a.stars);
                   switch (s->DeliverOutcome(std::move(o))) {
                     case OutcomeTarget::Campaign:
                       Menu::Analytics::Send("compaign" + finish);
                       break;
                     case OutcomeTarget::SearchLoot:
                       Menu::Analytics::Send("search" + finish);
                       break;
                     default:
                       break;
                   }
                   // Comes last, so the outcome is already delivered when the menu continues; an
                   // unsuccessful answer is passed on too, as false.
                   if (s->callbackToMenu) s->callbackToMenu(a.isSuccess);
                 });
}

}  // namespace Menu::Race
