/*
 * Fades a splash in and out while the publisher kits start, then moves to the next scene. Start
 * binds both authored layouts, starts the ads kit, shows the layout that fits the screen and runs
 * the fade routine. The fade does not wait for the kits: the ads kit's start report creates the
 * extras kit whenever it arrives, through a static function that needs no live splash.
 */
#include "publisher/DarvPreloader.h"

#include "core/Logger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/io/JsonAccess.h"
#include "engine/platform/Application.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ObjectPath.h"
#include "publisher/DarvAds.h"
#include "publisher/DarvExtra.h"

namespace Darv::Preloader {

void DarvPreloaderCanvas::SetActive(bool active) const {
  if (auto* g = mh_obj.Get()) g->SetActive(active);
}

}  // namespace Darv::Preloader

namespace {
/// White with the given alpha; values outside 0..1 are passed on as they are.
void SetAlpha(const engine::Ref<engine::Image>& image, float alpha) {
  if (auto* i = image.Get()) i->SetColor(engine::Color{1, 1, 1, alpha});
}
}  // namespace

DarvPreloader::Paths DarvPreloader::ReadPaths(const engine::Json& values, const char* key) {
  Paths p;
  const engine::Json* c = engine::json::Find(values, key);
  // A missing layout yields three empty paths, which Bind turns into null references. The fade
  // then keeps its timing but draws nothing.
  if (!c || !c->is_object()) {
    Logger::LogWarning("DarvPreloader: the layout ", key, " is missing or not an object");
    return p;
  }
  engine::json::Reader(*c, std::string("DarvPreloader.") + key)
      .Read("mh_obj", p.obj)
      .Read("mh_logo", p.logo)
      .Read("mh_fon", p.fon);
  return p;
}

void DarvPreloader::Configure(const engine::Json& values) {
  portPaths_ = ReadPaths(values, "mc_canvasPort");
  landPaths_ = ReadPaths(values, "mc_canvasLand");
}

Darv::Preloader::DarvPreloaderCanvas DarvPreloader::Bind(const Paths& paths) {
  auto find = [this](const std::string& path) -> engine::GameObject* {
    // An empty path means that the part was not authored and passes silently; only a path that
    // leads nowhere is warned about.
    if (path.empty()) return nullptr;
    auto* g = engine::FindRelative(*GetGameObject(), path);
    if (!g) Logger::LogWarning("DarvPreloader: nothing at ", path);
    return g;
  };
  Darv::Preloader::DarvPreloaderCanvas c;
  c.mh_obj = find(paths.obj);
  auto image = [&](const std::string& path) -> engine::Image* {
    auto* g = find(path);
    auto* i = g ? g->GetComponent<engine::Image>() : nullptr;
    if (g && !i) Logger::LogWarning("DarvPreloader: ", path, " has no image");
    return i;
  };
  c.mh_logo = image(paths.logo);
  c.mh_fon = image(paths.fon);
  return c;
}

void DarvPreloader::Start() {
  mc_this = this;
  mc_canvasPort = Bind(portPaths_);
  mc_canvasLand = Bind(landPaths_);
  Init();
  // The orientation is read once, and every value other than Portrait picks the landscape layout.
  // Turning the device during the splash does not switch layouts.
  const bool portrait = engine::Screen::Orientation() == engine::ScreenOrientation::Portrait;
  mc_canvasPort.SetActive(portrait);
  mc_canvasLand.SetActive(!portrait);
  StartRoutine(IEShowLogo(portrait ? mc_canvasPort : mc_canvasLand));
}

void DarvPreloader::Init() {
  // Only the call that created the kit starts it; a kit that exists already is left as it is.
  if (DarvAds::Init()) DarvAds::launching(Darv::Ads::dg_OnStarting(&DarvPreloader::OnDarvAdsStart));
}

void DarvPreloader::OnDarvAdsStart() {
  DarvExtra::Init();
  // Every number the game writes is formatted without the C library's locale ("." before
  // decimals, "," between thousands, as in en-GB), so there is no culture to set here, and the
  // process-wide locale, which other threads read, is left alone.
}

// The canvas is taken by value, so the routine holds its own references across the frame waits.
engine::Routine DarvPreloader::IEShowLogo(Darv::Preloader::DarvPreloaderCanvas canvas) {
  float step = 0;
  SetAlpha(canvas.mh_logo, 0);
  while (step < 1) {
    // step is the alpha itself. At 0.8 per second the logo needs about 1.25 s, and the last frame
    // can pass 1 slightly.
    step += engine::Time::DeltaTime() * kLogoIn;
    SetAlpha(canvas.mh_logo, step);
    co_await engine::NextFrame{};
  }
  SetAlpha(canvas.mh_logo, step);
  // Goes on from where the fade-in ended; at -0.89 per second this takes about 1.12 s.
  while (step > 0) {
    step += engine::Time::DeltaTime() * kLogoOut;
    SetAlpha(canvas.mh_logo, step);
    co_await engine::NextFrame{};
  }
  // The background starts again from full alpha and needs about 0.83 s at -1.2 per second, so the
  // whole splash lasts about 3.2 s.
  step = 1;
  while (step > 0) {
    step += engine::Time::DeltaTime() * kBackgroundOut;
    SetAlpha(canvas.mh_fon, step);
    co_await engine::NextFrame{};
  }
  if (auto* rt = engine::Runtime::Current()) rt->Scenes().LoadSceneAsync(kNextScene);
}
