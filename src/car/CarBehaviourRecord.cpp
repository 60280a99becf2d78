/*
 * Fills two lists in the car's data: timed samples of body and wheels, and pedal changes. Init
 * hooks the recorder to the manager, the race UI and the car, and empties both lists. OnGo opens
 * the recording, LateUpdate takes the samples, and the pedal handlers append on their own whenever
 * isActive is set. Finishing or running out of fuel only starts a countdown, so recording goes on
 * for a while before LateUpdate closes it.
 */
#include "car/CarBehaviourRecord.h"

#include "car/CarController.h"
#include "car/CarData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"

// The car must not be null, while the manager may be; OnGo is then not subscribed and has to be
// called directly.
void CarBehaviourRecord::Init(CarController* car, Gameplay::ICarRaceManager* manager) {
  carController = car;
  gameplayManager = manager;
  auto go = engine::Action<>::Bind(this, &CarBehaviourRecord::OnGo);
  auto fin = engine::Action<>::Bind(this, &CarBehaviourRecord::OnFinish);
  if (manager) {
    // Removing before adding keeps a repeated Init from starting the recording twice on one
    // signal.
    manager->onGo.Remove(go);
    manager->onGo.Add(go);
    if (auto* ui = manager->GetUiManager()) {
      ui_ = ui;
      ui->gazActionPress.Add(engine::Action<bool>::Bind(this, &CarBehaviourRecord::GazPress));
      ui->breakActionPress.Add(engine::Action<bool>::Bind(this, &CarBehaviourRecord::BreakPress));
    }
  }
  car->onCarFinished.Remove(fin);
  car->onCarFinished.Add(fin);
  car->onUserFuelEnd.Remove(fin);
  car->onUserFuelEnd.Add(fin);
  if (car->carData) {
    car->carData->listCarStampBehaviurs->clear();
    car->carData->listCarStampControls->clear();
  }
}

void CarBehaviourRecord::OnGo() {
  isActive = true;
  timeRecord = 0;
  timerElapse = 0;
  // This gives the list a first sample at time 0; LateUpdate adds its own only after 0.1 s has
  // built up.
  SaveSnapshot();
  engine::Log::Debug("time record start ", engine::Time::GameTime());
}

void CarBehaviourRecord::OnFinish() {
  isActiveToStop = true;
  engine::Log::Debug("finish RACE ", engine::Time::GameTime());
}

void CarBehaviourRecord::SaveSnapshot() {
  auto* car = carController.Get();
  if (!car || !car->carData) return;
  engine::Transform& body = car->GetTransform();
  CarStampBehaviur s(timeRecord, body.Position().XY(), TrackQuaternion::FromZDegrees(body.Rotation()));
  // A car without this wheel body still gets its sample; the wheel values just stay as the stamp's
  // constructor left them.
  if (auto* f = car->FrontWheelBody()) {
    s.fWS = f->GetTransform().LocalPosition().y;
    s.fWV = f->AngularVelocity();
  }
  if (auto* r = car->RearWheelBody()) {
    s.rWS = r->GetTransform().LocalPosition().y;
    s.rWV = r->AngularVelocity();
  }
  car->carData->listCarStampBehaviurs->push_back(s);
}

void CarBehaviourRecord::LateUpdate() {
  if (!isActive) return;
  const float dt = engine::Time::DeltaTime();
  if (isActiveToStop) {
    timerToStop -= dt;
    // There is no return after stopping, so a sample already due is still saved in this frame.
    if (timerToStop <= 0) {
      isActive = false;
      isActiveToStop = false;
      timerToStop = 3;
    }
  }
  // A small allowance keeps accumulated float time from skipping a sample.
  if (timerElapse >= 0.1f - 1e-5f) {
    // Subtracting instead of zeroing carries the excess over, so the spacing does not drift. With
    // frames of 0.016 s the timer reaches 0.112 after seven, the next call saves a sample and
    // 0.012 remains. At most one sample is saved per frame.
    timerElapse -= 0.1f;
    SaveSnapshot();
  }
  timerElapse += dt;
  timeRecord += dt;
}

void CarBehaviourRecord::GazPress(bool pressed) {
  // The flag is stored even while nothing is being recorded, so a pedal held before the start is
  // right in the next record.
  uiInputData.forceDirForward = pressed;
  SendInputData(uiInputData);
}

void CarBehaviourRecord::BreakPress(bool pressed) {
  uiInputData.forceDirBack = pressed;
  SendInputData(uiInputData);
}

void CarBehaviourRecord::SendInputData(const UiInputData& data) {
  if (!isActive) return;
  auto* car = carController.Get();
  if (!car || !car->carData) return;
  // Pedal records carry the game clock, while the samples carry timeRecord, which starts at 0 on
  // the go signal.
  car->carData->listCarStampControls->emplace_back(static_cast<float>(engine::Time::GameTime()), data.forceDirForward,
                                                   data.forceDirBack);
}

void CarBehaviourRecord::OnDestroy() {
  if (auto* ui = ui_.Get()) {
    ui->gazActionPress.Remove(engine::Action<bool>::Bind(this, &CarBehaviourRecord::GazPress));
    ui->breakActionPress.Remove(engine::Action<bool>::Bind(this, &CarBehaviourRecord::BreakPress));
  }
  if (auto* m = gameplayManager.Get()) m->onGo.Remove(engine::Action<>::Bind(this, &CarBehaviourRecord::OnGo));
}
