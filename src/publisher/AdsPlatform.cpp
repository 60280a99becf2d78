/*
 * Passes the game's ad requests to one client picked by build platform, and brings the client's
 * reports back to the game's callbacks. InitPlatform has to come first: until a client exists,
 * requests do nothing and queries return zero or false. Start and interstitial callbacks wait in
 * the platform itself, while a rewarded-video callback waits in the reward notifier. Start and
 * interstitial reports are queued to the main thread, where the waiting callback is taken out and
 * run.
 */
#include "publisher/AdsPlatform.h"

#include "core/Logger.h"
#include "core/MainThreadDispatcher.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "publisher/AdUnits.h"
#include "publisher/AdsClientAndroid.h"
#include "publisher/AdsClientDummy.h"
#include "publisher/AdsNotifiers.h"

namespace Darv::Ads {

std::string GetColorConversion(engine::Color color) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out = "#";
  for (float c : {color.r, color.g, color.b}) {
    // For example, 0.5 gives 127.5, cut to 127 and written as 7F, so the colour (1, 0.5, 0)
    // becomes "#FF7F00".
    int n = static_cast<int>(c * 255.f);  // truncated towards zero
    n = std::clamp(n, 0, 255);
    out += kHex[(n >> 4) & 0xF];
    out += kHex[n & 0xF];
  }
  return out;
}

