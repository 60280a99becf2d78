/*
 * Answers the game's ad calls on a timetable read from the settings. The calls note what was asked
 * and give later answers to After, which waits on the main thread's clock and then pushes the work
 * to the Reporter, whose thread runs it. That work holds the client by raw pointer, which is valid
 * because the destructor joins the thread before the members go. ready_ is atomic since both
 * threads use it; the recorded calls belong to the main thread, where the state report reads them.
 */
#include "publisher/dev/ScriptedAdsClient.h"

#include <algorithm>
#include <chrono>

#include "core/Logger.h"
#include "engine/core/Json.h"
#include "engine/core/MainThread.h"
#include "engine/core/Time.h"
#include "engine/io/JsonAccess.h"
#include "publisher/AdsNotifiers.h"

namespace Darv::Ads::Platforms::Developer {

namespace {
// The one scripted client of the run, read by the state report on the main thread.
ScriptedAdsClient* gCurrent = nullptr;
// Network and price numbers the reports carry; the game never reads them.
constexpr int kNetwork = static_cast<int>(Common::Enums::EAdNetworkType::_ADMOB);
constexpr int kPrice = static_cast<int>(Common::Enums::EAdUnitPrice::_LOW);

/// Looks at the clock once a frame until the deadline, then hands the work over.
void WaitOnMain(std::weak_ptr<void> owner, double deadline, std::function<void()> handOver) {
  // Each look posts the next one instead of looping, so the main thread is free in between. Once
  // the owner is gone the chain ends and the work is dropped.
  engine::MainThread::Post([owner, deadline, handOver = std::move(handOver)]() mutable {
    if (owner.expired()) return;
    if (engine::Time::RealtimeSinceStartup() < deadline) WaitOnMain(owner, deadline, std::move(handOver));
    else handOver();
  });
}
}  // namespace

std::optional<AdsScript> AdsScript::FromSettings(const engine::Json& settings) {
  auto it = settings.find("developerAds");
  if (it == settings.end()) return std::nullopt;
  AdsScript s;
  // A setting of the wrong type still yields a script, so the scripted client is installed all the
  // same.
  if (!it->is_object()) {
    Logger::LogError("The developerAds setting is not an object; the script's defaults are used");
    return s;
  }
  engine::json::Reader(*it, "developerAds")
      .Read("rewardLoadSeconds", s.rewardLoadSeconds)
      .Read("rewardComplete", s.rewardComplete)
      .Read("interstitial", s.interstitial)
      .Read("showSeconds", s.showSeconds)
      .Read("reportDelaySeconds", s.reportDelaySeconds);
  // Out-of-range values are pulled to the nearest bound: 1000 seconds becomes 600, and -1 becomes
  // 0.
  s.rewardLoadSeconds = std::clamp(s.rewardLoadSeconds, 0.0, 600.0);
  s.showSeconds = std::clamp(s.showSeconds, 0.0, 600.0);
  s.reportDelaySeconds = std::clamp(s.reportDelaySeconds, 0.0, 60.0);
  return s;
}

ScriptedAdsClient::Reporter::Reporter(double delaySeconds) : delaySeconds_(delaySeconds) {
  thread_ = std::thread([this] {
    std::unique_lock lock(mutex_);
    while (true) {
      wake_.wait(lock, [this] { return stopping_ || !work_.empty(); });
      // Stopping goes before waiting work: jobs still in the queue are dropped unrun.
      if (stopping_) return;
      // Returns true only on stopping. A Push during the delay wakes the thread, but the predicate
      // sends it back to wait out the rest.
      if (delaySeconds_ > 0 && wake_.wait_for(lock, std::chrono::duration<double>(delaySeconds_), [this] {
            return stopping_;
          }))
        return;
      {
        // Taken out of the queue and run without the lock, so a Push from the main thread need not
        // wait for the work to finish.
        Job job = std::move(work_.front());
        work_.pop_front();
        lock.unlock();
        job.work();
      }  // the wait closes once the work has run: what it posted to the main thread is queued
      lock.lock();
    }
  });
}

// Waits for a job that is already running. It must not run on the reporting thread, which cannot
// join itself.
ScriptedAdsClient::Reporter::~Reporter() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void ScriptedAdsClient::Reporter::Push(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    // The OutsideWait opens here, at queueing, so it also covers the time the job spends in line.
    work_.push_back({std::move(work), engine::OutsideWait()});
  }
  wake_.notify_all();
}

