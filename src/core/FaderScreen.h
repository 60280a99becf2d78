#pragma once
// Full-screen faders: the loading screen's fader variant, and the persistent Fader that other
// screens blur in and out with.
#include "core/ScreenLoader.h"

namespace engine {
class CanvasGroup;
}

class FaderScreen : public engine::Component, public IScreenLoader {
 public:
  void PreActiveStaticVariant() override {}
  void Active(engine::Action<> callbackChangeScene, engine::Action<> callbackFinish) override;
  void DeActive() override;
  /// Only 100 matters: it starts the fade out.
  void SetProgress(int progress) override;
  int GetCurrentProgress() const override;
  /// Opacity 0..1.
  float Alpha() const { return alpha_; }
  int Dir() const { return dir; }

 private:
  engine::Routine FadeRoutine();
  void SetAlpha(float a);
  engine::CanvasGroup* Group() const;
  int dir = 0;
  float alpha_ = 0;
  engine::Action<> actionFinishCallback;
  engine::Action<> actionChangeSceneCallback;
  bool isAfternoonComplete = false;
};

class Fader : public engine::Component {
 public:
  static Fader* instance() { return instance_.Get(); }
  /// Fades in; callback when opaque.
  void Blure(engine::Action<> callback);
  /// Fades out; callback when clear.
  void UnBlure(engine::Action<> callback);
  float Alpha() const { return alpha_; }
  bool IsActive() const { return isActive; }
  int Dir() const { return dir; }

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void SetAlpha(float a);
  engine::CanvasGroup* Group() const;
  static engine::Ref<Fader> instance_;
  float alpha_ = 1;
  engine::Action<> blureCallback, unblureCallback;
  int dir = 0;
  bool isActive = false;
};
