#pragma once
// The bot-playback developer scene's small display: a point and a percentage that follow the
// racers along the track, and a slider that sets the game's speed.
#include <string>

#include "core/WidgetBinding.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class RectTransform;
class Slider;
class Text;
}  // namespace engine

namespace Gameplay {
class GameplayManagerBase;
}

class BPMUiManager : public engine::Component {
 public:
  /// Paths from the scene root (or below this object): {"sliderTimeScale", "percent",
  /// "botprogressPoint"}.
  void Configure(const engine::Json& values) override;

  /// Finds the race manager on this object and starts following the racers.
  void Init();
  /// The slider's handler: the game runs at the slider's value (the argument is not read).
  void SliderTimeScaleChange(float value);
  std::string PercentText() const;

  /// Half the width the point travels, canvas units (it runs from -260 to +260).
  static constexpr float kHalfWidth = 260;

 protected:
  void Awake() override;

 private:
  engine::Routine ProgressControl();

  engine::Ref<engine::Slider> sliderTimeScale;
  engine::Ref<engine::Text> percent;
  engine::Ref<engine::RectTransform> botprogressPoint;
  engine::Ref<Gameplay::GameplayManagerBase> gameplayManager;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  engine::RoutineHandle progress_;
};

