#pragma once
// The two progress-bar screens of the loading screen: the start splash and the from-race splash
// with a random picture.
#include <string>
#include <vector>

#include "core/ScreenLoader.h"
#include "core/WidgetBinding.h"
#include "engine/core/GameObject.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class SplashScreen : public engine::Component, public IScreenLoader {
 public:
  void Configure(const engine::Json& values) override;

  void PreActiveStaticVariant() override;
  void Active(engine::Action<> callbackChangeScene, engine::Action<> callbackFinish) override;
  void DeActive() override;
  void SetProgress(int progress) override;
  int GetCurrentProgress() const override;

  /// Bar fill 0..1.
  float Fill() const { return fill_; }
  /// The percentage label ("37%").
  const std::string& ProgressText() const { return textProc_; }
  /// The account label ("aid:123 beta:1.2.3").
  const std::string& AidText() const { return aid_; }
  /// The progress target 0..100.
  float Target() const { return lastProgrress; }
  bool SceneChangeTriggered() const { return isAfternoonComplete; }

 protected:
  void Awake() override;
  virtual engine::Routine ProgressRoutine();
  /// Interpolation factor per frame and the fill at which the screen finishes.
  virtual float LerpFactor(float deltaTime) const;
  virtual float FinishFill() const { return 0.98f; }
  void Show(bool visible);
  void SetFill(float fill);
  void RefreshAid();

  float lastProgrress = 0;
  engine::Action<> actionFinishCallback;
  engine::Action<> actionChangeSceneCallback;
  bool isAfternoonComplete = false;
  engine::RoutineHandle routine_;
  float fill_ = 0;
  std::string textProc_;
  std::string aid_;
  engine::Ref<engine::Image> imageFill;
  engine::Ref<engine::Text> textProc;
  engine::Ref<engine::Text> aidLabel;

 private:
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

class SplashScreenFromGameplay : public SplashScreen {
 public:
  void Configure(const engine::Json& values) override;
  void PreActiveStaticVariant() override {}
  void Active(engine::Action<> callbackChangeScene, engine::Action<> callbackFinish) override;
  void DeActive() override;
  void SetProgress(int progress) override;
  /// The picture shown (-1 before the first activation).
  int IndexScreen() const { return indexScreen; }

 protected:
  void Awake() override;
  float LerpFactor(float deltaTime) const override;
  float FinishFill() const override { return 0.97f; }

 private:
  std::vector<engine::Ref<engine::GameObject>> screens;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  int indexScreen = -1;
};
