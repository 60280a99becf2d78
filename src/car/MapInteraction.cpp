/*
 * Turns trigger contacts and a per-frame position check into effects on the car and on map
 * objects. A damage prop stores its pose in Init, switches itself off when a car touches it and is
 * put back by Restart, so Init must run before the first Restart. The interaction trigger executes
 * loot on contact, while the decorations handed to InitProps are polled by a routine that passes
 * them the trigger's current position.
 */
#include "car/MapInteraction.h"

#include "car/CarController.h"
#include "car/CarData.h"
#include "core/RaceSound.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/io/JsonAccess.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "track/InteractionItems.h"
#include "track/ItemsOnMap.h"

// ---------------------------------------------------------------- damage prop

void DemageProp::Configure(const engine::Json& v) {
  inmulsForce = engine::json::GetFloat(v, "inmulsForce", inmulsForce, "damage prop");
}

void DemageProp::Init() {
  defPos = GetTransform().LocalPosition().XY();
  defRot = GetTransform().LocalRotation();
  rd = GetGameObject()->GetComponent<engine::Rigidbody2D>();
}

void DemageProp::Restart() {
  GetGameObject()->SetActive(true);
  if (rd) {
    PlacePropBody(*rd, defPos, defRot);
  } else {
    GetTransform().SetLocalPosition({defPos.x, defPos.y, 0});
    GetTransform().SetLocalRotation(defRot);
  }
}

void DemageProp::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other || !other->GetGameObject()->CompareTag("Car")) return;
  auto* car = other->GetGameObject()->GetComponent<CarController>();
  if (!car) return;
  const float r = car->carData ? car->carData->dmgReduce.Base() : 0.f;
  // The reduction is a share of the kick: with inmulsForce 100 and r 0.25 the wheel gets 75, with
  // r 1 nothing. A car without a front wheel body still uses up the prop.
  if (auto* front = car->FrontWheelBody())
    front->AddForce({0, inmulsForce - inmulsForce * r}, engine::ForceMode2D::Impulse);
  GetGameObject()->SetActive(false);
}

// ---------------------------------------------------------------- the car's interaction trigger

namespace Gameplay {

void Interaction::Awake() { tr = GetGameObject(); }

void Interaction::InitProps(const std::vector<engine::Ref<ItemInteractionBase>>& items, ICarRaceManager* manager) {
  itemInteractionBases = items;
  tr = GetGameObject();
  manager_ = manager;
  soundEmitter = manager ? manager->GetSoundEmitter() : nullptr;
  // Stopping the earlier watcher first keeps a second call from leaving two routines that both
  // execute the same items.
  StopRoutine(check_);
  if (!itemInteractionBases.empty()) check_ = StartRoutine(CircleCheckProps());
}

engine::Routine Interaction::CircleCheckProps() {
  const size_t count = itemInteractionBases.size();
  while (true) {
    const engine::Vector2 here = GetTransform().Position().XY();
    // The count is taken once, so items appended later are not watched; the second bound keeps the
    // index valid if the list gets shorter meanwhile.
    for (size_t i = 0; i < count && i < itemInteractionBases.size(); ++i) {
      ItemInteractionBase* item = itemInteractionBases[i].Get();
      if (item && item->IsReady(here)) item->Execute();
    }
    co_await engine::NextFrame{};
  }
}

void Interaction::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other || !other->GetGameObject()->CompareTag("Loot")) return;
  auto* item = other->GetGameObject()->GetComponent<ItemOnMapBase>();
  if (!item) return;
  // The emitter may have gone with its race, or never come.
  ISoundEmitter* sound = manager_ ? soundEmitter : nullptr;
  if (sound) sound->PlaySound(SoundType::Coins);
  else engine::Log::Debug("pick-up sound not played: the race has no sound emitter");
  item->Execute();
}

}  // namespace Gameplay
