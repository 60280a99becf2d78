#include "social/DataFriends.h"

#include <algorithm>
#include <optional>

#include "core/Logger.h"
#include "data/DataArgs.h"
#include "data/DataManager.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"

namespace J = engine::json;

namespace {

// A whole number of a key, or none when the key is absent or not a whole number (logged).
std::optional<int64_t> WholeOf(const engine::Json& obj, const char* key, const char* ctx) {
  const engine::Json* v = J::Find(obj, key);
  if (!v) return std::nullopt;
  auto n = J::AsInt64(*v);
  if (!n) Logger::LogWarning(ctx, ": \"", key, "\" is not a whole number: ", v->dump().substr(0, 80));
  return n;
}

// The array of a key: null and absent give none; any other non-array is logged.
const engine::Json* ArrayOf(const engine::Json& obj, const char* key, const char* ctx) {
  const engine::Json* v = J::Find(obj, key);
  if (!v || v->is_null()) return nullptr;
  if (!v->is_array()) {
    Logger::LogWarning(ctx, ": \"", key, "\" is not a list; it counts as empty");
    return nullptr;
  }
  return v;
}

const engine::Json kEmpty = engine::Json::object();

// The object under key, or an empty one (null, absent or not an object).
const engine::Json& ObjectOr(const engine::Json& obj, const char* key) {
  const engine::Json* v = J::Find(obj, key);
  return v && v->is_object() ? *v : kEmpty;
}

}  // namespace

// ---------------------------------------------------------------- the record

namespace Menu::User {

void Friend::Parse(const engine::Json& j) {
  if (!j.is_object()) return;
  if (auto t = WholeOf(j, "LastActive", "friend"); t && *t >= INT32_MIN && *t <= INT32_MAX)
    lastActiveTime = static_cast<int32_t>(*t);
  User::Parse(j);
}

void Friend::ParseInvite(const engine::Json& j) {
  if (!j.is_object()) return;
  // Only the number 1 marks an invitation; 0, 2 or anything else reads as none.
  auto isOne = [&](const char* key) {
    const engine::Json* v = J::Find(j, key);
    return v && v->is_number_integer() && v->get<int64_t>() == 1;
  };
  if (J::Find(j, "Send")) isISandInvite = isOne("Send");
  if (J::Find(j, "Inbox")) isSandInviteForMe = isOne("Inbox");
}

void Friend::ParseGift(const engine::Json& j) {
  if (!j.is_object()) return;
  if (auto s = WholeOf(j, "S", "friend gift")) {
    if (*s == 0 || *s == 1) GiftSentState = static_cast<Menu::Friends::SentGiftState>(*s);
    else Logger::LogWarning("A friend's sent-gift state ", *s, " is unknown; it stays as it was");
  }
  if (auto w = WholeOf(j, "W", "friend gift")) {
    if (*w >= 0 && *w <= 2) GiftReceiveState = static_cast<Menu::Friends::ReceivedGiftState>(*w);
    else Logger::LogWarning("A friend's received-gift state ", *w, " is unknown; it stays as it was");
  }
}

}  // namespace Menu::User

// ---------------------------------------------------------------- proposals

void DataFriendsPropose::ParseJson(const engine::Json& json) {
  constexpr const char* ctx = "/friends/propose";
  const bool readable = json.is_object() && json.contains("Recommended") && json.contains("Invites") &&
                        WholeOf(json, "C", ctx).has_value();
  // A server error carries none of the keys: the lists stay, and the screen still gets its call.
  isSuccess = readable;
  if (!readable) {
    Logger::LogWarning("The friends' proposals answer lacks its lists or count; the proposals stay as they were");
    DataBase::ParseJson(json);
    return;
  }
  auto read = [&](const char* key, bool invitesMe) {
    FriendList list;
    if (const engine::Json* a = ArrayOf(json, key, ctx))
      for (const auto& e : *a) {
        if (!e.is_object()) continue;
        auto f = std::make_shared<Menu::User::Friend>();
        f->Parse(e);
        // The proposals never say whether the player has invited them; only the search does.
        f->isISandInvite = false;
        f->isSandInviteForMe = invitesMe;
        list.push_back(std::move(f));
      }
    return list;
  };
  recommendedFriends = read("Recommended", false);
  requestFriends = read("Invites", true);
  Count = static_cast<int32_t>(std::clamp<int64_t>(*WholeOf(json, "C", ctx), 0, INT32_MAX));
  if (const engine::Json* awake = J::Find(json, "FriendAwake"); awake && awake->is_object()) {
    ParseFriendsAwake(*awake);
    // The player is looking at the invitations right now.
    isNewInvite = false;
  }
  DataBase::ParseJson(json);
}

void DataFriendsPropose::ParseFriendsAwake(const engine::Json& json) {
  if (!json.is_object()) return;
  if (auto* list = DataModel<DataFriends>())
    list->isNewGift = J::GetBool(json, "NewGift", list->isNewGift, "friends news");
  isNewInvite = J::GetBool(json, "NewInvite", isNewInvite, "friends news");
}

// ---------------------------------------------------------------- the list

