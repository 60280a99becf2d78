#include "race/missions/RaduderaGPM.h"

#include "engine/core/Hook.h"
#include "race/missions/CrossSceneData.h"
#include "race/missions/MissionOutcome.h"

namespace Menu::Tutorial::Radudera {

void RaduderaGPM::StartRequestToServer(std::function<void(bool)> callback) { callbackStart = std::move(callback); }

void RaduderaGPM::FinishRequestToServer(std::function<void(bool)> callback) {
  // Read before the record goes: a race left from its line-up raced no place.
  auto* record = CrossSceneData::GetFromGameplayData();
  const bool left = record && record->GetRaceFinish().isExit;
  // First, so the menu root reopens the parent view and clears the record.
  if (callback) callback(true);
  Menu::Race::RaceOutcome o;
  o.mode = Menu::MissionPrepareType::None;
  o.isSuccess = true;
  o.isLeft = left;
  o.stars = left ? kLeftStars : kStars;
  auto element = std::make_shared<Menu::LootElement>();
  element->resType = Menu::ResType::Ingredient;
  element->elId = kRewardIngredient;
  element->elCount = kRewardCount;
  o.loot = std::make_shared<Menu::Loot>(element);
  o.GPM = shared_from_this();
  o.level = 1;
  if (callbackToMenu) callbackToMenu();
  engine::Hook<Menu::Race::MissionMenuHooks>::Get().OpenWinScreen(o, parentView);
}

}  // namespace Menu::Tutorial::Radudera
