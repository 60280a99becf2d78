/*
 * Keeps one loading screen alive across scenes and directs progress to whichever of its three
 * screens is active. ActivateScreenLoader picks the screen and hands it two callbacks: the
 * caller's scene change and FinishScreenLoader. SetProgress then passes targets on to that screen,
 * and when it reports its end, FinishScreenLoader hides it and raises the matching event. The
 * choice is held in active_, which outlasts the finish, while currentActiveType goes back to None.
 */
#include "core/ScreenLoader.h"

#include "core/FaderScreen.h"
#include "core/Logger.h"
#include "core/SplashScreen.h"
#include "core/Timer.h"
#include "core/StartupBackend.h"
#include "engine/core/Hook.h"
#include "engine/core/GameObject.h"
#include "engine/core/StateReport.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Graphic.h"
#include "engine/core/Statics.h"
#include "engine/core/Json.h"

engine::Ref<ScreenLoader> ScreenLoader::instance_;

namespace {

}  // namespace


// The seasonal decorations and tints are optional.
const Menu::WidgetTable ScreenLoader::kWidgets{
    "ScreenLoader",
    {
        {"startProgressScreen", &ScreenLoader::startProgressScreen, "StartSplash", Menu::WidgetFlags::Required},
        {"fromGameplayProgressScreen", &ScreenLoader::fromGameplayProgressScreen, "FromGameplaySplash",
         Menu::WidgetFlags::Required},
        {"faderBar", &ScreenLoader::faderBar, "Fader", Menu::WidgetFlags::Required},
        {"objectsToDisable", &ScreenLoader::objectsToDisable},
        {"objectsToWhiteColor", &ScreenLoader::objectsToWhiteColor, "", Menu::WidgetFlags::IfPresent},
    }};

void ScreenLoader::Configure(const engine::Json& v) { widgets_.Read(v); }

void ScreenLoader::Awake() {
  widgets_.Resolve(*this);

  // The first instance registers itself and survives scene changes. A later one skips this block
  // but still resolves its widgets and sets its decorations.
  if (!instance_) {
    instance_ = this;
    engine::GameObject::DontDestroyOnLoad(GetGameObject());
    engine::Ref<ScreenLoader> self(this);
    // The report holds a Ref instead of a bare pointer, so it yields an empty object if the screen
    // is gone.
    engine::StateReport::Set("loading", [self]() {
      engine::Json j = engine::Json::object();
      if (auto* s = self.Get()) {
        j["progress"] = s->GetProgress();
        j["target"] = s->progress;
        j["screen"] = static_cast<int>(s->currentActiveType);
      }
      return j;
    });
  }

  // Seasonal decoration: shown until the end of the autumn season, then hidden for good.
  if (Timer::ServerTimeNow() > kHalloweenEndSeconds) engine::Prefs::SetInt(kHalloweenEnableKey, 0);
  // A setting never written counts as 1, so the decorations show by default until the end date has
  // stored a 0.
  bool seasonal = engine::Prefs::GetInt(kHalloweenEnableKey, 1) == 1;
  for (auto& g : objectsToDisable)
    if (auto* o = g.Get()) o->SetActive(seasonal);
  if (!seasonal)
    for (auto& i : objectsToWhiteColor)
      if (auto* img = i.Get()) img->SetColor(engine::Color::White());
}

// Only the registered instance clears the shared reference and the report; destroying a duplicate
// must not cut off the live one.
void ScreenLoader::OnDestroy() {
  if (instance_.Get() == this) {
    instance_.Reset();
    engine::StateReport::Remove("loading");
  }
}

// Chooses by active_, not by currentActiveType, and may still return null when the chosen screen's
// reference is empty.
IScreenLoader* ScreenLoader::ActiveScreen() const {
  switch (active_) {
    case Which::Start: return startProgressScreen.Get();
    case Which::FromGameplay: return fromGameplayProgressScreen.Get();
    case Which::Fader: return faderBar.Get();
    default: return nullptr;
  }
}

// Leaves active_ unchanged, so progress calls do not reach the splash on account of this call;
// ActivateScreenLoader has to select it.
void ScreenLoader::ActivateStaticScreen(SLType type, ScreenVariantType variant) {
  if (type != SLType::ProgressBar || variant != ScreenVariantType::LoaderGame) return;
  if (auto* s = startProgressScreen.Get()) s->PreActiveStaticVariant();
}

// LoaderGame selects the start splash and the other two variants share the from-race splash, so
// ProgressBar with ToGameplay shows the latter. If no screen is found, neither callback is handed
// on.
void ScreenLoader::ActivateScreenLoader(SLType type, ScreenVariantType variant, engine::Action<> change) {
  currentActiveType = type;
  if (type == SLType::Fader) active_ = Which::Fader;
  else if (type == SLType::ProgressBar)
    active_ = variant == ScreenVariantType::LoaderGame ? Which::Start : Which::FromGameplay;
  // None keeps the screen that was active last.
  IScreenLoader* screen = ActiveScreen();
  if (!screen) {
    Logger::LogError("Loading screen has no screen for type ", static_cast<int>(type));
    return;
  }
  // The finish callback may come after this component is destroyed, so it goes through a Ref and
  // then does nothing.
  engine::Ref<ScreenLoader> self(this);
  screen->Active(change, engine::Action<>([self]() {
    if (auto* s = self.Get()) s->FinishScreenLoader();
  }));
}

// The target is remembered even with no active screen, so Target can differ from what GetProgress
// reports.
void ScreenLoader::SetProgress(int p) {
  progress = p;
  if (auto* s = ActiveScreen()) s->SetProgress(p);
}

int ScreenLoader::GetProgress() const {
  auto* s = ActiveScreen();
  return s ? s->GetCurrentProgress() : 0;
}

void ScreenLoader::FinishScreenLoader() {
  IScreenLoader* screen = ActiveScreen();
  // Noted before DeActive so that the event raised below belongs to the screen being closed. The
  // fader raises none.
  Which finished = active_;
  if (screen) screen->DeActive();
  if (finished == Which::Start) onGameLoaded.Invoke();
  else if (finished == Which::FromGameplay) onFromGameplayLoaded.Invoke(engine::Hook<IStartupBackend>::Get().IsMenuPresent());
  // Cleared after the events, so listeners still see the finished type while they run.
  currentActiveType = SLType::None;
}

namespace {
// Back to the start state (tests run every reset before each case).
[[maybe_unused]] const bool kStaticsReset = engine::Statics::OnReset([] {
});
}  // namespace
