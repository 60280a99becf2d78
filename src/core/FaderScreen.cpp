/*
 * Fades a full-screen canvas group in and out around a scene change or other screens' work.
 * FaderScreen runs a routine that raises the opacity, calls the change callback once opaque, then
 * holds there until a progress of 100 turns the direction; back at zero it calls the finish
 * callback and ends. Fader is driven from Update instead, one direction per request, with a
 * separate callback for each end.
 */
#include "core/FaderScreen.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"

// The faded canvas group (cgImage) sits on the fader's own object.
engine::CanvasGroup* FaderScreen::Group() const { return GetGameObject()->GetComponent<engine::CanvasGroup>(); }

void FaderScreen::SetAlpha(float a) {
  // The clamp makes a fade land exactly on 0 or 1, the ends that the fade code tests for.
  alpha_ = std::clamp(a, 0.f, 1.f);
  if (auto* g = Group()) g->SetAlpha(alpha_);
}

void FaderScreen::Active(engine::Action<> change, engine::Action<> finish) {
  GetGameObject()->SetActive(true);
  actionChangeSceneCallback = change;
  actionFinishCallback = finish;
  isAfternoonComplete = false;
  StartRoutine(FadeRoutine());
}

engine::Routine FaderScreen::FadeRoutine() {
  // The opacity is not reset, so a start from 0.4 has only 0.6 left to cover, about 0.2 seconds.
  dir = 1;
  while (true) {
    if (!isAfternoonComplete) {
      if (alpha_ >= 1.f) {
        isAfternoonComplete = true;
        auto change = actionChangeSceneCallback;
        change();
      }
    } else if (alpha_ <= 0.f) {
      auto finish = actionFinishCallback;
      finish();
      co_return;
    }
    // A third of a second for a full fade.
    SetAlpha(alpha_ + engine::Time::DeltaTime() * static_cast<float>(dir) * 3.f);
    co_await engine::NextFrame{};
  }
}

void FaderScreen::SetProgress(int p) {
  if (p == 100) dir = -1;
}

int FaderScreen::GetCurrentProgress() const { return static_cast<int>(alpha_ * 100.f); }

void FaderScreen::DeActive() {
  // Ending the routine here means a fade cut short never reaches its finish callback.
  StopAllRoutines();
  GetGameObject()->SetActive(false);
}

engine::Ref<Fader> Fader::instance_;

void Fader::Awake() {
  instance_ = this;
  engine::GameObject::DontDestroyOnLoad(GetGameObject());
  dir = -1;
  isActive = true;
}

void Fader::OnDestroy() {
  // Another Fader may have taken the place since; only the current holder clears it.
  if (instance_.Get() == this) instance_.Reset();
}

engine::CanvasGroup* Fader::Group() const { return GetGameObject()->GetComponent<engine::CanvasGroup>(); }

void Fader::SetAlpha(float a) {
  alpha_ = std::clamp(a, 0.f, 1.f);
  if (auto* g = Group()) g->SetAlpha(alpha_);
}

void Fader::Blure(engine::Action<> callback) {
  blureCallback = callback;
  dir = 1;
  isActive = true;
}

void Fader::UnBlure(engine::Action<> callback) {
  unblureCallback = callback;
  dir = -1;
  isActive = true;
}

void Fader::Update() {
  if (!isActive) return;
  float dt = engine::Time::DeltaTime();
  if (dir > 0) {
    SetAlpha(alpha_ + 3.f * dt);
    if (alpha_ >= 1.f) {
      dir = 0;
      isActive = false;
      // Direction and flag are settled before the call, so a callback may start the opposite fade
      // at once without having it cancelled here.
      auto cb = blureCallback;
      cb();
    }
  } else if (dir < 0) {
    SetAlpha(alpha_ - 3.f * dt);
    if (alpha_ <= 0.f) {
      dir = 0;
      isActive = false;
      auto cb = unblureCallback;
      cb();
    }
  }
}
