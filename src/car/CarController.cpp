/*
 * Ties one car together: it finds the joints, actors and visuals on its object, picks player or
 * bot input, and links them to the race manager. InitController must run before the race, because
 * it gathers the parts that the other methods use and subscribes to the manager's signals. OnGo
 * then opens the isGo gate, and Update reports progress and, for the player's car, burns fuel and
 * looks for a rollover. Input records reach the actors through ControlEvent. Wheel contacts are
 * kept as times, from which the in-air tests are answered.
 */
#include "car/CarController.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "car/CarBehaviourRecord.h"
#include "car/CarData.h"
#include "car/CarFXController.h"
#include "car/CarInputs.h"
#include "car/Engine.h"
#include "car/Skills.h"
#include "car/Wheel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/JsonAccess.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/WheelJoint2D.h"
#include "track/MapsManager.h"

namespace {
// Every layer but 0 (the car bodies) and 4 (the wheels): the ground and the track's objects.
constexpr int32_t kDieRayMask = -18;
}  // namespace

void CarController::Configure(const engine::Json& v) {
  Settings& t = settings_;
  const engine::json::Reader r(v, "CarController");
  r.Read("idCar", t.idCar).Read("rearWheel", t.rearWheel).Read("frontWheel", t.frontWheel);
  if (auto* box = r.Find("rectBodycar"); box && box->is_array() && box->size() == 4) {
    float f[4];
    for (size_t i = 0; i < 4; ++i) f[i] = static_cast<float>(engine::json::AsDouble((*box)[i]).value_or(0));
    t.rectBodycar = {f[0], f[1], f[2], f[3]};
  }
  // Emptied before the read so that parts from an earlier Configure do not stay in the list.
  t.phisicsElementOnCar.clear();
  r.Read("phisicsElementOnCar", t.phisicsElementOnCar);
  idCar = t.idCar;
}

void CarController::Awake() { BindJoints(); }

// Finds each wheel joint by the object name of its connected body, as set in the settings. A
// missing wheel is logged and leaves its reference null, so users of the wheel bodies check for
// that. It can run twice, from Awake and again from GatherParts, which is why the part list is
// cleared before it is filled.
void CarController::BindJoints() {
  for (auto* j : GetGameObject()->GetComponents<engine::WheelJoint2D>()) {
    auto* rb = j->ConnectedBody();
    if (!rb) continue;
    const std::string& n = rb->GetGameObject()->Name();
    if (n == settings_.rearWheel) rearWheel = j;
    if (n == settings_.frontWheel) frontWheel = j;
  }
  if (!rearWheel || !frontWheel) engine::Log::Error("car ", GetGameObject()->Name(), " lacks its wheel joints");
  phisicsElementOnCar.clear();
  for (auto& p : settings_.phisicsElementOnCar) {
    auto* t = GetTransform().Find(p);
    auto* rb = t ? t->GetGameObject()->GetComponent<engine::Rigidbody2D>() : nullptr;
    if (rb) phisicsElementOnCar.emplace_back(rb);
    else engine::Log::Warning("car part ", p, " has no rigid body");
  }
}

engine::Rigidbody2D* CarController::FrontWheelBody() const {
  return frontWheel ? frontWheel->ConnectedBody() : nullptr;
}
engine::Rigidbody2D* CarController::RearWheelBody() const { return rearWheel ? rearWheel->ConnectedBody() : nullptr; }

