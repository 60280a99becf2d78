/*
 * Links a car's drawings, rims and particle effects to the calls that show them. Configure only
 * stores paths, because the objects are looked up in Awake; Init then keeps the controller and
 * loads the effects, and SetSkinMod applies a variant and records the resulting colours for
 * PlayDieFX. While driving, SyncWheelDetect moves the lasting wheel effects and the Play methods
 * start and stop them. GetWheelFx picks the effect from the map's lists or from the zone's,
 * depending on the controller's zone flag, so the same call can reach different emitters as the
 * car enters or leaves a zone.
 */
#include "car/CarsWheeledVisualize.h"

#include <random>
#include <stdexcept>

#include "car/CarController.h"
#include "car/CarData.h"
#include "car/Rotate.h"
#include "engine/anim/ParticleEmitter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/io/JsonAccess.h"
#include "engine/render/Drawable.h"
#include "engine/render/VectorSprite.h"
#include "engine/render/WorldShapes.h"
#include "track/TrackAssets.h"

namespace {
constexpr std::string_view kCtx = "car visuals";

// The wheel id is the position in the list. An id outside the list gives null just as an empty
// slot does, so callers need a single check.
engine::ParticleEmitter* At(const CarFxList& list, int id) {
  if (id < 0 || id >= static_cast<int>(list.size())) return nullptr;
  return list[static_cast<size_t>(id)].Get();
}

// Stops a list's effects up to its first empty slot.
void StopList(const CarFxList& list) {
  for (auto& fx : list) {
    if (!fx) break;
    fx->Stop(true);
  }
}

// A null drawing fails both casts and nothing happens, so a rim object without a drawing may be
// passed in.
void SetPicture(engine::WorldDrawable* d, const std::string& picture) {
  if (auto* v = dynamic_cast<engine::VectorSprite*>(d)) v->SetPicture(picture);
  else if (auto* s = dynamic_cast<engine::SpriteRenderer*>(d)) s->SetSprite(picture);
}

// One generator, seeded at its first use and shared by all cars, so that successive picks continue
// one sequence.
std::mt19937& Random() {
  static std::mt19937 rng{std::random_device{}()};
  return rng;
}
}  // namespace

void CarsWheeledVisualize::Configure(const engine::Json& v) {
  namespace J = engine::json;
  // The current path is the fallback here, while the lists below are cleared first and so are
  // replaced by each call.
  smokePath_ = J::GetString(v, "trSmokePoint", smokePath_, kCtx);
  spritePaths_.clear();
  findAllSprites_ = false;
  if (auto it = v.find("lSprCar"); it != v.end()) {
    // The word "all" is only noted here; Awake does the search, once the car's objects can be
    // looked up.
    if (it->is_string() && *it == "all") findAllSprites_ = true;
    else spritePaths_ = Gameplay::StringList(v, "lSprCar", kCtx);
  }
  rimPaths_.clear();
  if (auto* groups = J::GetArray(v, "wheels", kCtx))
    for (auto& g : *groups) {
      std::vector<std::string> paths;
      if (g.is_array())
        for (auto& p : g)
          if (p.is_string()) paths.push_back(p.get<std::string>());
      // A group that is not a list is still added, as an empty one. Dropping it would shift the
      // later groups against the discBehaviour entries, which are matched by index.
      rimPaths_.push_back(std::move(paths));
    }
  skinsMods.clear();
  skinPaths_.clear();
  if (auto* mods = J::GetArray(v, "skinsMods", kCtx))
    for (auto& m : *mods) {
      SkinMod mod;
      SkinPaths paths;
      mod.editorName = J::GetString(m, "editorName", {}, kCtx);
      if (auto* discs = J::GetArray(m, "discBehaviour", kCtx))
        for (auto& d : *discs)
          mod.discBehaviour.push_back(
              {J::GetBool(d, "isDiskRotate", true, kCtx), J::GetString(d, "diskSprite", {}, kCtx)});
      paths.carSkin = Gameplay::StringList(m, "carSkin", kCtx);
      mod.isColorSkinEnabled = J::GetBool(m, "isColorSkinEnabled", false, kCtx);
      if (auto* colours = J::GetArray(m, "colorSkin", kCtx))
        for (auto& c : *colours) {
          ColorSkin cs;
          cs.color = engine::json::Reader(c, "CarsWheeledVisualize").Colour("color", cs.color);
          mod.colorSkin.push_back(cs);
          paths.colorSprites.push_back(Gameplay::StringList(c, "sprites", kCtx));
        }
      paths.gosToActive = Gameplay::StringList(m, "gosToActive", kCtx);
      paths.gosToDisactive = Gameplay::StringList(m, "gosToDisactive", kCtx);
      mod.smokePointLocalPos = engine::json::Reader(m, "CarsWheeledVisualize").Vec2("smokePointLocalPos", {});
      skinsMods.push_back(std::move(mod));
      // The variant and its paths are added together, so index i means the same variant in both
      // lists. Awake relies on this when it turns paths into objects.
      skinPaths_.push_back(std::move(paths));
    }
}

