#include "app/GameBoot.h"

#include "app/GameModels.h"

#include "core/Analytics.h"
#include "core/CSVReader.h"
#include "core/AnalyticBase.h"
#include "core/FaderScreen.h"
#include "core/GameConfig.h"
#include "core/GameCore.h"
#include "core/GameSettings.h"
#include "core/Localizer.h"
#include "core/Loader.h"
#include "core/Logger.h"
#include "core/ScreenLoader.h"
#include "core/SplashScreen.h"
#include "core/Timer.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/io/Prefs.h"
#include "engine/platform/Application.h"
#include "engine/platform/LaunchOptions.h"
#include "car/RegisterCarComponents.h"
#include "data/DataAnalyticServer.h"
#include "data/DataManager.h"
#include "data/DataSaves.h"
#include "garage/CarDatabase.h"
#include "net/RequestController.h"
#include "net/Retrayer.h"
#include "net/TransportSetup.h"
#include "publisher/DarvAds.h"
#include "race/GameplayManagerBase.h"
#include "race/RegisterRaceComponents.h"
#include "publisher/DarvExtra.h"
#include "publisher/LogServer.h"
#include "tutorial/TutorialBase.h"
#include "ui/LanguageLoaderPopup.h"
#include "ui/LocalUIText.h"
#include "ui/NotificationCanv.h"
#include "ui/RegisterMenuComponents.h"
#include "ui/TermsPolicyView.h"

void RegisterGameComponents() {
  using engine::Templates;
  Templates::RegisterComponent<Loader>("Loader");
  Templates::RegisterComponent<GameCore>("GameCore");
  Templates::RegisterComponent<ScreenLoader>("ScreenLoader");
  Templates::RegisterComponent<SplashScreen>("SplashScreen");
  Templates::RegisterComponent<SplashScreenFromGameplay>("SplashScreenFromGameplay");
  Templates::RegisterComponent<FaderScreen>("FaderScreen");
  Templates::RegisterComponent<Fader>("Fader");
  Templates::RegisterComponent<CSVReader>("CSVReader");
  Templates::RegisterComponent<Menu::Analytics>("Menu::Analytics");
  Templates::RegisterComponent<Timer>("Timer");
  Templates::RegisterComponent<DarvAds>("DarvAds");
  Templates::RegisterComponent<DarvExtra>("DarvExtra");
  Templates::RegisterComponent<RaduderaTutorial>("RaduderaTutorial");
  Templates::RegisterComponent<Menu::TermsPolicyView>("Menu::TermsPolicyView");
  Templates::RegisterComponent<Menu::LanguageLoaderPopup>("Menu::LanguageLoaderPopup");
  Templates::RegisterComponent<Menu::LangLoaderItem>("Menu::LangLoaderItem");
  Templates::RegisterComponent<LocalUIText>("LocalUIText");
  RegisterTransportComponents();
  RegisterCarComponents();
  RegisterMenuComponents();
  RegisterRaceComponents();
}

namespace {

// The player's settings record, the analytics batches and the error reports reach their servers
// through the transport and the report service.
void InstallServerHooks() {
  GameSettings::SetSaveHandler(&DataSaves::SaveRecord);

  auto uploader = std::make_shared<AnalyticsUploader>();
  uploader->isReady = [] {
    auto* rc = RequestController::Instance();
    return rc && !rc->HostPrefixAnalitic().empty() && DataManager::Instance();
  };
  uploader->upload = [](const std::string& batch) {
    auto* dm = DataManager::Instance();
    auto* model = dm ? dm->GetDataModel<DataAnalyticServer>() : nullptr;
    if (model) model->LoadData(nullptr, {batch});
    else Logger::LogError("No analytics model; a batch of events is lost");
  };
  ServerAnalytic::SetUploader(std::move(uploader));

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

  // A race that cannot start is explained on the overlay, which stays up over the menu.
  Gameplay::GameplayManagerBase::SetRaceCancelledNotice([] {
    auto* overlay = Menu::NotificationCanv::Instance();
    if (!overlay) return;
    overlay->OpenMessage(std::make_shared<Menu::NotificationOpenInfo>(
        Menu::NotificationCanv::NotifyType::Error, nullptr, Localizer::GetTextLocalize("race_cannot_start_title"),
        Localizer::GetTextLocalize("race_cannot_start_desc")));
  });
}

}  // namespace

void GameBoot(engine::Runtime& runtime) {
  RegisterGameComponents();
  InstallTransport();
  InstallServerHooks();

  GameConfig::Load();
  if (auto id = GameConfig::Get("identifier"); !id.empty()) engine::Application::SetIdentifier(id);
  const std::string& dataDir = engine::LaunchOptions::Current().dataDir;
  if (!dataDir.empty() && !engine::Prefs::Open(dataDir))
    engine::Log::Error("The device store in ", dataDir, " could not be opened; settings last for this run only");

  // The car catalogue is package data, loaded once for the whole run.
  static CarDatabase catalogue;
  if (catalogue.Load()) CarDatabase::SetCurrent(&catalogue);
  else engine::Log::Error("The car catalogue could not be loaded; races have no cars");
  InstallGameDataModels(&catalogue);

  // The scenes in build order: 0 the loader, 1 the menu, 2 the race.
  std::vector<std::string> scenes;
  if (auto list = engine::Templates::LoadJson("scenes/build.json"); list && list->is_array())
    for (auto& s : *list)
      if (s.is_string()) scenes.push_back(s.get<std::string>());
  if (scenes.empty()) {
    engine::Log::Error("assets/scenes/build.json lists no scenes");
    return;
  }
  runtime.Scenes().SetBuildList(std::move(scenes));
  runtime.Scenes().LoadSceneImmediate(0);
}
