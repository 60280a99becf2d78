/*
 * Keeps one persistent ads kit for the game and forwards its calls to the platform object, which
 * does the actual work. DarvAds::Init comes first: it makes the kit object, keeps it across scene
 * loads and has InitLocal pass package name, account and policy settings to the platform.
 * DarvAds::launching follows and, through Starting, hands over formats, networks and banner
 * settings before the plugin starts. Until the platform pointer is set, banner, interstitial and
 * reward calls do nothing or answer zero or false.
 */
#include "publisher/DarvAds.h"

#include "core/GameConfig.h"
#include "core/Logger.h"
#include "core/ResourceController.h"
#include "core/SystemLanguage.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "engine/platform/Application.h"
#include "publisher/DarvSupport.h"

namespace Darv::Ads {

void Ads::Configure(const engine::Json& v) {
  // The keys repeat the field names letter for letter, including spellings such as
  // m_bannerBackgraungColor. The template's data has to use the same spelling, so renaming a key
  // here means changing that data too.
  const engine::json::Reader r(v, "DarvAds");
  r.Read("m_storeType", m_storeType);
  r.Read("m_GooglePlay_PackageName", m_GooglePlay_PackageName);
  r.Read("m_Huawei_AppID", m_Huawei_AppID);
  r.Read("m_Apple_AppID", m_Apple_AppID);
  r.Read("m_isTesting", m_isTesting);
  r.Read("m_contentRating", m_contentRating);
  r.Read("m_isClienIDUsing", m_isClienIDUsing);
  r.Read("m_isShowRequestPermissionPolicy", m_isShowRequestPermissionPolicy);
  r.Read("m_yourPolicyLink", m_yourPolicyLink);
  r.Read("m_isAdmob", m_isAdmob);
  r.Read("m_isFacebook", m_isFacebook);
  r.Read("m_isKadroAds", m_isKadroAds);
  r.Read("m_isDarvAdvertising", m_isDarvAdvertising);
  r.Read("m_isCrossPromotion", m_isCrossPromotion);
  r.Read("m_isExchange", m_isExchange);
  r.Read("m_isHuAds", m_isHuAds);
  r.Read("m_isAppLovin", m_isAppLovin);
  r.Read("m_bannerIsUse", m_bannerIsUse);
  r.Read("m_bannerStartAwake", m_bannerStartAwake);
  r.Read("m_bannerIsBackgraund", m_bannerIsBackgraund);
  r.Read("m_bannerBackgraungColor", m_bannerBackgraungColor);
  r.Read("m_bannerGravity", m_bannerGravity);
  r.Read("m_interstitialIsUse", m_interstitialIsUse);
  r.Read("m_interstitialPeriodShow", m_interstitialPeriodShow);
  r.Read("m_rewardIsUse", m_rewardIsUse);
}

std::string Ads::GetGoogleAppID() const {
  // Only an empty name falls back to the application's identifier here. InitLocal also replaces
  // very short names, so for "a.b" this returns "a.b" while PackageName() gives the identifier.
  return m_GooglePlay_PackageName.empty() ? engine::Application::Identifier() : m_GooglePlay_PackageName;
}

void Ads::InitLocal() {
  switch (m_storeType) {
    case StoreType::Huawei:
      packageName_ = m_Huawei_AppID;
      break;
    case StoreType::Apple:
      packageName_ = m_Apple_AppID;
      break;
    default:
      packageName_ = m_GooglePlay_PackageName;
      // A name of five characters or fewer, the empty one included, counts as not set: "a.b" has 3
      // and is replaced by the application's identifier, "com.ab" has 6 and is kept. The Huawei
      // and Apple ids above are taken as they are, even when empty.
      if (packageName_.size() <= 5) packageName_ = engine::Application::Identifier();
  }
  // The publisher account is a deployment setting, not part of the package's templates; it
  // goes to the client and nowhere else (never to the log or the state report).
  m_darvAdsAccountId = GameConfig::Get(kAccountIdSetting);
  m_darvAdsToken = GameConfig::Get(kAccessTokenSetting);
  mi_platform = &Platforms::Platform::Instance();
  Platforms::InitArgs args;
  args.isClienIDUsing = m_isClienIDUsing;
  args.isShowRequestPermissionPolicy = m_isShowRequestPermissionPolicy;
  args.yourPolicyLink = m_yourPolicyLink;
  args.language = static_cast<int>(CurrentSystemLanguage());
  args.accountId = m_darvAdsAccountId;
  args.token = m_darvAdsToken;
  args.packageName = packageName_;
  args.contentRating = static_cast<int>(m_contentRating);
  args.isTesting = m_isTesting;
  args.storeType = static_cast<int>(m_storeType);
  // A failed start is only logged. mi_platform stays set, so later calls are still forwarded to
  // the platform.
  if (!mi_platform->InitPlatform(args)) Logger::LogError("InitPlatform = ERROR");
}

// The kit listens from Awake to OnDestroy, so the application-wide pause event does not keep a
// binding to a destroyed kit.
void Ads::Awake() { engine::Application::PauseChanged().Add(PauseHandler()); }

void Ads::OnDestroy() { engine::Application::PauseChanged().Remove(PauseHandler()); }

// Add and Remove both get their action from here, so that OnDestroy removes the same object and
// method pair that Awake added.
engine::Action<bool> Ads::PauseHandler() { return engine::Action<bool>::Bind(this, &Ads::OnApplicationPause); }

void Ads::OnApplicationPause(bool isPause) {
  // Listening begins in Awake, which does not depend on InitLocal, so a pause change can arrive
  // while there is no platform; it is then dropped.
  if (mi_platform) mi_platform->ApplicationPause(isPause);
}

void Ads::Starting(dg_OnStarting callback) {
  // The flag is set before any platform call, so a repeated call returns at once even when it is
  // made from inside the start callback. The repeated call's own callback is dropped.
  if (m_isStart) return;
  m_isStart = true;
  // Covers a Starting call without an earlier InitLocal. The platform is then reachable, but this
  // kit has not sent it the InitPlatform arguments.
  if (!mi_platform) mi_platform = &Platforms::Platform::Instance();
  // Everything from here to the interstitial period is configuration and has to reach the platform
  // before its own Starting call at the end, which launches the plugin with these values.
  mi_platform->SetNotifier(GetTransform());
  mi_platform->ScenarioInit(m_bannerIsUse, m_interstitialIsUse, m_rewardIsUse);
  // The publisher's own source comes after the exchange here, unlike the field order.
  mi_platform->SetNetworksParams(m_isAdmob, m_isFacebook, m_isKadroAds, m_isCrossPromotion, m_isExchange,
                                 m_isDarvAdvertising, m_isHuAds, m_isAppLovin);
  mi_platform->SetAdUnitData(m_isTesting, *GetGameObject());
  mi_platform->CreateBannerXml(m_bannerStartAwake, static_cast<int>(m_bannerGravity), m_bannerIsBackgraund,
                               m_bannerBackgraungColor);
  mi_platform->InterstitialSetPeriodShow(m_interstitialPeriodShow);
  mi_platform->Starting(callback);
}

// Leaves the calling method with ret when there is no platform; an empty argument gives the plain
// return that void methods need. It expands to a bare if statement, so it belongs at the start of
// a body, before the platform is used.
#define PLATFORM_OR(ret) \
  if (!mi_platform) return ret;
void Ads::BannerShow() { PLATFORM_OR() mi_platform->BannerShow(); }
void Ads::BannerHide() { PLATFORM_OR() mi_platform->BannerHide(); }
void Ads::BannerSetGravity(BannerGravity g) { PLATFORM_OR() mi_platform->BannerSetGravity(g); }
void Ads::BannerSetBackground(bool s) { PLATFORM_OR() mi_platform->BannerSetBackground(s); }
void Ads::BannerSetBackgroundColor(engine::Color c) { PLATFORM_OR() mi_platform->BannerSetBackgroundColor(c); }
float Ads::BannerGetHeight() { PLATFORM_OR(0.f) return mi_platform->BannerGetHeight(); }
void Ads::InterstitialSetPeriodShow(int p) { PLATFORM_OR() mi_platform->InterstitialSetPeriodShow(p); }
bool Ads::InterstitialShow(dg_OnInterstitialClosed cb) { PLATFORM_OR(false) return mi_platform->InterstitialShow(cb); }
int Ads::RewardGetTimeToShowing() { PLATFORM_OR(0) return mi_platform->RewardGetTimeToShowing(); }
bool Ads::RewardIsReady() { PLATFORM_OR(false) return mi_platform->RewardIsReady(); }
bool Ads::RewardIsPossible() const { return mi_platform && mi_platform->RewardIsPossible(); }
void Ads::RewardShow(dg_OnRewardedNotifier cb, const std::string& k, const std::string& v) {
  // The first argument is the only difference between the two reward calls: false here, true in
  // RewardShowIgnore.
  PLATFORM_OR() mi_platform->RewardShow(false, cb, k, v);
}
void Ads::RewardShowIgnore(dg_OnRewardedNotifier cb, const std::string& k, const std::string& v) {
  PLATFORM_OR() mi_platform->RewardShow(true, cb, k, v);
}
void Ads::AppQuit() { PLATFORM_OR() mi_platform->AppQuit(); }
#undef PLATFORM_OR

}  // namespace Darv::Ads

