#include "net/CDNRetrayer.h"

#include "core/Logger.h"
#include "engine/core/Hook.h"
#include "net/RequestController.h"
#include "net/TransportOverlay.h"

namespace {
ITransportOverlay& Overlay() { return engine::Hook<ITransportOverlay>::Get(); }
}  // namespace

void SendCDN(const std::string& path, std::function<void(const std::string&)> callback) {
  auto* rc = RequestController::Instance();
  if (!rc) {
    Logger::LogError("No transport; the content file ", path, " is not downloaded");
    return;
  }
  auto item = std::make_shared<RegularRequestData>();
  item->retraer = CDNRetrayer::Create(rc);
  item->url = RequestController::Scheme() + "://" + rc->HostPrefixCDN() + RequestController::Hostcdn() + "/" + path;
  item->callback = engine::Action<const std::string&>(std::move(callback));
  rc->Enqueue(item);
}

// ---------------------------------------------------------------- CDNRetrayer

std::shared_ptr<CDNRetrayer> CDNRetrayer::Create(INetwork* network) {
  std::shared_ptr<CDNRetrayer> r(new CDNRetrayer(network));
  r->NewTimerReconnect();
  return r;
}

std::shared_ptr<WebRequest> CDNRetrayer::CreateRequest() {
  auto w = std::make_shared<WebRequest>();
  w->method = WebRequest::Method::Get;
  w->url = requestData ? requestData->url : std::string();
  return w;
}

void CDNRetrayer::FinishRetry() {
  // A race waits for its opponents' files with the fuel already taken: a file that keeps failing
  // is given up like a missing one, and the race starts without that opponent, instead of the
  // reconnect message holding the player.
  Logger::LogError("Content file ", RequestPath(), " still fails after its retries; it is given up");
  Overlay().CloseWaiter();
  Overlay().CloseNotify();
  GiveUp();
}

void CDNRetrayer::GiveUp() {
  CallBack(std::string());
  if (network) network->Next();
}

void CDNRetrayer::Success() {
  SetProgress(false);
  Overlay().CloseWaiter();
  Overlay().CloseNotify();
  const int code = www ? www->responseCode : 0;
  Logger::Log("ok. : ", code);
  if (code == 200) {
    CallBack(www->body);
    if (network) network->Next();
    return;
  }
  if (code == 404 || code == 410) {
    // The file is not there and asking again will not make it so; the race was paid for already,
    // so the caller hears at once that the file cannot be had, instead of the start waiting
    // behind the retries and the reconnect message.
    Logger::LogError("Content file ", RequestPath(), " is missing (", code, "); it is given up");
    GiveUp();
    return;
  }
  // The report carries text: a content server's error body may be gzip data like its files.
  RetrayerBase::ReportCrash("www.responseCode: " + std::to_string(code), ReportableBody(ReadErrorBody()));
  Overlay().OpenNotify("");
  Overlay().OpenWaiter(ITransportOverlay::kYellow);
  timedReconnect->NextLapse();
}
