#pragma once
// The ads client where no publisher plugin exists: starts at once, never has an ad to show.
#include <memory>

#include "publisher/AdUnits.h"
#include "publisher/AdsTypes.h"

namespace Darv::Ads::Platforms::Dummy {

class ClientDummy : public IClient {
 public:
  explicit ClientDummy(IOnPlatform& onPlatform) : mi_onPlatform(onPlatform) {}
  void ApplicationPause(bool) override {}
  void ScenarioInit(bool, bool, bool) override {}
  void SetNetworksParams(bool, bool, bool, bool, bool, bool, bool, bool) override {}
  /// The tables the kit object's AdUnitsDummy builds for this platform, kept by the client; null
  /// (logged) when the kit object has none.
  engine::Ref<AdUnitsData> GetAdUnitsData(engine::GameObject& kit) override;
  /// Each network added is logged by name, with how many of its ids are set (never the ids).
  void AddNetworkAdmob(const AdUnitStrings& units) override { LogNetwork("AddNetworkAdmob", units); }
  void AddNetworkFacebook(const AdUnitStrings& units) override { LogNetwork("AddNetworkFacebook", units); }
  void AddNetworkKadroAds(const AdUnitStrings& units) override { LogNetwork("AddNetworkKadroAds", units); }
  void AddNetworkAppLovin(const AdUnitStrings& units) override { LogNetwork("AddNetworkAppLovin", units); }
  void AddNetworkHuAds(const AdUnitStrings& units) override { LogNetwork("AddNetworkHuAds", units); }
  void CreateBannerXml(bool, int, bool, const std::string&) override {}
  /// Reports the start at once.
  void Starting() override { mi_onPlatform.OnStarting(); }
  void BannerShow() override {}
  void BannerHide() override {}
  void BannerSetGravity(int) override {}
  void BannerSetBackground(bool) override {}
  void BannerSetBackgroundColor(const std::string&) override {}
  float BannerGetHeight() override { return 0.089f; }
  void InterstitialSetPeriodShow(int) override {}
  bool InterstitialShow() override { return false; }
  int RewardGetTimeToShowing() override { return 0; }
  bool RewardIsReady() override { return false; }
  bool RewardIsPossible() const override { return false; }
  void RewardShow(bool, const std::string&, const std::string&) override {}
  void AppQuit() override {}

 private:
  static void LogNetwork(const char* call, const AdUnitStrings& units);
  IOnPlatform& mi_onPlatform;
  std::unique_ptr<AdUnitsData> adUnits_;
};

}  // namespace Darv::Ads::Platforms::Dummy
