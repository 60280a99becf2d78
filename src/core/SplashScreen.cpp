/*
 * Moves a loading bar towards a progress target and reports through two callbacks. SetProgress
 * stores the target; the routine started by Active closes in on it frame by frame, asks for the
 * scene change when the target reaches 50 and finishes when the fill reaches the screen's finish
 * level. The from-gameplay variant shares that routine with a faster factor and a lower finish
 * level, and adds a random picture. DeActive drops the callbacks and the routine before it hides
 * the screen.
 */
#include "core/SplashScreen.h"

#include <algorithm>
#include <random>

#include "core/StartupBackend.h"
#include "engine/core/Hook.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/core/Json.h"

// Found on first use too: the loader may fill a screen that has not woken.
const Menu::WidgetTable SplashScreen::kWidgets{"SplashScreen",
                                               {
                                                   {"imageFill", &SplashScreen::imageFill, "Bar"},
                                                   {"textProc", &SplashScreen::textProc, "Percent"},
                                                   {"aid", &SplashScreen::aidLabel, "Aid"},
                                               }};

void SplashScreen::Configure(const engine::Json& v) { widgets_.Read(v); }

void SplashScreen::Awake() { widgets_.ResolveOnce(*this); }

void SplashScreen::Show(bool visible) { GetGameObject()->SetActive(visible); }

void SplashScreen::SetFill(float fill) {
  fill_ = fill;
  // The cast cuts the fraction off, so a fill of 0.379 reads 37%.
  textProc_ = std::to_string(static_cast<int>(fill_ * 100.f)) + "%";
  widgets_.ResolveOnce(*this);
  if (auto* img = imageFill.Get()) img->SetFillAmount(fill_);
  if (auto* t = textProc.Get()) t->SetText(textProc_);
}

void SplashScreen::RefreshAid() {
  std::string id = engine::Hook<IStartupBackend>::Get().AccountId();
  aid_ = "aid:" + id + " beta:" + engine::Application::Version();
  widgets_.ResolveOnce(*this);
  if (auto* t = aidLabel.Get()) t->SetText(aid_);
}

void SplashScreen::PreActiveStaticVariant() {
  Show(true);
  SetFill(0);
}

void SplashScreen::Active(engine::Action<> change, engine::Action<> finish) {
  Show(true);
  RefreshAid();
  actionChangeSceneCallback = change;
  actionFinishCallback = finish;
  isAfternoonComplete = false;
  // Two running routines would both advance the fill and both call back.
  if (routine_.Valid()) StopRoutine(routine_);
  routine_ = StartRoutine(ProgressRoutine());
}

float SplashScreen::LerpFactor(float dt) const { return std::clamp(dt, 0.f, 1.f); }

engine::Routine SplashScreen::ProgressRoutine() {
  SetFill(0);
  // Lets the bar creep towards 5% until SetProgress supplies a target; one set before this point
  // is overwritten.
  lastProgrress = 5;
  while (true) {
    // Tests the target and not the fill, so the scene change can start while the bar is still low.
    // The flag limits it to one call per activation.
    if (!isAfternoonComplete && lastProgrress >= 50) {
      isAfternoonComplete = true;
      // A local copy keeps the callable alive if the callback leads to DeActive, which clears the
      // member.
      auto change = actionChangeSceneCallback;
      change();
    }
    // Each step covers a share of the remaining gap, so the fill nears its target ever more
    // slowly; finishing just below 1 avoids a long tail. With a finish level of 0.98, a target of
    // 95 keeps the routine waiting.
    if (fill_ >= FinishFill()) {
      SetFill(1);
      auto finish = actionFinishCallback;
      finish();
      co_return;
    }
    float target = lastProgrress / 100.f;
    // With a fill of 0.2, a target of 50 and a factor of 0.1, the fill becomes 0.2 + 0.3 * 0.1 =
    // 0.23.
    SetFill(fill_ + (target - fill_) * LerpFactor(engine::Time::DeltaTime()));
    co_await engine::NextFrame{};
  }
}

void SplashScreen::SetProgress(int p) {
  // The account id is empty until login, so the label is rebuilt as progress arrives.
  RefreshAid();
  lastProgrress = static_cast<float>(p);
}

void SplashScreen::DeActive() {
  actionChangeSceneCallback = nullptr;
  actionFinishCallback = nullptr;
  if (routine_.Valid()) StopRoutine(routine_);
  routine_ = {};
  Show(false);
}

int SplashScreen::GetCurrentProgress() const { return static_cast<int>(fill_ * 100.f); }

void SplashScreenFromGameplay::Configure(const engine::Json& v) {
  SplashScreen::Configure(v);
  widgets_.Read(v);
}

const Menu::WidgetTable SplashScreenFromGameplay::kWidgets{"SplashScreenFromGameplay",
                                                           {{"screens", &SplashScreenFromGameplay::screens}}};

void SplashScreenFromGameplay::Awake() {
  SplashScreen::Awake();
  widgets_.Resolve(*this);
}

// A frame of 1/60 s closes a tenth of the gap; from 1/6 s on, the clamp makes it land on the
// target.
float SplashScreenFromGameplay::LerpFactor(float dt) const { return std::clamp(6.f * dt, 0.f, 1.f); }

void SplashScreenFromGameplay::Active(engine::Action<> change, engine::Action<> finish) {
  Show(true);
  // Covers an activation before the pictures are bound; with no paths configured the splash runs
  // without one.
  if (screens.empty() && !widgets_.Paths("screens").empty()) Awake();
  if (!screens.empty()) {
    static std::mt19937 rng{std::random_device{}()};
    // Both bounds are inclusive, hence size - 1; the check for an empty list keeps the range
    // valid.
    indexScreen = std::uniform_int_distribution<int>(0, static_cast<int>(screens.size()) - 1)(rng);
    if (auto* g = screens[static_cast<size_t>(indexScreen)].Get()) g->SetActive(true);
  }
  actionChangeSceneCallback = change;
  actionFinishCallback = finish;
  isAfternoonComplete = false;
  // Unlike the start splash an earlier routine is not stopped here: a second activation while
  // one runs replaces its callbacks, and whichever routine finishes first reports.
  routine_ = StartRoutine(ProgressRoutine());
}

void SplashScreenFromGameplay::SetProgress(int p) { lastProgrress = static_cast<float>(p); }

void SplashScreenFromGameplay::DeActive() {
  if (indexScreen >= 0 && indexScreen < static_cast<int>(screens.size()))
    if (auto* g = screens[static_cast<size_t>(indexScreen)].Get()) g->SetActive(false);
  SplashScreen::DeActive();
}
