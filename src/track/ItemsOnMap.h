#pragma once
// Pick-ups lying on a track (tagged "Loot"): when the car's interaction trigger touches one it
// takes effect, hides its visual, plays its take effect and removes itself once the effect has
// died out. A coin does nothing else; a skin records a car skin as opened on the device.
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class ParticleEmitter;
}

namespace Gameplay {

class ItemOnMapBase : public engine::Component {
 public:
  /// {"visualItem": "path", "fx_take": "path"} (paths below the item; either may be left out)
  void Configure(const engine::Json& values) override;

  engine::Ref<engine::GameObject> visualItem;
  engine::Ref<engine::ParticleEmitter> fx_take;

  virtual void Execute();

 protected:
  void Awake() override;

 private:
  std::string visualPath_, fxPath_;
  engine::RoutineHandle waitFx_;
};

class CoinOnMap : public ItemOnMapBase {};

/// Named word_car<id>_skin<id> (for example "Skin_car3_skin2").
class SkinOnMap : public ItemOnMapBase {
 public:
  void Execute() override;
  struct SkinRef {
    int carId = 0, skinId = 0;
  };
  /// The car and skin a pick-up's name (without "(Clone)") names; none when it has not three
  /// parts or a part holds no whole number.
  static std::optional<SkinRef> ParseName(const std::string& name);
};

}  // namespace Gameplay