// Collects the components the controller works with; both init methods call it before anything
// else touches carData. The actors are kept as plain pointers, so one added later is not driven
// until this runs again. CarData is created when the object has none, which lets the callers use
// it without a check.
void CarController::GatherParts() {
  if (!rearWheel || !frontWheel) BindJoints();
  arrActersAvailable.clear();
  for (auto& c : GetGameObject()->Components())
    if (auto* a = dynamic_cast<IActor*>(c.get())) arrActersAvailable.push_back(a);
  carVisualize = nullptr;
  for (auto& c : GetGameObject()->Components())
    if (auto* vz = dynamic_cast<ICarVisualize*>(c.get())) {
      // The first visual component found wins.
      carVisualize = vz;
      break;
    }
  carData = GetGameObject()->GetComponent<CarData>();
  if (!carData) carData = GetGameObject()->AddComponent<CarData>();
  engine = GetGameObject()->GetComponent<Engine>();
  if (auto* f = FrontWheelBody()) wheelF = f->GetGameObject()->GetComponent<Wheel>();
  if (auto* r = RearWheelBody()) wheelR = r->GetGameObject()->GetComponent<Wheel>();
  rdBody = GetGameObject()->GetComponent<engine::Rigidbody2D>();
  isTrFrontWheel = true;
}

int CarController::NextOpponentRaceId() {
  // Catalogue ids are positive; opponents count down from -1, so no opponent can take the
  // player's id or another opponent's.
  static int last = 0;
  // Decrementing the smallest int would overflow, which is undefined, so the count starts over and
  // the next id is -1.
  if (last == std::numeric_limits<int>::min()) last = 0;
  return --last;
}

// Sets the car up for a race. The order matters: parts before data, data before the actors that
// are initialised with this controller, and the manager's signals last, when everything they
// switch on exists. The manager may be null, and the car then runs without UI, title or signals.
void CarController::InitController(const CarSetting& setting, CarSettingsUpgrade& upgrade,
                                   Gameplay::ICarRaceManager* manager, bool isNeedRecordRace) {
  gameplayManager = manager;
  isGameplayManager = true;
  GatherParts();
  carData->Init(setting, upgrade);
  if (carVisualize) carVisualize->Init(this);
  for (auto* a : arrActersAvailable) a->Init(this);
  engine::Log::Debug("init origin car id ", setting.id());
  Gameplay::RaceUiEvents* ui = manager ? manager->GetUiManager() : nullptr;
  if (upgrade.isUser) {
    idCar = setting.id();
    currentInput = GetGameObject()->AddComponent<UIInput>();
    uiParamsUpdater = ui ? ui->AddParamsUpdater(*this) : nullptr;
    GetGameObject()->AddComponent<CarFXController>()->Init(this, ui);
    if (carVisualize) carVisualize->SetSkinMod(upgrade.skinMod);
    GetGameObject()->AddComponent<SpeedUpSkill>()->Init(manager, this, upgrade.tierCar);
    if (manager) manager->AddAchivments(*this);
    // Reads gameplayManager, which therefore has to be set by now.
    SetRecordRace(isNeedRecordRace);
  } else {
    if (carVisualize) {
      carVisualize->ChangeOrderCarOnLevel(upgrade.levelOrder);
      carVisualize->SetSkinMod(upgrade.skinMod);
    }
    currentInput = GetGameObject()->AddComponent<BotInput>();
    idCar = NextOpponentRaceId();
  }
  // Only the player's car is simulated; an opponent's bodies are switched off, wheels and parts
  // included.
  ActivePhysics(upgrade.isUser);
  currentInput->Init(this, ui);
  carTitle = manager ? manager->GetInstCarTitle() : nullptr;
  // A title can only come from a manager, so dereferencing the manager here cannot hit null.
  if (auto* title = carTitle.Get()) title->Init(*this, *manager, upgrade.name, upgrade.countryIcon);
  defStartPos = GetTransform().Position();
  defStartRot = GetTransform().Rotation();
  InitEvent();
}

// Prepares a car for display only. isGameplayManager is not set here and no input is added, so
// without a race setup Update returns at once and OnDestroy has no signals to remove.
void CarController::InitControllerForMenu(const CarSetting& setting, CarSettingsUpgrade& upgrade) {
  GatherParts();
  carData->Init(setting, upgrade);
  for (auto* a : arrActersAvailable) a->Init(this);
}

