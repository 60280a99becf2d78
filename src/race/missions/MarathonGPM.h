#pragma once
// The marathon's mission object: one marathon level against its required time, without
// opponents; it also keeps the cars excluded from the current marathon run on the device.
#include <functional>

#include "race/missions/GaragePrepareMissionBase.h"

namespace Menu::Garage {

class MarathonGPM : public ModeMission {
 public:
  explicit MarathonGPM(Menu::GameplayModType mod = Menu::GameplayModType::Marathon) : ModeMission(mod) {}

  int32_t levelId = 0;
  /// The level's required time, milliseconds.
  int32_t reqTime = 0;
  std::function<void(bool)> callbackToMenu;
  /// The player's place in the last run.
  int32_t userFinishRank = 0;

  /// The marathon's id in the race requests.
  static constexpr int kMarathonId = 30;
  /// Device-store key of the excluded cars ({"carsID":[...]}, or empty).
  static constexpr const char* kLockCarsKey = "Marathon LockCars";

  Menu::MissionPrepareType GetMissionPrepareType() const override { return Menu::MissionPrepareType::Marathon; }
  int VisualLevel() const override { return levelId; }
  int Level() const override { return levelId; }
  int CompID() const override { return kMarathonId; }
  bool IsRecordTrack() const override { return false; }
  /// Appends the car to the stored list (an id already listed is appended again).
  void SetLockCar(int carID) override;
  void ClearLockCars() override;
  /// The stored list; none when nothing is stored.
  std::optional<std::vector<int32_t>> GetLockCars() const override;
  void StartRequestToServer(std::function<void(bool)> callback) override;
  /// The result without opponents, its track only when one was kept.
  void FinishRequestToServer(std::function<void(bool)> callback) override;
};

}  // namespace Menu::Garage
