#include "publisher/DarvAds.h"

#include "core/Logger.h"
#include "core/ResourceController.h"
#include "core/SystemLanguage.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"

namespace Darv::Ads {

namespace {
template <class T>
void Read(const engine::Json& v, const char* key, T& field) {
  auto it = v.find(key);
  if (it == v.end()) return;
  if constexpr (std::is_same_v<T, bool>) {
    if (it->is_boolean()) field = it->get<bool>();
  } else if constexpr (std::is_same_v<T, int>) {
    if (it->is_number_integer()) field = it->get<int>();
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (it->is_string()) field = it->get<std::string>();
  } else if constexpr (std::is_enum_v<T>) {
    if (it->is_number_integer()) field = static_cast<T>(it->get<int>());
  }
}
}  // namespace

void Ads::Configure(const engine::Json& v) {
  Read(v, "m_storeType", m_storeType);
  Read(v, "m_GooglePlay_PackageName", m_GooglePlay_PackageName);
  Read(v, "m_Huawei_AppID", m_Huawei_AppID);
  Read(v, "m_Apple_AppID", m_Apple_AppID);
  Read(v, "m_darvAdsAccountId", m_darvAdsAccountId);
  Read(v, "m_darvAdsToken", m_darvAdsToken);
  Read(v, "m_isTesting", m_isTesting);
  Read(v, "m_contentRating", m_contentRating);
  Read(v, "m_isClienIDUsing", m_isClienIDUsing);
  Read(v, "m_isShowRequestPermissionPolicy", m_isShowRequestPermissionPolicy);
  Read(v, "m_yourPolicyLink", m_yourPolicyLink);
  Read(v, "m_isAdmob", m_isAdmob);
  Read(v, "m_isFacebook", m_isFacebook);
  Read(v, "m_isKadroAds", m_isKadroAds);
  Read(v, "m_isDarvAdvertising", m_isDarvAdvertising);
  Read(v, "m_isCrossPromotion", m_isCrossPromotion);
  Read(v, "m_isExchange", m_isExchange);
  Read(v, "m_isHuAds", m_isHuAds);
  Read(v, "m_isAppLovin", m_isAppLovin);
  Read(v, "m_bannerIsUse", m_bannerIsUse);
  Read(v, "m_bannerStartAwake", m_bannerStartAwake);
  Read(v, "m_bannerIsBackgraund", m_bannerIsBackgraund);
  if (auto it = v.find("m_bannerBackgraungColor"); it != v.end() && it->is_array() && it->size() >= 3) {
    auto ch = [&](size_t i, float d) { return i < it->size() && (*it)[i].is_number() ? (*it)[i].get<float>() : d; };
    m_bannerBackgraungColor = {ch(0, 0), ch(1, 0), ch(2, 0), ch(3, 1)};
  }
  Read(v, "m_bannerGravity", m_bannerGravity);
  Read(v, "m_interstitialIsUse", m_interstitialIsUse);
  Read(v, "m_interstitialPeriodShow", m_interstitialPeriodShow);
  Read(v, "m_rewardIsUse", m_rewardIsUse);
}

std::string Ads::GetGoogleAppID() const {
  return m_GooglePlay_PackageName.empty() ? engine::Application::Identifier() : m_GooglePlay_PackageName;
}

void Ads::InitLocal() {
  switch (m_storeType) {
    case StoreType::Huawei: packageName_ = m_Huawei_AppID; break;
    case StoreType::Apple: packageName_ = m_Apple_AppID; break;
    default:
      packageName_ = m_GooglePlay_PackageName;
      if (packageName_.size() <= 5) packageName_ = engine::Application::Identifier();
  }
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
  if (!mi_platform->InitPlatform(args)) Logger::LogError("InitPlatform = ERROR");
}

void Ads::Starting(dg_OnStarting callback) {
  if (m_isStart) return;
  m_isStart = true;
  if (!mi_platform) mi_platform = &Platforms::Platform::Instance();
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
void Ads::RewardShow(dg_OnRewardedNotifier cb, const std::string& k, const std::string& v) {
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
  engine::Screen::SetSleepTimeout(engine::Screen::NeverSleep);
  engine::GameObject* obj = ResourceController::Instantiate(kTemplate);
  Darv::Ads::Ads* ads = obj ? obj->GetComponent<Darv::Ads::Ads>() : nullptr;
  if (!ads) {
    // Without its template the kit still exists, with default settings, so start-up goes on.
    Logger::LogError("Ads kit template has no kit component; default settings are used");
    if (!obj) obj = engine::GameObject::Create("_DarvAds");
    ads = obj->AddComponent<DarvAds>();
  }
  obj->SetName("_DarvAds");
  engine::GameObject::DontDestroyOnLoad(obj);
  mi_darvAds = ads;
  ads->InitLocal();
  Logger::LogWarning("Create ", obj->Name(), " ...");
  return true;
}

void DarvAds::launching(Darv::Ads::dg_OnStarting callback) {
  if (auto* a = mi_darvAds.Get()) a->Starting(callback);
  else Logger::LogError("Ads kit started before it was created");
}

Darv::Ads::Platforms::IDarvAds* DarvAds::get() { return mi_darvAds.Get(); }
Darv::Ads::Ads* DarvAds::Kit() { return mi_darvAds.Get(); }
