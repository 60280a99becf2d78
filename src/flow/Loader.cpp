#include "flow/Loader.h"

#include <chrono>
#include <cstdio>

#include "core/Analytics.h"
#include "core/GameCore.h"
#include "core/GameSettings.h"
#include "core/Localizer.h"
#include "core/Logger.h"
#include "core/MainThreadDispatcher.h"
#include "core/ResourceController.h"
#include "core/ScreenLoader.h"
#include "core/StartupBackend.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hook.h"
#include "engine/core/Json.h"
#include "engine/core/StateReport.h"
#include "engine/io/JsonAccess.h"
#include "engine/io/Prefs.h"
#include "engine/platform/Application.h"
#include "publisher/DarvAds.h"
#include "publisher/DarvExtra.h"
#include "ui/LanguageLoaderPopup.h"
#include "ui/NotificationCanv.h"
#include "ui/TermsPolicyView.h"

namespace {
void Event(const std::string& key) { Menu::Analytics::Send(key); }

void Progress(int p) {
  if (auto* sl = ScreenLoader::Instance()) sl->SetProgress(p);
}

const char* StateName(Loader::State s) {
  static constexpr const char* kNames[] = {"created",           "consentPending",    "kitStarting",
                                           "deviceDataPending", "playerInitPending", "stopped",
                                           "userDataPending",   "waitingForData",    "done"};
  return kNames[static_cast<int>(s)];
}
}  // namespace

std::string Loader::OSData::ToJson() const {
  engine::Json j = engine::Json::object();
  j["Bundle"] = Bundle;
  j["ApkVerion"] = ApkVerion;
  j["OS"] = OS;
  j["DeviceType"] = DeviceType;
  j["Brand"] = Brand;
  j["Model"] = Model;
  j["Language"] = Language;
  j["EStoreType"] = EStoreType;
  j["SDKVersionFull"] = SDKVersionFull;
  j["InstallReferer"] = InstallReferer;
  j["IsGaidRND"] = IsGaidRND;
  j["StoreId"] = StoreId;
  // Texts from the device may hold bytes that are not UTF-8; they are replaced, not fatal.
  return j.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
}

std::string Loader::TimeZoneUtc() {
  using namespace std::chrono;
  const engine::Clock& clock = engine::Clock::Current();
  int64_t localMs = clock.LocalMilliseconds();
  int32_t offsetMinutes = clock.LocalOffsetSeconds() / 60;
  auto tp = sys_time<milliseconds>(milliseconds(localMs));
  auto day = floor<days>(tp);
  year_month_day ymd{day};
  hh_mm_ss<milliseconds> tod{floor<milliseconds>(tp - day)};
  int absOffset = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02u-%02u %02d:%02d:%02d %c%02d%02d", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<int>(tod.hours().count()), static_cast<int>(tod.minutes().count()),
                static_cast<int>(tod.seconds().count()), offsetMinutes < 0 ? '-' : '+', absOffset / 60, absOffset % 60);
  return buf;
}

void Loader::Configure(const engine::Json& v) {
  engine::json::Reader(v, "Loader")
      .Read("screenLoaderInst", screenLoaderInst_)
      .Read("netManagerInst", netManagerInst_)
      .Read("gameCoreInst", gameCoreInst_)
      .Read("notifiInst", notifiInst_)
      .Read("termsOfUseInst", termsOfUseInst_)
      .Read("languagePopup", languagePopup_)
      .Read("logConsole", logConsole_);
}

void Loader::Awake() {
  // The persistent objects of an earlier run of this scene go first, at once.
  for (auto* g : engine::GameObject::FindObjectsWithTag("Initgame")) engine::GameObject::DestroyImmediate(g);
  for (const std::string* path : {&screenLoaderInst_, &netManagerInst_, &gameCoreInst_, &notifiInst_}) {
    if (path->empty()) continue;
    if (auto* g = ResourceController::Instantiate(*path)) engine::GameObject::DontDestroyOnLoad(g);
  }
  if (!logConsole_.empty())
    if (auto* console = engine::GameObject::Find(logConsole_)) engine::GameObject::Destroy(console);

  engine::Ref<Loader> self(this);
  engine::StateReport::Set("startup", [self]() {
    engine::Json j = engine::Json::object();
    if (auto* l = self.Get()) {
      j["state"] = StateName(l->state_);
      j["languageSelected"] = l->isLangSelected;
      j["waitingForStore"] = l->waitingForStore_;
    }
    return j;
  });
}

void Loader::OnDestroy() { engine::StateReport::Remove("startup"); }

void Loader::Start() {
  if (auto* sl = ScreenLoader::Instance())
    sl->ActivateStaticScreen(ScreenLoader::SLType::ProgressBar, ScreenLoader::ScreenVariantType::LoaderGame);
  // The consent and the client id are in the device store: while another program holds it, a
  // missing key may only be unreadable, and asking again (or making a new id) would lose them.
  engine::Ref<Loader> self(this);
  if (!engine::Prefs::IsReadable()) {
    StartRoutine(WaitForStore([self] {
      if (auto* l = self.Get()) l->StartWithStore();
    }));
    return;
  }
  StartWithStore();
}

