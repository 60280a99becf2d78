/*
 * Connects the social part of the game to the rest by handing GameFeatures its components, data
 * models, answer sections, hooks and state reports. Two small classes implement interfaces that
 * other layers call: one turns a reached achievement into recorded progress and a toast, the other
 * opens a language chooser on the overlay. The section and report callbacks look up their model or
 * view each time they run, not at registration, so they cope with one that does not exist yet by
 * doing nothing or reporting null.
 */
#include "social/screens/SocialModule.h"

#include <memory>

#include "core/GameFeatures.h"
#include "core/GameSettings.h"
#include "core/Localizer.h"
#include "core/Logger.h"
#include "data/DataManager.h"
#include "data/DataUserData.h"
#include "data/FeatureModels.h"
#include "data/ShopEventTables.h"
#include "engine/core/Hook.h"
#include "engine/core/Templates.h"
#include "engine/platform/Application.h"
#include "social/DataAchievements.h"
#include "social/DataFriends.h"
#include "social/DataMail.h"
#include "social/DataProfile.h"
#include "social/screens/AchievementView.h"
#include "social/screens/AvatarsPopup.h"
#include "social/screens/FriendItem.h"
#include "social/screens/FriendsView.h"
#include "social/screens/InviteRatePopups.h"
#include "social/screens/LanguagePopup.h"
#include "social/screens/MailView.h"
#include "social/screens/NameGiftPopups.h"
#include "social/screens/PendingRewardPopups.h"
#include "social/screens/SettingsView.h"
#include "social/screens/WidgetParts.h"
#include "ui/NotificationCanv.h"
#include "ui/UIManager.h"

namespace {

// Gives the view of that type only while it is open. The first view with a matching type decides:
// if it is closed or is not a T, the result is null and no later view is tried. Null also comes
// back when there is no UI manager, as outside the menu.
template <class T>
T* OpenView(Menu::ViewType type) {
  auto* ui = Menu::UIManager::Instance();
  if (!ui) return nullptr;
  for (auto* v : ui->Views())
    if (v->GetViewType() == type) return v->IsOpened() ? dynamic_cast<T*>(v) : nullptr;
  return nullptr;
}

// An answer's "Ach" list: the achievement's progress goes to its maximum, a toast names it and
// the lobby's badges follow. An id the table does not know changes nothing and shows nothing.
class AchievementToasts : public IAchievementHandler {
 public:
  void Reached(int32_t achievementId) override {
    auto* model = Menu::Achievement::Progress();
    if (!model) {
      Logger::LogError("Achievement ", achievementId, " reached, but there is no progress model");
      return;
    }
    // Progress is recorded before the UI is looked up, so an achievement reached outside the menu
    // still counts. Only the toast and the badges are lost there.
    if (!model->SetReached(achievementId)) {
      Logger::LogWarning("Achievement ", achievementId, " reached is not in the achievements table; no toast");
      return;
    }
    // Looked up only after SetReached has accepted the id; the toast below dereferences the row
    // without a test and relies on that.
    const auto* row = Menu::Achievement::AchievementRow(achievementId);
    auto* ui = Menu::UIManager::Instance();
    if (!ui) {
      Logger::Log("Achievement ", achievementId, " reached outside the menu; recorded without a toast");
      return;
    }
    ui->ShowNotification(::NotifyType::Achievement, Localizer::GetTextLocalize(row->KeyLocal));
    // The returned value is not used; the call is made so that the lobby works out its badges
    // again.
    if (auto* lobby = ui->GetViewController(Menu::ViewType::Lobby)) lobby->GetRedAlert();
  }
};

// The overlay's language chooser: the settings screen's chooser on a canvas of its own, made
// once on the persistent overlay; applying a language there saves it without a restart.
class OverlayLanguagePopup : public Menu::ILanguagePopupOpener {
 public:
  // The popup is built on the first call and reused afterwards. Every path must lead to onClose or
  // hand it on, because the caller may be waiting for it to continue.
  void Open(std::function<void()> onClose) override {
    auto* popup = popup_.Get();
    if (!popup) {
      auto* overlay = Menu::NotificationCanv::Instance();
      // Without an overlay the template is instantiated with no parent.
      auto* g = engine::Templates::Instantiate(kTemplate, overlay ? &overlay->GetTransform() : nullptr);
      // The chooser may sit on a child of the template, and the true argument is passed so that an
      // inactive one is found as well.
      popup = g ? g->GetComponentInChildren<Menu::Settings::LanguagePopup>(true) : nullptr;
      if (!popup) {
        Logger::LogError("The overlay's language popup ", kTemplate, " is not in the package");
        // Nothing was opened that could close later, so the caller is told at once instead of
        // being left waiting.
        if (onClose) onClose();
        return;
      }
      popup->Init(nullptr);
      // Stored only once the chooser has been found and initialised, so a failed attempt is not
      // remembered and the next Open tries again.
      popup_ = popup;
    }
    // An empty function becomes an empty Action. Wrapped as it is, it would look like a real
    // callback, and calling it would throw std::bad_function_call.
    popup->Open(onClose ? engine::Action<>(std::move(onClose)) : engine::Action<>());
  }