void CarsWheeledVisualize::Awake() {
  auto find = [&](const std::string& p) -> engine::GameObject* {
    // An empty path means the car's own object.
    if (p.empty()) return GetGameObject();
    auto* t = GetTransform().Find(p);
    if (!t) engine::Log::Warning("car ", GetGameObject()->Name(), " has no part ", p);
    return t ? t->GetGameObject() : nullptr;
  };
  auto objects = [&](const std::vector<std::string>& paths) {
    std::vector<engine::Ref<engine::GameObject>> out;
    // A path that finds nothing is logged by find and left out, so one missing part does not stop
    // the rest from being linked.
    for (auto& p : paths)
      if (auto* g = find(p)) out.emplace_back(g);
    return out;
  };
  auto drawing = [&](const std::string& p) -> engine::WorldDrawable* {
    auto* g = find(p);
    return g ? g->GetComponent<engine::WorldDrawable>() : nullptr;
  };
  // The check matters because find would answer an empty path with the car itself, and SetSkinMod
  // would then move the whole body to the smoke position.
  if (!smokePath_.empty()) trSmokePoint = find(smokePath_);
  if (findAllSprites_) {
    EditorFindSprites();
  } else {
    lSprCar.clear();
    for (auto& p : spritePaths_)
      if (auto* d = drawing(p)) lSprCar.emplace_back(d);
  }
  wheels.clear();
  for (auto& group : rimPaths_) {
    RotationWheels rw;
    for (auto& p : group)
      if (auto* g = find(p)) {
        if (auto* rim = g->GetComponent<RotationWheelJoint>()) rw.wheels.emplace_back(rim);
        else engine::Log::Warning("car part ", p, " is not a rim");
      }
    // Added even when no rim was found, to keep the group index in step with discBehaviour.
    wheels.push_back(std::move(rw));
  }
  for (size_t i = 0; i < skinsMods.size() && i < skinPaths_.size(); ++i) {
    SkinMod& mod = skinsMods[i];
    const SkinPaths& paths = skinPaths_[i];
    mod.carSkin = objects(paths.carSkin);
    mod.gosToActive = objects(paths.gosToActive);
    mod.gosToDisactive = objects(paths.gosToDisactive);
    // Colour entries are matched to their paths by index; the second bound covers a public list
    // that was changed after Configure.
    for (size_t c = 0; c < mod.colorSkin.size() && c < paths.colorSprites.size(); ++c) {
      mod.colorSkin[c].sprites.clear();
      for (auto& p : paths.colorSprites[c])
        if (auto* d = drawing(p)) mod.colorSkin[c].sprites.emplace_back(d);
    }
  }
}

void CarsWheeledVisualize::EditorFindSprites() {
  lSprCar.clear();
  // Emitters are drawings too. They are left out so that tinting, layer and order changes of the
  // body do not touch the effects.
  for (auto* d : GetGameObject()->GetComponentsInChildren<engine::WorldDrawable>(true))
    if (!dynamic_cast<engine::ParticleEmitter*>(d)) lSprCar.emplace_back(d);
  engine::Log::Debug("Link complete ", GetGameObject()->Name(), " count: ", lSprCar.size());
}

// Only a loaded effect takes a slot, so a list may end up shorter than the number of wheels; At
// then gives null for the ids past its end.
void CarsWheeledVisualize::AddFx(CarFxList& list, const std::string& path) {
  if (auto* fx = Gameplay::LoadFx(path, &GetTransform())) list.emplace_back(fx);
}

