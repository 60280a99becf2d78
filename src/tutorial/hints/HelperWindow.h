#pragma once
// Small hint widgets placed on the menu's views: hint windows that light the first pending hint
// of their list, the shared button that skips every hint, a pointer that shows after a wait for
// new players, and a caption that types itself out.
#include <cstdint>
#include <string>
#include <vector>

#include "core/WidgetBinding.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class DataCompain;
class DataUserData;
class HelperWindowsDatabase;
namespace engine {
class Text;
}
class BaseView;

namespace Menu::Tutorial {

/// An extra condition of a hint window, guarding the hint it names.
class HelperAllowChack : public engine::Component {
 public:
  void Awake() override;
  virtual bool IsAllow() = 0;
  virtual int32_t GetHelperId() = 0;

 protected:
  /// Whether campaign 1 holds a record for the level with more than 0 stars.
  bool LevelHasStars(int32_t level) const;
  DataCompain* compain_ = nullptr;
};

/// Campaign 1's first level not won yet.
class CRHComp1Mission1 : public HelperAllowChack {
 public:
  bool IsAllow() override;
  int32_t GetHelperId() override { return 1; }
};
/// Campaign 1's first level won.
class CRHComp1Mission2 : public HelperAllowChack {
 public:
  bool IsAllow() override { return LevelHasStars(1); }
  int32_t GetHelperId() override { return 12; }
};
/// Campaign 1's second level won.
class CRHComp1Mission3 : public HelperAllowChack {
 public:
  bool IsAllow() override { return LevelHasStars(2); }
  int32_t GetHelperId() override { return 23; }
};

class IHelper {
 public:
  virtual ~IHelper() = default;
  virtual void Activate() = 0;
  virtual void Deactivate() = 0;
  virtual void Complete() = 0;
};

class HelperWindow : public engine::Component, public IHelper {
 public:
  void Configure(const engine::Json& v) override;
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  /// The badge waits while a guide that goes first is up (a story line, a part tutorial, the
  /// first-run tutorial) and while its screen is not the one on display (a popup over it).
  void LateUpdate() override;

  void Activate() override;
  void Deactivate() override;
  /// Marks the hint on screen done (its control's click) and hides the indicators; a window that
  /// has shown no hint yet (its hints wait for their turn) has nothing to mark.
  void Complete() override;

  std::vector<int32_t> idHelpers;
  std::vector<engine::Ref<HelperAllowChack>> chackHelper;
  std::vector<engine::Ref<engine::GameObject>> tutorIndicators;
  HelperWindowsDatabase* helperDB = nullptr;
  int32_t currentId = 0;

 protected:
  void OnDestroy() override;

 private:
  void OnUpdateDB();
  bool MayShow(int32_t id);
  /// currentId names a hint this window has lit (none before its first).
  bool hasCurrent_ = false;

  /// Shows the menu's skip-hints button while some window on screen shows its badge.
  void CountLit(bool on);
  /// Whether the badge of a lit hint may show now.
  bool MayShowNow() const;
  /// Shows or hides the indicators as the lit hint and the other guides allow.
  void Apply();

  engine::Action<> onUpdate_;
  engine::Ref<::BaseView> view_;
  bool removed_ = false, started_ = false, lit_ = false, counted_ = false, shown_ = false, applied_ = false;
  static int litOnScreen_;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

/// A caption whose authored text is a localisation key, typed a letter at a time with a sound.
class Teacher : public engine::Component {
 public:
  /// Seconds between two letters.
  static constexpr float kLetterSeconds = 0.03f;

  void Configure(const engine::Json& v) override;
  void Awake() override;
  void Start() override;
  /// Hidden while it typed (its window went away a moment), the caption types itself again from
  /// its first letter when it is shown, rather than stay cut off.
  void OnEnable() override;

  engine::Ref<engine::Text> description;

 private:
  engine::Routine Typing();

  std::string text_;
  bool started_ = false, typed_ = false;

  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

}  // namespace Menu::Tutorial

/// A pointer that shows a while after its view opens, for players below level 3, unless a story
/// line or the hard tutorial's graphics are on screen.
class SleepHelper : public engine::Component {
 public:
  /// Seconds the pointer waits.
  static constexpr float kWaitSeconds = 7.f;
  static constexpr int32_t kBelowLevel = 3;

  void Configure(const engine::Json& v) override;
  void Awake() override;
  void OnEnable() override;
  /// Once shown, the pointer steps aside while another guide comes up (a story line, a part
  /// tutorial, the first-run tutorial), and comes back when it has gone.
  void LateUpdate() override;
  void OnDisable() override;

  engine::Ref<engine::GameObject> arrow;
  DataUserData* userData = nullptr;

 private:
  engine::Routine Wait();
  /// Whether a guide that goes before the pointer is on screen.
  static bool OtherGuideUp();

  engine::RoutineHandle wait_;
  bool waited_ = false;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

/// The menu's one button that marks every hint done.
class HelperSkipCanv : public engine::Component {
 public:
  void Configure(const engine::Json& v) override;
  void Awake() override;
  void SkipClick();

 private:
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};
