/*
 * Records the local poses of map objects in Init and puts them back in Restart, which therefore
 * needs Init to have run first. Both prop kinds reset their bodies through PlacePropBody.
 */
#include "track/Props.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"

void PlacePropBody(engine::Rigidbody2D& body, engine::Vector2 localPos, float localRot) {
  engine::Transform& t = body.GetTransform();
  // Local z is not recorded and becomes 0.
  t.SetLocalPosition({localPos.x, localPos.y, 0});
  t.SetLocalRotation(localRot);
  // Without clearing both velocities the body would carry its old motion into the new run.
  body.SetVelocity({});
  body.SetAngularVelocity(0);
}

void StaticProp::Init() {
  defPos = GetTransform().LocalPosition().XY();
  defRot = GetTransform().LocalRotation();
  rd = GetGameObject()->GetComponent<engine::Rigidbody2D>();
}

void StaticProp::Restart() {
  // A prop without a body still gets its transform back.
  if (rd) {
    PlacePropBody(*rd, defPos, defRot);
    return;
  }
  GetTransform().SetLocalPosition({defPos.x, defPos.y, 0});
  GetTransform().SetLocalRotation(defRot);
}

void BalancerProp::Init() {
  defPos = GetTransform().LocalPosition().XY();
  defRot = GetTransform().LocalRotation();
  // Repeated Init calls must not list a body twice.
  propsRidgedbodyParams.clear();
  for (auto* rb : GetGameObject()->GetComponentsInChildren<engine::Rigidbody2D>()) {
    engine::Transform& t = rb->GetTransform();
    propsRidgedbodyParams.push_back({t.LocalPosition().XY(), t.LocalRotation(), rb});
  }
}

void BalancerProp::Restart() {
  for (auto& p : propsRidgedbodyParams)
    if (p.rigidbody2D) PlacePropBody(*p.rigidbody2D, p.posDef, p.rotDef);
}
