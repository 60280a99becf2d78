#pragma once
// The mission objects of event and tournament races.
#include <functional>

#include "race/missions/GaragePrepareMissionBase.h"

class EventGPM : public ModeMission {
 public:
  explicit EventGPM(Menu::GameplayModType mod = Menu::GameplayModType::Event) : ModeMission(mod) {}

  int32_t eventID = 0;
  /// The mission number within the event.
  int32_t missionID = 0;
  std::function<void(bool)> callbackToMenu;

  Menu::MissionPrepareType GetMissionPrepareType() const override { return Menu::MissionPrepareType::Event; }
  int VisualLevel() const override { return missionID; }
  int Level() const override { return missionID; }
  int CompID() const override { return eventID; }
  void StartRequestToServer(std::function<void(bool)> callback) override;
  /// The result without boost, failure and completion (they stay 0); the event's open-info gets
  /// the stars and reward only from a successful answer.
  void FinishRequestToServer(std::function<void(bool)> callback) override;
};

class TournamentGPM : public ModeMission {
 public:
  explicit TournamentGPM(Menu::GameplayModType mod = Menu::GameplayModType::Tournament) : ModeMission(mod) {}

  int32_t ID = 0;
  int32_t missionID = 0;
  std::function<void(bool)> callbackToMenu;

  Menu::MissionPrepareType GetMissionPrepareType() const override { return Menu::MissionPrepareType::Tournament; }
  int VisualLevel() const override { return missionID; }
  int Level() const override { return missionID; }
  int CompID() const override { return ID; }
  void StartRequestToServer(std::function<void(bool)> callback) override;
  /// Sent as a tournament result, so the finish answer's tournament state reaches its model; the
  /// parent view gets a new tournament open-info whatever the answer.
  void FinishRequestToServer(std::function<void(bool)> callback) override;
};