void CarsWheeledVisualize::Init(CarController* car) {
  // Stored before the early return below, so the zone check also works for an opponent's car.
  _carController = car;
  if (lSprCar.empty()) engine::Log::Warning("Car Body sprites isn't link");
  if (!car || !car->carData || !car->carData->isMine) return;  // opponents have no effects
  // The first path of a list is the near effect and the second the far-side one; a list without a
  // second path yields an empty string.
  auto second = [](const std::vector<std::string>& paths) { return paths.size() > 1 ? paths[1] : std::string(); };
  // Each pass adds one slot per list, so pass 0 serves wheel id 0 and pass 1 wheel id 1. A missing
  // name list ends the pass: without ground names the landing, break and trace effects are not
  // loaded either.
  for (int wheel = 0; wheel < 2; ++wheel) {
    const auto* ground = car->GetNameFXGroundFromMap();
    if (!ground) continue;
    if (!ground->empty()) AddFx(listFx_wheelGround, ground->front());
    AddFx(listFx_wheelGroundHide, second(*ground));
    const auto* landing = car->GetNameFXLanding();
    if (!landing) continue;
    if (!landing->empty()) AddFx(listFx_wheelLandingGraund, landing->front());
    AddFx(listFx_wheelLandingGraundHide, second(*landing));
    if (auto path = car->GetNameFXBreak()) AddFx(listFx_wheelBreaks, *path);
    const auto* traces = car->GetNameFXGraundTraceFromMap();
    if (!traces) continue;
    if (!traces->empty()) AddFx(listFx_wheelGraundTraces, traces->front());
    AddFx(listFx_wheelGraundTracesHide, second(*traces));
  }
  fx_smoke = Gameplay::LoadFx(car->GetNameFXSmoke(), &GetTransform());
  fx_boost = Gameplay::LoadFx(car->GetNameFXBoost(), &GetTransform());
  fx_transmissionChange = Gameplay::LoadFx(car->GetNameFXTranssmissionChange(), &GetTransform());
  fx_Die = Gameplay::LoadFx(car->GetNameFXDie(), &GetTransform());
  // PlayDieFX sets no position, so the effect is centred on its parent once, here.
  if (fx_Die) fx_Die->GetTransform().SetLocalPosition({0, 0, 0});
}

// ---------------------------------------------------------------- skins

void CarsWheeledVisualize::SetSkinMod(int idMod) {
  const int n = static_cast<int>(skinsMods.size());
  // An index outside the list picks a random variant. With three variants, 2 is kept, while -1 or
  // 3 gives 0, 1 or 2; the distribution includes both ends, hence n - 1.
  if (n > 0 && (idMod >= n || idMod < 0)) idMod = std::uniform_int_distribution<int>(0, n - 1)(Random());
  if (n > 0) {
    const SkinMod& mod = skinsMods[static_cast<size_t>(idMod)];
    if (trSmokePoint)
      trSmokePoint->GetTransform().SetLocalPosition({mod.smokePointLocalPos.x, mod.smokePointLocalPos.y, 0});
    // The body parts of all variants are hidden first, the chosen one's included, so nothing of an
    // earlier skin stays visible.
    for (auto& other : skinsMods)
      for (auto& g : other.carSkin)
        if (g) g->SetActive(false);
    // A colour variant tints drawings and switches its own object lists, leaving the carSkin parts
    // hidden; a plain variant shows its carSkin parts instead. An object named in both switch
    // lists ends up inactive, as the second loop runs last.
    if (mod.isColorSkinEnabled) {
      for (auto& cs : mod.colorSkin)
        for (auto& d : cs.sprites)
          if (d) d->SetColor(cs.color);
      for (auto& g : mod.gosToActive)
        if (g) g->SetActive(true);
      for (auto& g : mod.gosToDisactive)
        if (g) g->SetActive(false);
    } else {
      for (auto& g : mod.carSkin)
        if (g) g->SetActive(true);
    }
    for (size_t i = 0; i < wheels.size(); ++i) {
      // Wheel group i takes disc entry i. With two groups and one entry, the second group is
      // hidden.
      const bool shown = i < mod.discBehaviour.size();
      for (auto& rim : wheels[i].wheels) {
        if (!rim) continue;
        // Set in both directions, so that a group hidden by an earlier variant comes back when the
        // new one has a disc for it.
        rim->GetGameObject()->SetActive(shown);
        if (!shown) continue;
        SetPicture(rim->GetGameObject()->GetComponent<engine::WorldDrawable>(), mod.discBehaviour[i].diskSprite);
        rim->isRotate = mod.discBehaviour[i].isDiskRotate;
      }
    }
  }
  // Taken after the variant's tint, so the recorded colours are those of the skin. An empty slot
  // records white to keep the index equal to that in lSprCar.
  for (auto& d : lSprCar) initColors.push_back(d ? d->GetColor() : engine::Color::White());
}

