#pragma once
// Developer builds only: a panel that sets one car's level, stars, set-up level and built part
// slots on the server. It hangs from a "DEV" button on the garage.
#include <string>
#include <vector>

#include "core/WidgetBinding.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Slider;
class Text;
class Toggle;
}  // namespace engine

class DebugSaveCar : public engine::Component {
 public:
  /// Authored: "panel" (the panel object), "openButton", "closeButton", "saveButton",
  /// "levelDown", "levelUp" (button paths), "togglesParts" (paths, one per part slot),
  /// "sliderAll", "sliderLevel", "sliderStars", "sliderSet", "txtAll", "txtLevel", "txtStars",
  /// "txtSet" (paths).
  void Configure(const engine::Json& values) override;

  void Open(int idCar);
  void Close();
  /// The toggles and sliders show the car's state.
  void UpdateDataCar();
  void LevelButtunsChange(int dir);
  void OnLevelChange();
  void OnStarsChange();
  void OnSetChange();
  /// The overall slider (0..100) sets the three sliders to that share of their maximum and
  /// turns on that share of the part toggles, from the first.
  void OnAllChange();
  /// Sends the car's new state; the panel closes when the server has answered.
  void Save();

  /// The part mask of the toggles: toggle i is bit i.
  int PartMask() const;
  int IdCar() const { return idCar; }
  bool IsOpen() const;
  engine::Slider* SliderAll() const { return sliderAll.Get(); }
  engine::Slider* SliderLevel() const { return sliderLevel.Get(); }
  engine::Slider* SliderStars() const { return sliderStars.Get(); }
  engine::Slider* SliderSet() const { return sliderSet.Get(); }
  std::vector<engine::Toggle*> Toggles() const;

  /// The device-store key of the overall slider's last value.
  static constexpr const char* kSaveKey = "SaveDebugEditorCar";

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OpenForGarageCar();
  engine::Ref<engine::GameObject> panel;
  std::vector<engine::Ref<engine::Toggle>> togglesParts;
  engine::Ref<engine::Slider> sliderAll, sliderLevel, sliderStars, sliderSet;
  engine::Ref<engine::Text> txtAll, txtLevel, txtStars, txtSet;
  int idCar = 0;

  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  std::vector<std::pair<engine::Ref<engine::Slider>, engine::Action<float>>> sliderHandlers_;
};
