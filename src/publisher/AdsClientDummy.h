#pragma once
// The ads client where no publisher plugin exists: starts at once, never has an ad to show.
#include "publisher/AdsTypes.h"

namespace Darv::Ads::Platforms::Dummy {

class ClientDummy : public IClient {
 public:
  explicit ClientDummy(IOnPlatform& onPlatform) : mi_onPlatform(onPlatform) {}
  void ApplicationPause(bool) override {}
  void ScenarioInit(bool, bool, bool) override {}
  void SetNetworksParams(bool, bool, bool, bool, bool, bool, bool, bool) override {}
  std::shared_ptr<AdUnitsData> GetAdUnitsData(engine::GameObject&) override { return nullptr; }
  void AddNetworkAdmob(const AdUnitStrings&) override {}
  void AddNetworkFacebook(const AdUnitStrings&) override {}
  void AddNetworkKadroAds(const AdUnitStrings&) override {}
  void AddNetworkAppLovin(const AdUnitStrings&) override {}
  void AddNetworkHuAds(const AdUnitStrings&) override {}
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
  void RewardShow(bool, const std::string&, const std::string&) override {}
  void AppQuit() override {}

 private:
  IOnPlatform& mi_onPlatform;
};

}  // namespace Darv::Ads::Platforms::Dummy