void CarController::SetRecordRace(bool isRecord) {
  auto* rec = GetGameObject()->GetComponent<CarBehaviourRecord>();
  // Asking again for the current state changes nothing, so a running recorder is not initialised
  // twice, which would clear its lists.
  if (isRecord && !rec) {
    rec = GetGameObject()->AddComponent<CarBehaviourRecord>();
    rec->Init(this, gameplayManager.Get());
  } else if (!isRecord && rec) {
    engine::Component::Destroy(rec);
  }
}

void CarController::InitEvent() {
  auto* m = gameplayManager.Get();
  if (!m) return;
  // The bound handlers are kept as members so that RemoveEvents can hand the manager the same
  // ones.
  goHandler_ = engine::Action<>::Bind(this, &CarController::OnGo);
  stopHandler_ = engine::Action<>::Bind(this, &CarController::OnGameStop);
  stage1Handler_ = engine::Action<>::Bind(this, &CarController::Stage1);
  stage2Handler_ = engine::Action<>::Bind(this, &CarController::Stage2);
  m->onGo.Add(goHandler_);
  m->onFinishGame.Add(stopHandler_);
  m->onStage1.Add(stage1Handler_);
  m->onStage2.Add(stage2Handler_);
}

void CarController::RemoveEvents() {
  if (auto* m = gameplayManager.Get()) {
    m->onGo.Remove(goHandler_);
    m->onFinishGame.Remove(stopHandler_);
    m->onStage1.Remove(stage1Handler_);
    m->onStage2.Remove(stage2Handler_);
  }
}

void CarController::OnDestroy() {
  if (isGameplayManager) RemoveEvents();
}

void CarController::Update() {
  if (!isGo || !isTrFrontWheel || !isGameplayManager) return;
  auto* m = gameplayManager.Get();
  if (m) {
    // The callback holds a Ref instead of the bare pointer, so it does nothing if the car is gone
    // by the time it is called. The reported x is the front edge: a car at 100 with xMax 1.2
    // reports 101.2.
    engine::Ref<CarController> self(this);
    m->EventCarsState(idCar, GetTransform().Position().x + settings_.rectBodycar.xMax, [self] {
      if (self) self->OnFinish();
    });
  }
  // Opponents stop here, after reporting their position. An empty tank stops the player's car here
  // too, so CarFuelEnd runs once per emptying and rollovers are no longer tested.
  if (!carData || !carData->isMine || carData->fuel.Current() <= 0) return;
  float dt = engine::Time::DeltaTime();
  timeUpdateSecond += dt;
  // Despite its name, this is the fuel left. Use is 0.5 per second at engine progress 0 and 1 per
  // second at progress 1; a frame of 0.02 s at progress 1 takes 0.02.
  float burned = carData->fuel.Current() - 0.5f * (dt + dt * carData->GetEnginePrcenttProgress());
  carData->fuel.SetCurrent(burned < 0 ? 0.f : burned);
  if (carData->fuel.Current() <= 0) {
    CarFuelEnd();
    return;
  }
  // The rollover test includes a raycast, so it runs about ten times a second instead of every
  // frame.
  if (timeUpdateSecond > 0.1f) {
    timeUpdateSecond = 0;
    DieChecked();
  }
}

void CarController::CarFuelEnd() {
  onUserFuelEnd.Invoke();
  if (auto* m = gameplayManager.Get()) m->UserFuelEnd();
}

