#pragma once
// The ads platform: one instance for the run; holds the client and the pending callbacks. The
// plugin reports on its own thread: every report is re-posted to the main thread before a
// pending callback is read or cleared.
#include <functional>
#include <memory>

#include "publisher/AdsTypes.h"
#include "publisher/KitPlatform.h"

namespace Darv::Ads::Notifiers {
class Notifier;
}

namespace Darv::Ads::Platforms {

class NotifierClient;

/// The client is chosen by the build's platform, never by the store: a phone build speaks to the
/// plugin through the Java bridge, the desktop build uses the dummy, unless a factory is
/// installed (tests, and the scripted client of developer builds).
class Platform : public KitPlatform<Platform, IOnPlatform, IClient, InitArgs> {
 public:
  /// The run's one platform.
  static Platform& Instance();

  /// Builds the client; false when one exists already.
  bool InitPlatform(const InitArgs& args);
  /// The client that carries a notifier's reports, by build platform like the ads client; on a
  /// phone build it registers the notifier with the plugin.
  static std::shared_ptr<NotifierClient> MakeNotifierClient(Notifiers::Notifier& notifier,
                                                            Common::Enums::EAdUnitType adUnitType);
  void ApplicationPause(bool isPause);
  /// Makes the "_DNotifier" child under the kit object with the banner, interstitial and reward
  /// notifiers, which register with the plugin.
  void SetNotifier(engine::Transform& parent);
  void ScenarioInit(bool bannerIsUse, bool interstitialIsUse, bool rewardIsUse);
  void SetNetworksParams(bool isAdmob, bool isFacebook, bool isKadroAds, bool isCrossPromotion, bool isExchange,
                         bool isDarvAdvertising, bool isHuAds, bool isAppLovin);
  void SetAdUnitData(bool isTesting, engine::GameObject& kit);
  void CreateBannerXml(bool startAwake, int gravity, bool isBackground, engine::Color color);
  void Starting(dg_OnStarting callback);
  void BannerShow();
  void BannerHide();
  void BannerSetGravity(BannerGravity gravity);
  void BannerSetBackground(bool isShow);
  void BannerSetBackgroundColor(engine::Color color);
  float BannerGetHeight();
  void InterstitialSetPeriodShow(int period);
  bool InterstitialShow(dg_OnInterstitialClosed callback);
  int RewardGetTimeToShowing();
  bool RewardIsReady();
  /// False when the client can never show a rewarded video (or there is no client yet).
  bool RewardIsPossible() const;
  void RewardShow(bool isShowIgnore, dg_OnRewardedNotifier callback, const std::string& key, const std::string& value);
  void AppQuit();

  void OnStarting() override;
  void OnInterstitialClosed() override;

  IClient* Client() const { return mi_client.get(); }
  /// The ad-unit tables the last start sent; null before it, or when the kit had none.
  static AdUnitsData* AdUnits() { return m_adUnitsData.Get(); }

 private:
  friend class KitPlatform<Platform, IOnPlatform, IClient, InitArgs>;
  void ForgetPending();
  dg_OnStarting mDel_onStarting;
  dg_OnInterstitialClosed mDel_onInterstitialClosed;
  static engine::Ref<AdUnitsData> m_adUnitsData;
};

}  // namespace Darv::Ads::Platforms