void CarsWheeledVisualize::SetCustomSticker(const std::string&) {}

void CarsWheeledVisualize::SetCustomWheels(const std::string&) {
  throw std::logic_error("CarsWheeledVisualize::SetCustomWheels is not implemented");
}

// ---------------------------------------------------------------- drawing order

void CarsWheeledVisualize::ChangeLayerCar(const std::string& nameLayer) {
  for (auto& d : lSprCar)
    if (d) d->SetSortingLayer(nameLayer);
}

int CarsWheeledVisualize::GetMaxOrder() const {
  // The search starts from 0, so a car whose drawings all have negative orders reports 0.
  int best = 0;
  for (auto& d : lSprCar)
    if (d) best = std::max(best, d->SortingOrder());
  return best;
}

// Moves the car back by ten orders, and by ten more per level: at level 1 an order of 5 becomes
// -15. The shift is relative, so the drawings keep their order among themselves and a second call
// moves them again.
void CarsWheeledVisualize::ChangeOrderCarOnLevel(int level) {
  for (auto& d : lSprCar)
    if (d) d->SetSortingOrder(d->SortingOrder() - 10 - 10 * level);
}

void CarsWheeledVisualize::ChangeOrderCar(int minOrder) {
  for (auto& d : lSprCar)
    if (d) d->SetSortingOrder(d->SortingOrder() + minOrder);
  // Done after the body has moved, so that GetMaxOrder already includes minOrder and the smoke
  // gets the order of the topmost body drawing.
  if (fx_smoke) {
    fx_smoke->SetSortingLayer("Cars");
    fx_smoke->SetSortingOrder(GetMaxOrder());
  }
}

// ---------------------------------------------------------------- wheel effects

bool CarsWheeledVisualize::IsInZone() const { return _carController && _carController->isZoneDetect; }

// The zone flag is read on every call, so an emitter should not be kept across a zone change.
// Inside a zone a missing zone effect gives null; it does not fall back to the map's.
engine::ParticleEmitter* CarsWheeledVisualize::GetWheelFx(FxKind kind, int wheelId, bool hide) const {
  const bool zone = IsInZone();
  switch (kind) {
    case FxKind::Ground:
      return zone ? At(hide ? listFx_wheelZoneHide : listFx_wheelZone, wheelId)
                  : At(hide ? listFx_wheelGroundHide : listFx_wheelGround, wheelId);
    case FxKind::WheelBreak:
      // Break effects have no far-side version and none for zones, so both requests give null.
      return zone || hide ? nullptr : At(listFx_wheelBreaks, wheelId);
    case FxKind::Traces:
      return zone ? nullptr : At(hide ? listFx_wheelGraundTracesHide : listFx_wheelGraundTraces, wheelId);
    case FxKind::Landing:
      return zone ? At(hide ? listFx_wheelZoneLandingHide : listFx_wheelZoneLanding, wheelId)
                  : At(hide ? listFx_wheelLandingGraundHide : listFx_wheelLandingGraund, wheelId);
  }
  return nullptr;
}

// A wheel without a recorded offset gets the default vector, so its far-side effect needs no
// special case.
engine::Vector2 CarsWheeledVisualize::HideOffset(int wheelId) const {
  if (wheelId < 0 || wheelId >= static_cast<int>(wheelsDPHideOffset.size())) return {};
  return wheelsDPHideOffset[static_cast<size_t>(wheelId)];
}

