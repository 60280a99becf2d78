#include "publisher/PublisherModule.h"

#include "core/GameFeatures.h"
#include "engine/core/Runtime.h"
#include "engine/core/Hook.h"
#include "net/Retrayer.h"
#include "publisher/DarvAds.h"
#include "publisher/DarvExtra.h"
#include "publisher/LogServer.h"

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
  f.Hook([] {
    engine::Hook<ICrashReporter>::Install(std::make_shared<PublisherCrashReports>());
    // An exception that escapes a routine, after the runtime has logged it; the game goes on.
    engine::Runtime::SetErrorReporter([](const std::string& where, const std::string& what) {
      RetrayerBase::ReportCrash("Exception in " + where, what);
    });
  });
}
