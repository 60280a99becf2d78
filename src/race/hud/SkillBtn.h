#pragma once
// The race display's round skill button: it fires the car's speed-up skill, then refills over
// 11 s of game time (a ring fills up) before it can fire again. The race manager hides it at
// the preparation stage, shows it at the countdown (which starts the first refill) and stops it
// when the player's race ends.
#include <map>
#include <string>
#include <vector>

#include "core/WidgetBinding.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
class Image;
}  // namespace engine

namespace Gameplay {

class UIGameplayManagerBase;

enum class TypeSkill : int32_t { Speedup = 0, Jump = 1, Bigwheel = 2 };

class SkillBtn : public engine::Component {
 public:
  /// {"bg": "path" (this object by default), "loader": "path", "speedupSkillBg": ["picture while refilling", "picture when
  ///  ready"], "readyAnimator": "path", "readyState": "state to start the ready animation from"}
  void Configure(const engine::Json& values) override;

  engine::Ref<engine::Image> bg, loader;
  std::vector<std::string> speedupSkillBg;
  engine::Ref<engine::Animator> readyAnimator;
  /// Seconds of a refill.
  int coolDownSec = 11;
  TypeSkill typeSkill = TypeSkill::Speedup;
  std::map<TypeSkill, std::vector<std::string>> skillSprites;
  float timeAnimate = 0;
  bool isInit = false;
  engine::Ref<UIGameplayManagerBase> uIGameplayManagerBase;

  void Init(TypeSkill type, UIGameplayManagerBase* display);
  /// The button: fires the skill unless it is refilling or stopped.
  void Click();
  /// Starts a refill.
  void Cooldown();
  /// After the player's race: the button stays inert.
  void Stop();
  bool IsRefilling() const;

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  engine::Routine ColldownAnimate();
  void SetFace(size_t index);
  std::string readyState_ = "Ready";
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  engine::RoutineHandle refill_;
};

}  // namespace Gameplay
