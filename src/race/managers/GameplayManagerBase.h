#pragma once
// The race manager of the race scene: loads the cars of the pending race, keeps the
// leaderboard, times the race, decides finishing places and drives the race through its
// stages (preparation, countdown, race, finish window, back to the menu). Each game mode has
// its own subclass; GameplayService adds the one of the pending race's mode.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "car/RaceHooks.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "race/missions/CarStatus.h"
#include "race/missions/CrossSceneData.h"

class CarController;
class CarSetting;
class CarSettingsUpgrade;
namespace engine {
class Transform;
}

namespace Gameplay {

class MapsManager;
class SoundEmitter;
class UIGameplayManagerBase;
class UIGameplayManagerCompaign;

class GameplayManagerBase : public engine::Component, public ICarRaceManager {
 public:
  std::vector<engine::Ref<CarController>> listCarControllers;
  /// Leaderboard by race id, in load order.
  std::vector<std::pair<int, CarStatus>> mapCarsLiderboard;
  engine::Ref<MapsManager> mapsManager;
  engine::Ref<UIGameplayManagerBase> uiManager;
  /// The race's sound player on this object (null in a scene without one).
  engine::Ref<SoundEmitter> soundEmitter;
  /// Game clock at the go signal, seconds.
  double startTime = 0;
  engine::Ref<CarController> carControllerUser;
  bool isRaceActive = false;
  /// The events other race parts subscribe to (the car's own stage events).
  engine::Event<>& actionGo = onGo;
  engine::Event<>& actionFinishGame = onFinishGame;
  engine::Event<>& actionStage1 = onStage1;
  engine::Event<>& actionStage2 = onStage2;
  engine::Event<int> actionCarBostedMod;
  int32_t compID = 0, missionID = 0;

  virtual GaragePrepareMissionBase* GetGPM() const;
  virtual void CarFinish(CarStatus& entry) = 0;
  virtual void InitGame();
  virtual UIGameplayManagerBase* InstanceUiManager() = 0;
  virtual void BaseUpdate() {}
  virtual void Stage1PrepareStart();
  virtual void Stage2ToGo(bool showBanner);
  virtual void Stage3FinishRace();
  virtual void Stage4FinalGame();
  virtual void OnGo();
  virtual void OnGameFinish();

  UIGameplayManagerBase* UIManagerBase() const { return uiManager.Get(); }

  // ICarRaceManager
  void EventCarsState(int idCar, float currPos, const std::function<void()>& onFinish) override;
  void UserFuelEnd() override;
  RaceUiEvents* GetUiManager() override;
  MapsManager* GetMapsManager() override { return mapsManager.Get(); }
  ISoundEmitter* GetSoundEmitter() override;
  /// A new title for a car, from the template "race/CarTitle".
  ICarTitle* GetInstCarTitle() override;
  /// The feat pop-ups on the player's car.
  void AddAchivments(CarController& car) override;

  /// The player gave up after running out of fuel: place 4, time 0, then CarFinish (nothing
  /// when the player's car has crossed the line meanwhile: a race finishes once).
  void SurrendedFuelEnd();
  void SkipRaceForDebug();
  void ClickNextRace();
  void HackRestart();
  void ToMenu();
  /// Recomputes every opponent's place (the player's entry stays).
  void RecalcRanks();
  float GetStartLine() const;
  float GetFinishLine() const;
  void OnCarBoosted(int mode);
  int UserCarId() const { return idCarUser; }
  /// Where the race display goes (the race scene's screen canvas).
  void SetUiScreenCanvParent(engine::GameObject* parent);
  /// The race could not be set up (no map, or a map without a finish point): nothing runs,
  /// the player is told and taken back to the menu, and no result is sent.
  bool IsRaceCancelled() const { return raceCancelled_; }

  /// The leaderboard entry of a race id; null when none.
  CarStatus* Entry(int idCar);
  CarStatus* UserEntry();
  /// 1 plus the entries other than id with a time above 0 and below the entry's.
  int CalcFinishPosition(const CarStatus& entry, int id) const;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  /// Fills the race result from the player's entry and car (every mode's CarFinish does this).
  void WriteUserResult(const CarStatus& entry);
  /// The player's race is over: the result is written, the map plays its effect (the win effect
  /// for place 1) and the finish stage follows at once after a fuel end (the result marked so),
  /// else kFinishWindowDelay seconds later. The tutorial race always plays the win effect and
  /// always waits.
  void FinishUserRace(const CarStatus& entry, bool isTutorial = false);
  /// The start countdown: the light shows its number from its first step and hides it at the
  /// end, where onComplete runs and the go signal is raised; 3 steps 1 s apart, with sound.
  /// Without a light the race goes at once.
  void StartCountdown(std::function<void()> onComplete = {});
  /// Seconds of game time between the player's finish and the finish window.
  static constexpr double kFinishWindowDelay = 2.0;
  /// The running tutorial step's rules for the player's car (its fuel).
  void ApplyTutorialRules(CarController& car);
  /// The player's car is set up: the race camera follows it and its interaction trigger watches
  /// the map's decorations.
  void FollowUserCar(CarController& car);
  /// Drops the pending race, tells the player and goes back to the menu.
  void CancelRace(const std::string& why);

 protected:
  /// Where the race display goes.
  engine::Ref<engine::GameObject> uiScreenCanvParent;

 private:
  int idCarUser = 0;
  bool raceCancelled_ = false;

  // The race set-up's steps (InitGame).
  /// False (and the race cancelled) when the map cannot be loaded or has no finish point.
  bool LoadMap(ICrossToGameplayData& to);
  /// The car of one set-up entry on its start pose; null when it cannot race.
  CarController* SpawnCar(const CarSetting& setting, CarSettingsUpgrade& upgrade, bool record);
  void AddToLeaderboard(const CarController& car, const CarSettingsUpgrade& upgrade);
  void OrderCarDrawing();
};

}  // namespace Gameplay

/// Adds the race manager of the pending race's mode to its own object when the scene starts.
class GameplayService : public engine::Component {
 public:
  /// {"screenCanv": "path"} (the parent of the race UI; default: none).
  void Configure(const engine::Json& values) override;
  engine::Ref<engine::GameObject> screenCanv;
  engine::Ref<Gameplay::GameplayManagerBase> manager;
  void InitScreenCanv();
  /// The mode's name in logs and the automation state ("Campaign", "Event", ...).
  static std::string ModeName(Menu::GameplayModType mode);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::string screenCanvPath_;
};
