#pragma once
// The friends' side of the game server: a friend's record with its gift and invitation states,
// the proposals (recommended players and invitations waiting for an answer), the nickname search,
// the four friend actions and the daily gift exchange. The server is the authority: each answer
// replaces a model's lists, and the friends screen patches the records in place between answers.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/DataBase.h"
#include "data/DataUserData.h"
#include "data/Loot.h"
#include "data/Unconfirmed.h"

namespace Menu::Friends {

/// The local player's gift to a friend for the current gift day.
enum class SentGiftState : int { NotSent = 0, Sent = 1 };
/// A friend's gift to the local player.
enum class ReceivedGiftState : int { NotReceived = 0, Received = 1, Opened = 2 };

}  // namespace Menu::Friends

namespace Menu::User {

/// Another player as the friends screen shows them.
class Friend : public User {
 public:
  Menu::Friends::SentGiftState GiftSentState = Menu::Friends::SentGiftState::NotSent;
  Menu::Friends::ReceivedGiftState GiftReceiveState = Menu::Friends::ReceivedGiftState::NotReceived;
  /// The local player has sent this player an invitation.
  bool isISandInvite = false;
  /// This player has invited the local player and waits for an answer.
  bool isSandInviteForMe = false;
  /// Server time of the player's last activity, seconds since 1970 (UTC).
  int32_t lastActiveTime = 0;

  /// "LastActive", then the profile keys; a key that is absent leaves its field as it was.
  void Parse(const engine::Json& json) override;
  /// "Send" and "Inbox": each true only for the whole number 1.
  void ParseInvite(const engine::Json& json);
  /// "S" and "W" as the values of the two gift states; an unknown value is logged and ignored.
  void ParseGift(const engine::Json& json);
};

using FriendPtr = std::shared_ptr<Friend>;

}  // namespace Menu::User

using FriendList = std::vector<Menu::User::FriendPtr>;

class DataFriendsPropose : public DataBase {
 public:
  RequestController::Request GetRequestType() const override { return RequestController::Request::FriendPropose; }
  /// "Recommended" and "Invites" become the two lists, "C" the friend count, and a "FriendAwake"
  /// object the alert flags (the invitations are on screen, so isNewInvite ends false). An answer
  /// without the lists or the count (a server error) leaves the model as it was.
  void ParseJson(const engine::Json& json) override;
  /// "NewGift" into the friend list's isNewGift, "NewInvite" into isNewInvite (start-up data and
  /// the ping); an absent key leaves its flag.
  void ParseFriendsAwake(const engine::Json& json);

  FriendList recommendedFriends;
  /// Players whose invitation waits for the local player's answer.
  FriendList requestFriends;
  /// The local player's number of friends.
  int32_t Count = 0;
  bool isNewInvite = false;
};

class DataFriends : public DataBase {
 public:
  RequestController::Request GetRequestType() const override { return RequestController::Request::FriendsData; }
  /// Keeps the callback as the list's own: the gift exchange's answer calls it again.
  void LoadData(DataCallback callback, const DataArgs& args = {}) override;
  /// ParseList, then the common tail.
  void ParseJson(const engine::Json& json) override;
  /// The friend list of "Friends", the proposals' count, isNewGift and a "ValidTill" of an
  /// "Options" object; false, leaving the model as it was, for an answer without "Friends".
  bool ParseList(const engine::Json& json);
  /// Calls the callback last given to LoadData, when there is one.
  void CallListCallback();
  /// A friend's gift waits to be opened or one is still to be sent.
  static bool HasGiftNews(const FriendList& list);

  FriendList friends;
  /// A gift waits to be opened or to be sent.
  bool isNewGift = false;
  /// Server time at which the current gift day ends, seconds since 1970.
  int32_t validTill = 0;

 private:
  DataCallback listCallback;
};

class DataFriendSearch : public DataBase {
 public:
  RequestController::Request GetRequestType() const override { return RequestController::Request::FriendSearch; }
  /// args[0]: the nickname as typed (std::string), sent as "Nickname".
  void LoadData(DataCallback callback, const DataArgs& args = {}) override;
  /// The players of "Data" with their invitation states; an answer without "Data" leaves the
  /// results as they were.
  void ParseJson(const engine::Json& json) override;

  FriendList friendsFound;
};

/// The four friend actions: one form field "FriendAid", the other player's aid (args[0], int).
class DataFriendActionBase : public DataBase {
 public:
  void LoadData(DataCallback callback, const DataArgs& args = {}) override;
  /// Every answer counts as done; the callers do not test it.
  void ParseJson(const engine::Json& json) override;
};

class DataFriendRequestInvite : public DataFriendActionBase {
 public:
  RequestController::Request GetRequestType() const override { return RequestController::Request::FriendRequestInvite; }
};

class DataFriendInvite : public DataFriendActionBase {
 public:
  RequestController::Request GetRequestType() const override { return RequestController::Request::FriendInvite; }
  /// Also marks a gift to send: a new friend has not had one today.
  void ParseJson(const engine::Json& json) override;
};

class DataFriendReject : public DataFriendActionBase {
 public:
  RequestController::Request GetRequestType() const override { return RequestController::Request::FriendReject; }
};

class DataFriendDelete : public DataFriendActionBase {
 public:
  RequestController::Request GetRequestType() const override { return RequestController::Request::FriendDelete; }
};

class DataFriendSendReceiveGifts : public PaidRequest {
 public:
  DataFriendSendReceiveGifts() : PaidRequest(PaidOutcome::Refused) {}
  RequestController::Request GetRequestType() const override {
    return RequestController::Request::FriendSendReceiveGifts;
  }
  void LoadData(DataCallback callback, const DataArgs& args = {}) override;
  /// The answer first replaces the friend list (whose own callback runs then), then "Loot" becomes
  /// the opened gifts, then this request's callback runs. Its "Ach" list is shown once. An answer
  /// in which neither the list, its day nor the gifts hold anything (asked for once more by the
  /// transport) leaves the list as it was and the exchange not confirmed; then one with an
  /// "error" key or without a readable list is the server's refusal.
  void ParseJson(const engine::Json& json) override;

  /// The opened gifts; null when the answer has none.
  Menu::LootPtr loot;
};
