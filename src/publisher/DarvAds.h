#pragma once
// The ads kit's facade: a persistent kit object made from the "_DarvAds" template carries the
// kit's settings and implements the ads interface; DarvAds gives the game its static instance.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "publisher/AdsPlatform.h"

namespace Darv::Ads {

class Ads : public engine::Component, public Platforms::IDarvAds {
 public:
  void Configure(const engine::Json& values) override;

  /// Picks the package name by store type and starts the platform.
  void InitLocal();
  /// Sends the settings to the plugin and starts it; callback runs once on the main thread
  /// when the plugin reports that it has started. A second call is ignored.
  void Starting(dg_OnStarting callback);
  /// The window went to the background (true) or came back (false): passed to the client.
  void OnApplicationPause(bool isPause);
  /// The package name InitLocal chose.
  const std::string& PackageName() const { return packageName_; }
  bool IsStarted() const { return m_isStart; }
  /// Whether a rewarded video can ever be shown on this device: false with the off-device
  /// client, and before the platform exists.
  bool RewardIsPossible() const;

  StoreType GetStoreType() const override { return m_storeType; }
  std::string GetGoogleAppID() const override;
  std::string GetHuaweiAppID() const override { return m_Huawei_AppID; }
  std::string GetAppleAppID() const override { return m_Apple_AppID; }
  void BannerShow() override;
  void BannerHide() override;
  void BannerSetGravity(BannerGravity gravity) override;
  void BannerSetBackground(bool isShow) override;
  void BannerSetBackgroundColor(engine::Color color) override;
  float BannerGetHeight() override;
  void InterstitialSetPeriodShow(int period) override;
  bool InterstitialShow(dg_OnInterstitialClosed callback) override;
  int RewardGetTimeToShowing() override;
  bool RewardIsReady() override;
  void RewardShow(dg_OnRewardedNotifier callback, const std::string& key, const std::string& value) override;
  void RewardShowIgnore(dg_OnRewardedNotifier callback, const std::string& key, const std::string& value) override;
  void AppQuit() override;

  /// The deployment settings that hold the publisher account (empty in the repository).
  static constexpr const char* kAccountIdSetting = "adsAccountId";
  static constexpr const char* kAccessTokenSetting = "adsAccessToken";

 protected:
  void Awake() override;
  void OnDestroy() override;
  StoreType m_storeType = StoreType::GooglePlay;
  std::string m_GooglePlay_PackageName, m_Huawei_AppID, m_Apple_AppID, m_darvAdsAccountId, m_darvAdsToken;
  bool m_isTesting = false;
  ContentRating m_contentRating = ContentRating::Teen;
  bool m_isClienIDUsing = false, m_isShowRequestPermissionPolicy = false;
  std::string m_yourPolicyLink;
  bool m_isAdmob = false, m_isFacebook = false, m_isKadroAds = false, m_isDarvAdvertising = false,
       m_isCrossPromotion = false, m_isExchange = false, m_isHuAds = false, m_isAppLovin = false;
  bool m_bannerIsUse = false, m_bannerStartAwake = false, m_bannerIsBackgraund = false;
  engine::Color m_bannerBackgraungColor{0, 0, 0, 1};
  BannerGravity m_bannerGravity = BannerGravity::Bottom;
  bool m_interstitialIsUse = false;
  int m_interstitialPeriodShow = 0;
  bool m_rewardIsUse = false;
  bool m_isStart = false;
  Platforms::Platform* mi_platform = nullptr;
  std::string packageName_;

 private:
  engine::Action<bool> PauseHandler();
};

}  // namespace Darv::Ads

class DarvAds : public Darv::Ads::Ads {
 public:
  /// Creates the kit once; false when it exists already.
  static bool Init();
  /// Starts the kit with a start callback.
  static void launching(Darv::Ads::dg_OnStarting callback);
  /// Starts the kit with Onlaunching as its start callback (the demo panel's start).
  static void launching();
  /// Shows the banner, on its background strip.
  static void Onlaunching();
  /// The ads interface; null until Init has run (or after its object is gone).
  static Darv::Ads::Platforms::IDarvAds* get();
  /// The kit facade; null until Init.
  static Darv::Ads::Ads* Kit();

  /// Where the kit's settings come from ("publisher/_DarvAds").
  static constexpr const char* kTemplate = "publisher/_DarvAds";

 private:
  static engine::Ref<Darv::Ads::Ads> mi_darvAds;
};
