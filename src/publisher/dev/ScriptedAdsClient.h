#pragma once
// An ads client for developer builds that plays the plugin's part by a script: rewarded videos
// become ready after a while, a video or an interstitial "plays" for a while, and the reports
// come from a thread of its own, as the plugin's do. The waits are counted in the game's real
// time on the main thread, so a run with fixed frames sees them after the same frames each time;
// while a report is on its way from the client's thread, fixed frames are held to their length
// (engine::OutsideWait), so a slow or busy machine sees it after the same game time too.
// A deployment setting ("developerAds") installs it; whole-game runs use it to watch the ads
// rules work.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/JsonFwd.h"
#include "engine/core/OutsideWait.h"
#include "publisher/AdsClientDummy.h"

namespace Darv::Ads::Platforms::Developer {

/// What the script says.
struct AdsScript {
  /// Seconds until a rewarded video is ready, at start and again after each video.
  double rewardLoadSeconds = 1;
  /// Whether a video is watched to its end (a reward report, then a close report) or closed early.
  bool rewardComplete = true;
  /// Whether an interstitial is there to show.
  bool interstitial = true;
  /// Seconds a video or an interstitial plays before its reports.
  double showSeconds = 1;
  /// Wall-clock seconds the client's thread takes over each report, as a plugin on a busy device
  /// may (0 to 60).
  double reportDelaySeconds = 0;

  /// The setting's values (missing ones keep the defaults); nullopt when the setting is absent.
  static std::optional<AdsScript> FromSettings(const engine::Json& settings);
};

class ScriptedAdsClient : public Dummy::ClientDummy {
 public:
  ScriptedAdsClient(IOnPlatform& onPlatform, const InitArgs& args, AdsScript script);
  ~ScriptedAdsClient() override;

  void ApplicationPause(bool isPause) override;
  void Starting() override;
  void InterstitialSetPeriodShow(int period) override;
  bool InterstitialShow() override;
  bool RewardIsReady() override { return ready_; }
  /// Its videos become ready by the script.
  bool RewardIsPossible() const override { return true; }
  void RewardShow(bool isShowIgnore, const std::string& key, const std::string& value) override;

  /// What the game asked of the scripted client, for the state report (no account values).
  static engine::Json Report();

 private:
  /// The client's own thread, which runs what it is given in order, each after `delaySeconds`
  /// of the wall clock. What it was given and has not yet run is an open engine::OutsideWait.
  class Reporter {
   public:
    explicit Reporter(double delaySeconds);
    ~Reporter();
    void Push(std::function<void()> work);

   private:
    struct Job {
      std::function<void()> work;
      engine::OutsideWait awaited;
    };
    const double delaySeconds_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> work_;
    bool stopping_ = false;
    std::thread thread_;
  };
  /// After `seconds` of the game's real time the work runs on the reporting thread. May be called
  /// from any thread.
  void After(double seconds, std::function<void()> work);

  IOnPlatform& onPlatform_;
  const AdsScript script_;
  std::atomic<bool> ready_{false};
  // The game's calls, made on the main thread.
  std::vector<int> periods_;
  std::vector<std::string> rewardShows_;
  std::vector<bool> pauses_;
  int interstitialShows_ = 0;
  bool started_ = false, accountGiven_ = false;
  std::shared_ptr<Reporter> reporter_;
  /// What After holds: read by the reporting thread too, so it never changes.
  const std::weak_ptr<Reporter> weakReporter_;
};

}  // namespace Darv::Ads::Platforms::Developer
