#pragma once
// One player's row of the friends screen, in both tabs: the player's details (nickname cut to fit
// the row's buttons, power, avatar, flag, online or offline for how long), and by state the
// invite button, the invited note, the accept and decline buttons, or the gift icons of a friend,
// whose row can be selected to show its remove button.
#include <cstdint>
#include <functional>
#include <string>

#include "core/WidgetBinding.h"
#include "engine/core/Component.h"
#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "social/DataFriends.h"

class IData;
namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace Menu::Friends {

class FriendsView;

/// What a row shows: an invitation to answer, a player to invite, a player invited, a friend.
enum class FriendItemState : int { InviteRequest = 0, InviteRecomended = 1, Invited = 2, Friend = 3 };

/// The first max − 1 code points and "..." when max is 33 or less and the text has more than
/// max code points; the whole text otherwise. A UTF-8 sequence is never cut.
std::string CutNickName(const std::string& nickName, int max);

/// The player's details of a row.
class FIUserInfo : public engine::Component {
 public:
  /// Authored: "nickNameTxt", "onlineStatusTxt", "powerTxt", "avatarImg", "countryFlagImg",
  /// "countryTxt" (paths); "onlineColor", "offlineColor".
  void Configure(const engine::Json& values) override;
  /// Shows the player: the nickname cut at 20, the power, the avatar and flag, the online state.
  void SetValue(const Menu::User::Friend& player);
  /// Cuts the kept nickname anew (see CutNickName).
  void SetNickNameLength(int max);
  std::string NickNameShown() const;
  std::string OnlineStatusShown() const;

 private:
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  engine::Ref<engine::Text> nickNameTxt, onlineStatusTxt, powerTxt, countryTxt;
  engine::Ref<engine::Image> avatarImg, countryFlagImg;
  engine::Color onlineColor{0.4f, 0.85f, 0.4f, 1}, offlineColor{0.6f, 0.6f, 0.6f, 1};
  std::string nickName;
};

/// A friend's five gift icons: one of the received states and one of the sent states show.
class FIGifts : public engine::Component {
 public:
  /// Authored: "notReceivedGO", "receivedGO", "openedReceiveGO", "notSentGO", "sentGO" (paths).
  void Configure(const engine::Json& values) override;
  void SetState(SentGiftState sent, ReceivedGiftState received);

 private:
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  engine::Ref<engine::GameObject> notReceivedGO, receivedGO, openedReceiveGO, notSentGO, sentGO;
};

class FriendItem : public engine::Component {
 public:
  using RowCallback = std::function<void(FriendItem*)>;
  /// Authored: "userInfo", "gifts", "notificationTxt", "deleteBtnGO", "inviteBtnGO",
  /// "confirmBtnGO", "declineBtnGO", "backgroundImg", "innerBackGO", "selectButton" (paths);
  /// "selectedColor", "unselectedColor".
  void Configure(const engine::Json& values) override;
  /// removeCallback runs when the row's player leaves its list; selectCallback, when given,
  /// runs before the row becomes selected.
  void InitFriendInfo(RowCallback removeCallback, FriendsView* view, RowCallback selectCallback);
  void SetFriendInfo(const Menu::User::FriendPtr& player);
  /// The buttons, note and gift icons of the state, and the nickname cut for it; a player to
  /// invite whom the local player has already invited shows as invited.
  void SetState(FriendItemState state);
  /// Selected: the selected colour, a slight shrink, the nickname cut at 30, the remove button.
  void SetSelectState(bool selected);

  void OnSelectClick();
  void InviteClick();
  void ConfirmClick();
  void DeclineClick();
  void DeleteFriendClick();

  const Menu::User::FriendPtr& Player() const { return player; }
  FriendItemState State() const { return state; }
  bool IsSelected() const { return isSelected; }
  FIUserInfo* UserInfo() const { return userInfo.Get(); }
  /// What the run's state report shows of the row.
  engine::Json StateJson() const;

 private:
  void OnInviteSent(IData*);
  void OnAccepted(IData*);
  void OnDeclined(IData*);
  void OnDeleted(IData*);
  /// Locks the view and sends the action for the row's player; false while the view is locked.
  template <class Model>
  bool SendAction(void (FriendItem::*answer)(IData*));
  void ShowAnswerButtons(bool shown);
  void Removed();
  int NickNameLength() const;

  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  engine::Ref<FIUserInfo> userInfo;
  engine::Ref<FIGifts> gifts;
  engine::Ref<engine::GameObject> notificationTxt, deleteBtnGO, inviteBtnGO, confirmBtnGO, declineBtnGO, innerBackGO;
  engine::Ref<engine::Image> backgroundImg;
  engine::Color selectedColor{0.38f, 0.49f, 0.55f, 1}, unselectedColor{0.22f, 0.28f, 0.31f, 1};
  Menu::User::FriendPtr player;
  FriendItemState state = FriendItemState::InviteRecomended;
  bool isSelected = false;
  RowCallback removeCallback, selectCallback;
  engine::Ref<FriendsView> friendsView;
};

}  // namespace Menu::Friends