ScriptedAdsClient::ScriptedAdsClient(IOnPlatform& onPlatform, const InitArgs& args, AdsScript script)
    : ClientDummy(onPlatform),
      onPlatform_(onPlatform),
      script_(script),
      accountGiven_(!args.accountId.empty() && !args.token.empty()),
      reporter_(std::make_shared<Reporter>(script.reportDelaySeconds)),
      weakReporter_(reporter_) {
  gCurrent = this;
  Logger::Log("Scripted ads client: videos ready after ", script_.rewardLoadSeconds, " s, shows last ",
              script_.showSeconds, " s");
  After(script_.rewardLoadSeconds, [this] { ready_ = true; });
}

ScriptedAdsClient::~ScriptedAdsClient() {
  // A newer client may have taken the place already; its entry is left alone.
  if (gCurrent == this) gCurrent = nullptr;
  // Joins the reporting thread: no work of this client runs after this line.
  reporter_.reset();
}

void ScriptedAdsClient::After(double seconds, std::function<void()> work) {
  // A weak pointer, so that a pending wait does not keep the thread alive after the client is
  // gone.
  std::weak_ptr<Reporter> weak = weakReporter_;
  // The clock is the main thread's: the wait starts there, whoever asks for it.
  engine::MainThread::Post([weak, seconds, work = std::move(work)]() mutable {
    WaitOnMain(weak, engine::Time::RealtimeSinceStartup() + seconds, [weak, work = std::move(work)]() mutable {
      if (auto r = weak.lock()) r->Push(std::move(work));
    });
  });
}

void ScriptedAdsClient::ApplicationPause(bool isPause) { pauses_.push_back(isPause); }

void ScriptedAdsClient::Starting() {
  started_ = true;
  // Zero seconds still goes through the main-thread queue and the reporting thread, so OnStarting
  // never comes from inside this call.
  After(0, [this] { onPlatform_.OnStarting(); });
}

void ScriptedAdsClient::InterstitialSetPeriodShow(int period) { periods_.push_back(period); }

// False means no show is counted and no close report follows; true is followed by one after
// showSeconds.
bool ScriptedAdsClient::InterstitialShow() {
  if (!script_.interstitial) return false;
  ++interstitialShows_;
  After(script_.showSeconds, [this] { onPlatform_.OnInterstitialClosed(); });
  return true;
}

void ScriptedAdsClient::RewardShow(bool isShowIgnore, const std::string& key, const std::string& value) {
  // Noted before the notifier is looked up, so the state report lists the request either way: key
  // "a" and value "b" give "a/b", or "ignore a/b".
  rewardShows_.push_back(std::string(isShowIgnore ? "ignore " : "") + key + "/" + value);
  ready_ = false;
  auto* notifier = Notifiers::NotifierReward::get();
  std::shared_ptr<NotifierClient> reports = notifier ? notifier->Client() : nullptr;
  if (!reports) {
    Logger::LogWarning("Scripted ads client: no reward notifier to report to");
    return;
  }
  const bool complete = script_.rewardComplete;
  After(script_.showSeconds, [this, reports, complete, key, value] {
    // As the plugin does: a watched video reports its reward, then every video its close.
    if (complete) reports->OnRewarded(kNetwork, kPrice, true, key, value);
    reports->OnClosed(kNetwork, kPrice);
    // Loading starts only after the close report: with the default script the next video is ready
    // about two seconds after RewardShow.
    After(script_.rewardLoadSeconds, [this] { ready_ = true; });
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
