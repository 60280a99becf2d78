#pragma once
// The title over a car: the driver's nickname and flag. It follows its car each frame; a
// rival's title fades in and out with its distance along the track to the player's car, and the
// player's own shows from the countdown on.
#include <string>

#include "car/RaceHooks.h"
#include "core/CarCurve.h"
#include "core/WidgetBinding.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace Gameplay {

class GameplayManagerBase;

class CarTitle : public engine::Component, public ICarTitle {
 public:
  /// What the template authors.
  struct Settings {
    /// Opacity by the distance (world units along the track) to the watched car.
    CarCurve faderCurve = CarCurve::Constant(1);
  };
  /// {"faderCurve": curve, "nameUser", "flag", "label": paths of the name text, the flag picture
  ///  and the element that carries both, below the title's object; the element is placed on
  ///  screen over the car}
  void Configure(const engine::Json& values) override;
  const Settings& GetSettings() const { return settings_; }

  void Init(CarController& car, ICarRaceManager& manager, const std::string& name, const std::string& country) override;
  void SetAlpha(float alpha) override;
  void SetPosition(float x, float y) override;
  void StartWatchedTarget(int targetCarId) override;
  static std::string TruncateUserName(const std::string& name);

  std::string ShownName() const;
  float Alpha() const { return alpha_; }
  /// The element with the name and the flag, placed over the car.
  engine::RectTransform* Label() const { return label_.Get(); }
  bool IsWatching() const { return isChack; }

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  void PlaceLabel();

  Settings settings_;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  engine::Ref<engine::Text> nameUser;
  engine::Ref<engine::Image> flag;
  engine::Ref<engine::RectTransform> label_;
  engine::Ref<GameplayManagerBase> gameplayManager;
  engine::Color nameColorDef = engine::Color::White(), flagColorDef = engine::Color::White();
  engine::Ref<engine::GameObject> carTransform;
  float bodyCarMaxHeight = 0;
  bool isChack = false;
  int carId = 0, targetCarId_ = 0;
  float alpha_ = 0;
};

}  // namespace Gameplay
