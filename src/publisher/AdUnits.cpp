/*
 * Loads the authored ad-unit ids from JSON into one table per network and turns a table into the
 * string list the plugin takes. Configure on a component hands each named sub-object to ReadTable,
 * which lets the table read its own fields. AdUnitsDummy holds two such groups of tables and
 * copies the one for the running platform into a fresh AdUnitsData through SetDummyData. Bad or
 * missing data leads to empty ids and a log line rather than a stop.
 */
#include "publisher/AdUnits.h"

#include "core/Logger.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "engine/platform/Application.h"

namespace Darv::Ads::Platforms {

namespace {
/// The table authored under key, into table; a table that is missing or not an object keeps
/// its empty ids, with a log line, so the network still gets its ten strings.
template <class Table>
void ReadTable(const engine::Json& values, const char* key, Table& table, const std::string& context) {
  // Find's result is tested for null before its type, so a missing key and a value of the wrong
  // kind, such as an array, take the same way out and leave the table untouched.
  const engine::Json* t = engine::json::Find(values, key);
  if (!t || !t->is_object()) {
    Logger::LogWarning(context, ": the ad-unit table ", key, " is missing or not an object; its ids are empty");
    return;
  }
  // Read is virtual, so a full table also picks up its app id here. The extended context names the
  // spot in log lines, for example "AdUnitsData.m_admobAds".
  table.Read(*t, context + "." + key);
}
}  // namespace

// The keys are the field names themselves, so renaming a key here without changing the authored
// template leaves that id empty.
void AdUnitsDataShort::Read(const engine::Json& values, const std::string& context) {
  engine::json::Reader(values, context)
      .Read("m_bannerLow", m_bannerLow)
      .Read("m_bannerMedium", m_bannerMedium)
      .Read("m_bannerHigh", m_bannerHigh)
      .Read("m_interstitialLow", m_interstitialLow)
      .Read("m_interstitialMedium", m_interstitialMedium)
      .Read("m_interstitialHigh", m_interstitialHigh)
      .Read("m_rewardLow", m_rewardLow)
      .Read("m_rewardMedium", m_rewardMedium)
      .Read("m_rewardHigh", m_rewardHigh);
}

void AdUnitsDataFull::Read(const engine::Json& values, const std::string& context) {
  // The qualified call runs the base version for the nine unit ids; an unqualified one would call
  // this override again without end.
  AdUnitsDataShort::Read(values, context);
  engine::json::Reader(values, context).Read("m_AppId", m_AppId);
}

// The plugin takes these by position, so the order is part of the contract: two swapped entries
// would still compile but send an id under the wrong kind or tier.
AdUnitStrings ToStrings(const IAdUnitsData& u) {
  return {u.GetAppId(),           u.GetBannerLow(),          u.GetBannerMedium(),     u.GetBannerHigh(),
          u.GetInterstitialLow(), u.GetInterstitialMedium(), u.GetInterstitialHigh(), u.GetRewardLow(),
          u.GetRewardMedium(),    u.GetRewardHigh()};
}

void AdUnitsData::Configure(const engine::Json& values) {
  // The member's type decides what is read: the Admob and KadroAds tables are full ones and take
  // "m_AppId", while the other two are short and report "" as their app id.
  ReadTable(values, "m_admobAds", m_admobAds, "AdUnitsData");
  ReadTable(values, "m_facebookAds", m_facebookAds, "AdUnitsData");
  ReadTable(values, "m_kadroAds", m_kadroAds, "AdUnitsData");
  ReadTable(values, "m_appLovinAds", m_appLovinAds, "AdUnitsData");
}

void AdUnitsData::SetDummyData(const AdUnitsDataFull& admob, const AdUnitsDataShort& facebook,
                               const AdUnitsDataFull& kadroAds, const AdUnitsDataShort& appLovin,
                               const AdUnitsDataShort&) {
  // The tables are copied by value, so the set does not depend on its source afterwards.
  m_admobAds = admob;
  m_facebookAds = facebook;
  m_kadroAds = kadroAds;
  m_appLovinAds = appLovin;
}

namespace Android {

void AdUnitsAndroid::Configure(const engine::Json& values) {
  // The base reads the four shared tables first; leaving this call out would keep them empty on
  // this platform.
  AdUnitsData::Configure(values);
  ReadTable(values, "m_huaweiAds", m_huaweiAds, "AdUnitsAndroid");
}

void AdUnitsAndroid::SetDummyData(const AdUnitsDataFull& admob, const AdUnitsDataShort& facebook,
                                  const AdUnitsDataFull& kadroAds, const AdUnitsDataShort& appLovin,
                                  const AdUnitsDataShort& huAds) {
  // The base ignores the fifth table, so it has to be stored here.
  AdUnitsData::SetDummyData(admob, facebook, kadroAds, appLovin, huAds);
  m_huaweiAds = huAds;
}

}  // namespace Android

namespace Dummy {

// Both platforms' groups are read whatever the current platform is; the choice falls later, in
// SetData.
void AdUnitsDummy::Configure(const engine::Json& values) {
  ReadTable(values, "m_androidAdmob", m_androidAdmob, "AdUnitsDummy");
  ReadTable(values, "m_androidFacebook", m_androidFacebook, "AdUnitsDummy");
  ReadTable(values, "m_androidKadroAds", m_androidKadroAds, "AdUnitsDummy");
  ReadTable(values, "m_androidAppLovin", m_androidAppLovin, "AdUnitsDummy");
  ReadTable(values, "m_androidHuaweiAds", m_androidHuaweiAds, "AdUnitsDummy");
  ReadTable(values, "m_iOSAdmob", m_iOSAdmob, "AdUnitsDummy");
  ReadTable(values, "m_iOSFacebook", m_iOSFacebook, "AdUnitsDummy");
  ReadTable(values, "m_iOSKadroAds", m_iOSKadroAds, "AdUnitsDummy");
  ReadTable(values, "m_iOSAppLovin", m_iOSAppLovin, "AdUnitsDummy");
}

std::unique_ptr<AdUnitsData> AdUnitsDummy::SetData() const {
  // The result is a plain set, which holds four tables: the fifth argument below only fills the
  // parameter list, and GetHuAds on the result is null.
  auto data = std::make_unique<AdUnitsData>();
  if (engine::Application::Platform() == engine::RuntimePlatform::IPhonePlayer)
    data->SetDummyData(m_iOSAdmob, m_iOSFacebook, m_iOSKadroAds, m_iOSAppLovin, AdUnitsDataShort{});
  else data->SetDummyData(m_androidAdmob, m_androidFacebook, m_androidKadroAds, m_androidAppLovin, m_androidHuaweiAds);
  // The caller owns the set; no game object holds it.
  return data;
}

}  // namespace Dummy

}  // namespace Darv::Ads::Platforms