void CarController::DieChecked() {
  if (!rdBody) return;
  float rot = rdBody->Rotation();
  // The angle accumulates over whole turns, so a car that has flipped once reads about 360 and
  // passes as well; the ray below decides.
  if (!(rot > 120.f || rot < -120.f)) return;
  // The roof direction from the body's own angle (the transform follows it only after a step).
  float rad = rot * engine::Mathf::Deg2Rad;
  engine::Vector2 up{-std::sin(rad), std::cos(rad)};
  engine::Vector2 origin = rdBody->Position() - up * 0.5f;
  // The ray starts 0.5 behind the centre and ends 1.4 beyond it on the roof side. At 180 degrees
  // up is (0, -1), so it looks for ground under the roof. The mask is ~17: bits 0 and 4 are clear,
  // which keeps the car from hitting itself.
  auto hit = engine::Physics2D::Raycast(origin, up, 1.9f, kDieRayMask);
  if (!hit) return;
  rdBody->SetVelocity({});
  rdBody->SetAngularVelocity(0);
  if (carVisualize) carVisualize->PlayDieFX(true);
  // Closing the gate stops position reports, fuel use and further rollover tests until CarDie
  // opens it again.
  isGo = false;
  dying_ = true;
  // The car is passed as a parameter, not captured: a coroutine copies its parameters into its
  // frame, whereas captures would vanish with the temporary lambda during the wait.
  StartRoutine([](engine::Ref<CarController> self) -> engine::Routine {
    co_await engine::WaitSeconds{1.0};
    if (self) self->DieInvoke();
  }(engine::Ref<CarController>(this)));
}

void CarController::DieInvoke() { CarDie(); }

void CarController::CarDie() {
  dying_ = false;
  if (carVisualize) carVisualize->PlayDieFX(false);
  if (rdBody) {
    rdBody->SetVelocity({});
    rdBody->SetAngularVelocity(0);
  }
  if (carData) carData->numTransmission.SetCurrent(0);
  engine::Vector3 p = GetTransform().Position();
  // The car is put back upright at the same x, 2 units higher, so it drops onto the track.
  // Transform and body are both set, because the transform follows the body only after a step.
  GetTransform().SetPosition({p.x, p.y + 2.f, p.z});
  GetTransform().SetRotation(0);
  if (rdBody) {
    // The body's accumulated angle starts again from upright, so the next test reads 0.
    rdBody->SetRotation(0);
    rdBody->SetPosition({p.x, p.y + 2.f});
  }
  isGo = true;
  onUserCarDie.Invoke();
}

void CarController::OnGo() {
  // Actors are enabled before the input, so the first pedal record finds them active;
  // DeactivateCarModuls goes the other way round.
  for (auto* a : arrActersAvailable) a->SetActiveActor(true);
  if (currentInput) currentInput->SetInputActive(true);
  isGo = true;
}

void CarController::OnFinish() {
  // Controls are off before the listeners hear of the finish. OnGameStop does the same without
  // raising onCarFinished.
  DeactivateCarModuls();
  onCarFinished.Invoke();
}

void CarController::OnGameStop() { DeactivateCarModuls(); }

void CarController::Stage1() {
  auto* m = gameplayManager.Get();
  // Only opponents' titles watch the player's car; the player's own title is left to Stage2.
  if (carTitle && m && !(carData && carData->isMine)) carTitle->StartWatchedTarget(m->UserCarId());
}

void CarController::Stage2() {
  if (carTitle && carData && carData->isMine) carTitle->SetAlpha(1);
}

void CarController::DeactivateCarModuls() {
  // An opponent keeps isGo, so Update goes on reporting its position after its controls are off.
  if (carData && carData->isMine) isGo = false;
  if (currentInput) currentInput->SetInputActive(false);
  for (auto* a : arrActersAvailable) a->SetActiveActor(false);
}

// Puts the car at a start pose at rest, then restarts the actors and the input. isGo and the
// active flags are not touched, so a stopped car still waits for OnGo.
void CarController::ResetController(engine::Vector3 startPos, float startRotation) {
  startRot = startRotation;
  if (rdBody) {
    rdBody->SetVelocity({});
    rdBody->SetAngularVelocity(0);
  }
  GetTransform().SetPosition(startPos);
  GetTransform().SetRotation(startRotation);
  // The body is moved directly only while it is simulated; otherwise the transform alone carries
  // the pose.
  if (rdBody && rdBody->Simulated()) {
    rdBody->SetPosition(startPos.XY());
    rdBody->SetRotation(startRotation);
  }
  // The title sits 0.45 above the body's top edge: with y 2 and yMax 0.8 it goes to 3.25.
  if (carTitle) carTitle->SetPosition(startPos.x, startPos.y + settings_.rectBodycar.yMax + 0.45f);
  for (auto* a : arrActersAvailable) a->Restart();
  if (currentInput) currentInput->Restart();
}

