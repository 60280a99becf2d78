#pragma once
// The phone-build ads clients: the plugin's ads object reached through the Java bridge, and the
// notifier client that registers a notifier with the plugin's notifier registry.
#include <memory>

#include "engine/platform/JavaBridge.h"
#include "publisher/AdsNotifiers.h"
#include "publisher/AdsTypes.h"
#include "publisher/JavaNames.h"

namespace Darv::Ads::Platforms::Android {

/// Speaks to the plugin's ads object; the plugin's start and interstitial reports come back
/// through the IOnClient proxy and go to the platform on the plugin's thread.
class ClientAndroid : public IClient {
 public:
  /// Makes the plugin's ads object with the twelve start arguments. The access token goes to the
  /// plugin and nowhere else.
  ClientAndroid(IOnPlatform& onPlatform, const InitArgs& args);

  void ApplicationPause(bool isPause) override;
  void ScenarioInit(bool bannerIsUse, bool interstitialIsUse, bool rewardIsUse) override;
  void SetNetworksParams(bool isAdmob, bool isFacebook, bool isKadroAds, bool isCrossPromotion, bool isExchange,
                         bool isDarvAdvertising, bool isHuAds, bool isAppLovin) override;
  /// The kit object's AdUnitsAndroid component; null when it has none.
  engine::Ref<AdUnitsData> GetAdUnitsData(engine::GameObject& kit) override;
  void AddNetworkAdmob(const AdUnitStrings& units) override;
  void AddNetworkFacebook(const AdUnitStrings& units) override;
  void AddNetworkKadroAds(const AdUnitStrings& units) override;
  void AddNetworkAppLovin(const AdUnitStrings& units) override;
  void AddNetworkHuAds(const AdUnitStrings& units) override;
  void CreateBannerXml(bool startAwake, int gravity, bool isBackground, const std::string& color) override;
  /// Without a plugin object the start is reported at once, so that start-up goes on without ads.
  void Starting() override;
  void BannerShow() override;
  void BannerHide() override;
  void BannerSetGravity(int gravity) override;
  void BannerSetBackground(bool isShow) override;
  void BannerSetBackgroundColor(const std::string& color) override;
  /// The plugin's banner height in pixels over the screen's height.
  float BannerGetHeight() override;
  void InterstitialSetPeriodShow(int period) override;
  bool InterstitialShow() override;
  int RewardGetTimeToShowing() override;
  bool RewardIsReady() override;
  void RewardShow(bool isShowIgnore, const std::string& key, const std::string& value) override;
  void AppQuit() override;

 private:
  void Send(const char* method, const engine::java::Args& args = {});
  void AddNetwork(const char* method, const AdUnitStrings& units);

  IOnPlatform& mi_onPlatform;
  std::shared_ptr<engine::java::Proxy> proxy_;
  Common::Utils::PluginObject mc_darvSdk;
};

/// Registers one notifier with the plugin (AddNotifier_BANNER, _INTERSTITIAL or _REWARD on the
/// registry) through an IOnNotifier proxy whose reports go to that notifier.
class ClientNotifier : public NotifierClient, public std::enable_shared_from_this<ClientNotifier> {
 public:
  using NotifierClient::NotifierClient;
  /// Makes the proxy and registers it; call once, on the shared client.
  void Register(Common::Enums::EAdUnitType adUnitType);

 private:
  std::shared_ptr<engine::java::Proxy> proxy_;
  std::shared_ptr<engine::java::Object> mc_notifierSDK;
};

}  // namespace Darv::Ads::Platforms::Android