namespace Platforms {

engine::Ref<AdUnitsData> Platform::m_adUnitsData;

Platform& Platform::Instance() {
  static Platform p;
  return p;
}

void Platform::ForgetPending() {
  mDel_onStarting = nullptr;
  mDel_onInterstitialClosed = nullptr;
  // The table reference is static, so it does not go away with a client and has to be reset here;
  // the dummy client's tables belong to that client.
  m_adUnitsData.Reset();
}

namespace {
// Both the ads client and the notifier clients are chosen by this one test, so the two kinds
// match.
bool PhoneBuild() { return engine::Application::Platform() == engine::RuntimePlatform::Android; }
}  // namespace

bool Platform::InitPlatform(const InitArgs& args) {
  if (mi_client) return false;
  // The lambda holds args by reference, so it may only be run before this call returns. The client
  // made gets this platform as the receiver of its reports.
  BuildClient(
      [&]() -> std::unique_ptr<IClient> {
        if (PhoneBuild()) return std::make_unique<Android::ClientAndroid>(*this, args);
        return std::make_unique<Dummy::ClientDummy>(*this);
      },
      args);
  return true;
}

std::shared_ptr<NotifierClient> Platform::MakeNotifierClient(Notifiers::Notifier& notifier,
                                                             Common::Enums::EAdUnitType adUnitType) {
  if (!PhoneBuild()) return std::make_shared<Dummy::ClientNotifier>(notifier);
  // Registration is a separate step after construction because the client can hand out shared
  // pointers to itself only once a shared_ptr owns it.
  auto client = std::make_shared<Android::ClientNotifier>(notifier);
  client->Register(adUnitType);
  return client;
}

void Platform::ApplicationPause(bool isPause) {
  if (mi_client) mi_client->ApplicationPause(isPause);
}

// Each notifier registers itself in Awake, and only if its kind has no living instance yet, so
// notifiers from a repeated call stay unregistered while the first ones exist.
void Platform::SetNotifier(engine::Transform& parent) {
  auto* holder = engine::GameObject::Create("_DNotifier", &parent);
  holder->AddComponent<Notifiers::NotifierBanner>();
  holder->AddComponent<Notifiers::NotifierInterstitial>();
  holder->AddComponent<Notifiers::NotifierReward>();
}

void Platform::ScenarioInit(bool b, bool i, bool r) {
  if (mi_client) mi_client->ScenarioInit(b, i, r);
}

void Platform::SetNetworksParams(bool isAdmob, bool isFacebook, bool isKadroAds, bool isCrossPromotion, bool isExchange,
                                 bool isDarvAdvertising, bool isHuAds, bool isAppLovin) {
  if (mi_client)
    mi_client->SetNetworksParams(isAdmob, isFacebook, isKadroAds, isCrossPromotion, isExchange, isDarvAdvertising,
                                 isHuAds, isAppLovin);
}

void Platform::SetAdUnitData(bool isTesting, engine::GameObject& kit) {
  (void)isTesting;
  if (!mi_client) return;
  // Stored even when null, so AdUnits() reflects this call and not tables from an earlier one.
  m_adUnitsData = mi_client->GetAdUnitsData(kit);
  const AdUnitsData* units = m_adUnitsData.Get();
  if (!units) {
    // Without unit tables no network can be added; the kit still starts.
    Logger::LogWarning("Ads kit has no ad-unit tables; no ad networks are added");
    return;
  }
  mi_client->AddNetworkAdmob(ToStrings(units->GetAdmob()));
  mi_client->AddNetworkFacebook(ToStrings(units->GetFacebook()));
  mi_client->AddNetworkKadroAds(ToStrings(units->GetKadroGameId()));
  mi_client->AddNetworkAppLovin(ToStrings(units->GetAppLovin()));
  // The HuAds network exists only on the phone platform.
  if (!PhoneBuild()) return;
  if (const IAdUnitsData* huAds = units->GetHuAds()) mi_client->AddNetworkHuAds(ToStrings(*huAds));
  else Logger::LogWarning("Ads kit's ad-unit tables have no HuAds table; that network is not added");
}

void Platform::CreateBannerXml(bool startAwake, int gravity, bool isBackground, engine::Color color) {
  if (mi_client) mi_client->CreateBannerXml(startAwake, gravity, isBackground, GetColorConversion(color));
}

void Platform::Starting(dg_OnStarting callback) {
  // Stored before the client is told to start, because the dummy client reports the start from
  // inside its Starting call.
  mDel_onStarting = callback;
  if (mi_client) mi_client->Starting();
}

void Platform::BannerShow() {
  if (mi_client) mi_client->BannerShow();
}
void Platform::BannerHide() {
  if (mi_client) mi_client->BannerHide();
}
void Platform::BannerSetGravity(BannerGravity g) {
  if (mi_client) mi_client->BannerSetGravity(static_cast<int>(g));
}
void Platform::BannerSetBackground(bool isShow) {
  if (mi_client) mi_client->BannerSetBackground(isShow);
}
void Platform::BannerSetBackgroundColor(engine::Color c) {
  if (mi_client) mi_client->BannerSetBackgroundColor(GetColorConversion(c));
}
float Platform::BannerGetHeight() { return mi_client ? mi_client->BannerGetHeight() : 0.f; }
void Platform::InterstitialSetPeriodShow(int period) {
  if (mi_client) mi_client->InterstitialSetPeriodShow(period);
}
bool Platform::InterstitialShow(dg_OnInterstitialClosed callback) {
  // Stored before the client is asked, so that a close report finds it; a callback still waiting
  // from an earlier call is replaced.
  mDel_onInterstitialClosed = callback;
  return mi_client ? mi_client->InterstitialShow() : false;
}
int Platform::RewardGetTimeToShowing() { return mi_client ? mi_client->RewardGetTimeToShowing() : 0; }
bool Platform::RewardIsReady() { return mi_client ? mi_client->RewardIsReady() : false; }
// Unlike RewardIsReady, which may change from one moment to the next, false from an existing
// client means that waiting for a video is pointless.
bool Platform::RewardIsPossible() const { return mi_client && mi_client->RewardIsPossible(); }
void Platform::RewardShow(bool isShowIgnore, dg_OnRewardedNotifier callback, const std::string& key,
                          const std::string& value) {
  // The reward notifier keeps the callback; until it exists a request is never answered.
  if (auto* notifier = Notifiers::NotifierReward::get()) notifier->SetOnRewarded(std::move(callback), key, value);
  else Logger::LogWarning("A rewarded video was asked for before the ads kit started; it will not be answered");
  if (mi_client) mi_client->RewardShow(isShowIgnore, key, value);
}
void Platform::AppQuit() {
  if (mi_client) mi_client->AppQuit();
}

// The plugin reports on its own thread: each pending callback is read, cleared and run on the
// main thread, once.
void Platform::OnStarting() {
  MainThreadDispatcher::Instance().Enqueue([] {
    auto& p = Instance();
    // Taken out of the member before it runs, so that if the callback calls Starting again, the
    // new callback is not wiped by this report.
    auto cb = std::move(p.mDel_onStarting);
    p.mDel_onStarting = nullptr;
    cb();
  });
}

void Platform::OnInterstitialClosed() {
  MainThreadDispatcher::Instance().Enqueue([] {
    auto& p = Instance();
    // The same order as for the start: a callback that asks for another interstitial leaves its
    // new callback in place for the next close.
    auto cb = std::move(p.mDel_onInterstitialClosed);
    p.mDel_onInterstitialClosed = nullptr;
    cb();
  });
}

}  // namespace Platforms
}  // namespace Darv::Ads
