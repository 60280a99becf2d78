#include "car/RegisterCarComponents.h"

#include "car/CarController.h"
#include "car/CarData.h"
#include "car/CarDrawables.h"
#include "car/Engine.h"
#include "car/Rotate.h"
#include "car/Wheel.h"
#include "engine/core/Templates.h"
#include "track/GroundDrawable.h"
#include "race/DevRaceHost.h"
#include "track/MapsManager.h"

void RegisterCarComponents() {
  using engine::Templates;
  Templates::RegisterComponent<CarController>("CarController");
  Templates::RegisterComponent<CarData>("CarData");
  Templates::RegisterComponent<Engine>("Engine");
  Templates::RegisterComponent<Rotate>("Rotate");
  Templates::RegisterComponent<Force>("Force");
  Templates::RegisterComponent<RotationWheelJoint>("RotationWheelJoint");
  Templates::RegisterComponent<Wheel>("Wheel");
  Templates::RegisterComponent<Brake>("Brake");
  Templates::RegisterComponent<CarBodyDrawable>("CarBodyDrawable");
  Templates::RegisterComponent<WheelDrawable>("WheelDrawable");
  Templates::RegisterComponent<Gameplay::MapController>("MapController");
  Templates::RegisterComponent<Gameplay::MapsManager>("MapsManager");
  Templates::RegisterComponent<Gameplay::GroundDrawable>("GroundDrawable");
  Templates::RegisterComponent<Gameplay::DevRaceHost>("DevRaceHost");
}
