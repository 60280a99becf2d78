#pragma once
// One-line wrappers over the ads interface for the kit's own start-up path; each does nothing
// (and answers false) while the kit does not exist.
#include <string>

#include "publisher/AdsTypes.h"

class DarvSupport {
 public:
  /// Text for a shared picture.
  static inline const std::string m_sharePictureText = "Look that i drew!";

  /// Shows the banner; true.
  static bool BannerShow();
  /// The ads interface's InterstitialShow: true when an interstitial was shown.
  static bool InterstitialShow(Darv::Ads::dg_OnInterstitialClosed callback);
  static void RewardShow(Darv::Ads::dg_OnRewardedNotifier callback, const std::string& key, const std::string& value);
  static void RewardShowIgnore(Darv::Ads::dg_OnRewardedNotifier callback, const std::string& key,
                               const std::string& value);
};
