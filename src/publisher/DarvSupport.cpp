/*
 * Forwards banner, interstitial and reward calls to the ads kit, and logs a warning with the
 * call's name when there is no kit yet.
 */
#include "publisher/DarvSupport.h"

#include "core/Logger.h"
#include "publisher/DarvAds.h"

namespace {
Darv::Ads::Platforms::IDarvAds* Ads(const char* call) {
  auto* ads = DarvAds::get();
  if (!ads) Logger::LogWarning(call, " before the ads kit exists; nothing is shown");
  return ads;
}
}  // namespace

bool DarvSupport::BannerShow() {
  // The result is true with or without a kit, so it does not tell whether a banner appeared.
  if (auto* ads = Ads("BannerShow")) ads->BannerShow();
  return true;
}

bool DarvSupport::InterstitialShow(Darv::Ads::dg_OnInterstitialClosed callback) {
  auto* ads = Ads("InterstitialShow");
  // Without a kit the callback is dropped, so a caller waiting for the close has to check for
  // false.
  return ads ? ads->InterstitialShow(std::move(callback)) : false;
}

void DarvSupport::RewardShow(Darv::Ads::dg_OnRewardedNotifier callback, const std::string& key,
                             const std::string& value) {
  if (auto* ads = Ads("RewardShow")) ads->RewardShow(std::move(callback), key, value);
}

void DarvSupport::RewardShowIgnore(Darv::Ads::dg_OnRewardedNotifier callback, const std::string& key,
                                   const std::string& value) {
  if (auto* ads = Ads("RewardShowIgnore")) ads->RewardShowIgnore(std::move(callback), key, value);
}
