#pragma once
// Physical objects of a map that the car can push, topple or hit: each records its start pose
// when the map is prepared and is put back, at rest, when the map starts or a race restarts.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Rigidbody2D;
}

class IProps {
 public:
  virtual ~IProps() = default;
  virtual void Init() = 0;
  virtual void Restart() = 0;
};

/// A single body (a crate, a barrel).
class StaticProp : public engine::Component, public IProps {
 public:
  engine::Vector2 defPos;
  float defRot = 0;  ///< degrees
  engine::Ref<engine::Rigidbody2D> rd;

  void Init() override;
  void Restart() override;
};

/// Several bodies on and below this object (a plank on a log); each is put back where it was.
class BalancerProp : public engine::Component, public IProps {
 public:
  struct PropsRidgedbodyParams {
    engine::Vector2 posDef;
    float rotDef = 0;  ///< degrees
    engine::Ref<engine::Rigidbody2D> rigidbody2D;
  };

  engine::Vector2 defPos;
  float defRot = 0;
  std::vector<PropsRidgedbodyParams> propsRidgedbodyParams;

  void Init() override;
  void Restart() override;
};

/// Puts an object's body back at a local pose, at rest (the props' common restart step).
void PlacePropBody(engine::Rigidbody2D& body, engine::Vector2 localPos, float localRot);