void CarController::ControlEvent(const InputData& inputData) {
  // The record's type selects the receivers: a UiInputData is of type Engine, so an actor set to
  // Force does not get it.
  for (auto* a : arrActersAvailable)
    if (a->GetActorsType() == inputData.inpActorsType) a->Activate(inputData);
}

void CarController::WheelCollisionEvent(int idWheel, int state) {
  // State 1 means contact and stores -1 as a marker in place of a time; any other state stores the
  // moment it was reported. x belongs to the rear wheel (id 0) and y to the front one (id 1), and
  // other ids are ignored.
  float t = state == 1 ? -1.f : static_cast<float>(engine::Time::GameTime());
  if (idWheel == 1) {
    wheelCollisionGroundStatus.y = static_cast<float>(state);
    wheelCollisionTime.y = t;
  } else if (idWheel == 0) {
    wheelCollisionGroundStatus.x = static_cast<float>(state);
    wheelCollisionTime.x = t;
  }
}

bool CarController::IsCarInAir() const {
  // One wheel in contact is enough to answer no. Otherwise both must have been off the ground for
  // 0.2 s, so small hops do not count: wheels leaving at 10.0 and 10.1 give true from about 10.3.
  if (wheelCollisionTime.x == -1 || wheelCollisionTime.y == -1) return false;
  float now = static_cast<float>(engine::Time::GameTime());
  // A small allowance for float rounding of the stored times.
  return now - wheelCollisionTime.x >= 0.2f - 1e-4f && now - wheelCollisionTime.y >= 0.2f - 1e-4f;
}

bool CarController::IsOneWheelInAir() const {
  if (wheelCollisionTime.x == -1 && wheelCollisionTime.y == -1) return false;
  if (wheelCollisionTime.x == -1) return true;
  float now = static_cast<float>(engine::Time::GameTime());
  if (now - wheelCollisionTime.x > 0.2f && now - wheelCollisionTime.y > 0.2f) return false;
  return true;
}

int CarController::CreateStartModeBoost() {
  float pos = uiParamsUpdater ? uiParamsUpdater->GetRPMSimulateCurrentPos() : 0.f;
  engine::Vector2 zone = carData ? carData->GetTuhometerBoostZone() : engine::Vector2{};
  // With a zone of 60 to 80, a needle at 50 gives mode 0, 70 gives 1 and 80 or more gives 2. The
  // mode is stored, sent to the listeners and returned.
  if (pos < zone.x) boostMod = 0;
  else if (pos > zone.x && pos < zone.y) boostMod = 1;
  else boostMod = 2;
  engine::Log::Debug("start boost: needle ", pos, " against the zone ", zone.x, "..", zone.y, " gives mode ", boostMod);
  onCarBoostedMod.Invoke(boostMod);
  return boostMod;
}

bool CarController::IsEngineRpmSimulate() const { return engine && engine->IsSimulationRPM(); }
bool CarController::IsBoostZone() const { return engine && engine->IsBoostZone(); }

void CarController::ActivePhysics(bool active) {
  if (rdBody) rdBody->SetSimulated(active);
  if (auto* f = FrontWheelBody()) f->SetSimulated(active);
  if (auto* r = RearWheelBody()) r->SetSimulated(active);
  ActivePhysicsSubElements(active);
}

void CarController::ActivePhysicsSubElements(bool active) {
  for (auto& rb : phisicsElementOnCar)
    if (rb) rb->SetSimulated(active);
}

// Returns the highest order the car now uses, so a caller can place the next car above it; without
// visuals the given order comes back unchanged.
int CarController::AddOrder(int order) {
  if (!carVisualize) return order;
  carVisualize->ChangeOrderCar(order);
  return carVisualize->GetMaxOrder();
}
void CarController::SetSkin(int id) {
  if (carVisualize) carVisualize->SetSkinMod(id);
}

