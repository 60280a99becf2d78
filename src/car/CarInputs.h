#pragma once
// The two inputs of a car: the race display's pedals for the player, the recorded track for a
// ghost opponent.
#include "car/Actors.h"
#include "car/RaceHooks.h"
#include "engine/core/Action.h"
#include "engine/core/Math.h"
#include "track/BotRout.h"

class UIInput : public InputBase {
 public:
  UiInputData uiInputData;
  bool isFuelEnd = false;
  engine::Ref<Gameplay::RaceUiEvents> uIGameplayManager;

  void Init(CarController* car, Gameplay::RaceUiEvents* uiManager) override;
  void GazPress(bool pressed);
  void BreakPress(bool pressed);
  void SetInputActive(bool active) override;
  void FuelEnd();
  void Restart() override;

 protected:
  void OnDestroy() override;

 private:
  void SendInputData();
};

class BotInput : public InputBase {
 public:
  UiInputData uiInputData;
  float botTimer = 0;
  size_t controlsIterator = 0, behaviursIterator = 0;
  bool isActiveControls = false, isActiveBehaviurs = false;
  engine::Vector2 targetTmp, bodyTmp;
  float speedMove = 1;  ///< units per second; also the rotation blend rate
  float speedSuspendFront = 1.5f, speedSuspendRear = 1.5f;
  engine::Vector2 trgwf, trgwr;
  bool isBotGo = false;
  engine::Vector2 nextPointPos;

  void Init(CarController* car, Gameplay::RaceUiEvents* uiManager) override;
  void SetInputActive(bool active) override;
  void Restart() override {}
  /// Moves on to the next sample; false when there is none.
  bool SpeedCalc();

 protected:
  void LateUpdate() override;

 private:
  const std::vector<CarStampBehaviur>& Samples() const;
  const std::vector<CarStampControl>& Controls() const;
  engine::Ref<engine::GameObject> front_, rear_;
};
