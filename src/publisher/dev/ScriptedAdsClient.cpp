#include "publisher/dev/ScriptedAdsClient.h"

#include <algorithm>

#include "core/Logger.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "publisher/AdsNotifiers.h"

namespace Darv::Ads::Platforms::Developer {

namespace {
// The one scripted client of the run, read by the state report on the main thread.
ScriptedAdsClient* gCurrent = nullptr;
// Network and price numbers the reports carry; the game never reads them.
constexpr int kNetwork = static_cast<int>(Common::Enums::EAdNetworkType::_ADMOB);
constexpr int kPrice = static_cast<int>(Common::Enums::EAdUnitPrice::_LOW);
}  // namespace

std::optional<AdsScript> AdsScript::FromSettings(const engine::Json& settings) {
  auto it = settings.find("developerAds");
  if (it == settings.end()) return std::nullopt;
  AdsScript s;
  if (!it->is_object()) {
    Logger::LogError("The developerAds setting is not an object; the script's defaults are used");
    return s;
  }
  engine::json::Reader(*it, "developerAds")
      .Read("rewardLoadMs", s.rewardLoadMs)
      .Read("rewardComplete", s.rewardComplete)
      .Read("interstitial", s.interstitial)
      .Read("showMs", s.showMs);
  s.rewardLoadMs = std::clamp(s.rewardLoadMs, 0, 60000);
  s.showMs = std::clamp(s.showMs, 0, 60000);
  return s;
}

ScriptedAdsClient::ScriptedAdsClient(IOnPlatform& onPlatform, const InitArgs& args, AdsScript script)
    : ClientDummy(onPlatform),
      onPlatform_(onPlatform),
      script_(script),
      accountGiven_(!args.accountId.empty() && !args.token.empty()),
      thread_([this] { Run(); }) {
  gCurrent = this;
  Logger::Log("Scripted ads client: videos ready after ", script_.rewardLoadMs, " ms, shows last ", script_.showMs,
              " ms");
  After(script_.rewardLoadMs, [this] { ready_ = true; });
}

ScriptedAdsClient::~ScriptedAdsClient() {
  if (gCurrent == this) gCurrent = nullptr;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void ScriptedAdsClient::After(int ms, std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    work_.emplace_back(Clock::now() + std::chrono::milliseconds(ms), std::move(work));
  }
  wake_.notify_all();
}

void ScriptedAdsClient::Run() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    if (work_.empty()) {
      wake_.wait(lock);
      continue;
    }
    auto next = std::min_element(work_.begin(), work_.end(), [](auto& a, auto& b) { return a.first < b.first; });
    if (Clock::now() < next->first) {
      wake_.wait_until(lock, next->first);
      continue;
    }
    auto work = std::move(next->second);
    work_.erase(next);
    lock.unlock();
    work();
    lock.lock();
  }
}

void ScriptedAdsClient::ApplicationPause(bool isPause) { pauses_.push_back(isPause); }

void ScriptedAdsClient::Starting() {
  started_ = true;
  After(0, [this] { onPlatform_.OnStarting(); });
}

void ScriptedAdsClient::InterstitialSetPeriodShow(int period) { periods_.push_back(period); }

bool ScriptedAdsClient::InterstitialShow() {
  if (!script_.interstitial) return false;
  ++interstitialShows_;
  After(script_.showMs, [this] { onPlatform_.OnInterstitialClosed(); });
  return true;
}

void ScriptedAdsClient::RewardShow(bool isShowIgnore, const std::string& key, const std::string& value) {
  rewardShows_.push_back(std::string(isShowIgnore ? "ignore " : "") + key + "/" + value);
  ready_ = false;
  auto* notifier = Notifiers::NotifierReward::get();
  std::shared_ptr<NotifierClient> reports = notifier ? notifier->Client() : nullptr;
  if (!reports) {
    Logger::LogWarning("Scripted ads client: no reward notifier to report to");
    return;
  }
  const bool complete = script_.rewardComplete;
  After(script_.showMs, [this, reports, complete, key, value] {
    // As the plugin does: a watched video reports its reward, then every video its close.
    if (complete) reports->OnRewarded(kNetwork, kPrice, true, key, value);
    reports->OnClosed(kNetwork, kPrice);
    After(script_.rewardLoadMs, [this] { ready_ = true; });
  });
}

engine::Json ScriptedAdsClient::Report() {
  if (!gCurrent) return nullptr;
  const auto& c = *gCurrent;
  return {{"client", "scripted"},
          {"started", c.started_},
          {"accountGiven", c.accountGiven_},
          {"interstitialPeriods", c.periods_},
          {"interstitialShows", c.interstitialShows_},
          {"rewardShows", c.rewardShows_},
          {"pauses", c.pauses_}};
}

}  // namespace Darv::Ads::Platforms::Developer
