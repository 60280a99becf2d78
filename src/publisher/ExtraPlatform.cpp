/*
 * Carries the game's requests to the one client and the client's answers back. A request that
 * expects an answer stores its callback and then calls the client; the answer arrives in an On...
 * method, which queues work through OnMain to take that callback and run it. The callbacks and
 * mi_client have no lock, so requests must be made on the main thread too. Store and site links
 * bypass the client and go to engine::Application::OpenURL.
 */
#include "publisher/ExtraPlatform.h"

#include <cctype>

#include "core/GameConfig.h"
#include "core/Logger.h"
#include "core/MainThreadDispatcher.h"
#include "core/SystemLanguage.h"
#include "engine/platform/Application.h"
#include "publisher/DarvAds.h"
#include "publisher/DarvExtra.h"
#include "publisher/ExtraClientAndroid.h"
#include "publisher/ExtraClients.h"

namespace Darv::Extra::Platforms {

namespace {
int Language() { return static_cast<int>(CurrentSystemLanguage()); }

/// Runs the work on the main thread (the plugin answers on its own).
void OnMain(std::function<void(Platform&)> work) {
  // The platform is looked up when the work runs, so a client dropped by Reset in the meantime is
  // built again first.
  MainThreadDispatcher::Instance().Enqueue([work = std::move(work)] { work(Platform::Instance()); });
}

/// Takes the pending callback: it is cleared before it runs, so it runs once.
template <class Callback>
Callback Take(Callback& pending) {
  // A moved-from callback need not be empty, hence the explicit null. With the slot free before
  // the call, a callback can ask for the next popup without being refused by PopupsShow.
  Callback cb = std::move(pending);
  pending = nullptr;
  return cb;
}
}  // namespace

Platform& Platform::Instance() {
  static Platform p;
  // Needed on each call, since Reset leaves no client. A client's constructor must not call
  // Instance(): mi_client is still null then, and the build would start again.
  p.EnsureClient();
  return p;
}

void Platform::ForgetPending() {
  mDel_onRateDialog = nullptr;
  mDel_onPopups = nullptr;
  mDel_onCheckPermissionCamera = nullptr;
  mDel_onData = nullptr;
}

void Platform::EnsureClient() {
  if (mi_client) return;
  BuildClient([this]() -> std::unique_ptr<IClient> {
    if (engine::Application::Platform() == engine::RuntimePlatform::Android)
      return std::make_unique<Android::ClientAndroid>(*this);
    return std::make_unique<Desktop::ClientDesktop>(*this);
  });
}

IClient* Platform::Client() {
  EnsureClient();
  return mi_client.get();
}

int Platform::GetRateValue() { return Client()->GetRateValue(); }

void Platform::ShowRate(dg_onRateDialog callback) {
  // Stored first, because a client may answer from inside ShowRateDialog, as the desktop one does.
  // A newer request replaces a callback still waiting.
  mDel_onRateDialog = std::move(callback);
  Client()->ShowRateDialog(Language());
}

void Platform::ShowSite(const std::string& site) { engine::Application::OpenURL(GetUrlSite(site)); }
void Platform::ShowMoreGames(const std::string& developer) { engine::Application::OpenURL(GetUrlMoreGames(developer)); }

void Platform::SharedLink(const std::string& title, const std::string& link) { Client()->SharedLink(title, link); }
void Platform::SharedImage(const std::string& titleOrUrl, const std::string& imageName, const std::string& imageType) {
  Client()->SharedImage(titleOrUrl, imageName, imageType);
}
void Platform::ShowToastShort(const std::string& message) { Client()->ToastShow(1, message); }
void Platform::ShowToastLong(const std::string& message) { Client()->ToastShow(0, message); }

void Platform::PopupsShow(dg_OnPopups callback, std::vector<std::string> texts) {
  // There is one slot, so a second popup's callback would receive the first one's answer; the
  // refused callback is dropped without being run.
  if (mDel_onPopups) {
    Logger::LogWarning("A popup was asked for while another one waits for its answer; it is not shown");
    return;
  }
  mDel_onPopups = std::move(callback);
  Client()->PopupsShow(texts);
}

void Platform::CheckPermissionCamera(dg_OnCheckPermissionCamera callback) {
  mDel_onCheckPermissionCamera = std::move(callback);
  Client()->CheckPermissionCamera();
}
void Platform::ShowRequestPermissionCamera() { Client()->ShowRequestPermissionCamera(); }
void Platform::ShowRequestPermissionMicrophone() { Client()->ShowRequestPermissionMicrophone(); }

std::string Platform::GetRndUUID() { return Client()->GetRndUUID(); }

void Platform::GetData(dg_OnData callback) {
  mDel_onData = std::move(callback);
  Client()->GetData();
}

bool Platform::AppTryQuit() { return Client()->AppTryQuit(Language()); }

// The share page needs both the facade and its matching store type; an app id of 123 then ends the
// link in /app/C123.
std::string Platform::GetUrlRate() {
  auto* ads = DarvAds::get();
  if (ads && ads->GetStoreType() == Darv::Ads::StoreType::Huawei)
    return GameConfig::Get("huaweiSharePage") + "/marketshare/app/C" + ads->GetHuaweiAppID();
  return "market://details?id=" + (ads ? ads->GetGoogleAppID() : engine::Application::Identifier());
}

std::string Platform::GetUrlSite(const std::string& site) {
  auto* ads = DarvAds::get();
  return site + "/game/" + (ads ? ads->GetGoogleAppID() : engine::Application::Identifier());
}

// The developer's name as a link's query value: letters, digits and -._~ stay, every other
// byte (a space above all) is written as %XX, so the store link is one argument and opens.
std::string Platform::GetUrlMoreGames(const std::string& developer) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string url = "market://search?q=pub:";
  // Unsigned, because std::isalnum and the kHex index cannot take negative values: byte 0xC3 picks
  // kHex[12] and kHex[3], giving %C3.
  for (unsigned char c : developer) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return url;
}

