#pragma once
// The ad-unit tables: the ids of every ad network's units by kind and price tier, authored on
// the ads kit's template and sent to the plugin once, before it starts. The ids are deployment
// data; the repository carries placeholders only.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/JsonFwd.h"
#include "publisher/AdsTypes.h"

namespace Darv::Ads::Platforms {

/// One network's ids: its app id and the nine unit ids (banner, interstitial, reward; each at the
/// low, medium and high price tier).
class IAdUnitsData {
 public:
  virtual ~IAdUnitsData() = default;
  virtual std::string GetAppId() const = 0;
  virtual std::string GetBannerLow() const = 0;
  virtual std::string GetBannerMedium() const = 0;
  virtual std::string GetBannerHigh() const = 0;
  virtual std::string GetInterstitialLow() const = 0;
  virtual std::string GetInterstitialMedium() const = 0;
  virtual std::string GetInterstitialHigh() const = 0;
  virtual std::string GetRewardLow() const = 0;
  virtual std::string GetRewardMedium() const = 0;
  virtual std::string GetRewardHigh() const = 0;
};

/// The nine unit ids every table has.
class AdUnitsDataShort : public IAdUnitsData {
 public:
  /// A network without an app id: always "", whatever the template says.
  std::string GetAppId() const override { return ""; }
  std::string GetBannerLow() const override { return m_bannerLow; }
  std::string GetBannerMedium() const override { return m_bannerMedium; }
  std::string GetBannerHigh() const override { return m_bannerHigh; }
  std::string GetInterstitialLow() const override { return m_interstitialLow; }
  std::string GetInterstitialMedium() const override { return m_interstitialMedium; }
  std::string GetInterstitialHigh() const override { return m_interstitialHigh; }
  std::string GetRewardLow() const override { return m_rewardLow; }
  std::string GetRewardMedium() const override { return m_rewardMedium; }
  std::string GetRewardHigh() const override { return m_rewardHigh; }

  /// Reads the authored ids; a missing or mistyped one is "" (logged).
  virtual void Read(const engine::Json& values, const std::string& context);

  std::string m_bannerLow, m_bannerMedium, m_bannerHigh;
  std::string m_interstitialLow, m_interstitialMedium, m_interstitialHigh;
  std::string m_rewardLow, m_rewardMedium, m_rewardHigh;
};

/// A table with the network's app id.
class AdUnitsDataFull : public AdUnitsDataShort {
 public:
  std::string GetAppId() const override { return m_AppId; }
  void Read(const engine::Json& values, const std::string& context) override;

  std::string m_AppId;
};

/// The ten strings in the order the plugin takes them: app id, banner low/medium/high,
/// interstitial low/medium/high, reward low/medium/high.
AdUnitStrings ToStrings(const IAdUnitsData& units);

/// One table per network, as a platform's builds carry them.
class AdUnitsData : public engine::Component {
 public:
  void Configure(const engine::Json& values) override;

  const IAdUnitsData& GetAdmob() const { return m_admobAds; }
  const IAdUnitsData& GetFacebook() const { return m_facebookAds; }
  const IAdUnitsData& GetKadroGameId() const { return m_kadroAds; }
  const IAdUnitsData& GetAppLovin() const { return m_appLovinAds; }

  /// Fills the tables from another set (the off-device client's); a plain set keeps the first
  /// four, the phone platform's set all five.
  virtual void SetDummyData(const AdUnitsDataFull& admob, const AdUnitsDataShort& facebook,
                            const AdUnitsDataFull& kadroAds, const AdUnitsDataShort& appLovin,
                            const AdUnitsDataShort& huAds);
  /// The table of the network only the phone platform has; null here.
  virtual const IAdUnitsData* GetHuAds() const { return nullptr; }

 protected:
  AdUnitsDataFull m_admobAds;
  AdUnitsDataShort m_facebookAds;
  AdUnitsDataFull m_kadroAds;
  AdUnitsDataShort m_appLovinAds;
};

namespace Android {
/// The phone platform's tables: the plain four and the HuAds network's.
class AdUnitsAndroid : public AdUnitsData {
 public:
  void Configure(const engine::Json& values) override;
  void SetDummyData(const AdUnitsDataFull& admob, const AdUnitsDataShort& facebook, const AdUnitsDataFull& kadroAds,
                    const AdUnitsDataShort& appLovin, const AdUnitsDataShort& huAds) override;
  const IAdUnitsData* GetHuAds() const override { return &m_huaweiAds; }

 private:
  AdUnitsDataShort m_huaweiAds;
};
}  // namespace Android

namespace iOS {
class AdUnitsiOS : public AdUnitsData {};
}  // namespace iOS

namespace Dummy {
/// The tables an off-device run hands the kit: an Android set and an iPhone set.
class AdUnitsDummy : public engine::Component {
 public:
  void Configure(const engine::Json& values) override;
  /// A new plain table set (not on any object) from the iPhone set on the iPhone player and from
  /// the Android set everywhere else.
  std::unique_ptr<AdUnitsData> SetData() const;

 private:
  AdUnitsDataFull m_androidAdmob;
  AdUnitsDataShort m_androidFacebook;
  AdUnitsDataFull m_androidKadroAds;
  AdUnitsDataShort m_androidAppLovin;
  AdUnitsDataShort m_androidHuaweiAds;
  AdUnitsDataFull m_iOSAdmob;
  AdUnitsDataShort m_iOSFacebook;
  AdUnitsDataFull m_iOSKadroAds;
  AdUnitsDataShort m_iOSAppLovin;
};
}  // namespace Dummy

}  // namespace Darv::Ads::Platforms
