#pragma once
// The track progress strip across the top of the race screen: a marker per racer from the start
// line to the finish line. The race displays already create and drive it; the strip itself is
// not drawn yet, so its operations log once and do nothing.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Gameplay {

class GameplayManagerBase;

class MapProgress : public engine::Component {
 public:
  /// sendProgressEvery: the percent step of the progress reports (100: none).
  void Init(GameplayManagerBase* manager, int sendProgressEvery);
  void SetProgressLiderbordActive(bool active);
  /// The latest racer percentage, truncated toward zero.
  int GetCurrentProgressUser() const { return static_cast<int>(percentProgress); }

 private:
  engine::Ref<GameplayManagerBase> gameplayManager;
  float percentProgress = 0;
  int lastSendProgress = 0, sendProgressEvery = 100;
};

}  // namespace Gameplay
