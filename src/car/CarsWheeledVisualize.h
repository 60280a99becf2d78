#pragma once
// What the player sees of a car apart from its physics: the body drawings and their order, the
// skin variants (body parts, colours, rims) and every particle effect of the car. The car's
// effects controller, skills and the ground zones drive the effects through ICarVisualize.
#include <string>
#include <vector>

#include "car/ICarVisualize.h"
#include "engine/core/Component.h"

class RotationWheelJoint;
namespace engine {
class WorldDrawable;
}

class CarsWheeledVisualize : public engine::Component, public ICarVisualize {
 public:
  struct DiscBehaviour {
    bool isDiskRotate = true;
    /// The rim's picture.
    std::string diskSprite;
  };
  struct ColorSkin {
    std::vector<engine::Ref<engine::WorldDrawable>> sprites;
    engine::Color color = engine::Color::White();
  };
  struct SkinMod {
    std::string editorName;
    std::vector<DiscBehaviour> discBehaviour;
    std::vector<engine::Ref<engine::GameObject>> carSkin;
    bool isColorSkinEnabled = false;
    std::vector<ColorSkin> colorSkin;
    std::vector<engine::Ref<engine::GameObject>> gosToActive, gosToDisactive;
    engine::Vector2 smokePointLocalPos;
  };
  struct RotationWheels {
    std::vector<engine::Ref<RotationWheelJoint>> wheels;
  };

  /// {"trSmokePoint": "path", "lSprCar": ["path", ...] or "all" (every drawing on and below the
  ///  car), "wheels": [["rim path", ...], ...] (one list per wheel group), "skinsMods": [{
  ///  "editorName", "discBehaviour": [{"isDiskRotate", "diskSprite"}], "carSkin": ["path"],
  ///  "isColorSkinEnabled", "colorSkin": [{"sprites": ["path"], "color"}], "gosToActive",
  ///  "gosToDisactive", "smokePointLocalPos": [x, y]}, ...]}; paths below the car body
  void Configure(const engine::Json& values) override;

  engine::Ref<CarController> _carController;
  engine::Ref<engine::GameObject> trSmokePoint;
  std::vector<SkinMod> skinsMods;
  std::vector<RotationWheels> wheels;
  std::vector<engine::Ref<engine::WorldDrawable>> lSprCar;
  std::vector<engine::Color> initColors;
  CarFxList listFx_wheelGround, listFx_wheelGroundHide;
  /// The current zone's effects (shared with the zone; the car that entered last holds them).
  CarFxList listFx_wheelZone, listFx_wheelZoneHide;
  CarFxList listFx_wheelLandingGraund, listFx_wheelLandingGraundHide;
  CarFxList listFx_wheelZoneLanding, listFx_wheelZoneLandingHide;
  CarFxList listFx_wheelGraundTraces, listFx_wheelGraundTracesHide;
  CarFxList listFx_wheelBreaks;
  engine::Ref<engine::ParticleEmitter> fx_smoke, fx_boost, fx_transmissionChange, fx_Die;
  std::vector<engine::Vector2> wheelsDPHideOffset;

  // ICarVisualize
  void Init(CarController* car) override;
  void SetSkinMod(int idMod) override;
  void SetCustomSticker(const std::string& sprite) override;
  void SetCustomWheels(const std::string& sprite) override;
  void ChangeLayerCar(const std::string& nameLayer) override;
  void ChangeOrderCarOnLevel(int level) override;
  void ChangeOrderCar(int minOrder) override;
  int GetMaxOrder() const override;
  void SetWheelsHideOffset(engine::Vector2 offsetRear, engine::Vector2 offsetFront) override;
  void SyncWheelDetect(engine::Vector2 pos, int wheelId) override;
  void PlayGroundFX(engine::Vector2 pos, int dir, int wheelId, bool isPlay) override;
  void PlayBreakFX(float power, engine::Vector2 pos, int wheelId) override;
  void PlayTraceFX(engine::Vector2 pos, int wheelId, bool isPlay) override;
  void PlayLandingFX(float power, engine::Vector2 pos, int wheelId) override;
  void PlaySmokeFX(bool isPlay) override;
  void PlayBoostFX(bool isPlay) override;
  void PlayTransmissionFX() override;
  void PlayDieFX(bool isPlay) override;
  void SetZoneFX(const CarFxList* listFXwheelZoneMine, const CarFxList* listFXwheelZoneHide,
                 const CarFxList* listFXwheelZoneLandingMine, const CarFxList* listFXwheelZoneLandingHide) override;

  /// Fills lSprCar with every drawing on and below the car, inactive ones included.
  void EditorFindSprites();

  /// The effect kinds a wheel has.
  enum class FxKind { Ground, WheelBreak, Traces, Landing };
  /// A wheel's effect of a kind: the mine slot, or the far-side (hide) slot; none when absent.
  engine::ParticleEmitter* GetWheelFx(FxKind kind, int wheelId, bool hide) const;

 protected:
  void Awake() override;

 private:
  struct SkinPaths {
    std::vector<std::string> carSkin, gosToActive, gosToDisactive;
    std::vector<std::vector<std::string>> colorSprites;
  };
  bool IsInZone() const;
  engine::Vector2 HideOffset(int wheelId) const;
  void PlaceFx(engine::ParticleEmitter* fx, engine::Vector2 pos, float rotation) const;
  /// Puts an effect at the smoke point and plays or stops it.
  void PlayAtSmokePoint(engine::ParticleEmitter* fx, bool isPlay) const;
  void AddFx(CarFxList& list, const std::string& path);

  std::string smokePath_;
  bool findAllSprites_ = false;
  std::vector<std::string> spritePaths_;
  std::vector<std::vector<std::string>> rimPaths_;
  std::vector<SkinPaths> skinPaths_;
};
