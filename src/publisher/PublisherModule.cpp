#include "publisher/PublisherModule.h"

#include "core/GameFeatures.h"
#include "engine/core/Runtime.h"
#include "net/RequestController.h"
#include "net/Retrayer.h"
#include "publisher/DarvAds.h"
#include "publisher/DarvExtra.h"
#include "publisher/LogServer.h"

void RegisterPublisherFeature(GameFeatures& f) {
  f.Component<DarvAds>("DarvAds");
  f.Component<DarvExtra>("DarvExtra");
  f.Hook([] {
    // A report goes out beside the request queue, so the request being retried is not held up.
    RetrayerBase::SetCrashReporter(&LogServer::Message);
    // So does an exception that escapes a routine, after the runtime has logged it; the game goes on.
    engine::Runtime::SetErrorReporter([](const std::string& where, const std::string& what) {
      RetrayerBase::ReportCrash("Exception in " + where, what);
    });
    LogServer::SetAccountSource([] {
      auto* rc = RequestController::Instance();
      return rc ? std::to_string(rc->Aid()) : std::string();
    });
  });
}
