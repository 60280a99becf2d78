#include "publisher/AdsNotifiers.h"

#include "core/MainThreadDispatcher.h"
#include "publisher/AdsPlatform.h"

namespace Darv::Ads {

const char* Common::Enums::EnumName(EAdUnitType type) {
  switch (type) {
    case EAdUnitType::_BANNER:
      return "_BANNER";
    case EAdUnitType::_INTERSTITIAL:
      return "_INTERSTITIAL";
    case EAdUnitType::_REWARD:
      return "_REWARD";
    case EAdUnitType::_ERROR:
      return "_ERROR";
  }
  return "_ERROR";
}

namespace Platforms {

NotifierClient::NotifierClient(Notifiers::Notifier& notifier) : mc_notifierClient(&notifier) {}

void NotifierClient::Post(std::function<void(Notifiers::Notifier&)> report) const {
  // The copy of the handle is made here, on the reporting thread; it is only read on the main
  // thread, where the notifier may already be gone.
  MainThreadDispatcher::Instance().Enqueue([target = mc_notifierClient, report = std::move(report)] {
    if (auto* n = target.Get()) report(*n);
  });
}

void NotifierClient::OnLoaded(int network, int price) {
  Post([=](Notifiers::Notifier& n) { n.OnLoaded(network, price); });
}
void NotifierClient::OnFailedToLoad(int network, int price, const std::string& messageError) {
  Post([=](Notifiers::Notifier& n) { n.OnFailedToLoad(network, price, messageError); });
}
void NotifierClient::OnShowing(int network, int price) {
  Post([=](Notifiers::Notifier& n) { n.OnShowing(network, price); });
}
void NotifierClient::OnClicked(int network, int price) {
  Post([=](Notifiers::Notifier& n) { n.OnClicked(network, price); });
}
void NotifierClient::OnClosed(int network, int price) {
  Post([=](Notifiers::Notifier& n) { n.OnClosed(network, price); });
}
void NotifierClient::OnRewarded(int network, int price, bool complete, const std::string& key,
                                const std::string& value) {
  Post([=](Notifiers::Notifier& n) { n.OnRewarded(network, price, complete, key, value); });
}

}  // namespace Platforms

namespace Notifiers {

void Notifier::AddNotifier(Common::Enums::EAdUnitType adUnitType) {
  me_adUnitType = adUnitType;
  mc_client = Platforms::Platform::MakeNotifierClient(*this, adUnitType);
}

void NotifierReward::SetOnRewarded(dg_OnRewardedNotifier callback, const std::string& key, const std::string& value) {
  mDel_onRewardedNotifier = std::move(callback);
  m_key = key;
  m_value = value;
}

void NotifierReward::Callback(bool isOK, const std::string& key, const std::string& value) {
  // The request is forgotten before its callback runs, so that a new request the callback makes
  // keeps its own callback and labels.
  auto cb = std::move(mDel_onRewardedNotifier);
  mDel_onRewardedNotifier = nullptr;
  const std::string k = key, v = value;  // key and value may be the labels cleared here
  m_key.clear();
  m_value.clear();
  if (cb) cb(isOK, k, v);
}

void NotifierReward::OnRewarded(int, int, bool isRewardedComplite, const std::string& key, const std::string& value) {
  Callback(isRewardedComplite, key, value);
}

void NotifierReward::OnClosed(int, int) { Callback(false, m_key, m_value); }

}  // namespace Notifiers
}  // namespace Darv::Ads