void Platform::OnRateDialogResult(int rateValue) {
  OnMain([rateValue](Platform& p) {
    // A 3 is only reported, a 5 is reported and opens the store page, and the desktop's 99 does
    // neither; the callback step follows in each case.
    if (rateValue <= 98) {
      p.Client()->SendRateDialogAnalitics();
      if (rateValue > 3) engine::Application::OpenURL(GetUrlRate());
    }
    Take(p.mDel_onRateDialog)(rateValue);
  });
}

void Platform::OnPopupsResponse(EButtonResponse button) {
  OnMain([button](Platform& p) { Take(p.mDel_onPopups)(button); });
}

void Platform::OnCheckPermissionCamera(EButtonResponse button) {
  OnMain([button](Platform& p) { Take(p.mDel_onCheckPermissionCamera)(button); });
}

// The answers to the permission requests themselves are not used.
void Platform::OnShowRequestPermissionCamera(EButtonResponse) {}
void Platform::OnShowRequestPermissionMicrophone(EButtonResponse) {}

void Platform::OnData(const DeviceData& d) {
  // Copies d, since the client's local DeviceData may be gone when the work runs.
  OnMain([d](Platform& p) {
    auto cb = Take(p.mDel_onData);
    if (!cb) return;
    // The store is the facade's and the language the device's, whatever the plugin says.
    int storeType = d.storeType;
    if (auto* ads = DarvAds::get()) storeType = static_cast<int>(ads->GetStoreType());
    // The order must match dg_OnData: neighbours such as brand and model share a type, so a swap
    // would still compile.
    cb(d.packageName, d.clientId, d.isClientIdRnd, d.sdkVersionFull, storeType, d.operatingSystemVersion, d.deviceType,
       d.brand, d.model, Language(), d.installRefferer);
  });
}

void Platform::OnAppTryQuit(EButtonResponse button) {
  OnMain([button](Platform&) { DarvExtra::OnAppTryQuit(button); });
}

}  // namespace Darv::Extra::Platforms