void CarsWheeledVisualize::PlaceFx(engine::ParticleEmitter* fx, engine::Vector2 pos, float rotation) const {
  if (!fx) return;
  fx->GetTransform().SetLocalPosition({pos.x, pos.y, 0});
  fx->GetTransform().SetLocalRotation(rotation);
}

// The order sets the meaning of the ids: index 0 is the rear wheel and index 1 the front one, as
// HideOffset reads them.
void CarsWheeledVisualize::SetWheelsHideOffset(engine::Vector2 offsetRear, engine::Vector2 offsetFront) {
  wheelsDPHideOffset.push_back(offsetRear);
  wheelsDPHideOffset.push_back(offsetFront);
}

void CarsWheeledVisualize::SyncWheelDetect(engine::Vector2 pos, int wheelId) {
  const engine::Vector2 hidePos = pos + HideOffset(wheelId);
  // Only the two lasting effects follow the wheel. Break and landing bursts are placed at the
  // moment they are played.
  for (FxKind kind : {FxKind::Ground, FxKind::Traces}) {
    if (auto* fx = GetWheelFx(kind, wheelId, false)) fx->GetTransform().SetLocalPosition({pos.x, pos.y, 0});
    if (auto* fx = GetWheelFx(kind, wheelId, true)) fx->GetTransform().SetLocalPosition({hidePos.x, hidePos.y, 0});
  }
}

void CarsWheeledVisualize::PlayGroundFX(engine::Vector2, int dir, int wheelId, bool isPlay) {
  engine::ParticleEmitter* mine = GetWheelFx(FxKind::Ground, wheelId, false);
  engine::ParticleEmitter* hide = GetWheelFx(FxKind::Ground, wheelId, true);
  // Stopping comes before the check for the near effect, so a far-side effect is stopped even when
  // it is the only one present.
  if (!isPlay) {
    if (mine) mine->Stop(true);
    if (hide) hide->Stop(true);
    return;
  }
  // Without a near effect the far-side one is not started either.
  if (!mine) return;
  // The position comes from SyncWheelDetect; a wheel turning backwards throws its dust forward.
  const float rotation = dir == -1 ? 140.f : 0.f;
  for (auto* fx : {mine, hide}) {
    if (!fx) continue;
    fx->GetTransform().SetLocalRotation(rotation);
    fx->Play(true);
  }
}

void CarsWheeledVisualize::PlayTraceFX(engine::Vector2, int wheelId, bool isPlay) {
  engine::ParticleEmitter* mine = GetWheelFx(FxKind::Traces, wheelId, false);
  engine::ParticleEmitter* hide = GetWheelFx(FxKind::Traces, wheelId, true);
  // Inside a zone both traces are null, so neither starting nor stopping has an effect there;
  // SetZoneFX stops the map's traces on entry.
  if (!isPlay) {
    if (mine) mine->Stop(true);
    if (hide) hide->Stop(true);
    return;
  }
  if (!mine) return;
  for (auto* fx : {mine, hide}) {
    if (!fx) continue;
    fx->GetTransform().SetLocalRotation(0);
    fx->Play(true);
  }
}

namespace {
// One burst of power particles; a burst still in flight goes on, the new one is added.
void Burst(engine::ParticleEmitter& fx, float power) {
  // The particle count is the power with its fraction cut off: 4.7 emits 4, and anything from 0 to
  // below 1 emits none.
  fx.SetBursts({{0.f, static_cast<int>(power)}});
  // The burst is due at time 0, so the emitter is stopped and started again for it to come round.
  fx.Stop(true);
  fx.Play(true);
}
}  // namespace

void CarsWheeledVisualize::PlayBreakFX(float power, engine::Vector2 pos, int wheelId) {
  engine::ParticleEmitter* fx = GetWheelFx(FxKind::WheelBreak, wheelId, false);
  // Leaving here also skips the event below, so no break event is raised inside a zone or for a
  // car without loaded effects.
  if (!fx) return;
  PlaceFx(fx, pos, 0);
  Burst(*fx, power);
  // The uncut power is compared: 4.5 emits four particles and raises the event, while exactly 4
  // emits four and does not.
  if (power > 4 && _carController) _carController->actionBreakWheels.Invoke();
}

