/*
 * Turns trigger contacts of car wheels into a swap of wheel effects and, in the pushing zones, a
 * force on the car's body. A contact is resolved to its car by WheelCar and passed to the virtual
 * WheelEnter or WheelExit, which in a pushing zone fill or clear the single record in cars.
 * FixedUpdate reads that record, turns the time left into delta and applies the PushForce of the
 * zone's kind. Init has to run before the first contact, because it reads the settings and fills
 * the effect lists that entering hands out.
 */
#include "car/Zones.h"

#include "car/CarController.h"
#include "car/CarData.h"
#include "car/Wheel.h"
#include "engine/anim/ParticleEmitter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "track/TrackAssets.h"

namespace Gameplay {

namespace {
// The game clock of the current physics step (contact callbacks run inside it).
float Now() {
  // WheelEnter sets the deadline from this clock and FixedUpdate compares against it, so both must
  // keep using the same source.
  return static_cast<float>(engine::Time::InFixedStep() ? engine::Time::FixedTime() : engine::Time::GameTime());
}

const std::string& PathAt(const std::vector<std::string>& paths, size_t i) {
  // Static because a reference to it is returned and must outlive the call.
  static const std::string none;
  return i < paths.size() ? paths[i] : none;
}

float FrictionOf(engine::Rigidbody2D* wheel) {
  auto* c = wheel ? wheel->GetGameObject()->GetComponent<engine::Collider2D>() : nullptr;
  return c ? c->Friction() : 0.f;
}
}  // namespace

// ---------------------------------------------------------------- every zone

const ZoneSettings* ZoneBase::ReadRow(const ZoneDatabase& db, ZoneType type) {
  // Without a row the paths and lists stay as they were and no effects are made.
  const ZoneSettings* row = db.GetZoneSettingsAtID(type);
  if (!row) return nullptr;
  pathFXWheelsGround = row->pathFXWheelsGround;
  pathFXWheelsLanding = row->pathFXWheelsLanding;
  pathFXWheelsTraces = row->pathFXWheelsTraces;
  // Must follow the path assignments, since LoadFX reads them.
  LoadFX();
  return row;
}

// LoadFx, with a small x, is a different function from this overload, so this is no recursion.
engine::ParticleEmitter* ZoneBase::LoadFX(const std::string& path) { return LoadFx(path); }

void ZoneBase::LoadFX() {
  // The first list doubles as the "already made" mark. A second Init therefore updates the paths
  // but keeps the effects of the first.
  if (!listFXGraundMine.empty()) return;
  for (int wheel = 0; wheel < 2; ++wheel) {
    listFXGraundMine.emplace_back(LoadFX(PathAt(pathFXWheelsGround, 0)));
    listFXGraundHide.emplace_back(LoadFX(PathAt(pathFXWheelsGround, 1)));
    listFXLandingMine.emplace_back(LoadFX(PathAt(pathFXWheelsLanding, 0)));
    listFXLandingHide.emplace_back(LoadFX(PathAt(pathFXWheelsLanding, 1)));
  }
  // Traces are indexed by path, not by wheel, and SetDetectZone does not hand them out.
  listFXTraces.emplace_back(LoadFX(PathAt(pathFXWheelsTraces, 0)));
  listFXTraces.emplace_back(LoadFX(PathAt(pathFXWheelsTraces, 1)));
}

void ZoneBase::SetDetectZone(CarController* car) {
  if (car) car->SetZoneEffect(&listFXGraundMine, &listFXGraundHide, &listFXLandingMine, &listFXLandingHide);
}

void ZoneBase::SetUnDetectZone(CarController* car) {
  if (car) car->SetZoneEffect(nullptr, nullptr, nullptr, nullptr);
}

CarController* ZoneBase::WheelCar(engine::Collider2D* collider) {
  if (!collider) return nullptr;
  engine::GameObject* g = collider->GetGameObject();
  // The name test keeps a car's other colliders from counting as an entry or an exit.
  if (g->Name() != "wheel_r" && g->Name() != "wheel_f") return nullptr;
  auto* wheel = g->GetComponent<Wheel>();
  return wheel ? wheel->GetCarController() : nullptr;
}

void ZoneBase::OnTriggerEnter2D(engine::Collider2D* other) {
  if (auto* car = WheelCar(other)) WheelEnter(car);
}

void ZoneBase::OnTriggerExit2D(engine::Collider2D* other) {
  if (auto* car = WheelCar(other)) WheelExit(car);
}

void EffectZone::Init(const ZoneDatabase& db) { ReadRow(db, Type()); }

// ---------------------------------------------------------------- pushing zones

void PushZoneBase::Init(const ZoneDatabase& db) {
  // Without a row the member defaults stay in force: 2 seconds, back force 2, lift 10.
  if (const ZoneSettings* row = ReadRow(db, Type())) {
    durationEffect = row->durationEffect;
    backForce = row->backForce;
    // Ice only brakes; its row's lift is not read.
    if (Type() != ZoneType::IceZone) upForce = row->upForce;
  }
  cars.reset();
}

void PushZoneBase::WheelEnter(CarController* car) {
  SetDetectZone(car);
  // Resistance shortens the push: with durationEffect 2 and r 0.25 it runs out 1.5 seconds from
  // now. The car is dereferenced here, so it must not be null.
  const float r = Reduce(*car);
  // A second wheel entering starts the time again.
  cars = CarInZone{Now() + (durationEffect - durationEffect * r), car};
  OnCarEntered(*car, r);
}

void PushZoneBase::WheelExit(CarController* car) {
  SetUnDetectZone(car);
  // Either wheel leaving ends the push, even with the other still inside.
  cars.reset();
}

void PushZoneBase::FixedUpdate() { Push(Now()); }

void PushZoneBase::Push(float now) {
  if (!cars) return;
  CarController* car = cars->car.Get();
  engine::Rigidbody2D* body = car ? car->rdBody.Get() : nullptr;
  // A car that is gone or has no body gets no force, but its record stays until a wheel leaves or
  // Init runs.
  if (!body) return;
  // Full strength until the last second, then a linear fade: with timeOut 12, delta is 1 at time
  // 10 and about 0.6 at 11.4. After timeOut it stays 0 while the record remains.
  delta = engine::Mathf::Clamp01(cars->timeOut - now);
  body->AddForce(PushForce(body->Velocity()));
}

void IceZone::OnCarEntered(CarController& car, float) {
  rearWheelFriction = FrictionOf(car.RearWheelBody());
  frontWheelFriction = FrictionOf(car.FrontWheelBody());
}

float IceZone::Reduce(const CarController& car) const { return car.carData ? car.carData->iceReduce.Base() : 0.f; }

// Resistance does not weaken this force, it only shortens its time. Velocity (10, 0) with
// backForce 2 and delta 0.5 gives (-10, 0).
engine::Vector2 IceZone::PushForce(engine::Vector2 v) const { return -v * backForce * delta; }

}  // namespace Gameplay

