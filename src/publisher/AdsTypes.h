#pragma once
// The ads kit's types: its enumerations (numbers cross the bridge to the publisher's plugin),
// callback types and the interfaces between facade, platform and client.
#include <array>
#include <memory>
#include <string>

#include "engine/core/Action.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace Darv::Ads {

enum class StoreType { GooglePlay = 0, Huawei = 1, Apple = 2 };
enum class BannerGravity { Top = 0, Bottom = 1, TopLeft = 2, TopRight = 3, BottomLeft = 4, BottomRight = 5 };
enum class ContentRating { Children = 0, Teen = 1, Adult = 2 };

namespace Common::Enums {
/// The kinds of ad unit; a notifier registers under its kind's name (AddNotifier_REWARD).
enum class EAdUnitType { _BANNER = 0, _INTERSTITIAL = 1, _REWARD = 2, _ERROR = -99 };
enum class EAdNetworkType {
  _CROSS_PROMOTION = 0,
  _EXCHANGE = 1,
  _DARV_ADVERTISING = 2,
  _ADMOB = 3,
  _FACEBOOK = 4,
  _KADRO_ADS = 5,
  _ERROR = -99
};
enum class EAdUnitPrice { _LOW = 0, _MEDIUM = 1, _HIGH = 2 };
/// The value's name as the plugin spells it ("_INTERSTITIAL").
const char* EnumName(EAdUnitType type);
}  // namespace Common::Enums

using dg_OnStarting = engine::Action<>;
using dg_OnInterstitialClosed = engine::Action<>;
/// (isFinish, key, value).
using dg_OnRewardedNotifier = engine::Action<bool, std::string, std::string>;

/// The ten ad-unit strings of one network: app id, banner low/medium/high, interstitial
/// low/medium/high, reward low/medium/high.
using AdUnitStrings = std::array<std::string, 10>;

/// "#RRGGBB" from a colour (alpha dropped; each channel truncated to 0..255).
std::string GetColorConversion(engine::Color color);

namespace Platforms {

class AdUnitsData;

/// The ads interface every caller in the game goes through.
class IDarvAds {
 public:
  virtual ~IDarvAds() = default;
  virtual StoreType GetStoreType() const = 0;
  virtual std::string GetGoogleAppID() const = 0;
  virtual std::string GetHuaweiAppID() const = 0;
  virtual std::string GetAppleAppID() const = 0;
  virtual void BannerShow() = 0;
  virtual void BannerHide() = 0;
  virtual void BannerSetGravity(BannerGravity gravity) = 0;
  virtual void BannerSetBackground(bool isShow) = 0;
  virtual void BannerSetBackgroundColor(engine::Color color) = 0;
  /// Banner height as a fraction of the screen height.
  virtual float BannerGetHeight() = 0;
  virtual void InterstitialSetPeriodShow(int period) = 0;
  /// The callback runs once when the interstitial closes; true when one was shown.
  virtual bool InterstitialShow(dg_OnInterstitialClosed callback) = 0;
  virtual int RewardGetTimeToShowing() = 0;
  virtual bool RewardIsReady() = 0;
  virtual void RewardShow(dg_OnRewardedNotifier callback, const std::string& key, const std::string& value) = 0;
  virtual void RewardShowIgnore(dg_OnRewardedNotifier callback, const std::string& key, const std::string& value) = 0;
  virtual void AppQuit() = 0;
};

/// What a client reports back to the platform.
class IOnPlatform {
 public:
  virtual ~IOnPlatform() = default;
  virtual void OnStarting() = 0;
  virtual void OnInterstitialClosed() = 0;
};

/// What the platform calls on a client (the publisher's plugin, or an off-device stand-in).
class IClient {
 public:
  virtual ~IClient() = default;
  virtual void ApplicationPause(bool isPause) = 0;
  virtual void ScenarioInit(bool bannerIsUse, bool interstitialIsUse, bool rewardIsUse) = 0;
  virtual void SetNetworksParams(bool isAdmob, bool isFacebook, bool isKadroAds, bool isCrossPromotion, bool isExchange,
                                 bool isDarvAdvertising, bool isHuAds, bool isAppLovin) = 0;
  /// The kit object's ad-unit tables; null when it carries none the client can use. The tables
  /// live on the kit object or in the client.
  virtual engine::Ref<AdUnitsData> GetAdUnitsData(engine::GameObject& kit) = 0;
  virtual void AddNetworkAdmob(const AdUnitStrings& units) = 0;
  virtual void AddNetworkFacebook(const AdUnitStrings& units) = 0;
  virtual void AddNetworkKadroAds(const AdUnitStrings& units) = 0;
  virtual void AddNetworkAppLovin(const AdUnitStrings& units) = 0;
  virtual void AddNetworkHuAds(const AdUnitStrings& units) = 0;
  virtual void CreateBannerXml(bool startAwake, int gravity, bool isBackground, const std::string& color) = 0;
  virtual void Starting() = 0;
  virtual void BannerShow() = 0;
  virtual void BannerHide() = 0;
  virtual void BannerSetGravity(int gravity) = 0;
  virtual void BannerSetBackground(bool isShow) = 0;
  virtual void BannerSetBackgroundColor(const std::string& color) = 0;
  /// Banner height as a fraction of the screen height.
  virtual float BannerGetHeight() = 0;
  virtual void InterstitialSetPeriodShow(int period) = 0;
  virtual bool InterstitialShow() = 0;
  virtual int RewardGetTimeToShowing() = 0;
  virtual bool RewardIsReady() = 0;
  /// Whether this client can ever show a rewarded video (an off-device stand-in never can).
  virtual bool RewardIsPossible() const { return true; }
  virtual void RewardShow(bool isShowIgnore, const std::string& key, const std::string& value) = 0;
  virtual void AppQuit() = 0;
};

/// What the platform is started with (the facade's settings).
struct InitArgs {
  bool isClienIDUsing = false;
  bool isShowRequestPermissionPolicy = false;
  std::string yourPolicyLink;
  int language = 42;
  std::string accountId;
  /// The publisher access token: passed on, never logged.
  std::string token;
  std::string packageName;
  int contentRating = 0;
  bool isTesting = false;
  int storeType = 0;
};

}  // namespace Platforms
}  // namespace Darv::Ads
