/*
 * Decides when a decoration goes off and sets its bodies loose. Configure only stores paths, and
 * Awake resolves them to objects below the decoration. After that IsReady is asked with the car's
 * position, and its single true answer must be followed by Execute, which plays the effect and
 * frees the bodies.
 */
#include "track/InteractionItems.h"

#include "engine/anim/ParticleEmitter.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/io/JsonAccess.h"
#include "engine/physics/Rigidbody.h"
#include "track/TrackAssets.h"

namespace {
constexpr std::string_view kCtx = "interactive decoration";
}  // namespace

// An empty path means the part was left out and gives null silently; a path that leads nowhere
// also logs a warning.
engine::GameObject* ItemInteractionBase::FindBelow(const std::string& path) const {
  if (path.empty()) return nullptr;
  auto* t = GetTransform().Find(path);
  if (!t) engine::Log::Warning("decoration ", GetGameObject()->Name(), " has no object ", path);
  return t ? t->GetGameObject() : nullptr;
}

// Parts that are missing or have no body are left out, so the result can be shorter than paths.
std::vector<engine::Ref<engine::Rigidbody>> ItemInteractionBase::BodiesAt(const std::vector<std::string>& paths) const {
  std::vector<engine::Ref<engine::Rigidbody>> out;
  for (auto& p : paths)
    if (auto* g = FindBelow(p)) {
      if (auto* rb = g->GetComponent<engine::Rigidbody>()) out.emplace_back(rb);
      else engine::Log::Warning("decoration part ", p, " has no rigid body");
    }
  return out;
}

bool ItemInteractionBase::PastX(engine::Vector2 userPos, float xActivateOffset) const {
  const engine::Transform& t = GetTransform();
  float parentX = t.Parent() ? t.Parent()->Position().x : 0.f;
  // With local x 10, parent x 100 and offset 3 this holds beyond 107, so a larger offset fires
  // earlier. The parent's rotation and scale do not enter the sum.
  return userPos.x > t.LocalPosition().x + parentX - xActivateOffset;
}

void ItemInteractionBase::PlayFx(engine::ParticleEmitter* fx) const {
  if (fx) fx->Play(true);
}

// --- XPosInteractionItem

void XPosInteractionItem::Configure(const engine::Json& v) {
  xActivateOffset = engine::json::GetFloat(v, "xActivateOffset", xActivateOffset, kCtx);
  fxPath_ = engine::json::GetString(v, "fxObject", {}, kCtx);
  bodyPaths_ = Gameplay::StringList(v, "rigidbodys", kCtx);
}

void XPosInteractionItem::Awake() {
  tr = GetGameObject();
  trParent = GetTransform().Parent() ? GetTransform().Parent()->GetGameObject() : nullptr;
  if (auto* g = FindBelow(fxPath_)) fxObject = g->GetComponent<engine::ParticleEmitter>();
  rigidbodys = BodiesAt(bodyPaths_);
}

bool XPosInteractionItem::IsReady(engine::Vector2 userPos) {
  if (isComplete || !PastX(userPos, xActivateOffset)) return false;
  // Marked here and not in Execute, so a true answer that is not acted on is lost.
  isComplete = true;
  return true;
}

void XPosInteractionItem::Execute() {
  PlayFx(fxObject.Get());
  for (auto& rb : rigidbodys)
    if (rb) rb->SetIsKinematic(false);
}

// --- XYosInteractionItem

void XYosInteractionItem::Configure(const engine::Json& v) {
  namespace J = engine::json;
  xActivateOffset = J::GetFloat(v, "xActivateOffset", xActivateOffset, kCtx);
  yActivateOffset = J::GetFloat(v, "yActivateOffset", yActivateOffset, kCtx);
  powerExplosion = J::GetFloat(v, "powerExplosion", powerExplosion, kCtx);
  fxPath_ = J::GetString(v, "fxObject", {}, kCtx);
  centerPath_ = J::GetString(v, "centerExplosion", {}, kCtx);
  fragmentPaths_ = Gameplay::StringList(v, "fragments", kCtx);
}

void XYosInteractionItem::Awake() {
  tr = GetGameObject();
  trParent = GetTransform().Parent() ? GetTransform().Parent()->GetGameObject() : nullptr;
  if (auto* g = FindBelow(fxPath_)) fxObject = g->GetComponent<engine::ParticleEmitter>();
  centerExplosion = FindBelow(centerPath_);
  fragments = BodiesAt(fragmentPaths_);
}

bool XYosInteractionItem::IsReady(engine::Vector2 userPos) {
  if (isComplete || !PastX(userPos, xActivateOffset)) return false;
  const engine::Transform& t = GetTransform();
  float parentY = t.Parent() ? t.Parent()->Position().y : 0.f;
  // With local y 2, parent y 0 and offset 1 the car must be under 3. A car that is too high leaves
  // isComplete unset, so the decoration can still fire later.
  if (!(userPos.y < t.LocalPosition().y + parentY + yActivateOffset)) return false;
  isComplete = true;
  return true;
}

void XYosInteractionItem::Execute() {
  PlayFx(fxObject.Get());
  // Without a centre object the burst starts from the local origin.
  engine::Vector3 centre = centerExplosion ? centerExplosion->GetTransform().LocalPosition() : engine::Vector3{};
  for (auto& rb : fragments) {
    if (!rb) continue;
    // Has to come before the impulse, because a kinematic body does not respond to forces.
    rb->SetIsKinematic(false);
    engine::Vector3 d = rb->GetTransform().LocalPosition() - centre;
    float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Dividing by the length gives each fragment the same strength at any distance: d = (3, 4, 0)
    // with power 10 becomes (6, 8, 0). A fragment right at the centre has no direction and is only
    // set loose.
    if (len > 1e-6f) rb->AddForce(d * (powerExplosion / len), engine::ForceMode::Impulse);
  }
}
