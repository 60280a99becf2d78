#include "publisher/PublisherModule.h"

#include "core/GameFeatures.h"
#include "engine/core/Hook.h"
#include "engine/core/Runtime.h"
#include "net/Retrayer.h"
#include "publisher/AdUnits.h"
#include "publisher/DarvAds.h"
#include "publisher/DarvExtra.h"
#include "publisher/DarvPreloader.h"
#include "publisher/LogServer.h"
#if RACING_DEVELOPER
#include "core/GameConfig.h"
#include "engine/core/StateReport.h"
#include "publisher/dev/GuiExamples.h"
#include "publisher/dev/ScriptedAdsClient.h"
#endif

namespace {
// net ← publisher: a report goes out beside the request queue, so the request being retried is
// not held up.
class PublisherCrashReports : public ICrashReporter {
 public:
  void Report(const std::string& title, const std::string& details) override { LogServer::Message(title, details); }
};
}  // namespace

void RegisterPublisherFeature(GameFeatures& f) {
  f.Component<DarvAds>("DarvAds");
  f.Component<DarvExtra>("DarvExtra");
  // The ad-unit tables the kit template carries.
  f.Component<Darv::Ads::Platforms::AdUnitsData>("AdUnitsData");
  f.Component<Darv::Ads::Platforms::Android::AdUnitsAndroid>("AdUnitsAndroid");
  f.Component<Darv::Ads::Platforms::iOS::AdUnitsiOS>("AdUnitsiOS");
  f.Component<Darv::Ads::Platforms::Dummy::AdUnitsDummy>("AdUnitsDummy");
  f.Component<DarvPreloader>("DarvPreloader");
#if RACING_DEVELOPER
  f.Component<Darv::Ads::GuiExample>("Darv::Ads::GuiExample");
  f.Component<Darv::Extra::GuiExample>("Darv::Extra::GuiExample");
#endif
  f.Hook([] {
    engine::Hook<ICrashReporter>::Install(std::make_shared<PublisherCrashReports>());
    // An exception that escapes a routine, after the runtime has logged it; the game goes on.
    engine::Runtime::SetErrorReporter([](const std::string& where, const std::string& what) {
      RetrayerBase::ReportCrash("Exception in " + where, what);
    });
  });
#if RACING_DEVELOPER
  // The "developerAds" setting puts a scripted ads client in the plugin's place.
  f.Hook([] {
    auto script = Darv::Ads::Platforms::Developer::AdsScript::FromSettings(GameConfig::All());
    if (!script) return;
    using namespace Darv::Ads::Platforms;
    Platform::SetClientFactory([s = *script](IOnPlatform& p, const InitArgs& args) {
      return std::make_unique<Developer::ScriptedAdsClient>(p, args, s);
    });
    engine::StateReport::Set("ads", [] { return Developer::ScriptedAdsClient::Report(); });
  });
#endif
}
