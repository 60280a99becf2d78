#pragma once
// Surface properties shared by colliders: friction and bounciness. A change reaches every
// collider that uses the material at once, including contacts that already touch.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/JsonFwd.h"

namespace engine {

class Collider2D;

class PhysicsMaterial2D {
 public:
  explicit PhysicsMaterial2D(std::string name = "Default", float friction = 0.4f, float bounciness = 0.f)
      : name_(std::move(name)), friction_(friction), bounciness_(bounciness) {}
  PhysicsMaterial2D(const PhysicsMaterial2D&) = delete;
  PhysicsMaterial2D& operator=(const PhysicsMaterial2D&) = delete;
  ~PhysicsMaterial2D();

  static std::shared_ptr<PhysicsMaterial2D> Create(std::string name = "Material", float friction = 0.4f,
                                                   float bounciness = 0.f);
  /// A new material with the same name, friction and bounciness (used by nobody yet).
  std::shared_ptr<PhysicsMaterial2D> Clone() const;
  /// {"name", "friction", "bounciness"}; missing values keep the defaults.
  static std::shared_ptr<PhysicsMaterial2D> FromJson(const Json& j);

  const std::string& Name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  /// Coulomb friction coefficient, 0 or more (Box2D mixes two as the square root of the product).
  float Friction() const { return friction_; }
  void SetFriction(float f);
  /// Restitution 0..1 (Box2D mixes two by taking the larger).
  float Bounciness() const { return bounciness_; }
  void SetBounciness(float b);

 private:
  friend class Collider2D;
  friend class Rigidbody2D;
  void AddUser(Collider2D* c);
  void RemoveUser(Collider2D* c);
  void Changed();

  std::string name_;
  float friction_;
  float bounciness_;
  std::vector<Collider2D*> users_;  // colliders whose fixtures carry these values
};

}  // namespace engine
