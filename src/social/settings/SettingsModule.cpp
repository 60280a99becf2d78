#include "social/settings/SettingsModule.h"

#include "core/GameFeatures.h"
#include "core/GameSettings.h"
#include "core/Localizer.h"
#include "core/Logger.h"
#include "data/DataManager.h"
#include "data/DataUserData.h"
#include "data/FeatureModels.h"
#include "engine/core/Hook.h"
#include "engine/core/Templates.h"
#include "engine/platform/Application.h"
#include "social/DataProfile.h"
#include "social/settings/AvatarsPopup.h"
#include "social/settings/InviteRatePopups.h"
#include "social/settings/LanguagePopup.h"
#include "social/settings/NameGiftPopups.h"
#include "social/settings/SettingsView.h"
#include "social/widgets/WidgetParts.h"
#include "ui/NotificationCanv.h"
#include "ui/UIManager.h"

namespace {
// The overlay's language chooser: the settings screen's chooser on a canvas of its own, made
// once on the persistent overlay; applying a language there saves it without a restart.
class OverlayLanguagePopup : public Menu::ILanguagePopupOpener {
 public:
  void Open(std::function<void()> onClose) override {
    auto* popup = popup_.Get();
    if (!popup) {
      auto* overlay = Menu::NotificationCanv::Instance();
      auto* g = engine::Templates::Instantiate(kTemplate, overlay ? &overlay->GetTransform() : nullptr);
      popup = g ? g->GetComponentInChildren<Menu::Settings::LanguagePopup>(true) : nullptr;
      if (!popup) {
        Logger::LogError("The overlay's language popup ", kTemplate, " is not in the package");
        if (onClose) onClose();
        return;
      }
      popup->Init(nullptr);
      popup_ = popup;
    }
    popup->Open(onClose ? engine::Action<>(std::move(onClose)) : engine::Action<>());
  }

 private:
  static constexpr const char* kTemplate = "menu/social/OverlayLanguagePopup";
  engine::Ref<Menu::Settings::LanguagePopup> popup_;
};

}  // namespace

void RegisterSettingsFeature(GameFeatures& f) {
  // the invite and rate popups
  f.Component<Menu::PopupInviteFriend::InviteItem>("Menu::PopupInviteFriend::InviteItem");
  f.Component<Menu::PopupInviteFriend::PopupInviteFriend>("Menu::PopupInviteFriend::PopupInviteFriend");
  f.Component<Menu::RateGame::RateStar>("Menu::RateGame::RateStar");
  f.Component<Menu::RateGame::PopupRateGame>("Menu::RateGame::PopupRateGame");
  // the settings screen, its avatar and language choosers, the name and gift-code popups
  f.Component<SettingsView>("SettingsView");
  f.Component<SettingsButton>("SettingsButton");
  f.Component<AvatarsPopup>("AvatarsPopup");
  f.Component<Menu::Settings::AvatarItem>("Menu::Settings::AvatarItem");
  f.Component<Menu::Settings::LanguagePopup>("Menu::Settings::LanguagePopup");
  f.Component<PopupChangeName>("PopupChangeName");
  f.Component<PopupGiftcode>("PopupGiftcode");
  f.Model<DataNickChange>("DataNickChange");
  f.Model<DataAvatarChange>("DataAvatarChange");
  f.Model<DataGiftCode>("DataGiftCode");

  // ui ← social: the overlay's language chooser.
  f.Hook([] { engine::Hook<Menu::ILanguagePopupOpener>::Install(std::make_shared<OverlayLanguagePopup>()); });

  // The player's profile as the game holds it, the saved language, the last link opened and the
  // last text put on the clipboard.
  f.Report("profile", [] {
    engine::Json j = engine::Json::object();
    auto* dm = DataManager::Instance();
    auto* user = dm ? dm->GetDataModel<DataUserData>() : nullptr;
    if (auto* me = user ? user->Myself() : nullptr) {
      j["nickname"] = me->NickName();
      j["avatar"] = me->AvatarID();
      j["level"] = me->Level();
    }
    j["language"] = Localizer::LangName(GameSettings::gameSettingSaves.Language());
    j["lastOpenedUrl"] = engine::Application::LastOpenedUrl();
    j["lastCopied"] = engine::Application::LastCopiedText();
    return j;
  });
  // The settings screen while it is open.
  f.Report("settings", [] {
    auto* view = Menu::Social::OpenView<SettingsView>(Menu::ViewType::Settings);
    return view ? view->StateJson() : engine::Json(nullptr);
  });
}
