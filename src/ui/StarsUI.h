#pragma once
// A row of star slots showing a car's stars: the ones it has, the ones its shards could pay for
// (the next one, or in a counting row every one its shards and an allowance pay for), and the
// empty ones; slots beyond the car's maximum are hidden.
#include <string>
#include <vector>

#include "core/WidgetBinding.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class CarInfo;
namespace engine {
class Animator;
class GameObject;
}  // namespace engine

namespace Menu::Star {

enum class StarState { empty = 0, possible = 1, ready = 2 };

/// One slot: one of its three pictures shows at a time.
class StarUI : public engine::Component {
 public:
  /// Authored values: "possibleStar", "emptyStar", "readyStar", "animator" (paths; the animator
  /// may be absent).
  void Configure(const engine::Json& values) override;
  /// Shows the state's picture and tells the animator, when it is there and active.
  void Set(StarState state);
  StarState GetState() const { return starState; }

 protected:
  /// A slot shown again tells its animator its state again.
  void OnEnable() override;

 private:
  void SetAnimator();
  StarState starState = StarState::empty;
  engine::Ref<engine::GameObject> possibleStar, emptyStar, readyStar;
  engine::Ref<engine::Animator> animator;
  static const WidgetTable kWidgets;
  WidgetBinding widgets_{kWidgets};
};

class StarsUI : public engine::Component {
 public:
  /// Authored values: "starsList" (paths of the slots, in order), "isStarsCounting" (bool).
  void Configure(const engine::Json& values) override;
  /// Slot i shows while i is below the car's maximum stars: ready below its stars, possible for
  /// the next star (in a counting row, for every star the car's shards plus kCountingAllowance
  /// pay for), empty beyond; the other slots hide and keep their state.
  void SetStars(const CarInfo& car);
  bool IsStarsCounting() const { return isStarsCounting; }
  void SetStarsCounting(bool counting) { isStarsCounting = counting; }
  /// The shards a counting row adds to the car's own.
  static constexpr int kCountingAllowance = 110;
  /// The slots found, in order.
  std::vector<StarUI*> Slots();

 private:
  std::vector<engine::Ref<StarUI>> starsList;
  bool isStarsCounting = false;
  static const WidgetTable kWidgets;
  WidgetBinding widgets_{kWidgets};
};

}  // namespace Menu::Star
