#pragma once
// Records the player's run: a position sample every 0.1 s of race time and every pedal change,
// into the upgrade record's track lists.
#include "car/Actors.h"
#include "car/RaceHooks.h"
#include "engine/core/Action.h"

class CarBehaviourRecord : public engine::Component {
 public:
  UiInputData uiInputData;
  engine::Ref<CarController> carController;
  engine::Ref<Gameplay::ICarRaceManager> gameplayManager;
  bool isActive = false;
  bool isActiveToStop = false;
  float timerToStop = 3;  ///< seconds of recording left after the finish
  float timerElapse = 0;
  float timeRecord = 0;  ///< seconds since the go signal

  void Init(CarController* car, Gameplay::ICarRaceManager* manager);
  void OnGo();
  void OnFinish();
  void GazPress(bool pressed);
  void BreakPress(bool pressed);
  void SaveSnapshot();
  void SendInputData(const UiInputData& data);

 protected:
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  engine::Ref<Gameplay::RaceUiEvents> ui_;
};
