#include "car/CarModule.h"

#include "car/CameraController.h"
#include "car/CarController.h"
#include "car/CarData.h"
#include "car/CarDrawables.h"
#include "car/CarFXController.h"
#include "car/CarsWheeledVisualize.h"
#include "car/Engine.h"
#include "car/MapInteraction.h"
#include "car/Rotate.h"
#include "car/Skills.h"
#include "car/Wheel.h"
#include "car/Zones.h"
#include "core/GameFeatures.h"

void RegisterCarFeature(GameFeatures& f) {
  // the ground zones
  f.Component<Gameplay::IceZone>("Gameplay::IceZone");
  f.Component<SandZone>("SandZone");
  f.Component<MarshZone>("MarshZone");
  f.Component<WaterZone>("WaterZone");
  f.Component<Gameplay::WoodZone>("Gameplay::WoodZone");
  f.Component<Gameplay::StoneZone>("Gameplay::StoneZone");
  f.Component<Gameplay::RoofZone>("Gameplay::RoofZone");
  // the car
  f.Component<CarController>("CarController");
  f.Component<CarData>("CarData");
  f.Component<Engine>("Engine");
  f.Component<Rotate>("Rotate");
  f.Component<Force>("Force");
  f.Component<RotationWheelJoint>("RotationWheelJoint");
  f.Component<Wheel>("Wheel");
  f.Component<Brake>("Brake");
  f.Component<CarBodyDrawable>("CarBodyDrawable");
  f.Component<WheelDrawable>("WheelDrawable");
  f.Component<CarsWheeledVisualize>("CarsWheeledVisualize");
  f.Component<CarFXController>("CarFXController");
  f.Component<SpeedUpSkill>("SpeedUpSkill");
  f.Component<JumpSkill>("JumpSkill");
  f.Component<WheelBigSkill>("WheelBigSkill");
  f.Component<CameraController>("CameraController");
  f.Component<DemageProp>("DemageProp");
  f.Component<Gameplay::Interaction>("Gameplay::Interaction");
}
