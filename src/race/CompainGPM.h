/*
 * Keeps the state of one campaign race between its two server requests and answers the questions
 * about the mission that are asked through the base class. The ids and the doubling flag go into
 * the requests, missionInfo holds the bots that the start answer brings, and the two callbacks
 * wait here for the answers.
 */
#pragma once
// The campaign's mission object: campaign levels, heroic tries (levels above 1000) and
// loot-search races.
#include <functional>
#include <memory>

#include "race/GaragePrepareMissionBase.h"

namespace Menu::Race {

class CompainGPM : public GaragePrepareMissionBase {
 public:
  explicit CompainGPM(Menu::GameplayModType mod = Menu::GameplayModType::Compaign) : gameplayMod(mod) {}

  int32_t compaignId = 0;
  int32_t compaignLevel = 0;
  int32_t countBots = 0;
  std::shared_ptr<ParentView> parentView;
  bool isRewardX2 = false;
  // One slot for each kind of request: a second request made before the answer replaces the
  // callback of the first.
  std::function<void(bool)> callbackStart, callbackToMenu;
  Menu::Garage::MissionInfo missionInfo;
  Menu::GameplayModType gameplayMod;

  Menu::MissionPrepareType GetMissionPrepareType() const override { return Menu::MissionPrepareType::Compaign; }
  Menu::GameplayModType GetGameplayModType() const override { return gameplayMod; }
  Menu::Garage::MissionInfo& GetMission() override { return missionInfo; }
  void AddMisson(const Menu::Garage::MissionInfo& info) override { missionInfo = info; }
  std::shared_ptr<ParentView> GetParentView() const override { return parentView; }
  void SetParentView(std::shared_ptr<ParentView> view) override { parentView = std::move(view); }
  bool IsRecordTrack() const override { return true; }
  // Levels above 1000 show without the offset: 1003 shows as 3, while 1000 stays 1000. Requests
  // send the raw level.
  int VisualLevel() const override { return compaignLevel > 1000 ? compaignLevel - 1000 : compaignLevel; }
  int Level() const override { return compaignLevel; }
  int CompID() const override { return compaignId; }
  void SetLockCar(int) override {}
  void ClearLockCars() override {}
  std::optional<std::vector<int32_t>> GetLockCars() const override { return std::nullopt; }
  void StartRequestToServer(std::function<void(bool)> callback) override;
  void FinishRequestToServer(std::function<void(bool)> callback) override;

  /// The result JSON of the pending record, as this mode sends it.
  std::string BuildResultJson() const;
};

}  // namespace Menu::Race