void CarController::SetZoneEffect(const CarFxList* mine, const CarFxList* hide, const CarFxList* landingMine,
                                  const CarFxList* landingHide) {
  // Passing four nulls marks the car as outside a zone; a single list is enough to mark it as
  // inside.
  isZoneDetect = mine || hide || landingMine || landingHide;
  if (carVisualize) carVisualize->SetZoneFX(mine, hide, landingMine, landingHide);
}

// The rear wheel's position in the space of the car's parent, or in world space when there is no
// parent. Without a wheel body the result is a default vector, which callers cannot tell from a
// real position.
engine::Vector2 CarController::LeftWheelPos() const {
  auto* r = RearWheelBody();
  if (!r) return {};
  auto* parent = GetTransform().Parent();
  engine::Vector2 w = r->GetTransform().Position().XY();
  return parent ? parent->InverseTransformPoint(w) : w;
}

engine::Vector2 CarController::RightWheelPos() const {
  auto* f = FrontWheelBody();
  if (!f) return {};
  auto* parent = GetTransform().Parent();
  engine::Vector2 w = f->GetTransform().Position().XY();
  return parent ? parent->InverseTransformPoint(w) : w;
}

// Uses the same ids as WheelCollisionEvent; any other id is logged and gives null.
engine::WheelJoint2D* CarController::GetWheelAtID(int id) const {
  if (id == 1) return frontWheel.Get();
  if (id == 0) return rearWheel.Get();
  engine::Log::Error("Wheel have unknown id");
  return nullptr;
}

namespace {
// Covers both a missing manager and a manager without maps, so each getter below needs just one
// null check.
Gameplay::MapsManager* MapsOf(const engine::Ref<Gameplay::ICarRaceManager>& m) {
  auto* host = m.Get();
  return host ? host->GetMapsManager() : nullptr;
}
}  // namespace

const std::vector<std::string>* CarController::GetNameFXGroundFromMap() const {
  auto* maps = MapsOf(gameplayManager);
  return maps ? maps->GetPathFXGround() : nullptr;
}
const std::vector<std::string>* CarController::GetNameFXGraundTraceFromMap() const {
  auto* maps = MapsOf(gameplayManager);
  return maps ? maps->GetPathFXTraces() : nullptr;
}
const std::vector<std::string>* CarController::GetNameFXLanding() const {
  auto* maps = MapsOf(gameplayManager);
  return maps ? maps->GetPathFXLanding() : nullptr;
}
std::string CarController::GetNameFXSmoke() const {
  auto* maps = MapsOf(gameplayManager);
  return maps ? maps->pathFXSmoke : std::string();
}
std::string CarController::GetNameFXDie() const {
  auto* maps = MapsOf(gameplayManager);
  return maps ? maps->pathFXDie : std::string();
}
std::string CarController::GetNameFXBoost() const {
  auto* maps = MapsOf(gameplayManager);
  return maps ? maps->pathFXBoost : std::string();
}
std::string CarController::GetNameFXTranssmissionChange() const {
  auto* maps = MapsOf(gameplayManager);
  return maps ? maps->pathFXTransmissionChange : std::string();
}
std::optional<std::string> CarController::GetNameFXBreak() const {
  auto* maps = MapsOf(gameplayManager);
  // An empty optional means there is no map to ask, which a plain string could not tell apart from
  // a name the map holds.
  if (!maps) return std::nullopt;
  return maps->pathFXBreakWheels;
}
const CarCurve* CarController::GetCurvePowerFXBreak() const {
  auto* maps = MapsOf(gameplayManager);
  // Points into the maps manager itself, so the pointer must not outlive it.
  return maps ? &maps->curveBeakFXLimit : nullptr;
}
const CarCurve* CarController::GetCurveFXLandingPower() const {
  auto* maps = MapsOf(gameplayManager);
  return maps ? &maps->curveLandingFXLimit : nullptr;
}
