#include "app/ServiceAdapters.h"

#include <memory>

#include "core/GameCore.h"
#include "core/Logger.h"
#include "core/StartupBackend.h"
#include "data/DataManager.h"
#include "data/DataPlayerInit.h"
#include "data/DataUserData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "net/RequestController.h"
#include "ui/NotificationCanv.h"

namespace {

DataManager* Models() { return DataManager::Instance(); }

template <class T>
T* Model() {
  auto* dm = Models();
  return dm ? dm->GetDataModel<T>() : nullptr;
}

// What start-up needs of the server side, served by the transport and the two login models.
class TransportStartupBackend : public IStartupBackend {
 public:
  void ReinitGame() override {
    if (auto* rc = RequestController::Instance()) rc->ReinitGame();
    else Logger::LogError("No transport to start a request numbering");
  }

  void PlayerInit(const std::vector<std::string>& values,
                  std::function<void(const PlayerInitResult&)> callback) override {
    auto* model = Model<DataPlayerInit>();
    if (!model) return;
    DataArgs args(values.begin(), values.end());
    model->LoadData(
        [callback](IData* data) {
          auto* m = dynamic_cast<DataPlayerInit*>(data);
          PlayerInitResult r;
          if (m) {
            r.isVersionInvalid = m->IsVersionInvalid();
            r.abTestId = m->ABTestId();
            r.isMigrateUser = m->IsMigrateUser();
          }
          if (callback) callback(r);
        },
        args);
  }

  void LoadUserData(std::function<void()> callback) override {
    auto* model = Model<DataUserData>();
    if (!model) return;
    model->LoadData([callback](IData*) {
      if (callback) callback();
    });
  }

  bool IsStaticAndUserDataLoaded() override {
    auto* model = Model<DataUserData>();
    return model && model->IsStaticAndUserDataLoaded();
  }

  int InterPeriod() override {
    auto* model = Model<DataUserData>();
    return model ? model->GetOptions().interPeriod : 0;
  }

  std::string AccountId() override {
    auto* rc = RequestController::Instance();
    return rc && rc->IsLoggedIn() ? std::to_string(rc->Aid()) : std::string();
  }

  void OpenNewVersionMessage(std::function<void()> openStore) override {
    auto* overlay = Menu::NotificationCanv::Instance();
    if (!overlay) {
      Logger::LogError("No overlay for the new-version message");
      return;
    }
    overlay->OpenMessage(std::make_shared<Menu::NotificationOpenInfo>(
        Menu::NotificationCanv::NotifyType::DownloadNewVersion,
        [openStore](Menu::NotificationCanv::NotifyType) {
          if (openStore) openStore();
        },
        std::nullopt, std::nullopt));
  }
};

}  // namespace

void RegisterTransportComponents() {
  using engine::Templates;
  Templates::RegisterComponent<RequestController>("RequestController");
  Templates::RegisterComponent<Menu::NotificationCanv>("Menu::NotificationCanv");
  Templates::RegisterComponent<Menu::Notifications::Notifications>("Menu::Notifications::Notifications");
  Templates::RegisterComponent<Menu::Notifications::NotifyAchievement>("Menu::Notifications::NotifyAchievement");
  Templates::RegisterComponent<DataManager>("DataManager");
}

void InstallTransport() {
  // The registry lives on the game core's object, next to the analytics and the localisation.
  GameCore::SetDataManagerInit([](GameCore& core) {
    auto* g = core.GetGameObject();
    auto* dm = g->GetComponent<DataManager>();
    if (!dm) dm = g->AddComponent<DataManager>();
    dm->Init();
  });
  SetStartupBackend(std::make_shared<TransportStartupBackend>());
}
