#pragma once
// The campaign's mission object: campaign levels, heroic tries (levels above 1000) and
// loot-search races.
#include <functional>
#include <memory>

#include "race/missions/GaragePrepareMissionBase.h"

namespace Menu::Race {

class CompainGPM : public ModeMission {
 public:
  explicit CompainGPM(Menu::GameplayModType mod = Menu::GameplayModType::Compaign) : ModeMission(mod) {}

  int32_t compaignId = 0;
  /// Above 1000 for a heroic try.
  int32_t compaignLevel = 0;
  bool isRewardX2 = false;
  std::function<void(bool)> callbackToMenu;

  Menu::MissionPrepareType GetMissionPrepareType() const override { return Menu::MissionPrepareType::Compaign; }
  int VisualLevel() const override { return compaignLevel > 1000 ? compaignLevel - 1000 : compaignLevel; }
  int Level() const override { return compaignLevel; }
  int CompID() const override { return compaignId; }
  void StartRequestToServer(std::function<void(bool)> callback) override;
  void FinishRequestToServer(std::function<void(bool)> callback) override;
};

}  // namespace Menu::Race
