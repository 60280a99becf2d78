#pragma once
// The track progress strip across the top of the race screen: one marker per racer slides from
// the strip's left end (start line) to its right end (finish line), and a slider shows the
// player's own progress. In the tutorial race it also reports the progress to analytics in
// steps. Two small components of the race templates that nothing drives sit here as well.
#include <string>
#include <vector>

#include "core/WidgetBinding.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "race/missions/CarStatus.h"

namespace engine {
class Image;
class Slider;
class Text;
}  // namespace engine

namespace Gameplay {

class GameplayManagerBase;

class MapProgress : public engine::Component {
 public:
  /// Units between the strip's two ends; the markers travel from -kHalfWidth to +kHalfWidth.
  static constexpr float kStripWidth = 768.f;

  /// {"progressLiderbords": [paths of the racer markers, in leaderboard order],
  ///  "userPosSlider": path, "line": path, "shadowline": path}
  void Configure(const engine::Json& values) override;

  /// sendProgressEvery: the percent step of the progress reports (100: none).
  void Init(GameplayManagerBase* manager, int sendProgressEvery);
  /// Shows or hides the strip, its shadow and slider, and the markers of the racers there are.
  void SetProgressLiderbordActive(bool active);
  /// The latest racer percentage, truncated toward zero.
  int GetCurrentProgressUser() const { return static_cast<int>(percentProgress); }

  /// One racer's percentage of the track: 100 at most, below 0 behind the start line, and 0 for
  /// a track without a length (or without a finish line, -1) rather than a division by it.
  static float ProgressPercent(float pos, float start, float finish);
  /// The analytics key of a progress report ("loader6_hardtutor_progress-" and three digits).
  static std::string ProgressEventKey(int percent);

  /// One update of every marker, the slider and the reports from the racers' positions (the
  /// routine runs it once a frame; start and finish are the track's lines).
  void UpdateMarkers(const CarsLiderboard& board, float start, float finish);

  size_t MarkerCount() const { return progressLiderbords.size(); }
  engine::Image* Marker(size_t i) const { return i < progressLiderbords.size() ? progressLiderbords[i].Get() : nullptr; }
  engine::Slider* UserSlider() const { return userPosSlider.Get(); }
  bool IsWork() const { return isWork; }
  int LastSendProgress() const { return lastSendProgress; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Routine ProgressControl();
  void OnStage1();
  void OnFinishGame();
  size_t RacerCount() const;
  void ShowMarkers(bool show);

  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};

  std::vector<engine::Ref<engine::Image>> progressLiderbords;
  engine::Ref<engine::Slider> userPosSlider;
  engine::Ref<engine::Image> line, shadowline;
  bool isWork = false;
  float percentProgress = 0;
  engine::RoutineHandle progressRoutine_;
  engine::Ref<GameplayManagerBase> gameplayManager;
  int lastSendProgress = 0, sendProgressEvery = 100;
  float stripHeight_ = 0;
  engine::Action<> stage1Handler_, finishHandler_;
};

}  // namespace Gameplay

/// A leaderboard name plate of the race templates (nothing drives it).
class NameLiderbord : public engine::Component {
 public:
  engine::Ref<engine::Text> nameUser;
  engine::Ref<engine::Image> flagIcon;
  void SetPosition(int layer) { (void)layer; }
};

namespace Gameplay {
/// A level label of the race templates (nothing calls it).
class LevelAndRaceStatus : public engine::Component {
 public:
  /// {"status": path of the text (default: this object)}
  void Configure(const engine::Json& values) override;
  /// Writes "L - " and the level.
  void SetlevelAndRace(int level);

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::Text> status;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};
}  // namespace Gameplay