engine::Routine Loader::WaitForStore(std::function<void()> then) {
  waitingForStore_ = true;
  Logger::LogError("The device store cannot be read (another program holds it); start-up waits for it");
  if (auto* overlay = Menu::NotificationCanv::Instance())
    overlay->OpenNotify(Localizer::GetTextLocalize(kStoreBusyKey));
  while (!engine::Prefs::RetryPending() && !engine::Prefs::IsReadable()) co_await engine::WaitSecondsRealtime{1};
  waitingForStore_ = false;
  if (auto* overlay = Menu::NotificationCanv::Instance()) overlay->CloseNotify();
  Logger::Log("The device store reads again; start-up goes on");
  then();
}

void Loader::StartWithStore() {
  if (engine::Prefs::HasKey(kTermsOfUseKey)) {
    DarvInit();
    return;
  }
  state_ = State::ConsentPending;
  Event("loader0_terms_show");
  engine::GameObject* view = termsOfUseInst_.empty() ? nullptr : ResourceController::Instantiate(termsOfUseInst_);
  auto* terms = view ? view->GetComponent<Menu::TermsPolicyView>() : nullptr;
  if (!terms) {
    // Without the view the player cannot consent, and start-up must not go on without consent.
    Logger::LogCritical("The terms-of-use view is missing; start-up cannot continue");
    return;
  }
  engine::Ref<Loader> self(this);
  terms->Open(engine::Action<>([self] {
    if (auto* l = self.Get()) l->DarvInit();
  }));
}

void Loader::DarvInit() {
  state_ = State::KitStarting;
  Event("loader1_darvinit");
  if (!DarvAds::Init()) {
    InitGame();
    return;
  }
  Event("loader2_darvlaunchok");
  engine::Ref<Loader> self(this);
  DarvAds::launching(Darv::Ads::dg_OnStarting([self] {
    DarvExtra::Init();
    if (auto* l = self.Get()) l->InitGame();
  }));
}

void Loader::InitGame() {
  state_ = State::DeviceDataPending;
  if (auto* core = GameCore::Instance())
    core->LoadScene(1, ScreenLoader::SLType::ProgressBar, ScreenLoader::ScreenVariantType::LoaderGame);
  else Logger::LogError("No game core: the next scene cannot be armed");
  engine::Hook<IStartupBackend>::Get().ReinitGame();
  AskDeviceData();
  Event("loader3_androidlogin");
  Progress(10);
}

void Loader::AskDeviceData() {
  engine::Ref<Loader> self(this);
  if (auto* extra = DarvExtra::get()) {
    extra->GetData(Darv::Extra::dg_OnData([self](std::string pkg, std::string id, bool rnd, std::string sdk, int store,
                                                 std::string os, int type, std::string brand, std::string model,
                                                 int lang, std::string referrer) {
      // The kit may answer on its own thread, or at once inside this call: either way the
      // answer is handled on the main thread after this step has finished.
      MainThreadDispatcher::Instance().Enqueue([=] {
        if (auto* l = self.Get())
          l->DarvDeviceDataCallback(pkg, id, rnd, sdk, store, os, type, brand, model, lang, referrer);
      });
    }));
  } else {
    Logger::LogError("No extras kit: device data cannot be asked for");
  }
}

void Loader::DarvDeviceDataCallback(const std::string& packageName, const std::string& clientId, bool,
                                    const std::string& sdkVersionFull, int storeType, const std::string& osVersion,
                                    int deviceType, const std::string& brand, const std::string& model, int language,
                                    const std::string& installRefferer) {
  if (clientId.empty() && !engine::Prefs::IsReadable()) {
    // The kit could not read the stored client id and made none: ask again once the store reads.
    engine::Ref<Loader> self(this);
    StartRoutine(WaitForStore([self] {
      if (auto* l = self.Get()) l->AskDeviceData();
    }));
    return;
  }
  OSData os;
  os.Bundle = engine::Application::Identifier();
  os.ApkVerion = engine::Application::Version();
  os.OS = osVersion;
  os.DeviceType = deviceType;
  os.Brand = brand;
  os.Model = model;
  os.Language = language;
  os.EStoreType = storeType;
  os.SDKVersionFull = sdkVersionFull;
  os.InstallReferer = installRefferer;
  os.IsGaidRND = 0;
  os.StoreId = packageName;
  lastRecord_ = os.ToJson();

  if (!engine::Prefs::HasKey(kClientIdKey) ||
      engine::Prefs::GetString(kClientIdKey).find(clientId) == std::string::npos) {
    engine::Prefs::SetString(kClientIdKey, clientId);
    engine::Prefs::Save();
  }
  Event("loader4_darvinitok");
  clientId_ = clientId;
  SendPlayerInit();
}

void Loader::SendPlayerInit() {
  state_ = State::PlayerInitPending;
  engine::Ref<Loader> self(this);
  engine::Hook<IStartupBackend>::Get().PlayerInit({clientId_, TimeZoneUtc(), lastRecord_},
                                                  [self](const PlayerInitResult& r) {
                                                    if (auto* l = self.Get()) l->WebInitCallback(r);
                                                  });
}

