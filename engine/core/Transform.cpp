/*
 * Stores a local pose and works out world values on demand by walking up the parents, with no
 * cached matrix. The hierarchy itself lives in GameObject and Scene, whose lists own the objects,
 * so reordering and reparenting move a unique_ptr between slots. Changes to the local pose raise
 * version counters, with a separate one for position.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

// Inverts the 2x2 part and picks a translation that undoes the original. With scale 2 and tx 10, a
// becomes 0.5 and tx -5, so world x 14 maps back to 2. A determinant near zero, as from a scale of
// 0, takes the early branch to avoid dividing by it.
Transform::Affine Transform::Affine::Inverse() const {
  float det = a * d - b * c;
  Affine r;
  if (std::fabs(det) < 1e-12f) {
    r.a = r.d = 0;
    r.tx = -tx;
    r.ty = -ty;
    r.tz = -tz;
    return r;
  }
  float inv = 1.f / det;
  r.a = d * inv;
  r.b = -b * inv;
  r.c = -c * inv;
  r.d = a * inv;
  r.tx = -(r.a * tx + r.b * ty);
  r.ty = -(r.c * tx + r.d * ty);
  r.tz = -tz;
  return r;
}

// Scales first, then rotates, then translates. At 90 degrees with scale (2, 1), a is 0 and c is 2,
// so the local point (1, 0) is turned to (0, 2) before the position is added.
Transform::Affine Transform::LocalMatrix() const {
  float rad = localRotation_ * Mathf::Deg2Rad;
  float cs = std::cos(rad), sn = std::sin(rad);
  Affine m;
  m.a = cs * localScale_.x;
  m.b = -sn * localScale_.y;
  m.c = sn * localScale_.x;
  m.d = cs * localScale_.y;
  m.tx = localPosition_.x;
  m.ty = localPosition_.y;
  m.tz = localPosition_.z;
  return m;
}

// Parent matrix times local matrix, recursing to the root, so the cost grows with depth. Depth
// values are only added; rotation and scale leave z alone.
Transform::Affine Transform::WorldMatrix() const {
  Affine local = LocalMatrix();
  Transform* p = Parent();
  if (!p) return local;
  Affine pm = p->WorldMatrix();
  Affine r;
  r.a = pm.a * local.a + pm.b * local.c;
  r.b = pm.a * local.b + pm.b * local.d;
  r.c = pm.c * local.a + pm.d * local.c;
  r.d = pm.c * local.b + pm.d * local.d;
  Vector2 t = pm.Apply({local.tx, local.ty});
  r.tx = t.x;
  r.ty = t.y;
  r.tz = pm.tz + local.tz;
  return r;
}

Transform* Transform::Parent() const { return owner_.parent_ ? &owner_.parent_->transform_ : nullptr; }

Transform* Transform::Root() {
  Transform* t = this;
  while (t->Parent()) t = t->Parent();
  return t;
}

int Transform::ChildCount() const { return static_cast<int>(owner_.children_.size()); }

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= ChildCount()) return nullptr;
  return &owner_.children_[index]->transform_;
}

int Transform::GetSiblingIndex() const {
  auto& list = owner_.SiblingList();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == &owner_) return static_cast<int>(i);
  return -1;
}

void Transform::SetSiblingIndex(int index) {
  auto& list = owner_.SiblingList();
  int cur = GetSiblingIndex();
  if (cur < 0) return;
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (index == cur) return;
  // Taken out before the erase, which would otherwise destroy the object.
  auto ptr = std::move(list[cur]);
  list.erase(list.begin() + cur);
  // The index counts places after the removal, so it is the final one: in A B C D, moving A to 2
  // gives B C A D.
  list.insert(list.begin() + index, std::move(ptr));
}

void Transform::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(owner_.SiblingList().size()) - 1); }

bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->Parent())
    if (t == other) return true;
  return false;
}

// Follows the first child of each name and does not go back to try a sibling with the same name.
// Empty parts are skipped, so "a//b" equals "a/b", and an empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* cur = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const Transform* next = nullptr;
    for (auto& ch : cur->owner_.children_)
      if (ch->Name() == part) {
        next = &ch->transform_;
        break;
      }
    if (!next) return nullptr;
    cur = next;
  }
  return const_cast<Transform*>(cur);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  GameObject* newParent = parent ? parent->GetGameObject() : nullptr;
  if (newParent == owner_.parent_) return;
  if (parent && parent->IsChildOf(this)) {
    Log::Error("Transform::SetParent: '", owner_.Name(), "' cannot become a child of its own descendant");
    return;
  }
  // Read before the move, because world values are computed through the old parent.
  Vector3 wp = Position();
  float wr = Rotation();
  Vector2 ws = LossyScale();

  auto& from = owner_.SiblingList();
  // Owns the object while it is in neither list.
  std::unique_ptr<GameObject> self;
  for (size_t i = 0; i < from.size(); ++i)
    if (from[i].get() == &owner_) {
      self = std::move(from[i]);
      from.erase(from.begin() + i);
      break;
    }
  if (!self) return;

  // An object that loses its parent becomes a root of the scene it is already in.
  Scene* scene = newParent ? newParent->scene_ : owner_.scene_;
  owner_.parent_ = newParent;
  if (newParent) newParent->children_.push_back(std::move(self));
  else scene->roots_.push_back(std::move(self));
  if (scene != owner_.scene_) {
    // The whole subtree changes scene with its root, for example when it moves under a parent kept
    // across loads.
    std::vector<GameObject*> stack{&owner_};
    while (!stack.empty()) {
      GameObject* g = stack.back();
      stack.pop_back();
      g->scene_ = scene;
      for (auto& ch : g->children_) stack.push_back(ch.get());
    }
  }

  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vector2 ps = parent ? parent->LossyScale() : Vector2{1, 1};
    // Divides out the new parent's scale: world scale 6 under a parent of 2 gives local 3. An axis
    // where the parent's scale is 0 takes the world value to avoid the division.
    localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y};
  }
  // Raised even when the local values stay as they were, since a new parent can change the world
  // pose.
  ++poseVersion_;
  ++positionVersion_;
  // A root counts as having an active parent.
  owner_.UpdateActiveInHierarchy(newParent ? newParent->ActiveInHierarchy() : true);
}

void Transform::SetLocalPosition(Vector3 p) {
  localPosition_ = p;
  ++poseVersion_;
  ++positionVersion_;
}
void Transform::SetLocalRotation(float degrees) {
  localRotation_ = degrees;
  ++poseVersion_;
}
void Transform::SetLocalScale(Vector2 s) {
  localScale_ = s;
  ++poseVersion_;
}

Vector3 Transform::Position() const {
  Affine m = WorldMatrix();
  return {m.tx, m.ty, m.tz};
}

void Transform::SetPosition(Vector3 p) {
  Transform* parent = Parent();
  if (!parent) {
    SetLocalPosition(p);
    return;
  }
  Affine inv = parent->WorldMatrix().Inverse();
  Vector2 l = inv.Apply({p.x, p.y});
  // inv.tz is the parent's z negated: world z 7 under a parent at 5 gives local 2.
  SetLocalPosition({l.x, l.y, p.z + inv.tz});
}

// A plain sum of angles, not wrapped: 270 under a parent at 180 gives 450.
float Transform::Rotation() const {
  float r = localRotation_;
  for (Transform* p = Parent(); p; p = p->Parent()) r += p->localRotation_;
  return r;
}

void Transform::SetRotation(float degrees) {
  Transform* p = Parent();
  SetLocalRotation(p ? degrees - p->Rotation() : degrees);
}

Vector2 Transform::LossyScale() const {
  Vector2 s = localScale_;
  for (Transform* p = Parent(); p; p = p->Parent()) s = {s.x * p->localScale_.x, s.y * p->localScale_.y};
  return s;
}

Vector2 Transform::TransformPoint(Vector2 local) const { return WorldMatrix().Apply(local); }
Vector2 Transform::InverseTransformPoint(Vector2 world) const { return WorldMatrix().Inverse().Apply(world); }

// Uses rotation only, so a direction keeps its length whatever the scale, unlike TransformPoint.
Vector2 Transform::TransformDirection(Vector2 d) const {
  float rad = Rotation() * Mathf::Deg2Rad;
  float cs = std::cos(rad), sn = std::sin(rad);
  return {cs * d.x - sn * d.y, sn * d.x + cs * d.y};
}
Vector2 Transform::InverseTransformDirection(Vector2 d) const {
  float rad = -Rotation() * Mathf::Deg2Rad;
  float cs = std::cos(rad), sn = std::sin(rad);
  return {cs * d.x - sn * d.y, sn * d.x + cs * d.y};
}
Vector2 Transform::Right() const { return TransformDirection({1, 0}); }
Vector2 Transform::Up() const { return TransformDirection({0, 1}); }

}  // namespace engine
