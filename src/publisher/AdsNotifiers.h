#pragma once
// The ad notifiers: one component per kind of ad unit, through which the plugin reports what
// happens to banners, interstitials and rewarded videos. Only the rewarded report reaches game
// code: the reward notifier keeps the one pending rewarded-video callback.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "publisher/AdsTypes.h"

namespace Darv::Ads {

namespace Notifiers {
class Notifier;
}

namespace Platforms {

/// What carries one notifier's reports from the plugin. The reports may come on any thread: each
/// is handed to the notifier on the main thread, and dropped once the notifier is gone.
class NotifierClient {
 public:
  explicit NotifierClient(Notifiers::Notifier& notifier);
  virtual ~NotifierClient() = default;
  NotifierClient(const NotifierClient&) = delete;
  NotifierClient& operator=(const NotifierClient&) = delete;

  void OnLoaded(int adNetworkType, int adUnitPrice);
  void OnFailedToLoad(int adNetworkType, int adUnitPrice, const std::string& messageError);
  void OnShowing(int adNetworkType, int adUnitPrice);
  void OnClicked(int adNetworkType, int adUnitPrice);
  void OnClosed(int adNetworkType, int adUnitPrice);
  void OnRewarded(int adNetworkType, int adUnitPrice, bool isRewardedComplite, const std::string& key,
                  const std::string& value);

 private:
  void Post(std::function<void(Notifiers::Notifier&)> report) const;
  const engine::Ref<Notifiers::Notifier> mc_notifierClient;
};

namespace Dummy {
/// Where no plugin exists: registers nothing; an off-device ads client reports through it.
class ClientNotifier : public NotifierClient {
 public:
  using NotifierClient::NotifierClient;
};
}  // namespace Dummy

}  // namespace Platforms

namespace Notifiers {

/// The base of the notifiers: every report is empty here. Reports run on the main thread.
class Notifier : public engine::Component {
 public:
  virtual void OnLoaded(int adNetworkType, int adUnitPrice) { (void)adNetworkType, (void)adUnitPrice; }
  virtual void OnFailedToLoad(int adNetworkType, int adUnitPrice, const std::string& messageError) {
    (void)adNetworkType, (void)adUnitPrice, (void)messageError;
  }
  virtual void OnShowing(int adNetworkType, int adUnitPrice) { (void)adNetworkType, (void)adUnitPrice; }
  virtual void OnClicked(int adNetworkType, int adUnitPrice) { (void)adNetworkType, (void)adUnitPrice; }
  virtual void OnClosed(int adNetworkType, int adUnitPrice) { (void)adNetworkType, (void)adUnitPrice; }
  virtual void OnRewarded(int adNetworkType, int adUnitPrice, bool isRewardedComplite, const std::string& key,
                          const std::string& value) {
    (void)adNetworkType, (void)adUnitPrice, (void)isRewardedComplite, (void)key, (void)value;
  }

  /// Makes this notifier's client (the plugin's proxy on a phone build), which registers it.
  void AddNotifier(Common::Enums::EAdUnitType adUnitType);
  /// The client that carries this notifier's reports; null until AddNotifier.
  const std::shared_ptr<Platforms::NotifierClient>& Client() const { return mc_client; }
  Common::Enums::EAdUnitType AdUnitType() const { return me_adUnitType; }

 protected:
  Common::Enums::EAdUnitType me_adUnitType = Common::Enums::EAdUnitType::_BANNER;
  std::shared_ptr<Platforms::NotifierClient> mc_client;
};

/// One kind of notifier: the first one made becomes the kind's instance and registers; a second
/// one neither becomes the instance nor registers.
template <class Derived, Common::Enums::EAdUnitType kType>
class NotifierOf : public Notifier {
 public:
  NotifierOf() { me_adUnitType = kType; }
  static Derived* get() { return mc_this.Get(); }

 protected:
  void Awake() override {
    if (mc_this) return;
    mc_this = static_cast<Derived*>(this);
    AddNotifier(kType);
  }

 private:
  static inline engine::Ref<Derived> mc_this;
};

class NotifierBanner : public NotifierOf<NotifierBanner, Common::Enums::EAdUnitType::_BANNER> {};
class NotifierInterstitial : public NotifierOf<NotifierInterstitial, Common::Enums::EAdUnitType::_INTERSTITIAL> {};

/// Keeps the pending rewarded-video request: its callback and the caller's labels.
class NotifierReward : public NotifierOf<NotifierReward, Common::Enums::EAdUnitType::_REWARD> {
 public:
  /// Replaces the pending request.
  void SetOnRewarded(dg_OnRewardedNotifier callback, const std::string& key, const std::string& value);
  /// The pending callback, if any, runs once with these values and is forgotten; the labels are
  /// reset in every case.
  void Callback(bool isOK, const std::string& key, const std::string& value);

  /// The plugin's reward report: the callback with the reported values.
  void OnRewarded(int adNetworkType, int adUnitPrice, bool isRewardedComplite, const std::string& key,
                  const std::string& value) override;
  /// The video closed: the callback, unless a reward report came first, gets false.
  void OnClosed(int adNetworkType, int adUnitPrice) override;

  bool HasPending() const { return static_cast<bool>(mDel_onRewardedNotifier); }

 private:
  dg_OnRewardedNotifier mDel_onRewardedNotifier;
  std::string m_key, m_value;
};

}  // namespace Notifiers
}  // namespace Darv::Ads
