#pragma once
// The Java names of the publisher's plugin that the phone-build clients use, and the activity
// every plugin object is made with.
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/JavaBridge.h"

namespace Darv::Ads::Common::Utils {

/// The engine's player class; its static field "currentActivity" is the running activity.
inline constexpr const char* kPlayerClass = "com.kadro3d.player.KadroPlayer";
inline constexpr const char* kAdsClass = "com.darvads.darvplugin.DarvAds";
/// The interface the ads client implements for the plugin's start and interstitial reports.
inline constexpr const char* kAdsCallback = "com.darvads.darvplugin.core.IOnClient";
/// The notifier registry (static getInstance, no arguments).
inline constexpr const char* kNotifierRegistry = "com.darvads.darvplugin.core.NotifierAdUnitType";
/// The interface each notifier's client implements for the ad-unit reports.
inline constexpr const char* kNotifierCallback = "com.darvads.darvplugin.core.IOnNotifier";
inline constexpr const char* kExtrasClass = "com.darv.extras.DarvExtra";
inline constexpr const char* kExtrasCallback = "com.darv.extras.core.IOnClient";

/// The running activity; null (logged) when the bridge has none.
std::shared_ptr<engine::java::Object> CurrentActivity();

/// A plugin object that may be missing (the bridge could not make it): its calls then fail with
/// one log line for the whole run, not one per call.
class PluginObject {
 public:
  PluginObject(std::shared_ptr<engine::java::Object> object, std::string missing)
      : object_(std::move(object)), missing_(std::move(missing)) {}
  bool Exists() const { return object_ != nullptr; }
  /// A method without a result; false when it could not be called.
  bool Call(const std::string& method, const engine::java::Args& args = {});
  /// A method without arguments and with a result; fallback when it could not be read.
  template <class R>
  R Read(const std::string& method, R fallback) {
    auto* o = Use();
    return o ? o->Call<R>(method, {}).value_or(std::move(fallback)) : fallback;
  }

 private:
  const engine::java::Object* Use();
  std::shared_ptr<engine::java::Object> object_;
  std::string missing_;
  bool logged_ = false;
};

}  // namespace Darv::Ads::Common::Utils
