#pragma once
// A row of star slots showing a car's stars: the ones it has, the next one its shards could pay
// for, and the empty ones; slots beyond the car's maximum are hidden.
#include <string>
#include <vector>

#include "core/WidgetBinding.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class CarInfo;
namespace engine {
class GameObject;
}

namespace Menu::Star {

enum class StarState { empty = 0, possible = 1, ready = 2 };

/// One slot: one of its three pictures shows at a time.
class StarUI : public engine::Component {
 public:
  /// Authored values: "possibleStar", "emptyStar", "readyStar" (paths).
  void Configure(const engine::Json& values) override;
  void Set(StarState state);
  StarState GetState() const { return starState; }

 private:
  StarState starState = StarState::empty;
  engine::Ref<engine::GameObject> possibleStar, emptyStar, readyStar;
  static const WidgetTable kWidgets;
  WidgetBinding widgets_{kWidgets};
};

class StarsUI : public engine::Component {
 public:
  /// Authored values: "starsList" (paths of the slots, in order).
  void Configure(const engine::Json& values) override;
  /// Slot i shows while i is below the car's maximum stars: ready below its stars, possible for
  /// the next star, empty beyond.
  void SetStars(const CarInfo& car);
  /// The slots found, in order.
  std::vector<StarUI*> Slots();

 private:
  std::vector<engine::Ref<StarUI>> starsList;
  static const WidgetTable kWidgets;
  WidgetBinding widgets_{kWidgets};
};

}  // namespace Menu::Star
