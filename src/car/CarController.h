#pragma once
// The hub of a car: gathers its parts, initialises them from the settings and the per-race
// record, routes pedal records to the actors, reports the car's position every frame, burns
// fuel, watches for the car tipping over and puts it back on its wheels.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "car/Actors.h"
#include "car/ICarVisualize.h"
#include "car/RaceHooks.h"
#include "core/CarCurve.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class CarData;
class CarSetting;
class CarSettingsUpgrade;
class Engine;
class Wheel;
class CarBehaviourRecord;
namespace engine {
class Rigidbody2D;
class WheelJoint2D;
}  // namespace engine

class CarController : public engine::Component {
 public:
  /// The body's rectangle in the car's own units: xMax is the front end, yMax the top.
  struct RectBox {
    float xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  };

  /// What the car template authors, read once when the template is built.
  struct Settings {
    int idCar = 0;
    /// Names of the wheel objects the body's two wheel joints connect.
    std::string rearWheel = "wheel_r", frontWheel = "wheel_f";
    /// The body's rectangle in the car's own units.
    RectBox rectBodycar;
    /// Paths of the extra physics parts whose simulation follows the car's.
    std::vector<std::string> phisicsElementOnCar;
  };

  /// {"idCar", "rearWheel", "frontWheel", "rectBodycar": [xMin, xMax, yMin, yMax],
  ///  "phisicsElementOnCar": ["path", ...]}
  void Configure(const engine::Json& values) override;
  const Settings& GetSettings() const { return settings_; }
  /// A race id for an opponent: never a catalogue id (those are positive), never one given before.
  static int NextOpponentRaceId();

  // --- the parts and the race, found when the car wakes and initialised for a race
  engine::Ref<engine::WheelJoint2D> rearWheel, frontWheel;
  /// The car's race id: the catalogue id for the player's car, a negative number unique to
  /// the run for each opponent (see NextOpponentRaceId).
  int idCar = 0;
  engine::Ref<Gameplay::ICarRaceManager> gameplayManager;
  engine::Ref<CarData> carData;
  engine::Ref<Engine> engine;
  engine::Ref<engine::Rigidbody2D> rdBody;
  engine::Ref<Wheel> wheelF, wheelR;
  ICarVisualize* carVisualize = nullptr;
  /// The car is inside a ground zone (the zone's wheel effects apply).
  bool isZoneDetect = false;
  engine::Event<> onUserFuelEnd, onUserCarDie, onCarFinished;
  engine::Event<int> onCarBoostedMod;
  engine::Event<> actionLandingWheels, actionBreakWheels;
  /// The start mode the tachometer gave (see CreateStartModeBoost); -1 before the start.
  int boostMod = -1;
  /// Per wheel (x rear, y front): game time it left the ground, -1 while touching (the wheels
  /// report through WheelCollisionEvent).
  engine::Vector2 wheelCollisionTime{-1, -1};
  /// The start rotation in degrees.
  float defStartRot = 0;
  /// The dashboard's feed (the player's car in a race with a dashboard): the start boost reads
  /// its simulated needle; without one both needles stand at 0.
  engine::Ref<Gameplay::IDashboardFeed> uiParamsUpdater;
  /// The nickname and flag over the car (none when the race gives no title).
  engine::Ref<Gameplay::ICarTitle> carTitle;

  /// The race is on for this car (between the go signal and its finish or stop).
  bool IsGo() const { return isGo; }

  void InitController(const CarSetting& setting, CarSettingsUpgrade& upgrade, Gameplay::ICarRaceManager* manager,
                      bool isNeedRecordRace);
  void InitControllerForMenu(const CarSetting& setting, CarSettingsUpgrade& upgrade);
  void SetRecordRace(bool isRecord);
  /// Places the car at a start pose (rotation in degrees) and restarts its parts.
  void ResetController(engine::Vector3 startPos, float startRotation);
  int AddOrder(int order);
  bool IsBoostZone() const;
  /// Both wheels left the ground at least 0.2 s ago.
  bool IsCarInAir() const;
  bool IsOneWheelInAir() const;
  void ActivePhysics(bool active);
  void ActivePhysicsSubElements(bool active);
  void BotComponentPrepare(bool isMine) { ActivePhysics(isMine); }
  void SetSkin(int id);
  engine::Vector2 LeftWheelPos() const;
  engine::Vector2 RightWheelPos() const;
  engine::Vector2 GetWheelCenter() const { return (LeftWheelPos() + RightWheelPos()) * 0.5f; }
  /// 1 the front joint, 0 the rear; other ids log and give null.
  engine::WheelJoint2D* GetWheelAtID(int id) const;

  /// A ground zone's wheel effects (all null: the map's own again); the car is in a zone while
  /// any list is given.
  void SetZoneEffect(const CarFxList* listWheelsFXMine, const CarFxList* listWheelsFXHide,
                     const CarFxList* listWheelsFXLandingMine, const CarFxList* listWheelsFXLandingHide);
  void ControlEvent(const InputData& inputData);
  void WheelCollisionEvent(int idWheel, int state);
  /// 0 below the tachometer's green zone, 1 inside, 2 above; raises onCarBoostedMod.
  int CreateStartModeBoost();
  bool IsEngineRpmSimulate() const;
  /// The dashboard's race needle, 0..1 (the engine sound follows it).
  float GetTahometerPosition() const { return uiParamsUpdater ? uiParamsUpdater->GetRPMCurrentPos() : 0.f; }

  /// Race stage handlers (subscribed to the race manager's events).
  void OnGo();
  void OnGameStop();
  void OnFinish();
  /// Preparation: an opponent's title starts fading with its distance to the player's car.
  void Stage1();
  /// Countdown: the player's own title shows.
  void Stage2();
  /// The tip-over test (run every 0.1 s of frame time); a tipped car is put back by DieInvoke
  /// one second later.
  void DieChecked();
  /// Puts a tipped car back on its wheels (CarDie).
  void DieInvoke();
  bool IsDying() const { return dying_; }

  // Effect names of the race's map manager for the visuals (none without a race or a map).
  const std::vector<std::string>* GetNameFXGroundFromMap() const;
  const std::vector<std::string>* GetNameFXGraundTraceFromMap() const;
  const std::vector<std::string>* GetNameFXLanding() const;
  std::string GetNameFXSmoke() const;
  std::string GetNameFXDie() const;
  std::string GetNameFXBoost() const;
  std::string GetNameFXTranssmissionChange() const;
  std::optional<std::string> GetNameFXBreak() const;
  const CarCurve* GetCurvePowerFXBreak() const;
  const CarCurve* GetCurveFXLandingPower() const;

  engine::Rigidbody2D* FrontWheelBody() const;
  engine::Rigidbody2D* RearWheelBody() const;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void GatherParts();
  void BindJoints();
  void CarFuelEnd();
  void CarDie();
  void DeactivateCarModuls();
  void InitEvent();
  void RemoveEvents();

  Settings settings_;
  std::vector<engine::Ref<engine::Rigidbody2D>> phisicsElementOnCar;
  std::vector<IActor*> arrActersAvailable;
  IInput* currentInput = nullptr;
  /// Per wheel (x rear, y front): 1 touching, 0 not.
  engine::Vector2 wheelCollisionGroundStatus{0, 0};
  float timeUpdateSecond = 0;
  bool isGo = false;
  engine::Vector3 defStartPos;
  bool isTrFrontWheel = false;
  bool isGameplayManager = false;
  float startRot = 0;
  bool dying_ = false;
  engine::Action<> goHandler_, stopHandler_, stage1Handler_, stage2Handler_;
};
