#pragma once
// Position, rotation and scale of a scene object, relative to its parent; the hierarchy itself.
// Rotation is about the z axis in degrees (counter-clockwise positive).
#include <string_view>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* GetGameObject() const { return &owner_; }

  Transform* Parent() const;
  /// Moves the object under another parent (null: to the root of its scene). With
  /// worldPositionStays the world pose is kept, otherwise the local pose is.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  Transform* Root();
  int ChildCount() const;
  Transform* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform* other) const;
  /// Finds a descendant by a path of child names separated by "/" ("Panel/OkButton").
  Transform* Find(std::string_view path) const;

  Vector3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p);
  /// Local rotation in degrees.
  float LocalRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees);
  Vector2 LocalScale() const { return localScale_; }
  void SetLocalScale(Vector2 s);

  /// World position (z is carried through the hierarchy as an offset).
  Vector3 Position() const;
  void SetPosition(Vector3 p);
  /// World rotation in degrees.
  float Rotation() const;
  void SetRotation(float degrees);
  Vector2 LossyScale() const;

  Vector2 TransformPoint(Vector2 local) const;
  Vector2 InverseTransformPoint(Vector2 world) const;
  Vector2 TransformDirection(Vector2 localDir) const;
  Vector2 InverseTransformDirection(Vector2 worldDir) const;
  /// World x axis (unit length).
  Vector2 Right() const;
  /// World y axis (unit length).
  Vector2 Up() const;

  /// Counts every change of this object's local pose; lets systems notice a moved object.
  uint64_t PoseVersion() const { return poseVersion_; }
  /// Counts the changes of the local position alone (and of the parent), not of rotation or
  /// scale: a turned or scaled UI element has not been moved.
  uint64_t PositionVersion() const { return positionVersion_; }

 private:
  struct Affine {  // world = M * local + t
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, tz = 0;
    Vector2 Apply(Vector2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    Vector2 ApplyDir(Vector2 p) const { return {a * p.x + b * p.y, c * p.x + d * p.y}; }
    Affine Inverse() const;
  };
  Affine LocalMatrix() const;
  Affine WorldMatrix() const;

  GameObject& owner_;
  Vector3 localPosition_;
  float localRotation_ = 0;
  Vector2 localScale_{1, 1};
  uint64_t poseVersion_ = 0;
  uint64_t positionVersion_ = 0;
};

}  // namespace engine