void DataFriends::LoadData(DataCallback callback, const DataArgs& args) {
  listCallback = callback;
  DataBase::LoadData(std::move(callback), args);
}

bool DataFriends::HasGiftNews(const FriendList& list) {
  return std::any_of(list.begin(), list.end(), [](const auto& f) {
    return f->GiftReceiveState == Menu::Friends::ReceivedGiftState::Received ||
           f->GiftSentState == Menu::Friends::SentGiftState::NotSent;
  });
}

bool DataFriends::ParseList(const engine::Json& json) {
  constexpr const char* ctx = "/friends/list";
  if (!json.is_object() || !json.contains("Friends")) {
    Logger::LogWarning("The friend list answer has no \"Friends\"; the list stays as it was");
    return false;
  }
  FriendList list;
  if (const engine::Json* a = ArrayOf(json, "Friends", ctx))
    for (const auto& e : *a) {
      if (!e.is_object()) continue;
      auto f = std::make_shared<Menu::User::Friend>();
      f->Parse(ObjectOr(e, "Friend"));
      f->ParseGift(ObjectOr(e, "Gifts"));
      list.push_back(std::move(f));
    }
  friends = std::move(list);
  if (auto* propose = DataModel<DataFriendsPropose>()) propose->Count = static_cast<int32_t>(friends.size());
  isNewGift = HasGiftNews(friends);
  if (const engine::Json* o = J::Find(json, "Options"); o && o->is_object()) {
    auto t = WholeOf(*o, "ValidTill", ctx);
    if (t && *t >= INT32_MIN && *t <= INT32_MAX) validTill = static_cast<int32_t>(*t);
  }
  return true;
}

void DataFriends::ParseJson(const engine::Json& json) {
  ParseList(json);
  DataBase::ParseJson(json);
}

void DataFriends::CallListCallback() {
  if (listCallback) listCallback(this);
}

// ---------------------------------------------------------------- search

void DataFriendSearch::LoadData(DataCallback callback, const DataArgs& args) {
  parametrsLoadData = {{"Nickname", ArgOr<std::string>(args, 0, "")}};
  DataBase::LoadData(std::move(callback), args);
}

void DataFriendSearch::ParseJson(const engine::Json& json) {
  if (!json.is_object() || !json.contains("Data")) {
    Logger::LogWarning("The friend search answer has no \"Data\"; the results stay as they were");
    DataBase::ParseJson(json);
    return;
  }
  FriendList list;
  if (const engine::Json* a = ArrayOf(json, "Data", "/friends/find"))
    for (const auto& e : *a) {
      if (!e.is_object()) continue;
      auto f = std::make_shared<Menu::User::Friend>();
      f->Parse(ObjectOr(e, "Friend"));
      f->ParseInvite(ObjectOr(e, "Invites"));
      list.push_back(std::move(f));
    }
  friendsFound = std::move(list);
  DataBase::ParseJson(json);
}

// ---------------------------------------------------------------- actions

void DataFriendActionBase::LoadData(DataCallback callback, const DataArgs& args) {
  parametrsLoadData = {{"FriendAid", std::to_string(ArgOr<int>(args, 0, 0))}};
  DataBase::LoadData(std::move(callback), args);
}

void DataFriendActionBase::ParseJson(const engine::Json& json) {
  isSuccess = true;
  DataBase::ParseJson(json);
}

void DataFriendInvite::ParseJson(const engine::Json& json) {
  if (auto* list = DataModel<DataFriends>()) list->isNewGift = true;
  DataFriendActionBase::ParseJson(json);
}

// ---------------------------------------------------------------- gift exchange

void DataFriendSendReceiveGifts::LoadData(DataCallback callback, const DataArgs& args) {
  Send(std::move(callback), args);
}

void DataFriendSendReceiveGifts::ParseJson(const engine::Json& json) {
  // An answer in which neither the list, its day nor the gifts hold anything, asked for once
  // more, says neither that the gifts went nor that they did not: the list the player sees stays
  // as it was until the server's is loaded again.
  // The answer is a friend list too: reading the list is its test, and the list's own callback
  // (the friends tab) runs first. Its achievements are shown by this model's tail only, so that
  // each shows once. Only an answer with the list (not the server's refusal) tells of gifts sent.
  auto* list = DataModel<DataFriends>();
  outcome = Unconfirmed::Classify(RequestController::Request::FriendSendReceiveGifts, json, [&] {
    return list == nullptr || Unconfirmed::NamesError(json) || !list->ParseList(json);
  });
  if (outcome == PaidOutcome::Unconfirmed) {
    Logger::LogWarning("The gift exchange answer holds nothing; the exchange is not confirmed");
    loot = nullptr;
    isSuccess = false;
    DataBase::ParseJson(json);
    return;
  }
  isSuccess = outcome == PaidOutcome::Accepted;
  if (isSuccess) list->CallListCallback();
  const engine::Json* l = json.is_object() ? J::Find(json, "Loot") : nullptr;
  loot = l && l->is_array() ? Menu::Loot::FromArray(l) : nullptr;
  DataBase::ParseJson(json);
}
