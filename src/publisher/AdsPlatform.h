#pragma once
// The ads platform: one instance for the run; holds the client and the pending callbacks and
// re-posts the start report to the main thread.
#include <functional>
#include <memory>

#include "publisher/AdsTypes.h"

namespace Darv::Ads::Platforms {

class Platform : public IOnPlatform {
 public:
  using ClientFactory = std::function<std::unique_ptr<IClient>(IOnPlatform& onPlatform, const InitArgs& args)>;

  /// The run's one platform.
  static Platform& Instance();
  /// How the client is built. Off-device (the desktop has no plugin) the default builds the
  /// dummy client; tests install a recording one.
  static void SetClientFactory(ClientFactory factory);
  /// Forgets the client and pending callbacks (tests).
  static void Reset();

  /// Builds the client; false when one exists already.
  bool InitPlatform(const InitArgs& args);
  void ApplicationPause(bool isPause);
  /// Makes the "_DNotifier" child under the kit object.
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
  void RewardShow(bool isShowIgnore, dg_OnRewardedNotifier callback, const std::string& key, const std::string& value);
  void AppQuit();

  void OnStarting() override;
  void OnInterstitialClosed() override;

  IClient* Client() const { return mi_client.get(); }
  static std::shared_ptr<AdUnitsData> AdUnits() { return m_adUnitsData; }

 private:
  std::unique_ptr<IClient> mi_client;
  dg_OnStarting mDel_onStarting;
  dg_OnInterstitialClosed mDel_onInterstitialClosed;
  static std::shared_ptr<AdUnitsData> m_adUnitsData;
};

}  // namespace Darv::Ads::Platforms
