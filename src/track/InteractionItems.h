#pragma once
// Interactive decorations: objects made of loose fragments that fall apart, or burst outwards,
// once the car has passed a point given relative to them. Each fires once.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class ParticleEmitter;
class Rigidbody;
}  // namespace engine

class ItemInteractionBase : public engine::Component {
 public:
  bool isComplete = false;
  /// Whether the decoration is to fire for a car at userPos (world units); true at most once.
  virtual bool IsReady(engine::Vector2 userPos) = 0;
  virtual void Execute() = 0;

 protected:
  /// Binds the paths read by Configure below the decoration's object.
  engine::GameObject* FindBelow(const std::string& path) const;
  std::vector<engine::Ref<engine::Rigidbody>> BodiesAt(const std::vector<std::string>& paths) const;
  /// The x test both kinds share: the car is past the decoration's x less the offset.
  bool PastX(engine::Vector2 userPos, float xActivateOffset) const;
  void PlayFx(engine::ParticleEmitter* fx) const;
};

/// The fragments drop under gravity once the car is past x.
class XPosInteractionItem : public ItemInteractionBase {
 public:
  /// {"xActivateOffset", "fxObject": "path", "rigidbodys": ["path", ...]}
  void Configure(const engine::Json& values) override;

  float xActivateOffset = 0;
  engine::Ref<engine::ParticleEmitter> fxObject;
  std::vector<engine::Ref<engine::Rigidbody>> rigidbodys;
  engine::Ref<engine::GameObject> tr, trParent;

  bool IsReady(engine::Vector2 userPos) override;
  void Execute() override;

 protected:
  void Awake() override;

 private:
  std::string fxPath_;
  std::vector<std::string> bodyPaths_;
};

/// The fragments burst away from a centre once the car is past x and below y.
class XYosInteractionItem : public ItemInteractionBase {
 public:
  /// {"xActivateOffset", "yActivateOffset", "fxObject": "path", "fragments": ["path", ...],
  ///  "centerExplosion": "path", "powerExplosion"}
  void Configure(const engine::Json& values) override;

  float xActivateOffset = 0, yActivateOffset = 0;
  engine::Ref<engine::ParticleEmitter> fxObject;
  std::vector<engine::Ref<engine::Rigidbody>> fragments;
  engine::Ref<engine::GameObject> centerExplosion;
  /// Newton seconds given to each fragment.
  float powerExplosion = 10;
  engine::Ref<engine::GameObject> tr, trParent;

  bool IsReady(engine::Vector2 userPos) override;
  void Execute() override;

 protected:
  void Awake() override;

 private:
  std::string fxPath_, centerPath_;
  std::vector<std::string> fragmentPaths_;
};
