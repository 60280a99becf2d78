#include "ui/UiModule.h"

#include <memory>

#include "core/GameFeatures.h"
#include "core/Localizer.h"
#include "core/Logger.h"
#include "core/StartupBackend.h"
#include "data/DataManager.h"
#include "data/DataPing.h"
#include "data/DataPlayerInit.h"
#include "data/DataUserData.h"
#include "engine/core/Hook.h"
#include "net/RequestController.h"
#include "net/TransportOverlay.h"
#include "publisher/ExtraClients.h"
#include "social/DataFriends.h"
#include "social/DataMail.h"
#include "ui/BaseView.h"
#include "ui/Chest.h"
#include "ui/CurrencyPanel.h"
#include "ui/FormatIntText.h"
#include "ui/LanguageLoaderPopup.h"
#include "ui/LocalUIText.h"
#include "ui/NotificationCanv.h"
#include "ui/PanelItems.h"
#include "ui/PlaceholderView.h"
#include "ui/Price.h"
#include "ui/Rank.h"
#include "ui/RewardThings.h"
#include "ui/SharedPopupInfos.h"
#include "ui/SharedPopups.h"
#include "ui/StarsUI.h"
#include "ui/Tabs.h"
#include "ui/TermsPolicyView.h"
#include "ui/TopPanel.h"
#include "ui/UIManager.h"
#include "ui/UIOpenCloseAnimator.h"
#include "ui/ViewType.h"
#if RACING_DEVELOPER
#include "ui/dev/DebugSaveCar.h"
#endif

namespace {

// The pending rewards name their popups by number, below the menu's layer.
static_assert(DataPing::kPopupLevelUp == static_cast<int>(Menu::ViewType::PopupLevelUp));
static_assert(DataPing::kPopupShareReward == static_cast<int>(Menu::ViewType::PopupShareReward));

// What start-up needs of the server side, served by the transport and the two login models.
class TransportStartupBackend : public IStartupBackend {
 public:
  void ReinitGame() override {
    if (auto* rc = RequestController::Instance()) rc->ReinitGame();
    else Logger::LogError("No transport to start a request numbering");
  }