engine::Ref<Darv::Ads::Ads> DarvAds::mi_darvAds;

bool DarvAds::Init() {
  if (mi_darvAds) return false;
  // This changes the whole application, not just the kit: the screen stays on from here. The guard
  // above keeps a repeated Init from setting it again.
  engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
  engine::GameObject* obj = ResourceController::Instantiate(kTemplate);
  Darv::Ads::Ads* ads = obj ? obj->GetComponent<Darv::Ads::Ads>() : nullptr;
  if (!ads) {
    // Without its template the kit still exists, with default settings, so start-up goes on.
    Logger::LogError("Ads kit template has no kit component; default settings are used");
    // An object that came without the component is kept and gets one added; a new object is made
    // only when the template gave none.
    if (!obj) obj = engine::GameObject::Create("_DarvAds");
    ads = obj->AddComponent<DarvAds>();
  }
  obj->SetName("_DarvAds");
  engine::GameObject::DontDestroyOnLoad(obj);
  mi_darvAds = ads;
  // InitLocal copies the settings fields into the platform's arguments, so a field changed after
  // this call no longer reaches InitPlatform.
  ads->InitLocal();
  Logger::LogWarning("Create ", obj->Name(), " ...");
  return true;
}

void DarvAds::launching(Darv::Ads::dg_OnStarting callback) {
  // Without a kit the callback never runs; the error in the log is the only sign.
  if (auto* a = mi_darvAds.Get()) a->Starting(callback);
  else Logger::LogError("Ads kit started before it was created");
}

void DarvAds::launching() { launching(Darv::Ads::dg_OnStarting(&DarvAds::Onlaunching)); }

void DarvAds::Onlaunching() {
  DarvSupport::BannerShow();
  if (auto* ads = get()) ads->BannerSetBackground(true);
}

Darv::Ads::Platforms::IDarvAds* DarvAds::get() { return mi_darvAds.Get(); }
Darv::Ads::Ads* DarvAds::Kit() { return mi_darvAds.Get(); }
