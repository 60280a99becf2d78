#pragma once
// The Java names of the publisher's plugin that the phone-build clients use, and the activity
// every plugin object is made with.
#include <memory>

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

}  // namespace Darv::Ads::Common::Utils