 private:
  static constexpr const char* kTemplate = "menu/social/OverlayLanguagePopup";
  // Becomes empty if the popup is destroyed, in which case the next Open builds a new one.
  engine::Ref<Menu::Settings::LanguagePopup> popup_;
};

}  // namespace

// Each string repeats the qualified name of the type beside it, with its namespace where it has
// one. The compiler does not compare the two, so renaming or moving a class means changing its
// string by hand.
void RegisterSocialFeature(GameFeatures& f) {
  // the mail
  f.Component<Menu::Mail::MailView>("Menu::Mail::MailView");
  f.Component<Menu::Mail::MailContent>("Menu::Mail::MailContent");
  f.Component<Menu::Mail::MailItem>("Menu::Mail::MailItem");
  f.Component<Menu::Mail::MailRightBlock>("Menu::Mail::MailRightBlock");
  // the achievements and the ranking
  f.Component<Menu::Achievement::AchievementView>("Menu::Achievement::AchievementView");
  f.Component<Menu::Achievement::AchievementTab>("Menu::Achievement::AchievementTab");
  f.Component<Menu::Achievement::AchievementItem>("Menu::Achievement::AchievementItem");
  f.Component<Menu::Achievement::TopUsersTab>("Menu::Achievement::TopUsersTab");
  f.Component<Menu::Achievement::PlayerTopItem>("Menu::Achievement::PlayerTopItem");

  // the friends
  f.Component<Menu::Friends::FriendsView>("Menu::Friends::FriendsView");
  f.Component<Menu::Friends::FInviteTab>("Menu::Friends::FInviteTab");
  f.Component<Menu::Friends::FInvTabSearch>("Menu::Friends::FInvTabSearch");
  f.Component<Menu::Friends::FInvTabItems>("Menu::Friends::FInvTabItems");
  f.Component<Menu::Friends::FriendsTab>("Menu::Friends::FriendsTab");
  f.Component<Menu::Friends::FTabFriendItems>("Menu::Friends::FTabFriendItems");
  f.Component<Menu::Friends::FTabRightPanel>("Menu::Friends::FTabRightPanel");
  f.Component<Menu::Friends::FriendItem>("Menu::Friends::FriendItem");
  f.Component<Menu::Friends::FIUserInfo>("Menu::Friends::FIUserInfo");
  f.Component<Menu::Friends::FIGifts>("Menu::Friends::FIGifts");

  // the pending rewards' popups
  f.Component<PopupLevelUpView>("PopupLevelUpView");
  f.Component<Menu::PopupShare::PopupShareRewardView>("Menu::PopupShare::PopupShareRewardView");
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

  // The models behind the screens above, including those for single requests such as claiming a
  // mail's reward or deleting a friend. The same naming holds: the string is the qualified type
  // name.
  f.Model<DataNickChange>("DataNickChange");
  f.Model<DataAvatarChange>("DataAvatarChange");
  f.Model<DataGiftCode>("DataGiftCode");
  f.Model<DataMail>("DataMail");
  f.Model<DataGetMailReward>("DataGetMailReward");
  f.Model<Menu::Achievement::DataAchievements>("Menu::Achievement::DataAchievements");
  f.Model<Menu::Achievement::DataAchievementResults>("Menu::Achievement::DataAchievementResults");
  f.Model<Menu::Achievement::DataAchievementGet>("Menu::Achievement::DataAchievementGet");
  f.Model<DataFriendsPropose>("DataFriendsPropose");
  f.Model<DataFriends>("DataFriends");
  f.Model<DataFriendSearch>("DataFriendSearch");
  f.Model<DataFriendRequestInvite>("DataFriendRequestInvite");
  f.Model<DataFriendInvite>("DataFriendInvite");
  f.Model<DataFriendReject>("DataFriendReject");
  f.Model<DataFriendDelete>("DataFriendDelete");
  f.Model<DataFriendSendReceiveGifts>("DataFriendSendReceiveGifts");
  // A section is passed to its model as raw JSON, and the model does the parsing. If the model is
  // missing, the section is dropped without a message.
  f.AddSection("FriendsAwake", [](const engine::Json& news) {
    if (auto* model = Menu::Social::Model<DataFriendsPropose>()) model->ParseFriendsAwake(news);
  });
  // Goes to the same progress model that AchievementToasts updates, so the server's figures and a
  // reached achievement meet in one place.
  f.AddSection("Achievements", [](const engine::Json& progress) {
    if (auto* model = Menu::Achievement::Progress()) model->ParseAchievements(progress);
  });

  // data ← social: the achievements an answer reports reached.
  f.Hook([] { engine::Hook<IAchievementHandler>::Install(std::make_shared<AchievementToasts>()); });
  // ui ← social: the overlay's language chooser.
  f.Hook([] { engine::Hook<Menu::ILanguagePopupOpener>::Install(std::make_shared<OverlayLanguagePopup>()); });

  // The mail screen while it is open, and the achievements screen while it is open.
  f.Report("mail", [] {
    // A closed screen is reported as JSON null, which keeps it distinct from an open screen with
    // an empty list.
    auto* view = OpenView<Menu::Mail::MailView>(Menu::ViewType::Mail);
    return view ? view->StateJson() : engine::Json(nullptr);
  });
  f.Report("friends", [] {
    auto* view = OpenView<Menu::Friends::FriendsView>(Menu::ViewType::Friends);
    return view ? view->StateJson() : engine::Json(nullptr);
  });
  // The player's profile as the game holds it, the saved language and the last link opened.
  f.Report("profile", [] {
    // Unlike the screen reports, this one is an object whether or not a screen is open.
    engine::Json j = engine::Json::object();
    auto* dm = DataManager::Instance();
    auto* user = dm ? dm->GetDataModel<DataUserData>() : nullptr;
    // With no data manager, user model or player, the three player fields are left out instead of
    // being filled with defaults; the language and the last link are still written.
    if (auto* me = user ? user->Myself() : nullptr) {
      j["nickname"] = me->NickName();
      j["avatar"] = me->AvatarID();
      j["level"] = me->Level();
    }
    // Reported as the language's name, converted from the value held in the settings.
    j["language"] = Localizer::LangName(GameSettings::gameSettingSaves.Language());
    j["lastOpenedUrl"] = engine::Application::LastOpenedUrl();
    return j;
  });
  f.Report("settings", [] {
    auto* view = OpenView<SettingsView>(Menu::ViewType::Settings);
    return view ? view->StateJson() : engine::Json(nullptr);
  });
  f.Report("achievements", [] {
    auto* view = OpenView<Menu::Achievement::AchievementView>(Menu::ViewType::Achievement);
    return view ? view->StateJson() : engine::Json(nullptr);
  });
}
