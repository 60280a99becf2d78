#pragma once
// A lobby button that starts one race of a mode with the player's car, standing in for the mode
// screens and the car selection until they exist: a campaign level, an event mission, a
// tournament, a marathon level, the tutorial's fast race (no server request) or the playback of
// a packaged recorded run (no server request, no player car).
#include <memory>
#include <string>

#include "core/WidgetBinding.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}
class GaragePrepareMissionBase;

namespace Menu::Race {

class RaceQuickStart : public engine::Component {
 public:
  enum class Mode { Campaign, Event, Tournament, Marathon, Tutorial, Playback };

  /// Authored values, read once.
  struct Settings {
    Mode mode = Mode::Campaign;
    /// The campaign, event or tournament id (the marathon's is fixed).
    int32_t id = 1;
    /// The campaign level, event or tournament mission number, or marathon level.
    int32_t level = 1;
    /// The map of that mission (the race-start answer does not name it).
    int32_t mapId = 1;
    int32_t carId = 1;
    /// Playback: the packaged recorded run (gzip JSON {"MapID", "Car": {"ID"}, "Track"}).
    std::string track;
  };
  /// {"mode": "Campaign" | "Event" | "Tournament" | "Marathon" | "Tutorial" | "Playback", "id",
  ///  "level", "mapId", "carId", "track", "button" (path of the button below this object, "."
  ///  for this object)}
  void Configure(const engine::Json& values) override;
  const Settings& GetSettings() const { return settings_; }

  /// Starts the race; ignored while one is being started.
  void StartRace();

 protected:
  void Awake() override;

 private:
  void SetStarting(bool starting);
  std::shared_ptr<GaragePrepareMissionBase> MakeMission() const;
  /// The record is built here, as the tutorial and the playback launcher build theirs.
  void StartWithoutRequest();
  bool BuildPlaybackRecord();

  Settings settings_;
  bool starting_ = false;
  engine::Ref<engine::Button> button_;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  /// Held here until the race record takes it over: the start answer reaches it weakly.
  std::shared_ptr<GaragePrepareMissionBase> mission_;
};

}  // namespace Menu::Race
