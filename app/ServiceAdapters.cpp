#include "app/ServiceAdapters.h"

#include <memory>

#include "core/Logger.h"
#include "core/StartupBackend.h"
#include "data/DataManager.h"
#include "data/DataPlayerInit.h"
#include "data/DataUserData.h"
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

// The menu's overlay-message layer behind the transport's interface. The overlay is a
// persistent object that a reload of scene 0 replaces, so it is looked up on every call.
class MenuTransportOverlay : public ITransportOverlay {
 public:
  void OpenNotify(const std::string& text) override {
    if (auto* o = Menu::NotificationCanv::Instance()) o->OpenNotify(text);
  }
  void CloseNotify() override {
    if (auto* o = Menu::NotificationCanv::Instance()) o->CloseNotify();
  }
  void OpenWaiter(engine::Color color) override {
    if (auto* o = Menu::NotificationCanv::Instance()) o->OpenWaiter("", color);
  }
  void CloseWaiter() override {
    if (auto* o = Menu::NotificationCanv::Instance()) o->CloseWaiter();
  }
  void OpenError(const std::string& title, const std::string& description) override {
    if (auto* o = Menu::NotificationCanv::Instance())
      o->OpenMessage(std::make_shared<Menu::NotificationOpenInfo>(Menu::NotificationCanv::NotifyType::Error, nullptr,
                                                                 title, description));
  }
  bool OpenReconnect(const std::string& title, const std::string& description,
                     std::function<void()> onReconnect) override {
    auto* o = Menu::NotificationCanv::Instance();
    if (!o) return false;
    using Type = Menu::NotificationCanv::NotifyType;
    engine::Action<Type> action = [onReconnect = std::move(onReconnect)](Type t) {
      if (t == Type::Reconnect && onReconnect) onReconnect();
    };
    o->OpenMessage(std::make_shared<Menu::NotificationOpenInfo>(Type::Reconnect, action, title, description));
    return true;
  }
};

}  // namespace

std::shared_ptr<IStartupBackend> MakeTransportStartupBackend() { return std::make_shared<TransportStartupBackend>(); }
std::shared_ptr<ITransportOverlay> MakeMenuTransportOverlay() { return std::make_shared<MenuTransportOverlay>(); }