void CarsWheeledVisualize::PlayLandingFX(float power, engine::Vector2 pos, int wheelId) {
  engine::ParticleEmitter* mine = GetWheelFx(FxKind::Landing, wheelId, false);
  // The near effect decides for the whole landing: without it there is no far-side burst and no
  // event.
  if (!mine) return;
  PlaceFx(mine, pos, 0);
  Burst(*mine, power);
  // Strictly above 5, so a landing of exactly 5 is shown but raises no event.
  if (power > 5 && _carController) _carController->actionLandingWheels.Invoke();
  if (auto* hide = GetWheelFx(FxKind::Landing, wheelId, true)) {
    PlaceFx(hide, pos + HideOffset(wheelId), 0);
    Burst(*hide, power);
  }
}

// ---------------------------------------------------------------- body effects

void CarsWheeledVisualize::PlayAtSmokePoint(engine::ParticleEmitter* fx, bool isPlay) const {
  // Without a smoke point the call does nothing, whether it asks to play or to stop.
  if (!fx || !trSmokePoint) return;
  const engine::Transform& point = trSmokePoint->GetTransform();
  // Copied on each call, so the effect follows a smoke point that SetSkinMod has moved. Local
  // values are taken over as they are, which needs the effect and the point to have the same
  // parent.
  fx->GetTransform().SetLocalPosition(point.LocalPosition());
  fx->GetTransform().SetLocalRotation(point.LocalRotation());
  if (isPlay) fx->Play(true);
  else fx->Stop(true);
}

void CarsWheeledVisualize::PlaySmokeFX(bool isPlay) { PlayAtSmokePoint(fx_smoke.Get(), isPlay); }
void CarsWheeledVisualize::PlayBoostFX(bool isPlay) { PlayAtSmokePoint(fx_boost.Get(), isPlay); }
void CarsWheeledVisualize::PlayTransmissionFX() { PlayAtSmokePoint(fx_transmissionChange.Get(), true); }

void CarsWheeledVisualize::PlayDieFX(bool isPlay) {
  // Without the effect the colours below are not restored either.
  if (!fx_Die) return;
  if (isPlay) fx_Die->Play(true);
  else fx_Die->Stop(true);
  // Runs for both play and stop, and gives each drawing the colour SetSkinMod recorded at the same
  // index. Before any skin was set the list is empty and the colours stay as they are.
  for (size_t i = 0; i < lSprCar.size() && i < initColors.size(); ++i)
    if (lSprCar[i]) lSprCar[i]->SetColor(initColors[i]);
}

void CarsWheeledVisualize::SetZoneFX(const CarFxList* mine, const CarFxList* hide, const CarFxList* landingMine,
                                     const CarFxList* landingHide) {
  // The old zone's effects are stopped before the lists are replaced; afterwards this car would
  // hold no reference to stop them with.
  for (auto* held : {&listFx_wheelZone, &listFx_wheelZoneHide, &listFx_wheelZoneLanding, &listFx_wheelZoneLandingHide})
    StopList(*held);
  // A null list empties the slot, so leaving a zone is a call with null lists.
  listFx_wheelZone = mine ? *mine : CarFxList{};
  listFx_wheelZoneHide = hide ? *hide : CarFxList{};
  listFx_wheelZoneLanding = landingMine ? *landingMine : CarFxList{};
  listFx_wheelZoneLandingHide = landingHide ? *landingHide : CarFxList{};
  // The controller's zone flag must already have its new value when this is called, since it
  // decides whether the map's effects give way to the zone's.
  if (!IsInZone()) return;
  // From now on GetWheelFx answers with the zone's emitters, so a later stop call would not reach
  // the map's effects that are still running.
  for (auto* map :
       {&listFx_wheelGround, &listFx_wheelGroundHide, &listFx_wheelGraundTraces, &listFx_wheelGraundTracesHide})
    StopList(*map);
  for (auto* held : {&listFx_wheelZone, &listFx_wheelZoneHide, &listFx_wheelZoneLanding, &listFx_wheelZoneLandingHide})
    for (auto& fx : *held) {
      if (!fx) break;
      // SyncWheelDetect sets local positions relative to the car, so the zone's emitters have to
      // become its children.
      fx->GetTransform().SetParent(&GetTransform(), true);
    }
}
