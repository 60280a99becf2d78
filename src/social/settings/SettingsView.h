#pragma once
// The settings screen: the player's profile and options page (nickname, avatar, language, music
// and sound, two statistics), the gift-code, invite and rate popups, and the server's links.
// Music and sound apply at once; the whole settings record goes to the server when it closes.
#include <cstdint>
#include <functional>
#include <string>

#include "core/WidgetBinding.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "ui/BaseView.h"

class AvatarsPopup;
class DataUserData;
class IData;
namespace engine {
class Button;
class GameObject;
class Image;
class InputField;
class RectTransform;
class Text;
}  // namespace engine
namespace Menu::Settings {
class LanguagePopup;
}

/// A two-position switch.
class SettingsButton : public engine::Component {
 public:
  /// Authored values: "bgImage", "tumblerImage", "tumbler" (paths); the colours "onColor",
  /// "offColor", "disabledColor", "innerOnColor", "innerOffColor", "innerDisabledColor".
  void Configure(const engine::Json& values) override;
  /// The knob stands at x = 17.5 when on and -17.5 when off, disabled or not.
  void SetIsOn(bool on);
  bool IsOn() const { return isOn; }
  void SetIsDisabled(bool disabled);
  bool IsDisabled() const { return isDisabled; }

 private:
  void Paint();
  bool isOn = false, isDisabled = false;
  engine::Color onColor{0.26f, 0.63f, 0.28f, 1}, offColor{0.47f, 0.56f, 0.61f, 1}, disabledColor{0.3f, 0.3f, 0.3f, 1};
  engine::Color innerOnColor{1, 1, 1, 1}, innerOffColor{0.93f, 0.94f, 0.95f, 1},
      innerDisabledColor{0.6f, 0.6f, 0.6f, 1};
  engine::Ref<engine::Image> bgImage, tumblerImage;
  engine::Ref<engine::RectTransform> tumbler;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

class SettingsView : public BaseView {
 public:
  /// Authored values, besides the base's: the parts' paths (see the widget table).
  void Configure(const engine::Json& values) override;
  Menu::ViewType GetViewType() const override { return Menu::ViewType::Settings; }
  /// Sets the language popup and the avatar chooser up with this screen.
  void Init(Menu::UIManager* uiManager, DataManager* dataManager) override;
  void Open(OpenInfoPtr openInfo, ParentViewPtr parentView) override;
  /// Base close, then the whole settings record goes to the server.
  void Close(bool isPreviousOpen) override;
  /// While the avatar or the language chooser is up, the back key closes it as its X does (the
  /// language chooser's question as its No), and the screen stays.
  bool HandleBackKeyForPanelInFront() override;

  void CloseClick();
  void OnSoundChange();
  void OnMusicChange();
  void FacebookLoginClick();
  /// The nickname field's end of editing: an empty or unchanged text only shows the nickname
  /// again; another one is sent with the screen locked until the answer.
  void OnChangeName();
  void ChangeAvatarClick();
  /// The change-name popup, over this screen.
  void ChangeNameClick();
  void OnGiftCodeClick();
  void PrivacyPolicyClick();
  void TermsOfUseClick();
  void InviteFriendClick();
  void RateUsClick();
  void LanguageClick();
  void OnYouTubeClick();
  void OnInstagramClick();
  void OnSuiteClick();

  /// The flag and the capitalised name of the saved language.
  void UpdateLanguage();
  /// The avatar picture of that car id; it becomes the player's avatar.
  void SetAvatarSpriteById(int32_t carId);

  AvatarsPopup* Avatars() const { return avatarsPopup.Get(); }
  Menu::Settings::LanguagePopup* Languages() const { return languagePopup.Get(); }
  SettingsButton* MusicButton() const { return musicButton.Get(); }
  SettingsButton* SoundButton() const { return soundButton.Get(); }
  engine::InputField* NickName() const { return nickName.Get(); }
  /// What the automation state reports of the open screen.
  engine::Json StateJson() const;

 private:
  void OpenLink(const char* event, const std::string& url);
  /// Whether a control's handler may act now. A tap on a control ends the nickname field's
  /// editing, which may send the new name and lock the screen until its answer: that tap then
  /// acts (again) once the answer has come, instead of being lost.
  bool MayAct(std::function<void()> again);
  void OnNameChanged(IData* model);
  void OnNickEndEdit(const std::string&) { OnChangeName(); }
  /// The profile's new nickname (from the change-name popup over this screen, say): the field
  /// shows it unless the player is typing in it.
  void OnNicknameChanged(const std::string& nickname);

  engine::Ref<engine::Image> avatar, langFlag;
  engine::Ref<engine::Text> langName, racesCountTxt, carsInGarageTxt;
  engine::Ref<AvatarsPopup> avatarsPopup;
  engine::Ref<Menu::Settings::LanguagePopup> languagePopup;
  engine::Ref<SettingsButton> musicButton, soundButton;
  engine::Ref<engine::InputField> nickName;
  engine::Ref<engine::Button> shareInviteButton;
  DataUserData* modelUserData = nullptr;
  engine::Action<const std::string&> endEdit_, nicknameChanged_;
  bool nameAwaited_ = false;
  std::function<void()> afterNameAnswer_;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};