  void PlayerInit(const std::vector<std::string>& values,
                  std::function<void(const PlayerInitResult&)> callback) override {
    auto* model = DataModel<DataPlayerInit>();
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
          auto* rc = RequestController::Instance();
          r.loggedIn = rc && rc->IsLoggedIn();
          if (callback) callback(r);
        },
        args);
  }

  void LoadUserData(std::function<void(bool)> callback) override {
    auto* model = DataModel<DataUserData>();
    if (!model) return;
    model->LoadData([callback](IData* data) {
      if (callback) callback(data && data->IsSuccess());
    });
  }

  bool IsStaticAndUserDataLoaded() override {
    auto* model = DataModel<DataUserData>();
    return model && model->IsStaticAndUserDataLoaded();
  }

  int InterPeriod() override {
    auto* model = DataModel<DataUserData>();
    return model ? model->GetOptions().interPeriod : 0;
  }

  std::string AccountId() override {
    auto* rc = RequestController::Instance();
    return rc && rc->IsLoggedIn() ? std::to_string(rc->Aid()) : std::string();
  }

  bool IsMenuPresent() override { return Menu::UIManager::Instance() != nullptr; }

  bool OfferRestartOnServerError(std::function<void()> restart) override {
    using Type = Menu::NotificationCanv::NotifyType;
    auto* overlay = Menu::NotificationCanv::Instance();
    const auto& info = overlay ? overlay->OpenInfo() : nullptr;
    if (!overlay || !overlay->IsMessageShown() || !info || info->notifyType != Type::Error) return false;
    info->callback = [restart = std::move(restart)](Type t) {
      if (t == Type::Error && restart) restart();
    };
    return true;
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

// The desktop's share stand-in put the link on the clipboard: the toast strip says so, with the
// link, so the player knows what to paste.
class MenuShareNotice : public Darv::Extra::Platforms::Desktop::IShareNotice {
 public:
  void LinkCopied(const std::string& link) override {
    auto* ui = Menu::UIManager::Instance();
    if (!ui) return IShareNotice::LinkCopied(link);
    ui->ShowNotification(::NotifyType::Achievement,
                         Localizer::FormatOne(Localizer::GetTextLocalizeOr("share_link_copied", "Copied: {0}"), link));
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
    // A refusal may come as a key of the language table, which the player reads in the game's
    // language; any other text is shown as the server wrote it.
    if (auto* o = Menu::NotificationCanv::Instance())
      o->OpenMessage(std::make_shared<Menu::NotificationOpenInfo>(Menu::NotificationCanv::NotifyType::Error, nullptr,
                                                                  title, Localizer::GetTextLocalize(description)));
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

// The ping's news: the letters replace the mail, the friends' news set the friends' alert
// flags, and the lobby's badges follow them.
class MenuPingNews : public IPingNews {
 public:
  void Mail(const engine::Json& letters) override {
    if (auto* mail = DataModel<DataMail>()) mail->ParseMailArray(letters);
  }
  void FriendsAwake(const engine::Json& news) override {
    if (auto* friends = DataModel<DataFriendsPropose>()) friends->ParseFriendsAwake(news);
  }
  void RefreshRedAlerts() override {
    if (auto* ui = Menu::UIManager::Instance())
      if (auto* lobby = ui->GetViewController(Menu::ViewType::Lobby)) lobby->GetRedAlert();
  }
};

}  // namespace

void RegisterUiFeature(GameFeatures& f) {
  f.Component<Menu::UIManager>("Menu::UIManager");
  f.Component<Menu::PlaceholderView>("Menu::PlaceholderView");
  f.Component<Menu::Reward::Rank>("Menu::Reward::Rank");
  f.Component<Menu::Reward::RankItem>("Menu::Reward::RankItem");
  // the top panels and their items
  f.Component<Menu::TopPanel>("Menu::TopPanel");
  f.Component<Menu::TopPanelOverScreen>("Menu::TopPanelOverScreen");
  f.Component<Menu::BackPanelItem>("Menu::BackPanelItem");
  f.Component<Menu::GoldPanelItem>("Menu::GoldPanelItem");
  f.Component<Menu::SilverPanelItem>("Menu::SilverPanelItem");
  f.Component<Menu::PowderPanelItem>("Menu::PowderPanelItem");
  f.Component<Menu::MarathonPanelItem>("Menu::MarathonPanelItem");
  f.Component<Menu::FuelPanelItem>("Menu::FuelPanelItem");
  f.Component<Menu::QuestPanelItem>("Menu::QuestPanelItem");
  f.Component<Menu::ShopPanelItem>("Menu::ShopPanelItem");
  f.Component<Menu::GaragePanelItem>("Menu::GaragePanelItem");
  f.Component<Menu::SettingsPanelItem>("Menu::SettingsPanelItem");
  f.Component<Menu::SpecialOfferPanelItem>("Menu::SpecialOfferPanelItem");
  f.Component<Menu::SkinsPanelItem>("Menu::SkinsPanelItem");
  f.Component<Menu::PossibleRewardPanelItem>("Menu::PossibleRewardPanelItem");
  f.Component<BackButton>("BackButton");
  f.Component<TopInfoPanel>("TopInfoPanel");
  // the currency bar and the tabs
  f.Component<Menu::Currency::CurrencyPanel>("Menu::Currency::CurrencyPanel");
  f.Component<Menu::Currency::MoneyItem>("Menu::Currency::MoneyItem");
  f.Component<Menu::Currency::EnergyItem>("Menu::Currency::EnergyItem");
  f.Component<Menu::Tabs>("Menu::Tabs");
  f.Component<Menu::ButtunTab>("Menu::ButtunTab");
  f.Component<Menu::TabsContent>("Menu::TabsContent");
  f.Component<Menu::PlainTab>("Menu::PlainTab");
  f.Component<Menu::TabsController>("Menu::TabsController");
  // the overlay, the start-up popups, texts, prices and the shared popups
  f.Component<Menu::OpenCloseFaderAnimation>("OpenCloseFaderAnimation");
  f.Component<Menu::NotificationCanv>("Menu::NotificationCanv");
  f.Component<Menu::Notifications::Notifications>("Menu::Notifications::Notifications");
  f.Component<Menu::Notifications::NotifyAchievement>("Menu::Notifications::NotifyAchievement");
  f.Component<Menu::TermsPolicyView>("Menu::TermsPolicyView");
  f.Component<Menu::LanguageLoaderPopup>("Menu::LanguageLoaderPopup");
  f.Component<Menu::LangLoaderItem>("Menu::LangLoaderItem");
  f.Component<LocalUIText>("LocalUIText");
  f.Component<KFormatIntText>("KFormatIntText");
  f.Component<SpacesFormatIntText>("SpacesFormatIntText");
  f.Component<DotFormatIntText>("DotFormatIntText");
  f.Component<Menu::Price>("Menu::Price");
  f.Component<PopupInfo>("PopupInfo");
  f.Component<PopupConfirmation>("PopupConfirmation");
  // reward tiles and blocks, stars and the chest
  f.Component<ThingItem>("ThingItem");
  f.Component<ThingItemX2>("ThingItemX2");
  f.Component<ThingItemSmall>("ThingItemSmall");
  f.Component<Menu::Reward::DynamicX2BlockThings>("Menu::Reward::DynamicX2BlockThings");
  f.Component<Menu::Reward::StaticBlockThings>("Menu::Reward::StaticBlockThings");
  f.Component<Menu::Reward::DynamicBlockThings>("Menu::Reward::DynamicBlockThings");
  f.Component<WithSelectDynamicBlockThings>("WithSelectDynamicBlockThings");
  f.Component<Menu::Star::StarUI>("Menu::Star::StarUI");
  f.Component<Menu::Star::StarsUI>("Menu::Star::StarsUI");
  f.Component<Menu::Chests::Chest>("Menu::Chests::Chest");
#if RACING_DEVELOPER
  // developer builds: the car panel
  f.Component<DebugSaveCar>("DebugSaveCar");
#endif

  f.Hook([] {
    // core ← net, data, ui: start-up logs in through the transport and the two login models, and
    // the splash after a race asks whether the menu has come up.
    engine::Hook<IStartupBackend>::Install(std::make_shared<TransportStartupBackend>());
    // net ← ui: the retry policies' notices, waiters and messages go to the menu's overlay.
    engine::Hook<ITransportOverlay>::Install(std::make_shared<MenuTransportOverlay>());
    // data ← ui: the ping's letters go to the mail, and its news refresh the lobby's badges.
    engine::Hook<IPingNews>::Install(std::make_shared<MenuPingNews>());
    // publisher ← ui: the desktop's share stand-in tells the player through the toast strip.
    engine::Hook<Darv::Extra::Platforms::Desktop::IShareNotice>::Install(std::make_shared<MenuShareNotice>());
  });
}
