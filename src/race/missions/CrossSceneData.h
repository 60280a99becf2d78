#pragma once
// The race hand-off between the menu and the race scene: one pending race record kept in a
// static slot that survives the scene load, and the recorded-track codec (an MS-NRBF object
// stream of "Gameplay.BotRout" with generic lists of "CarStampControl" and "CarStampBehaviur",
// in Base64 when it goes through JSON).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/MissionTypes.h"
#include "race/missions/CarStatus.h"
#include "track/BotRout.h"

class CarSetting;
class CarSettingsUpgrade;
class GaragePrepareMissionBase;
class ParentView;

/// The race set-up: index 0 of both lists is the player's car, then the opponents in the order
/// of the race-start answer.
class RaceInfo {
 public:
  std::vector<std::shared_ptr<CarSetting>> carsSettings;
  /// Index-aligned with carsSettings.
  std::vector<std::shared_ptr<CarSettingsUpgrade>> carSettingsUpgrades;
  int32_t userCarId = 0;
  std::string mapName;
  int32_t qualityMap = 0;
  int32_t mapID = 0;
  bool isTutorialActive = false;
};

/// The race result.
class RaceFinish {
 public:
  int32_t carID = 0;
  /// The player's race time in milliseconds from the go signal; 0 when lost by fuel or skipped.
  int32_t secontFinish = 0;
  /// The player's place 1..4; 4 means lost.
  int32_t rankFinish = 0;
  bool isUser = false;
  bool isSaveTrack = true;
  bool isDie = false;
  bool isExit = false;
  bool isFuelEnd = false;
  bool isX2 = false;
  bool isBoostTaked = false;
  /// Percent of the track covered when the car was lost (0 in every race).
  int32_t procTrackAccident = 0;
  std::vector<Gameplay::CarStatus> carStatuses;
  /// The player's recorded track, shared with the car that recorded it.
  std::shared_ptr<std::vector<CarStampBehaviur>> carStampBehaviurs = std::make_shared<std::vector<CarStampBehaviur>>();
  std::shared_ptr<std::vector<CarStampControl>> carStampControls = std::make_shared<std::vector<CarStampControl>>();
};

/// The pending race as the race scene reads it.
class ICrossToGameplayData {
 public:
  virtual ~ICrossToGameplayData() = default;
  virtual void AddRaceInfo(std::shared_ptr<RaceInfo> info) = 0;
  virtual RaceInfo& GetRaceInfo() = 0;
  virtual const std::string& GetMapName() const = 0;
  virtual int GetQualityMap() const = 0;
  virtual Menu::GameplayModType GetGameplayModeType() const = 0;
  virtual Menu::MissionPrepareType GetMissionPrepareType() const = 0;
  virtual GaragePrepareMissionBase* GetGPM() const = 0;
  virtual bool IsRecordTrack() const = 0;
  virtual void StartRequestToServer(std::function<void(bool)> callback) = 0;
};

/// The pending race as the menu reads its result.
class ICrossFromGameplayData {
 public:
  virtual ~ICrossFromGameplayData() = default;
  virtual void SetX2Reward(bool x2) = 0;
  virtual bool IsX2Reward() const = 0;
  virtual void AddRaceFinish(std::shared_ptr<RaceFinish> finish) = 0;
  virtual RaceFinish& GetRaceFinish() = 0;
  /// The menu view to reopen after the race; null when the mission names none.
  virtual std::shared_ptr<ParentView> GetParentViewToOpen() const = 0;
  virtual void FinishRequestToServer(std::function<void(bool)> callback) = 0;
};

/// The pending race record. The mode questions forward to the mission object; without one (a
/// developer sandbox) the race counts as a campaign race that records its track.
class CrossGameplayData : public ICrossToGameplayData, public ICrossFromGameplayData {
 public:
  CrossGameplayData();

  std::shared_ptr<RaceInfo> listRace;
  std::shared_ptr<RaceFinish> raceComplete;
  bool isX2Reward = false;
  std::shared_ptr<GaragePrepareMissionBase> garagePrepareMission;

  void SetGPM(std::shared_ptr<GaragePrepareMissionBase> mission) { garagePrepareMission = std::move(mission); }

  // ICrossToGameplayData
  void AddRaceInfo(std::shared_ptr<RaceInfo> info) override;
  RaceInfo& GetRaceInfo() override { return *listRace; }
  const std::string& GetMapName() const override { return listRace->mapName; }
  int GetQualityMap() const override { return listRace->qualityMap; }
  Menu::GameplayModType GetGameplayModeType() const override;
  Menu::MissionPrepareType GetMissionPrepareType() const override;
  GaragePrepareMissionBase* GetGPM() const override { return garagePrepareMission.get(); }
  bool IsRecordTrack() const override;
  void StartRequestToServer(std::function<void(bool)> callback) override;

  // ICrossFromGameplayData
  void SetX2Reward(bool x2) override { isX2Reward = x2; }
  bool IsX2Reward() const override { return isX2Reward; }
  void AddRaceFinish(std::shared_ptr<RaceFinish> finish) override;
  RaceFinish& GetRaceFinish() override { return *raceComplete; }
  std::shared_ptr<ParentView> GetParentViewToOpen() const override;
  void FinishRequestToServer(std::function<void(bool)> callback) override;
};

class CrossSceneData {
 public:
  /// Stores the record, replacing any earlier one.
  static void CreateGameplayData(std::shared_ptr<CrossGameplayData> record);
  /// The pending race record itself (null while none is pending), for the mission objects that
  /// fill in its result.
  static CrossGameplayData* GetCrossGameplayData() { return crossGameplay.get(); }
  static ICrossToGameplayData* GetToGameplayData();
  static ICrossFromGameplayData* GetFromGameplayData();
  static void DeleteCrossGameplayData();

  /// gzip (RFC 1952) at the best compression level.
  static std::vector<uint8_t> Compress(std::span<const uint8_t> bytes);
  /// The bytes gunzipped (capped); nullopt and a log line when they are not gzip data.
  static std::optional<std::vector<uint8_t>> Decompress(std::span<const uint8_t> bytes);

  /// The library name the track classes are written with.
  static const std::string& TrackLibrary();

  /// A new track of the two lists (carID 0), as standard Base64 of its stream.
  static std::string SerializeCarStampClassToBase64(const std::vector<CarStampBehaviur>& behaviurs,
                                                    const std::vector<CarStampControl>& controls);
  /// The track of a Base64 stream; null and a log line when the text is not Base64, the bytes
  /// are not a valid stream, or the root is not a "Gameplay.BotRout".
  static std::shared_ptr<Gameplay::BotRout> DeserializeCarStampBase64ToClass(std::string_view text);

  static std::vector<uint8_t> SerializeCarStampClassToByte(const std::vector<CarStampBehaviur>& behaviurs,
                                                           const std::vector<CarStampControl>& controls);
  static std::shared_ptr<Gameplay::BotRout> DeserializeCarStampByteToClass(std::span<const uint8_t> bytes);

 private:
  /// The pending race; null while none is pending.
  static std::shared_ptr<CrossGameplayData> crossGameplay;
};
