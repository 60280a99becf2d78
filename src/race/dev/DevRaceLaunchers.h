#pragma once
// Developer builds only: two scenes that start a race without the menu, the server or a player
// account. The race launcher puts a chosen car on a chosen map, optionally against one recorded
// opponent; the playback launcher replays one recorded track on its map. Both build the race
// hand-off record by hand and load the race scene.
//
// Racing::Menu shares its name with the menu framework's namespace, so code here names that
// namespace ::Menu.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "track/BotRout.h"

class CarSetting;
class CarSettingsUpgrade;
class CrossGameplayData;

namespace Racing {

/// One entry of the race launcher's list.
struct MapMenu {
  /// The map template name.
  std::string nameMap;
  /// The car to drive, by its settings name.
  std::string carSetting;
  /// A recorded opponent asset (gzip JSON, path under assets/); empty for none.
  std::string botRecordZip;
};

/// A recorded opponent as its asset holds it.
struct RecordedOpponent {
  int mapId = 0;
  int carId = 0;
  std::shared_ptr<Gameplay::BotRout> track;
};

/// Reads a recorded-opponent asset: gzip of {"MapID", "Car": {"ID"}, "Track": Base64}; none,
/// with a log line, when any part is missing or broken.
std::optional<RecordedOpponent> ReadRecordedOpponent(const std::string& assetPath);

/// An opponent's per-race record replaying a track.
std::shared_ptr<CarSettingsUpgrade> BotUpgrade(std::shared_ptr<Gameplay::BotRout> track);

class Menu : public engine::Component {
 public:
  /// Authored: "maps": [{"nameMap", "carSetting", "botRecordZip"}].
  void Configure(const engine::Json& values) override;
  /// Builds the hand-off record of entry index and loads the race scene.
  void ClickOnMapV3(int index);
  void ChangeScene();
  void ClickInRace() { ChangeScene(); }

  /// The record of entry index, without loading anything (null for a bad index).
  std::shared_ptr<CrossGameplayData> BuildRecord(int index) const;

  std::vector<MapMenu> maps;
  /// Set once per run by the first launcher.
  static bool isInitGame;

 protected:
  void Start() override;
};

class MenuBotsPlayback : public engine::Component {
 public:
  /// Authored: "botRecordBytes" (recorded-opponent asset path under assets/).
  void Configure(const engine::Json& values) override;
  void Load();
  void ChangeScene();
  std::shared_ptr<CrossGameplayData> BuildRecord() const;

  std::string botRecordBytes;

 protected:
  void Start() override;
};

/// Scene names the launchers load.
inline constexpr const char* kRaceSceneName = "Race";

}  // namespace Racing
