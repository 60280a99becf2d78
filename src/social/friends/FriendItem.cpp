/*
 * Fills and drives one row of the friends screen, from the player's details to the buttons that
 * act on that player. A list calls InitFriendInfo with its callbacks, then SetFriendInfo, then
 * SetState, because SetState reads the player already stored in the row. Each action click goes
 * through SendAction, which locks the whole view and loads a model; the matching answer method
 * updates the row or reports it as removed, then unlocks the view. The row and its list point at
 * the same player object, so a flag changed here is seen by the next filling.
 */
#include "social/friends/FriendItem.h"

#include <algorithm>

#include "core/Localizer.h"
#include "core/Logger.h"
#include "core/Timer.h"
#include "data/AvatarImagesDatabase.h"
#include "data/DataManager.h"
#include "data/LookupTables.h"
#include "engine/core/GameObject.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextCase.h"
#include "social/friends/FriendsView.h"
#include "social/widgets/WidgetParts.h"

namespace Menu::Friends {

namespace {

using Menu::Social::Show;

// Since this long without activity, a player counts as offline.
constexpr int64_t kOfflineAfterSeconds = 900;

}  // namespace

// The result can be longer than max, since only one code point makes room for three dots: a
// ten-letter "Alexandria" with max 5 keeps four letters and gives "Alex...". A max of 34 or more
// means no cutting at all, and 0 or a negative max also returns the whole name, which keeps max -
// 1 from going below zero.
std::string CutNickName(const std::string& nickName, int max) {
  if (max > 33 || max < 1 || engine::CodePointCount(nickName) <= static_cast<size_t>(max)) return nickName;
  return engine::FirstCodePoints(nickName, static_cast<size_t>(max - 1)) + "...";
}

// ---------------------------------------------------------------- details

const Menu::WidgetTable FIUserInfo::kWidgets{"FIUserInfo",
                                             {
                                                 {"nickNameTxt", &FIUserInfo::nickNameTxt, "NickName"},
                                                 {"onlineStatusTxt", &FIUserInfo::onlineStatusTxt, "Online"},
                                                 {"powerTxt", &FIUserInfo::powerTxt, "Power"},
                                                 {"avatarImg", &FIUserInfo::avatarImg, "Avatar"},
                                                 {"countryFlagImg", &FIUserInfo::countryFlagImg, "Flag"},
                                                 {"countryTxt", &FIUserInfo::countryTxt, "Country"},
                                             }};

void FIUserInfo::Configure(const engine::Json& v) {
  engine::json::Reader(v, "FIUserInfo").Read("onlineColor", onlineColor).Read("offlineColor", offlineColor);
  widgets_.Read(v);
}

// Can run on a row that has not woken yet, so the widgets are resolved here first. Every widget is
// optional: a template without one of them still shows the rest.
void FIUserInfo::SetValue(const Menu::User::Friend& player) {
  widgets_.ResolveOnce(*this);
  // Kept in full, so that each later SetNickNameLength cuts from the whole name and not from an
  // already shortened one.
  nickName = player.nickName;
  // A nickname is the player's own text: shown as written, never read as mark-up.
  if (auto* t = nickNameTxt.Get()) t->SetSupportRichText(false);
  // A first cut only; FriendItem::SetState cuts again to the width its state leaves.
  SetNickNameLength(20);
  Menu::Social::SetText(powerTxt, std::to_string(player.power));
  Menu::Social::SetText(countryTxt, player.country);
  auto* dm = DataManager::Instance();
  if (auto* img = avatarImg.Get()) {
    const std::string sprite =
        dm && dm->avatarImagesDatabase ? dm->avatarImagesDatabase->GetAvatarByCarID(player.avatarID) : std::string();
    // An empty sprite name covers both a missing database and an unknown avatar. The picture is
    // then left untouched, so a reused row keeps the one it had.
    if (!sprite.empty()) img->SetSprite(sprite);
    else Logger::Log("Friend ", player.aid, ": no avatar picture for ", player.avatarID, "; the default one shows");
  }
  if (auto* img = countryFlagImg.Get(); img && dm && dm->resCountryDatabaseIcon)
    img->SetSprite(dm->resCountryDatabaseIcon->GetFlagSpriteAtIdentity(player.country));
  // Worked out in 64 bits from server time, so the device's own clock plays no part. A last
  // activity ahead of the server's time gives a negative value and counts as online.
  const int64_t elapsed = Timer::ServerTimeNow() - player.lastActiveTime;
  if (auto* t = onlineStatusTxt.Get()) {
    t->SetSupportRichText(false);
    // The limit itself is offline: 899 seconds shows online, 900 shows offline with the elapsed
    // time in brackets.
    if (elapsed >= kOfflineAfterSeconds) {
      // The formatter is given a 32-bit number, so a longer absence is held at INT32_MAX instead
      // of wrapping to a negative time.
      const auto shown = static_cast<int32_t>(std::min<int64_t>(elapsed, INT32_MAX));
      t->SetText(Localizer::GetTextLocalize("frnd_itm_offline") + "(" + Timer::GetTimerFormatSimple(shown) + ")");
      t->SetColor(offlineColor);
    } else {
      t->SetText(Localizer::GetTextLocalize("frnd_itm_online"));
      t->SetColor(onlineColor);
    }
  }
}

// Works from the nickname kept by SetValue; before the first SetValue that is an empty string.
void FIUserInfo::SetNickNameLength(int max) { Menu::Social::SetText(nickNameTxt, CutNickName(nickName, max)); }

std::string FIUserInfo::NickNameShown() const { return nickNameTxt ? nickNameTxt->GetText() : std::string(); }
std::string FIUserInfo::OnlineStatusShown() const {
  return onlineStatusTxt ? onlineStatusTxt->GetText() : std::string();
}

// ---------------------------------------------------------------- gift icons

const Menu::WidgetTable FIGifts::kWidgets{"FIGifts",
                                          {
                                              {"notReceivedGO", &FIGifts::notReceivedGO, "NotReceived"},
                                              {"receivedGO", &FIGifts::receivedGO, "Received"},
                                              {"openedReceiveGO", &FIGifts::openedReceiveGO, "Opened"},
                                              {"notSentGO", &FIGifts::notSentGO, "NotSent"},
                                              {"sentGO", &FIGifts::sentGO, "Sent"},
                                          }};

void FIGifts::Configure(const engine::Json& v) { widgets_.Read(v); }

// The two states are independent: one picks among three received icons, the other between two sent
// icons. Each icon is set on every call, so nothing of a reused row's former friend stays visible.
void FIGifts::SetState(SentGiftState sent, ReceivedGiftState received) {
  widgets_.ResolveOnce(*this);
  Show(notReceivedGO, received == ReceivedGiftState::NotReceived);
  Show(receivedGO, received == ReceivedGiftState::Received);
  Show(openedReceiveGO, received == ReceivedGiftState::Opened);
  Show(notSentGO, sent == SentGiftState::NotSent);
  Show(sentGO, sent == SentGiftState::Sent);
}

// ---------------------------------------------------------------- row

// A row made under a hidden list wakes later than it is filled: its parts are found on first use.
const Menu::WidgetTable FriendItem::kWidgets{
    "FriendItem",
    {
        {"userInfo", &FriendItem::userInfo, "UserInfo"},
        {"gifts", &FriendItem::gifts, "Gifts"},
        {"notificationTxt", &FriendItem::notificationTxt, "Invited"},
        {"deleteBtnGO", &FriendItem::deleteBtnGO, "DeleteButton"},
        {"inviteBtnGO", &FriendItem::inviteBtnGO, "InviteButton"},
        {"confirmBtnGO", &FriendItem::confirmBtnGO, "ConfirmButton"},
        {"declineBtnGO", &FriendItem::declineBtnGO, "DeclineButton"},
        {"backgroundImg", &FriendItem::backgroundImg, "."},
        {"innerBackGO", &FriendItem::innerBackGO, "InnerBack"},
        Menu::OnClick("selectButton", &FriendItem::OnSelectClick, "."),
        Menu::OnClick("deleteBtnGO", &FriendItem::DeleteFriendClick, "DeleteButton"),
        Menu::OnClick("inviteBtnGO", &FriendItem::InviteClick, "InviteButton"),
        Menu::OnClick("confirmBtnGO", &FriendItem::ConfirmClick, "ConfirmButton"),
        Menu::OnClick("declineBtnGO", &FriendItem::DeclineClick, "DeclineButton"),
    }};

void FriendItem::Configure(const engine::Json& v) {
  engine::json::Reader(v, "FriendItem").Read("selectedColor", selectedColor).Read("unselectedColor", unselectedColor);
  widgets_.Read(v);
}

// Called again at every filling, because a row is reused for other players. The view must be given
// before any click: the action methods do nothing without it.
void FriendItem::InitFriendInfo(RowCallback remove, FriendsView* view, RowCallback select) {
  widgets_.ResolveOnce(*this);
  removeCallback = std::move(remove);
  selectCallback = std::move(select);
  friendsView = view;
}

// A null player is stored and the method stops there, leaving the old name and details in place;
// SendAction then refuses to send for this row.
void FriendItem::SetFriendInfo(const Menu::User::FriendPtr& p) {
  widgets_.ResolveOnce(*this);
  player = p;
  if (!player) return;
  // Named after its player, so that scripts and the state report tell the rows apart.
  GetGameObject()->SetName("Player" + std::to_string(player->aid));
  if (auto* info = userInfo.Get()) info->SetValue(*player);
}

// The more buttons a state shows beside the name, the shorter the cut. Invited returns 34, which
// is above the limit CutNickName accepts, so that name is shown whole.
int FriendItem::NickNameLength() const {
  switch (state) {
    case FriendItemState::InviteRequest:
      return 14;
    case FriendItemState::InviteRecomended:
      return 30;
    case FriendItemState::Invited:
      return 34;
    case FriendItemState::Friend:
      return 27;
  }
  return 20;
}

void FriendItem::SetState(FriendItemState s) {
  widgets_.ResolveOnce(*this);
  // Changed before the state is stored, so that State() and the state report also say Invited. A
  // refilled list therefore does not offer a second invitation to the same player.
  if (s == FriendItemState::InviteRecomended && player && player->isISandInvite) s = FriendItemState::Invited;
  state = s;
  // A selected row hides its gift icons and gets one fixed width of 30, whatever its state.
  if (auto* info = userInfo.Get()) info->SetNickNameLength(isSelected ? 30 : NickNameLength());
  Show(inviteBtnGO, state == FriendItemState::InviteRecomended);
  Show(notificationTxt, state == FriendItemState::Invited);
  ShowAnswerButtons(state == FriendItemState::InviteRequest);
  // The gift icons are chosen only for a friend; in the other states the whole gifts block is
  // hidden just below.
  if (state == FriendItemState::Friend && player)
    if (auto* g = gifts.Get()) g->SetState(player->GiftSentState, player->GiftReceiveState);
  if (auto* g = gifts.Get()) g->GetGameObject()->SetActive(state == FriendItemState::Friend && !isSelected);
  Show(deleteBtnGO, isSelected);
}

void FriendItem::ShowAnswerButtons(bool shown) {
  Show(confirmBtnGO, shown);
  Show(declineBtnGO, shown);
}

void FriendItem::SetSelectState(bool selected) {
  widgets_.ResolveOnce(*this);
  // Runs before isSelected is set, so a list that clears its selected rows in the callback does
  // not clear this one. Unselecting never calls it, which lets that clearing use
  // SetSelectState(false) without calling back into itself.
  if (selected && selectCallback) selectCallback(this);
  isSelected = selected;
  if (auto* img = backgroundImg.Get()) img->SetColor(selected ? selectedColor : unselectedColor);
  GetTransform().SetLocalScale(selected ? engine::Vector2{0.95f, 0.95f} : engine::Vector2{1, 1});
  if (auto* info = userInfo.Get()) info->SetNickNameLength(selected ? 30 : NickNameLength());
  // The gift icons and the remove button take turns: a friend's row shows the icons while
  // unselected and the button while selected.
  if (auto* g = gifts.Get()) g->GetGameObject()->SetActive(state == FriendItemState::Friend && !selected);
  Show(innerBackGO, selected);
  Show(deleteBtnGO, selected);
}

// Only friends can be selected, since selecting exists to reveal the remove button. A second click
// on the same row unselects it.
void FriendItem::OnSelectClick() {
  if (state != FriendItemState::Friend) return;
  if (auto* v = friendsView.Get(); v && v->IsViewLock()) return;
  SetSelectState(!isSelected);
}

// The shared path of the four actions. The view, its lock, the player and the model are all
// checked before anything changes, so a false result means that nothing was locked or sent and the
// caller can leave its buttons alone.
template <class Model>
bool FriendItem::SendAction(void (FriendItem::*answer)(IData*)) {
  auto* view = friendsView.Get();
  if (!view || view->IsViewLock() || !player) return false;
  auto* model = DataModel<Model>();
  if (!model) {
    Logger::LogError("The friends screen has no model for this action; nothing is sent");
    return false;
  }
  // Locked before the load, so that no second action can start while this one waits. Each answer
  // method must unlock again, or the screen stays blocked.
  view->LockButtons();
  model->LoadData(DataCallback::Bind(this, answer), {player->aid});
  return true;
}

void FriendItem::InviteClick() {
  // IsMaxFriends opens a message when the limit is reached, so it is asked last: a click on a
  // locked view must not raise that message.
  if (auto* v = friendsView.Get(); !v || v->IsViewLock() || v->IsMaxFriends()) return;
  SendAction<DataFriendRequestInvite>(&FriendItem::OnInviteSent);
}

void FriendItem::OnInviteSent(IData*) {
  // Written to the player object and not only to the row, so the next filling of the list shows
  // the player as invited too.
  if (player) player->isISandInvite = true;
  SetState(FriendItemState::Invited);
  if (auto* v = friendsView.Get()) v->UnlockButtons();
}

void FriendItem::ConfirmClick() {
  auto* view = friendsView.Get();
  if (!view || view->IsViewLock() || view->IsMaxFriends()) return;
  // Listeners hear of the click before the request goes out, and so before its answer is known.
  view->OnFriendInvite.Invoke();
  // The buttons go only when the request was really sent; after a refusal they stay for another
  // try.
  if (SendAction<DataFriendInvite>(&FriendItem::OnAccepted)) ShowAnswerButtons(false);
}

void FriendItem::OnAccepted(IData*) {
  // Called while the state is still InviteRequest, because the list's remove callback reads it to
  // decide that the player leaves the requests.
  Removed();
  // The friend count is kept up to date here, so that IsMaxFriends is right for the next click
  // without reloading the proposals.
  if (auto* propose = DataModel<DataFriendsPropose>()) ++propose->Count;
  if (auto* v = friendsView.Get()) v->UnlockButtons();
}

// Unlike accepting, declining does not look at the friend limit, so a player with a full list can
// still turn invitations down.
void FriendItem::DeclineClick() {
  if (SendAction<DataFriendReject>(&FriendItem::OnDeclined)) ShowAnswerButtons(false);
}

void FriendItem::OnDeclined(IData*) {
  Removed();
  if (auto* v = friendsView.Get()) v->UnlockButtons();
}

void FriendItem::DeleteFriendClick() { SendAction<DataFriendDelete>(&FriendItem::OnDeleted); }

void FriendItem::OnDeleted(IData*) {
  // Unselected first, so that the row goes into reuse with its normal size, colour and buttons.
  SetSelectState(false);
  Removed();
  // Held at zero, in case the count was not filled or is behind the list.
  if (auto* propose = DataModel<DataFriendsPropose>()) propose->Count = std::max(0, propose->Count - 1);
  if (auto* v = friendsView.Get()) v->UnlockButtons();
}

void FriendItem::Removed() {
  // The list may drop the row; the callback is kept for the row's next filling.
  auto callback = removeCallback;
  if (callback) callback(this);
}

// Reads the texts as the widgets show them, so the nickname appears with its cut. A row without a
// player reports aid 0.
engine::Json FriendItem::StateJson() const {
  // Indexed by the value of FriendItemState, so the order here must follow the enum.
  static constexpr const char* kStates[] = {"InviteRequest", "InviteRecomended", "Invited", "Friend"};
  engine::Json row{{"aid", player ? player->aid : 0},
                   {"nickName", userInfo ? userInfo->NickNameShown() : std::string()},
                   {"online", userInfo ? userInfo->OnlineStatusShown() : std::string()},
                   {"state", kStates[static_cast<int>(state)]},
                   {"selected", isSelected},
                   {"shown", GetGameObject()->ActiveSelf()}};
  // Gift states are reported for friends alone; other rows have no "gifts" key.
  if (state == FriendItemState::Friend && player)
    row["gifts"] = {{"sent", static_cast<int>(player->GiftSentState)},
                    {"received", static_cast<int>(player->GiftReceiveState)}};
  return row;
}

}  // namespace Menu::Friends
