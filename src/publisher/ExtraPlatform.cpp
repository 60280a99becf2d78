#include "publisher/ExtraPlatform.h"

#include "core/GameConfig.h"
#include "core/Logger.h"
#include "core/SystemLanguage.h"
#include "core/MainThreadDispatcher.h"
#include "engine/platform/Application.h"
#include "publisher/DarvAds.h"
#include "publisher/DarvExtra.h"
#include "publisher/ExtraClients.h"

namespace Darv::Extra::Platforms {

Platform& Platform::Instance() {
  static Platform p;
  p.EnsureClient();
  return p;
}

void Platform::ForgetPending() {
  mDel_onRateDialog = nullptr;
  mDel_onData = nullptr;
}

void Platform::EnsureClient() {
  if (!mi_client) BuildClient<Desktop::ClientDesktop>();
}

IClient* Platform::Client() {
  EnsureClient();
  return mi_client.get();
}

int Platform::GetRateValue() { return Client()->GetRateValue(); }

void Platform::ShowRate(dg_onRateDialog callback) {
  mDel_onRateDialog = callback;
  Client()->ShowRateDialog(static_cast<int>(CurrentSystemLanguage()));
}

void Platform::SharedLink(const std::string& title, const std::string& link) { Client()->SharedLink(title, link); }
std::string Platform::GetRndUUID() { return Client()->GetRndUUID(); }

void Platform::GetData(dg_OnData callback) {
  mDel_onData = callback;
  Client()->GetData();
}

void Platform::AppTryQuit() { Client()->AppTryQuit(static_cast<int>(CurrentSystemLanguage())); }

std::string Platform::GetUrlRate() {
  auto* ads = DarvAds::get();
  if (ads && ads->GetStoreType() == Darv::Ads::StoreType::Huawei)
    return GameConfig::Get("huaweiSharePage") + "/marketshare/app/C" + ads->GetHuaweiAppID();
  return "market://details?id=" + (ads ? ads->GetGoogleAppID() : engine::Application::Identifier());
}

void Platform::OnRateDialogResult(int rateValue) {
  MainThreadDispatcher::Instance().Enqueue([rateValue] {
    auto& p = Instance();
    if (rateValue <= 98) {
      p.Client()->SendRateDialogAnalitics();
      if (rateValue > 3) engine::Application::OpenURL(GetUrlRate());
    }
    auto cb = p.mDel_onRateDialog;
    p.mDel_onRateDialog = nullptr;
    cb(rateValue);
  });
}

void Platform::OnData(const DeviceData& d) {
  if (!mDel_onData) return;
  auto cb = mDel_onData;
  mDel_onData = nullptr;
  int storeType = d.storeType;
  if (auto* ads = DarvAds::get()) storeType = static_cast<int>(ads->GetStoreType());
  cb(d.packageName, d.clientId, d.isClientIdRnd, d.sdkVersionFull, storeType, d.operatingSystemVersion, d.deviceType,
     d.brand, d.model, static_cast<int>(CurrentSystemLanguage()), d.installRefferer);
}

void Platform::OnAppTryQuit(EButtonResponse button) { DarvExtra::OnAppTryQuit(button); }

}  // namespace Darv::Extra::Platforms
