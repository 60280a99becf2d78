#pragma once
// The persistent loading screen: a start splash and a from-race splash with progress bars, and
// a fader; it switches to the next scene once its progress target passes 50.
#include <vector>

#include "core/SafeAction.h"
#include "core/WidgetBinding.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

/// What the three screens of the loading screen share.
class IScreenLoader {
 public:
  virtual ~IScreenLoader() = default;
  virtual void PreActiveStaticVariant() = 0;
  /// Shows the screen; callbackChangeScene runs once the target reaches the switch point,
  /// callbackFinish once the screen has finished.
  virtual void Active(engine::Action<> callbackChangeScene, engine::Action<> callbackFinish) = 0;
  virtual void DeActive() = 0;
  /// progress 0..100.
  virtual void SetProgress(int progress) = 0;
  /// What the screen shows now, 0..100.
  virtual int GetCurrentProgress() const = 0;
};

namespace engine {
class Image;
}
class SplashScreen;
class SplashScreenFromGameplay;
class FaderScreen;

class ScreenLoader : public engine::Component {
 public:
  enum class SLType { None = 0, ProgressBar = 1, Fader = 2 };
  enum class ScreenVariantType { LoaderGame = 0, FromGameplay = 1, ToGameplay = 2 };

  static ScreenLoader* Instance() { return instance_.Get(); }

  void Configure(const engine::Json& values) override;

  /// Shows the start splash with an empty bar and no routine (only ProgressBar/LoaderGame).
  void ActivateStaticScreen(SLType type, ScreenVariantType variant);
  void ActivateScreenLoader(SLType type, ScreenVariantType variant, engine::Action<> callbackChangeScene);
  /// The progress target, 0..100.
  void SetProgress(int progress);
  /// What the active screen shows, 0..100 (0 when none is active).
  int GetProgress() const;
  /// The last target set.
  int Target() const { return progress; }
  void FinishScreenLoader();

  SLType CurrentActiveType() const { return currentActiveType; }
  IScreenLoader* ActiveScreen() const;

  /// Raised when the start splash finishes.
  SafeAction<> onGameLoaded;
  /// Raised when the from-race splash finishes: true when the menu's UI manager exists.
  SafeAction<bool> onFromGameplayLoaded;

  SplashScreen* StartScreen() const { return startProgressScreen.Get(); }
  SplashScreenFromGameplay* FromGameplayScreen() const { return fromGameplayProgressScreen.Get(); }
  FaderScreen* FaderBar() const { return faderBar.Get(); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static engine::Ref<ScreenLoader> instance_;
  engine::Ref<SplashScreen> startProgressScreen;
  engine::Ref<SplashScreenFromGameplay> fromGameplayProgressScreen;
  engine::Ref<FaderScreen> faderBar;
  SLType currentActiveType = SLType::None;
  enum class Which { None, Start, FromGameplay, Fader } active_ = Which::None;
  int progress = 0;
  std::vector<engine::Ref<engine::GameObject>> objectsToDisable;
  std::vector<engine::Ref<engine::Image>> objectsToWhiteColor;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};
