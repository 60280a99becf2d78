#pragma once
// The kit's splash: starts both publisher kits while it fades the publisher's logo in and out
// and its background out, then loads the menu scene directly. The game's own loader starts the
// kits itself; no game scene carries this splash.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Image;
}

namespace Darv::Preloader {

/// One splash layout (portrait or landscape).
struct DarvPreloaderCanvas {
  engine::Ref<engine::GameObject> mh_obj;
  engine::Ref<engine::Image> mh_logo;
  engine::Ref<engine::Image> mh_fon;
  /// Shows or hides the layout's root.
  void SetActive(bool active) const;
};

}  // namespace Darv::Preloader

class DarvPreloader : public engine::Component {
 public:
  /// Authored: "mc_canvasPort" and "mc_canvasLand", each {"mh_obj", "mh_logo", "mh_fon"} as paths
  /// inside the splash's object tree.
  void Configure(const engine::Json& values) override;

  /// Creates and starts the ads kit unless it exists already.
  static void Init();
  /// The ads kit's start report (on the main thread): starts the extras kit.
  static void OnDarvAdsStart();
  /// The running splash; null when none runs.
  static DarvPreloader* Running() { return mc_this.Get(); }

  /// Logo fade-in rate, logo fade-out rate and background fade-out rate, in alpha per second.
  static constexpr float kLogoIn = 0.8f, kLogoOut = -0.89f, kBackgroundOut = -1.2f;
  /// The scene the splash ends in.
  static constexpr int kNextScene = 1;

  const Darv::Preloader::DarvPreloaderCanvas& PortraitCanvas() const { return mc_canvasPort; }
  const Darv::Preloader::DarvPreloaderCanvas& LandscapeCanvas() const { return mc_canvasLand; }

 protected:
  void Start() override;

 private:
  engine::Routine IEShowLogo(Darv::Preloader::DarvPreloaderCanvas canvas);
  struct Paths {
    std::string obj, logo, fon;
  };
  static Paths ReadPaths(const engine::Json& values, const char* key);
  Darv::Preloader::DarvPreloaderCanvas Bind(const Paths& paths);

  Paths portPaths_, landPaths_;
  Darv::Preloader::DarvPreloaderCanvas mc_canvasPort, mc_canvasLand;
  static inline engine::Ref<DarvPreloader> mc_this;
};
