#pragma once
// The mission object that carries one race from its mode screen into the race and back: it asks
// the server to start the race, builds the race set-up in the cross-scene record and, after the
// race, sends the result. Each game mode has its own subclass.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/CarType.h"
#include "data/Loot.h"
#include "race/missions/CrossSceneData.h"
#include "track/BotRout.h"

namespace Menu::Race {
struct RaceOutcome;
enum class OutcomeTarget;
}  // namespace Menu::Race

/// One opponent of a race.
class PrepareBotForRace {
 public:
  int32_t idBot = 0;
  int32_t idCarBot = 0;
  int32_t idAvatar = 1;
  std::string nameBot;
  std::string country;
  /// The opponent's recorded finish time, milliseconds.
  int32_t finishTime = 0;
  /// The content-server file of its recorded track.
  std::string cdnUrl;
  int32_t carLevel = 0, carSet = 0, carStars = 0, carPower = 0;
  /// The downloaded track; null until downloaded.
  std::shared_ptr<Gameplay::BotRout> botRout;
  /// The download of this opponent's track was given up (bad file); it races without a ghost.
  bool isTrackDropped = false;
};

/// One group of opponents of a race-start answer.
class PrepareRace {
 public:
  std::vector<PrepareBotForRace> prepareBotForRaces;
};

/// Cars excluded from the current marathon run, stored as JSON.
class LockCars {
 public:
  std::vector<int32_t> carsID;
};

namespace Menu::Garage {
/// What one race needs from the menu.
class MissionInfo {
 public:
  int32_t userCarID = 0;
  int32_t mapID = 0;
  /// The map quality index; every mode screen sets 0.
  int32_t qualityID = 0;
  Menu::CarType carTypeAccept = Menu::CarType::Non;
  std::vector<int32_t> carIds;
  std::vector<PrepareBotForRace> prepareBotsForRace;
};
}  // namespace Menu::Garage

/// Which fields of the race result a mode fills from the pending record.
struct RaceResultFields {
  /// IsBoostUsed, FailStatus and PercCompleted (the event and tournament leave them at 0).
  bool boostAndFailure = true;
  /// The track only when the record keeps it (isSaveTrack) and it has a sample; else always.
  bool trackWhenSaved = false;
  /// The start answer's opponents in "Bots".
  bool bots = true;
};

class GaragePrepareMissionBase : public std::enable_shared_from_this<GaragePrepareMissionBase> {
 public:
  virtual ~GaragePrepareMissionBase() = default;

  std::function<void()> unlockCallback;

  virtual Menu::MissionPrepareType GetMissionPrepareType() const = 0;
  virtual Menu::GameplayModType GetGameplayModType() const = 0;
  virtual Menu::Garage::MissionInfo& GetMission() = 0;
  virtual void AddMisson(const Menu::Garage::MissionInfo& info) = 0;
  virtual std::shared_ptr<ParentView> GetParentView() const = 0;
  virtual void SetParentView(std::shared_ptr<ParentView> view) = 0;
  virtual bool IsRecordTrack() const = 0;
  virtual int VisualLevel() const = 0;
  virtual int Level() const = 0;
  virtual int CompID() const = 0;
  virtual void SetLockCar(int carID) = 0;
  virtual void ClearLockCars() = 0;
  virtual std::optional<std::vector<int32_t>> GetLockCars() const = 0;
  virtual void StartRequestToServer(std::function<void(bool)> callback) = 0;
  virtual void FinishRequestToServer(std::function<void(bool)> callback) = 0;
  /// Asks the server to start the race; on success stores the race record and loads the race
  /// scene, on failure only calls unlockCallback.
  virtual void StartRace(std::function<void()> unlockCallback);

  /// After a confirmed start: loads the race scene through the loading screen, makes the race
  /// record with this mission and builds the set-up into it (RaceStart).
  void LoadRaceScene();

  /// Builds the race set-up into the pending record (the loading screen is at 40 and goes to 51
  /// at the end, so the record is complete before the race scene loads).
  void RaceStart();

  /// Where the race set-up finds what lives in other parts of the game; each has a default that
  /// reads the package's data, and tests may replace them.
  struct Lookups {
    /// The map template name of a map id (none: the race cannot be set up).
    std::function<std::optional<std::string>(int mapId)> mapName;
    /// The flag picture of a country code ("" when unknown).
    std::function<std::string(const std::string& country)> countryFlag;
    /// A uniform random integer from {0, 1}: opponents on another car than the player's get a
    /// skin when it is 0.
    std::function<int()> coin;
  };
  static Lookups& Hooks();
  /// The hooks reading the package's data.
  static void ResetHooks();

  using ResultFields = RaceResultFields;
  /// What a finish answer gave: its success, the stars (0 unless successful) and the rewards
  /// (none unless successful).
  struct FinishAnswer {
    bool isSuccess = false;
    int32_t stars = 0;
    int32_t level = 0;
    int32_t carId = 0;
    Menu::LootPtr loot, lootChest;
  };
  /// The result JSON of the pending record, with the fields a mode fills.
  std::string BuildResultJson(ResultFields fields = {});

 protected:
  void StartNormalRaceCallback(bool isSuccess);

  /// The race-start request of the server modes for (id, level): on a successful answer the
  /// mission's opponents become the answer's first group and onSuccess runs; then done hears the
  /// answer's success.
  void SendRaceStart(int id, int level, std::function<void()> onSuccess, std::function<void(bool)> done);

  /// Sends the pending record's result for (id, level); onAnswer runs with the answer (also when
  /// there is no record or model to send with: a failed answer).
  void SendRaceFinish(int id, int level, Menu::MissionPrepareType type, bool video, ResultFields fields,
                      std::function<void(const FinishAnswer&)> onAnswer);
};

/// The fields and plain operations that every mode's mission object shares.
class ModeMission : public GaragePrepareMissionBase {
 public:
  explicit ModeMission(Menu::GameplayModType mod) : gameplayMod(mod) {}

  /// Set by the mode screens; not read.
  int32_t countBots = 0;
  std::shared_ptr<ParentView> parentView;
  /// The start request's caller.
  std::function<void(bool)> callbackStart;
  Menu::Garage::MissionInfo missionInfo;
  Menu::GameplayModType gameplayMod;

  Menu::GameplayModType GetGameplayModType() const override { return gameplayMod; }
  Menu::Garage::MissionInfo& GetMission() override { return missionInfo; }
  void AddMisson(const Menu::Garage::MissionInfo& info) override { missionInfo = info; }
  std::shared_ptr<ParentView> GetParentView() const override { return parentView; }
  void SetParentView(std::shared_ptr<ParentView> view) override { parentView = std::move(view); }
  bool IsRecordTrack() const override { return true; }
  void SetLockCar(int) override {}
  void ClearLockCars() override {}
  std::optional<std::vector<int32_t>> GetLockCars() const override { return std::nullopt; }

 protected:
  /// Keeps callback as callbackStart and sends the race-start request for (id, level); onSuccess
  /// runs on a successful answer, after the opponents were taken; then callbackStart.
  void StartRequest(int id, int level, std::function<void(bool)> callback, std::function<void()> onSuccess = {});
  /// Hands the outcome to the parent view through the menu's hooks (the link may be replaced);
  /// what was written, or None without a parent view.
  Menu::Race::OutcomeTarget DeliverOutcome(Menu::Race::RaceOutcome outcome);
};
