/*
 * Forwards the ads kit's calls to a Java plugin object by method name and brings the plugin's
 * reports back through Java proxies. ClientAndroid makes the object once, in its constructor,
 * together with the proxy that reports to the platform; later calls go through PluginObject, which
 * copes with an object that could not be made. Starting leads to OnStarting even then, so the game
 * is not left waiting. ClientNotifier works separately: Register builds a proxy for one ad-unit
 * type and hands it to the plugin's registry. Method names and argument order are plain text and
 * position here, so the C++ compiler cannot check them against the Java side.
 */
#include "publisher/AdsClientAndroid.h"

#include "core/Logger.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "publisher/AdUnits.h"
#include "publisher/JavaNames.h"

namespace Darv::Ads {

namespace java = engine::java;

// Two things can go wrong and both end in null: the static field cannot be read, or it is read but
// holds no activity. The caller gets one log line in either case.
std::shared_ptr<java::Object> Common::Utils::CurrentActivity() {
  auto activity = java::Object::GetStatic<std::shared_ptr<java::Object>>(kPlayerClass, "currentActivity");
  if (!activity || !*activity) {
    Logger::LogError("The Java bridge has no current activity");
    return nullptr;
  }
  return *activity;
}

// False means the call did not go through, either because there is no plugin object or because the
// bridge call itself failed; Starting relies on this.
bool Common::Utils::PluginObject::Call(const std::string& method, const java::Args& args) {
  auto* o = Use();
  return o && o->Call(method, args);
}

// The missing object is logged on the first use only, since calls may come often; later uses just
// return null.
const java::Object* Common::Utils::PluginObject::Use() {
  if (!object_ && !logged_) {
    logged_ = true;
    Logger::LogError(missing_);
  }
  return object_.get();
}

namespace Platforms::Android {

namespace {
std::shared_ptr<java::Proxy> MakeCallbacks(IOnPlatform& onPlatform) {
  // The proxy stands in for the Java callback interface of that name, and the names given to On
  // must match the interface's methods.
  auto proxy = std::make_shared<java::Proxy>(Common::Utils::kAdsCallback);
  // The platform is the run's one instance: it outlives every report the plugin can make.
  IOnPlatform* platform = &onPlatform;
  proxy->On("OnStarting", [platform] { platform->OnStarting(); });
  proxy->On("OnInterstitialClosed", [platform] { platform->OnInterstitialClosed(); });
  return proxy;
}
}  // namespace

// The proxy is an argument of the plugin object's constructor, so proxy_ must be declared before
// mc_darvSdk in the class: members are initialised in declaration order, not in the order of this
// list. The constructor arguments go by position, with enums passed as 32-bit integers to match
// Java's int.
ClientAndroid::ClientAndroid(IOnPlatform& onPlatform, const InitArgs& a)
    : mi_onPlatform(onPlatform),
      proxy_(MakeCallbacks(onPlatform)),
      mc_darvSdk(java::Object::New(
                     Common::Utils::kAdsClass,
                     java::MakeArgs(Common::Utils::CurrentActivity(), proxy_, a.isClienIDUsing,
                                    a.isShowRequestPermissionPolicy, a.yourPolicyLink, static_cast<int32_t>(a.language),
                                    a.accountId, a.token, a.packageName, static_cast<int32_t>(a.contentRating),
                                    a.isTesting, static_cast<int32_t>(a.storeType))),
                 "The ads plugin object could not be made; no ads are shown") {}

// Drops the result of the call, which suits commands that need no answer; Starting calls the
// object directly because it has to know.
void ClientAndroid::Send(const char* method, const java::Args& args) { mc_darvSdk.Call(method, args); }

void ClientAndroid::ApplicationPause(bool isPause) { Send("ApplicationPause", java::MakeArgs(isPause)); }

void ClientAndroid::ScenarioInit(bool bannerIsUse, bool interstitialIsUse, bool rewardIsUse) {
  Send("ScenarioInit", java::MakeArgs(bannerIsUse, interstitialIsUse, rewardIsUse));
}

void ClientAndroid::SetNetworksParams(bool isAdmob, bool isFacebook, bool isKadroAds, bool isCrossPromotion,
                                      bool isExchange, bool isDarvAdvertising, bool isHuAds, bool isAppLovin) {
  // Eight booleans in a row: a swapped pair would compile and switch the wrong networks, so keep
  // this order in step with the plugin's method.
  Send("SetNetworksParams", java::MakeArgs(isAdmob, isFacebook, isKadroAds, isCrossPromotion, isExchange,
                                           isDarvAdvertising, isHuAds, isAppLovin));
}

engine::Ref<AdUnitsData> ClientAndroid::GetAdUnitsData(engine::GameObject& kit) {
  // Asks for the Android subclass rather than the base, as that is the one whose GetHuAds returns
  // a table.
  return kit.GetComponent<AdUnitsAndroid>();
}

void ClientAndroid::AddNetwork(const char* method, const AdUnitStrings& units) {
  // Passes the strings as separate Java arguments, not as one array, in the order ToStrings gives
  // them: app id first, then banner, interstitial and reward ids.
  java::Args args;
  for (const auto& u : units) args.push_back(java::Value::String(u));
  Send(method, args);
}

void ClientAndroid::AddNetworkAdmob(const AdUnitStrings& u) { AddNetwork("AddNetworkAdmob", u); }
void ClientAndroid::AddNetworkFacebook(const AdUnitStrings& u) { AddNetwork("AddNetworkFacebook", u); }
void ClientAndroid::AddNetworkKadroAds(const AdUnitStrings& u) { AddNetwork("AddNetworkKadroAds", u); }
void ClientAndroid::AddNetworkAppLovin(const AdUnitStrings& u) { AddNetwork("AddNetworkAppLovin", u); }
void ClientAndroid::AddNetworkHuAds(const AdUnitStrings& u) { AddNetwork("AddNetworkHuAds", u); }

// The cast to int32_t fixes the argument's type to the width of Java's int; the colour travels as
// text.
void ClientAndroid::CreateBannerXml(bool startAwake, int gravity, bool isBackground, const std::string& color) {
  Send("CreateBannerXml", java::MakeArgs(startAwake, static_cast<int32_t>(gravity), isBackground, color));
}

// On success the plugin reports back through the proxy's OnStarting handler. On failure the
// platform is told directly, within this call, so callers must be ready for OnStarting before
// Starting returns.
void ClientAndroid::Starting() {
  if (mc_darvSdk.Call("Starting")) return;
  // The plugin cannot report a start it never got: the game goes on without ads.
  mi_onPlatform.OnStarting();
}

void ClientAndroid::BannerShow() { Send("BannerShow"); }
void ClientAndroid::BannerHide() { Send("BannerHide"); }
void ClientAndroid::BannerSetGravity(int gravity) {
  Send("BannerSetGravity", java::MakeArgs(static_cast<int32_t>(gravity)));
}
void ClientAndroid::BannerSetBackground(bool isShow) { Send("BannerSetBackground", java::MakeArgs(isShow)); }
void ClientAndroid::BannerSetBackgroundColor(const std::string& color) {
  Send("BannerSetBackgroundColor", java::MakeArgs(color));
}

float ClientAndroid::BannerGetHeight() {
  // Turns the plugin's pixels into a share of the screen height: 150 pixels on a 1500-pixel screen
  // give 0.1. A screen height of zero gives 0 instead of a division by zero.
  const float pixels = mc_darvSdk.Read<float>("BannerGetHeight", 0.f);
  const int screen = engine::Screen::Height();
  return screen > 0 ? pixels / static_cast<float>(screen) : 0.f;
}

void ClientAndroid::InterstitialSetPeriodShow(int period) {
  Send("InterstitialSetPeriodShow", java::MakeArgs(static_cast<int32_t>(period)));
}

// The fallbacks here stand for "nothing to show": false for not shown or not ready, and 0 for the
// time to wait.
bool ClientAndroid::InterstitialShow() { return mc_darvSdk.Read<bool>("InterstitialShow", false); }
int ClientAndroid::RewardGetTimeToShowing() { return mc_darvSdk.Read<int32_t>("RewardGetTimeToShowing", 0); }
bool ClientAndroid::RewardIsReady() { return mc_darvSdk.Read<bool>("RewardIsReady", false); }

// The key and value come back with the reward: a notifier's OnRewarded handler takes a pair of the
// same form.
void ClientAndroid::RewardShow(bool isShowIgnore, const std::string& key, const std::string& value) {
  Send("RewardShow", java::MakeArgs(isShowIgnore, key, value));
}

void ClientAndroid::AppQuit() { Send("AppQuit"); }

// Needs a client already owned by a shared_ptr. Called from the constructor, weak_from_this would
// give an empty pointer and the handlers would drop their reports.
void ClientNotifier::Register(Common::Enums::EAdUnitType adUnitType) {
  proxy_ = std::make_shared<java::Proxy>(Common::Utils::kNotifierCallback);
  // The proxy may outlive this client on the plugin's side: its calls reach the client only while
  // it exists.
  std::weak_ptr<ClientNotifier> self = weak_from_this();
  // The template types describe the Java method's parameters in order. A successful lock also
  // keeps the client alive until the handler returns, even if its last other owner lets go
  // meanwhile.
  proxy_->On<int32_t, int32_t>("OnLoaded", [self](int32_t n, int32_t p) {
    if (auto s = self.lock()) s->OnLoaded(n, p);
  });
  proxy_->On<int32_t, int32_t, std::string>("OnFailedToLoad", [self](int32_t n, int32_t p, std::string message) {
    if (auto s = self.lock()) s->OnFailedToLoad(n, p, message);
  });
  proxy_->On<int32_t, int32_t>("OnShowing", [self](int32_t n, int32_t p) {
    if (auto s = self.lock()) s->OnShowing(n, p);
  });
  proxy_->On<int32_t, int32_t>("OnClicked", [self](int32_t n, int32_t p) {
    if (auto s = self.lock()) s->OnClicked(n, p);
  });
  proxy_->On<int32_t, int32_t>("OnClosed", [self](int32_t n, int32_t p) {
    if (auto s = self.lock()) s->OnClosed(n, p);
  });
  proxy_->On<int32_t, int32_t, bool, std::string, std::string>(
      "OnRewarded", [self](int32_t n, int32_t p, bool complete, std::string key, std::string value) {
        if (auto s = self.lock()) s->OnRewarded(n, p, complete, key, value);
      });
  auto registry =
      java::Object::CallStatic<std::shared_ptr<java::Object>>(Common::Utils::kNotifierRegistry, "getInstance", {});
  // A failed call and a call that returns null both become null here, so one test covers them.
  mc_notifierSDK = registry ? *registry : nullptr;
  if (!mc_notifierSDK) {
    Logger::LogError("The plugin's notifier registry is missing; the ", Common::Enums::EnumName(adUnitType),
                     " notifier gets no reports");
    return;
  }
  // The type's name completes the Java method name, so renaming an enum entry would break the
  // call. Registration comes last, when the proxy has its handlers, so a report made straight away
  // finds them in place.
  mc_notifierSDK->Call(std::string("AddNotifier") + Common::Enums::EnumName(adUnitType), java::MakeArgs(proxy_));
}

}  // namespace Platforms::Android
}  // namespace Darv::Ads