void Loader::RestartFromPlayerInit() {
  Logger::Log("Start-up begins again with the login");
  SendPlayerInit();
}

void Loader::OfferRestart() {
  // The server-error message has no action of its own; at start-up, where nothing else would
  // ever move start-up on, its button begins again with the login.
  engine::Ref<Loader> self(this);
  if (!engine::Hook<IStartupBackend>::Get().OfferRestartOnServerError([self] {
        if (auto* l = self.Get()) l->RestartFromPlayerInit();
      }))
    Logger::LogError("A server error at start-up shows no message to begin again from");
}

void Loader::WebInitCallback(const PlayerInitResult& result) {
  if (result.isVersionInvalid) {
    state_ = State::Stopped;
    auto openStore = [] { engine::Application::OpenURL("market://details?id=" + engine::Application::Identifier()); };
    engine::Hook<IStartupBackend>::Get().OpenNewVersionMessage(openStore);
    Event("loader5_oldversiondetected");
    return;
  }
  Logger::Log("abTestId ", result.abTestId);
  // A server error left the device logged out: start-up goes on as after any answer, and the
  // user data it asks for waits for a login, which the error message's button sends again.
  if (!result.loggedIn) OfferRestart();
  auto& saves = GameSettings::gameSettingSaves;
  if (result.isMigrateUser && !saves.IsHardTutorialComplete()) saves.SetIsHardTutorialComplete(true);
  if (saves.IsHardTutorialComplete()) {
    isLangSelected = true;
  } else if (result.loggedIn && !languageStepStarted_) {
    // Only on a login that worked: a refused one has not brought the player's settings record,
    // which may say the tutorial is done. And once a start-up: a login sent again after a server
    // error does not open them twice.
    languageStepStarted_ = true;
    Event("loader6_hardtutor_loading");
    StartLoader();
  }
  state_ = State::UserDataPending;
  Event("loader8_userdata");
  // After a start-up begun again, a user-data request that waited for the login goes out now.
  if (!userDataPending_) {
    userDataPending_ = true;
    engine::Ref<Loader> self(this);
    engine::Hook<IStartupBackend>::Get().LoadUserData([self](bool hasData) {
      if (auto* l = self.Get()) l->WebUserDataCallback(hasData);
    });
  }
  Progress(40);
}

void Loader::StartLoader() {
  Localizer::Lang lang = GameSettings::gameSettingSaves.Language();
  if (lang != Localizer::Lang::Non) {
    StartHardTutorial();
    return;
  }
  Event("loader7_langpopup_" + Localizer::LangName(lang));
  engine::GameObject* obj = languagePopup_.empty() ? nullptr : ResourceController::Instantiate(languagePopup_);
  auto* popup = obj ? obj->GetComponent<Menu::LanguageLoaderPopup>() : nullptr;
  if (!popup) {
    // The player cannot choose: English is taken so that start-up is not stuck.
    Logger::LogError("The language popup is missing; English is used");
    GameSettings::gameSettingSaves.SetLanguage(Localizer::Lang::EN);
    StartHardTutorial();
    return;
  }
  popup->Init(Localizer::Lang::EN);
  engine::Ref<Loader> self(this);
  popup->Open(engine::Action<>([self] {
    if (auto* l = self.Get()) l->StartHardTutorial();
  }));
}

void Loader::StartHardTutorial() {
  isLangSelected = true;
  if (auto* core = GameCore::Instance()) core->InitTutorial(0);
}

void Loader::WebUserDataCallback(bool hasData) {
  userDataPending_ = false;
  state_ = State::WaitingForData;
  // A server error instead of the data leaves the gate shut for good; its message's button
  // begins again with the login.
  if (!hasData) OfferRestart();
  if (userDataWaitCorutine.Valid()) StopRoutine(userDataWaitCorutine);
  userDataWaitCorutine = StartRoutine(WaitForUserDataAndStaticLoaded());
}

engine::Routine Loader::WaitForUserDataAndStaticLoaded() {
  // The predicate lives in this component's own routine, which is stopped when it goes.
  co_await engine::WaitUntil{
      [this] { return engine::Hook<IStartupBackend>::Get().IsStaticAndUserDataLoaded() && isLangSelected; }};
  EndOfLoading();
}

void Loader::EndOfLoading() {
  state_ = State::Done;
  Event("loaderD_end");
  auto* core = GameCore::Instance();
  TutorialBase* tutorial = core ? core->GetTutorial() : nullptr;
  if (!GameSettings::gameSettingSaves.IsHardTutorialComplete() && tutorial &&
      tutorial->GetTutorType() == TutorialBase::TutorType::Radudera && tutorial->Stage() == 0)
    return;  // the first-run race takes over and picks the next scene itself
  int period = engine::Hook<IStartupBackend>::Get().InterPeriod();
  if (auto* ads = DarvAds::get()) ads->InterstitialSetPeriodShow(period);
  Logger::Log("interperiod set ", period);
  Progress(51);
}