namespace {
constexpr engine::Vector2 kUp{0, 1};
}  // namespace

// A car without carData counts as having no resistance, in all the pushing zones.
float SandZone::Reduce(const CarController& car) const { return car.carData ? car.carData->sandReduce.Base() : 0.f; }
float MarshZone::Reduce(const CarController& car) const { return car.carData ? car.carData->marshReduce.Base() : 0.f; }
float WaterZone::Reduce(const CarController& car) const { return car.carData ? car.carData->waterReduce.Base() : 0.f; }

// The lift of sand and water does not fade: it acts for as long as the car is held.
engine::Vector2 SandZone::PushForce(engine::Vector2 v) const {
  // With v (4, 0), backForce 2, upForce 10, delta 1 and r 0.25, reduceCoeff is 0.75 and the force
  // (-6, 7.5); once delta is 0, (0, 7.5) remains.
  return -v * backForce * delta * reduceCoeff + kUp * upForce * reduceCoeff;
}
engine::Vector2 MarshZone::PushForce(engine::Vector2 v) const {
  return -v * backForce * delta * reduceCoeff + kUp * upForce * delta * reduceCoeff;
}
engine::Vector2 WaterZone::PushForce(engine::Vector2 v) const { return -v * backForce * delta + kUp * upForce; }
