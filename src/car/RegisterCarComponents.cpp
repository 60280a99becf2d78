/*
 * Binds component classes to the string names under which templates know them, in one run of
 * independent calls that keep no state here. The name is a literal of its own, not derived from
 * the C++ type, so renaming a class leaves its key as it was, while changing a key cuts off
 * templates that still use the old one.
 */
#include "car/RegisterCarComponents.h"

#include "car/CameraController.h"
#include "car/CarController.h"
#include "car/CarFXController.h"
#include "car/CarsWheeledVisualize.h"
#include "car/CarData.h"
#include "car/CarDrawables.h"
#include "car/Engine.h"
#include "car/MapInteraction.h"
#include "car/Rotate.h"
#include "car/Skills.h"
#include "car/Wheel.h"
#include "car/Zones.h"
#include "engine/core/Templates.h"
#include "track/GroundDrawable.h"
#include "track/DevRaceHost.h"
#include "track/InteractionItems.h"
#include "track/ItemsOnMap.h"
#include "track/MapsManager.h"
#include "track/Parallax.h"
#include "track/Props.h"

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
  // These four types live in the Gameplay namespace but are registered under bare names, unlike
  // the prefixed entries further down. Adding the prefix here would change the key, and the
  // templates would have to change with it.
  Templates::RegisterComponent<Gameplay::MapController>("MapController");
  Templates::RegisterComponent<Gameplay::MapsManager>("MapsManager");
  Templates::RegisterComponent<Gameplay::GroundDrawable>("GroundDrawable");
  Templates::RegisterComponent<Gameplay::DevRaceHost>("DevRaceHost");
  // Seeing the race and the track coming alive.
  Templates::RegisterComponent<CarsWheeledVisualize>("CarsWheeledVisualize");
  Templates::RegisterComponent<CarFXController>("CarFXController");
  // The concrete skills are registered one by one; their shared base SkillBase has a pure virtual
  // SkillClick, so no object of it could be created.
  Templates::RegisterComponent<SpeedUpSkill>("SpeedUpSkill");
  Templates::RegisterComponent<JumpSkill>("JumpSkill");
  Templates::RegisterComponent<WheelBigSkill>("WheelBigSkill");
  Templates::RegisterComponent<CameraController>("CameraController");
  Templates::RegisterComponent<ParallaxController>("ParallaxController");
  Templates::RegisterComponent<ParallaxLayer>("ParallaxLayer");
  // Zone keys follow the class's namespace: ice, wood, stone and roof carry the prefix, while
  // sand, marsh and water are global classes with plain names.
  Templates::RegisterComponent<Gameplay::IceZone>("Gameplay::IceZone");
  Templates::RegisterComponent<SandZone>("SandZone");
  Templates::RegisterComponent<MarshZone>("MarshZone");
  Templates::RegisterComponent<WaterZone>("WaterZone");
  Templates::RegisterComponent<Gameplay::WoodZone>("Gameplay::WoodZone");
  Templates::RegisterComponent<Gameplay::StoneZone>("Gameplay::StoneZone");
  Templates::RegisterComponent<Gameplay::RoofZone>("Gameplay::RoofZone");
  Templates::RegisterComponent<StaticProp>("StaticProp");
  Templates::RegisterComponent<BalancerProp>("BalancerProp");
  // The key repeats the class's own spelling, as XYosInteractionItem does below, so class and
  // template stay easy to match.
  Templates::RegisterComponent<DemageProp>("DemageProp");
  Templates::RegisterComponent<Gameplay::CoinOnMap>("Gameplay::CoinOnMap");
  Templates::RegisterComponent<Gameplay::SkinOnMap>("Gameplay::SkinOnMap");
  Templates::RegisterComponent<XPosInteractionItem>("XPosInteractionItem");
  Templates::RegisterComponent<XYosInteractionItem>("XYosInteractionItem");
  Templates::RegisterComponent<Gameplay::Interaction>("Gameplay::Interaction");
}
