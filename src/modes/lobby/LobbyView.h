#pragma once
// The menu hub: three tab pages with the mode buttons, the player card, the block with the
// invite and seasonal buttons, the entries to settings and invitations, and once a day the
// prompt to update the application.
#include <functional>
#include <string>
#include <vector>

#include "core/SafeAction.h"
#include "core/WidgetBinding.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "ui/BaseView.h"
#include "ui/LobbyOpen.h"
#include "ui/NotificationCanv.h"

class DataUserData;
class HalloweenBtnLB;
namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Menu {

/// The update popup's open-info.
class PopupNewVersionOpenInfo : public IOpenInfo {
 public:
  std::function<void()> onCloseCallback;
};

/// The popup behind the player card's update widget: close, or go to the store page.
class PopupNewVersionView : public BaseView {
 public:
  /// Authored values, besides the base's: "closeButton", "marketButton" (paths).
  void Configure(const engine::Json& values) override;
  ViewType GetViewType() const override { return ViewType::PopupSoftDownloadNewVersion; }
  void Init(UIManager* uiManager, DataManager* dataManager) override;
  void Open(OpenInfoPtr openInfo, ParentViewPtr parentView) override;
  void Close(bool isPreviousOpen) override;
  /// Runs the close action and closes.
  void CloseClick();
  /// As CloseClick, then opens the store page.
  void ClickGoMarket();

 private:
  std::shared_ptr<PopupNewVersionOpenInfo> oi;
  static const WidgetTable kWidgets;
  WidgetBinding widgets_{kWidgets};
};

}  // namespace Menu

namespace Menu::Lobby {

class LobbyButtonBase;
class LobbyTabs;
class LobbyContentSelector;
class LobbyView;

class ChestsBlock : public engine::Component {
 public:
  /// Authored values: "shareInviteButton", "halloweenBtnLB" (paths).
  void Configure(const engine::Json& values) override;
  /// The invite button shows while the server's option asks for it; the seasonal button opens.
  void OnOpen(int showInviteFriend);
  engine::GameObject* ShareInviteButton() const { return shareInviteButton.Get(); }

 private:
  engine::Ref<engine::GameObject> shareInviteButton;
  engine::Ref<HalloweenBtnLB> halloweenBtnLB;
  static const WidgetTable kWidgets;
  WidgetBinding widgets_{kWidgets};
};

/// The player card: avatar, nickname, level with the experience bar, power, flag and country,
/// and the update widget; it follows the profile and the experience while the lobby lives.
class UserInfo : public engine::Component {
 public:
  /// Authored values: "avatar", "progressBar", "flagImg", "nickName", "lvlValue", "countryTxt",
  /// "userPowerTxt", "newVersionInfo", "newVersionButton" (paths).
  void Configure(const engine::Json& values) override;
  /// Subscribes to the profile's and the experience's changes and shows them all.
  void Init(LobbyView* lobby);
  /// Removes the subscriptions.
  void Destroy();
  void OnLevelChange(int level);
  void OnNicknameChange(const std::string& nickname);
  void OnAvatarChange(int avatarId);
  void OnPowerChange(int power);
  void OnXpChange(int xp);
  /// Fills the bar with the experience over what the next level needs, and asks the server
  /// for the level-up once it is reached. A level outside the level table, or a requirement
  /// of 0 or less, shows a full bar and asks nothing.
  void UpdateProgressBar();
  /// The update widget shows while the server's option asks for it.
  void NewVersionWidgetUpdate();
  /// The widget's button: unless the card or the lobby is locked, locks the card and opens the
  /// update popup, which unlocks it when it closes.
  void OpendNewVersionPopup();
  void UnlockView() { isLock = false; }
  bool IsLock() const { return isLock; }

 protected:
  void OnDestroy() override;

 private:
  engine::Ref<engine::Image> avatar, progressBar, flagImg;
  engine::Ref<engine::Text> nickName, lvlValue, countryTxt, userPowerTxt;
  engine::Ref<engine::GameObject> newVersionInfo;
  engine::Ref<LobbyView> baseViewLobby;
  DataUserData* dataUserData = nullptr;
  bool isLock = false;
  bool subscribed_ = false;
  engine::Action<int> levelHandler_, avatarHandler_, powerHandler_, xpHandler_;
  engine::Action<const std::string&> nickHandler_;
  static const WidgetTable kWidgets;
  WidgetBinding widgets_{kWidgets};
};

class LobbyView : public BaseView {
 public:
  /// Authored values, besides the base's: "lobbyButtons" (paths), "lobbyTabs",
  /// "lobbyContentSelector", "chestsBlock", "userInfo" (paths), "grayscaleMaterial" (the look of
  /// locked buttons), "objectsToDisable", "objectsToWhiteColor" (paths of the seasonal
  /// decorations and of the images tinted for the season), "shareInviteButton" and
  /// "settingsButton" (paths of the buttons of those entries; each may be absent).
  void Configure(const engine::Json& values) override;
  ViewType GetViewType() const override { return ViewType::Lobby; }
  void Init(UIManager* uiManager, DataManager* dataManager) override;
  void Open(OpenInfoPtr openInfo, ParentViewPtr parentView) override;
  void Close(bool isPreviousOpen) override;
  void Destroy() override;
  /// Refreshes every mode button's badge; 0.
  int GetRedAlert() override;

  /// The update widget and, at most once a run and once a day, the update prompt.
  void UpdateLobby();
  /// Shows the lobby part tutorial unless it was seen.
  void ContinueTutor();
  /// Opens the application's store page.
  void OpenUrlDownloadNewVersion(NotificationCanv::NotifyType type);
  void ShareInviteClick();
  void OpenSettings();

  /// Raised on every opening.
  SafeAction<> onOpened;

  LobbyTabs* Tabs() const { return lobbyTabs.Get(); }
  LobbyContentSelector* ContentSelector() const { return lobbyContentSelector.Get(); }
  UserInfo* GetUserInfo() const { return userInfo.Get(); }
  ChestsBlock* GetChestsBlock() const { return chestsBlock.Get(); }
  const std::vector<engine::Ref<LobbyButtonBase>>& Buttons() const { return lobbyButtons; }

  /// The device key of the next time the update prompt may show (seconds since 2021-01-01 local).
  static constexpr const char* kLastOpenNewVersionSoftKey = "LastOpenNewVersionSoft";
  static constexpr const char* kHeroTutorKey = "lobby_hero_part_tutor";
  static constexpr const char* kHeroTutorTemplate = "PartTutorials/LobbyPartTutor/LobbyHeroPartTutorialCanv";
  static constexpr int64_t kNewVersionPromptPeriodSeconds = 86400;

 private:
  std::vector<engine::Ref<LobbyButtonBase>> lobbyButtons;
  engine::Ref<LobbyTabs> lobbyTabs;
  engine::Ref<LobbyContentSelector> lobbyContentSelector;
  engine::Ref<ChestsBlock> chestsBlock;
  engine::Ref<UserInfo> userInfo;
  std::string grayscaleMaterial;
  std::vector<engine::Ref<engine::GameObject>> objectsToDisable;
  std::vector<engine::Ref<engine::Image>> objectsToWhiteColor;
  DataUserData* dataUserData = nullptr;
  engine::Ref<engine::GameObject> heroTutor;
  engine::Action<ViewType> levelUpClosed_;
  bool waitsForLevelUp_ = false;
  /// A tab's click: its page shows.
  void ShowTabContent(LobbyTabType type);
  static const WidgetTable kWidgets;
  WidgetBinding widgets_{kWidgets};
};

}  // namespace Menu::Lobby
