/*
 * Hooks the car feature into GameFeatures: range checks for the settings and template files, and
 * the component types under their names.
 */
#include "car/CarModule.h"

#include "car/CameraController.h"
#include "car/CarController.h"
#include "car/CarData.h"
#include "car/CarDrawables.h"
#include "car/CarFXController.h"
#include "car/CarPhysicsLimits.h"
#include "car/CarsWheeledVisualize.h"
#include "car/Engine.h"
#include "car/MapInteraction.h"
#include "car/Rotate.h"
#include "car/Skills.h"
#include "car/Wheel.h"
#include "car/Zones.h"
#include "core/GameFeatures.h"

void RegisterCarFeature(GameFeatures& f) {
  // A car's settings and its template are checked as they are read, before any value of theirs
  // reaches the physics.
  namespace L = CarPhysicsLimits;
  // The template is passed as a callback, so it is loaded only when a bad setting has a template
  // value to fall back on. The inner lambda holds just a view of the file name, which works
  // because CheckSettingsFile calls it before returning and does not store it.
  f.FileCheck(std::string(L::kSettingsPrefix), [](std::string_view file, engine::Json& doc) {
    L::CheckSettingsFile(file, doc, [file] { return L::TemplateOf(file); });
  });
  f.FileCheck(std::string(L::kTemplatePrefix),
              [](std::string_view file, engine::Json& doc) { L::CheckTemplate(file, doc); });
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
  // The table in CarPhysicsLimits spells Engine, Wheel and CarController the same way and compares
  // them with a component's "type", so a type renamed in the data needs its rows there renamed
  // too.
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
