// The friend models over the game's registry and a scripted transport: what each answer makes of
// the lists and flags, answers that lack their keys (the server's error object), the invitation
// and gift states of a record, the gift exchange's order of callbacks and its achievements, the
// actions' form field, and the alert flags of the start-up data and the ping.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/DataPing.h"
#include "engine/core/Hook.h"
#include "engine/core/Json.h"
#include "net/WebRequest.h"
#include "social/DataFriends.h"
#include "support/io/LogCapture.h"
#include "support/menu/GameMenuFixture.h"

namespace {

using engine::Json;
using Menu::Friends::ReceivedGiftState;
using Menu::Friends::SentGiftState;
using testnet::Reply;

// Power and LastActive are derived from the aid, so a record that took another player's values
// would show: aid 7 gives power 107.
Json Profile(int aid, const std::string& nick = "Player") {
  return {{"Aid", aid},    {"Nickname", nick}, {"Power", 100 + aid},
          {"AvatarID", 2}, {"Country", "DE"},  {"LastActive", 1700000000 - aid}};
}

// S and W are the sent and received gift states as the server writes them: S 1 is Sent, W 1 is
// Received and still to open, W 2 is Opened.
Json Listed(int aid, int sent, int received) {
  return {{"Friend", Profile(aid)}, {"Gifts", {{"S", sent}, {"W", received}}}};
}

// Keeps each call in order, repeats included, so an achievement shown twice would appear as two
// entries.
class CountingAchievements : public IAchievementHandler {
 public:
  void Reached(int32_t id) override { reached.push_back(id); }
  std::vector<int32_t> reached;
};

// Works on the models alone, without loading the menu. They come from one data manager and write
// to each other: the friend list sets the count in propose, and the proposals set the gift flag in
// list.
class FriendModelsTest : public menutest::GameMenuFixture {
 protected:
  void SetUp() override {
    GameMenuFixture::SetUp();
    list = dm->GetDataModel<DataFriends>();
    propose = dm->GetDataModel<DataFriendsPropose>();
    search = dm->GetDataModel<DataFriendSearch>();
    ASSERT_TRUE(list && propose && search);
    // Looks the answer up when a request is sent. A path without an entry gets an empty object.
    web->responder = [this](const WebRequest& r) {
      const std::string path = UrlPath(r.url);
      auto it = answers.find(path);
      return Reply::Ok(it == answers.end() ? "{}" : it->second.dump());
    };
  }
  /// Sends a model's request and lets its answer arrive.
  template <class T>
  void Load(T* model, std::function<void()> then, const DataArgs& args = {}) {
    model->LoadData([then](IData*) { then(); }, args);
    Frames(5);
  }
  std::string LastField(const std::string& path, const std::string& name) const {
    for (auto it = web->sent.rbegin(); it != web->sent.rend(); ++it)
      if (UrlPath((*it)->url) == path) return testnet::FakeWebClient::Field(**it, name);
    return "<none>";
  }

  DataFriends* list = nullptr;
  DataFriendsPropose* propose = nullptr;
  DataFriendSearch* search = nullptr;
  std::map<std::string, Json> answers;
};

// isNewGift is true when at least one friend has not been sent to or has a gift still to open.
// With everyone sent to, a single W of 1 is enough; with nothing to open, a single S of 0 is
// enough.
TEST_F(FriendModelsTest, TheFriendListSetsCountGiftNewsAndTheDayEnd) {
  struct Case {
    const char* name;
    Json answer;
    size_t friends;
    bool newGift;
    int validTill;
  } cases[] = {
      {"no friends", {{"Friends", nullptr}, {"Options", {{"ValidTill", 1700086400}}}}, 0, false, 1700086400},
      {"every gift sent, one to open",
       {{"Friends", {Listed(1, 1, 1), Listed(2, 1, 2)}}, {"Options", nullptr}},
       2,
       true,
       777},
      {"one still to send", {{"Friends", {Listed(1, 1, 0), Listed(2, 0, 0)}}, {"Options", nullptr}}, 2, true, 777},
      {"all sent, all opened", {{"Friends", {Listed(1, 1, 2), Listed(2, 1, 0)}}, {"Options", nullptr}}, 2, false, 777},
  };
  for (const auto& c : cases) {
    // Each value starts away from its expected result: the flag is inverted and the count is 99,
    // so an untouched field fails. The 777 does the opposite job and must survive when Options is
    // null.
    list->validTill = 777;
    list->isNewGift = !c.newGift;
    propose->Count = 99;
    list->ParseJson(c.answer);
    EXPECT_EQ(list->friends.size(), c.friends) << c.name;
    EXPECT_EQ(propose->Count, static_cast<int>(c.friends)) << c.name;
    EXPECT_EQ(list->isNewGift, c.newGift) << c.name;
    EXPECT_EQ(list->validTill, c.validTill) << c.name;
  }
  // The record carries the profile and both gift states.
  list->ParseJson({{"Friends", {Listed(7, 1, 1)}}, {"Options", nullptr}});
  const auto& f = *list->friends.at(0);
  EXPECT_EQ(f.aid, 7);
  EXPECT_EQ(f.nickName, "Player");
  EXPECT_EQ(f.power, 107);
  EXPECT_EQ(f.lastActiveTime, 1700000000 - 7);
  EXPECT_EQ(f.GiftSentState, SentGiftState::Sent);
  EXPECT_EQ(f.GiftReceiveState, ReceivedGiftState::Received);
}

// An answer without its keys is not the same as one with null in them: null empties a list, while
// a missing key leaves the old data in place.
TEST_F(FriendModelsTest, AnswersWithoutTheirKeysLeaveTheModelsAndStillCallBack) {
  testio::GameLogCapture log;
  // One record goes into each model directly, so that the error answers have something they could
  // wrongly erase.
  list->ParseJson({{"Friends", {Listed(1, 0, 0)}}, {"Options", {{"ValidTill", 5}}}});
  propose->ParseJson({{"Recommended", {Profile(3)}}, {"Invites", {Profile(4)}}, {"C", 1}, {"FriendAwake", nullptr}});
  search->ParseJson({{"Data", {{{"Friend", Profile(5)}, {"Invites", {{"Send", 0}, {"Inbox", 0}}}}}}});
  answers["/friends/list"] = answers["/friends/propose"] =
      answers["/friends/find"] = {{"error", "Friend list is full"}};

  int calls = 0;
  Load(list, [&] { ++calls; });
  Load(propose, [&] { ++calls; });
  Load(search, [&] { ++calls; }, {std::string("Pla")});
  EXPECT_EQ(calls, 3) << "every caller goes on, so the screen unlocks";
  EXPECT_EQ(list->friends.size(), 1u);
  EXPECT_EQ(list->validTill, 5);
  EXPECT_EQ(propose->recommendedFriends.size(), 1u);
  EXPECT_EQ(propose->requestFriends.size(), 1u);
  EXPECT_EQ(propose->Count, 1);
  EXPECT_EQ(search->friendsFound.size(), 1u);
  // The models use two wordings for the warning, so both are counted; together they must give one
  // for each of the three requests.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, {"stay as they were"}) +
                log.Count(engine::LogLevel::Warning, {"stays as it was"}),
            3);
}

TEST_F(FriendModelsTest, ProposalsMarkOnlyTheInvitationsAndTheAwakeObjectClearsNewInvite) {
  // The recommendation carries both invitation marks, and neither may be read: in this answer,
  // only being in the Invites list marks a record, as an invitation to the player.
  Json marked = Profile(3);
  marked["Send"] = 1;
  marked["Inbox"] = 1;
  // NewGift is copied to the friend list's flag, but an object with NewInvite true still leaves
  // isNewInvite false. Only a null object keeps the old value.
  struct Case {
    const char* name;
    Json awake;
    bool newInviteBefore, newInviteAfter, newGiftAfter;
  } cases[] = {
      {"null leaves the flag", nullptr, true, true, false},
      {"an object ends it false", {{"NewGift", true}, {"NewInvite", true}}, true, false, true},
      {"an object without news", {{"NewGift", false}, {"NewInvite", false}}, true, false, false},
  };
  for (const auto& c : cases) {
    propose->isNewInvite = c.newInviteBefore;
    // The gift flag belongs to the other model and would carry over from the previous case if it
    // were not reset.
    list->isNewGift = false;
    propose->ParseJson(
        {{"Recommended", {marked}}, {"Invites", {Profile(4), Profile(5)}}, {"C", 12}, {"FriendAwake", c.awake}});
    ASSERT_EQ(propose->recommendedFriends.size(), 1u) << c.name;
    EXPECT_FALSE(propose->recommendedFriends[0]->isISandInvite) << c.name;
    EXPECT_FALSE(propose->recommendedFriends[0]->isSandInviteForMe) << c.name;
    ASSERT_EQ(propose->requestFriends.size(), 2u) << c.name;
    EXPECT_TRUE(propose->requestFriends[1]->isSandInviteForMe) << c.name;
    EXPECT_FALSE(propose->requestFriends[1]->isISandInvite) << c.name;
    EXPECT_EQ(propose->Count, 12) << c.name;
    EXPECT_EQ(propose->isNewInvite, c.newInviteAfter) << c.name;
    EXPECT_EQ(list->isNewGift, c.newGiftAfter) << c.name;
    EXPECT_TRUE(propose->IsSuccess()) << c.name;
  }
}

TEST_F(FriendModelsTest, TheSearchReadsInvitationsAsTheNumberOneOnly) {
  auto row = [](int aid, Json send, Json inbox) {
    return Json{{"Friend", Profile(aid)}, {"Invites", {{"Send", send}, {"Inbox", inbox}}}};
  };
  // Only the number 1 counts as an invitation. The number 2, the boolean true and the text "1" are
  // near misses that a looser conversion would accept.
  answers["/friends/find"] = {{"Data", {row(1, 1, 0), row(2, 2, 1), row(3, true, "1"), row(4, 0, 2)}}};
  Load(search, [] {}, {std::string("Дюна x")});
  EXPECT_EQ(LastField("/friends/find", "Nickname"), "Дюна x") << "the text goes as typed";
  ASSERT_EQ(search->friendsFound.size(), 4u);
  const bool sent[] = {true, false, false, false}, inbox[] = {false, true, false, false};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(search->friendsFound[i]->isISandInvite, sent[i]) << i;
    EXPECT_EQ(search->friendsFound[i]->isSandInviteForMe, inbox[i]) << i;
  }
  // A shorter second answer replaces the first.
  answers["/friends/find"] = {{"Data", {row(9, 0, 0)}}};
  Load(search, [] {}, {std::string("x")});
  ASSERT_EQ(search->friendsFound.size(), 1u);
  EXPECT_EQ(search->friendsFound[0]->aid, 9);
  // Here the key is present with null, so the earlier result has to go.
  answers["/friends/find"] = {{"Data", nullptr}};
  Load(search, [] {}, {std::string("none")});
  EXPECT_TRUE(search->friendsFound.empty());
}

// The actions do not read a refusal out of the answer: with an error object the callback still
// runs and IsSuccess stays true. Accepting therefore sets the gift flag even then, and the other
// three leave it alone.
TEST_F(FriendModelsTest, TheActionsSendTheAidAndAcceptingMarksAGiftToSend) {
  struct Case {
    const char* path;
    DataBase* model;
  } cases[] = {
      {"/friends/sendinvite", dm->GetDataModel<DataFriendRequestInvite>()},
      {"/friends/acceptinvite", dm->GetDataModel<DataFriendInvite>()},
      {"/friends/declineinvite", dm->GetDataModel<DataFriendReject>()},
      {"/friends/delete", dm->GetDataModel<DataFriendDelete>()},
  };
  for (const auto& c : cases) {
    ASSERT_NE(c.model, nullptr) << c.path;
    // Reset for each case, or the flag set by accepting would still be true for declining and
    // deleting.
    list->isNewGift = false;
    answers[c.path] = {{"error", "refused"}};
    bool called = false;
    Load(c.model, [&] { called = true; }, {900004});
    EXPECT_TRUE(called) << c.path;
    EXPECT_EQ(LastField(c.path, "FriendAid"), "900004") << c.path;
    EXPECT_TRUE(c.model->IsSuccess()) << c.path << ": the callers do not test it";
    EXPECT_EQ(list->isNewGift, std::string(c.path) == "/friends/acceptinvite") << c.path;
  }
}

TEST_F(FriendModelsTest, TheGiftExchangeRefreshesTheListFirstAndShowsItsAchievementsOnce) {
  auto achievements = std::make_shared<CountingAchievements>();
  // Installed before the exchange, so that its achievements reach this handler.
  engine::Hook<IAchievementHandler>::Install(achievements);
  auto* exchange = dm->GetDataModel<DataFriendSendReceiveGifts>();
  ASSERT_NE(exchange, nullptr);

  std::vector<std::string> order;
  answers["/friends/list"] = {{"Friends", {Listed(1, 0, 1)}}, {"Options", {{"ValidTill", 100}}}};
  // The model keeps this callback, and it runs again when the exchange refreshes the list; that is
  // how the order of the two can be seen. The first call, for the list's own request, is cleared
  // from the record.
  Load(list, [&] { order.push_back("list"); });
  order.clear();

  // The answer differs from the list before it in size, gift states and day end, so each check
  // below shows that the list model took it over.
  answers["/friends/sendopenall"] = {{"Friends", {Listed(1, 1, 2), Listed(2, 1, 0)}},
                                     {"Options", {{"ValidTill", 200}}},
                                     {"Loot", {{{"ID", 2}, {"SubID", 0}, {"Count", 50}}}},
                                     {"Ach", {3}}};
  Load(exchange, [&] { order.push_back("exchange"); });
  // The list's listeners run before the exchange's caller, who can therefore rely on the new
  // friend list.
  EXPECT_EQ(order, (std::vector<std::string>{"list", "exchange"}));
  ASSERT_EQ(list->friends.size(), 2u);
  EXPECT_EQ(list->friends[0]->GiftReceiveState, ReceivedGiftState::Opened);
  EXPECT_EQ(list->validTill, 200);
  EXPECT_FALSE(list->isNewGift);
  EXPECT_EQ(propose->Count, 2);
  ASSERT_NE(exchange->loot, nullptr);
  EXPECT_FALSE(exchange->loot->GetAvailableRes().empty());
  EXPECT_EQ(achievements->reached, std::vector<int32_t>{3});

  // Nothing opened: no loot.
  answers["/friends/sendopenall"] = {{"Friends", {Listed(1, 1, 2)}}, {"Options", nullptr}, {"Loot", nullptr}};
  // The loot of the first exchange must not remain, or a caller would show it a second time.
  Load(exchange, [] {});
  EXPECT_EQ(exchange->loot, nullptr);
}

TEST_F(FriendModelsTest, TheFriendsNewsOfThePingSetBothFlags) {
  // The start-up data told of a gift; the ping's news then clear it and bring an invitation.
  list->isNewGift = true;
  propose->isNewInvite = false;
  // The ping names its object FriendsAwake, the proposals FriendAwake. Unlike the proposals, the
  // ping passes NewInvite on as it is, so it can set the flag to true.
  dm->GetDataModel<DataPing>()->ParseJson(
      {{"Rewards", Json::array()}, {"FriendsAwake", {{"NewGift", false}, {"NewInvite", true}}}});
  EXPECT_FALSE(list->isNewGift);
  EXPECT_TRUE(propose->isNewInvite);
  // An absent key leaves its flag.
  propose->ParseFriendsAwake({{"NewGift", true}});
  EXPECT_TRUE(list->isNewGift);
  EXPECT_TRUE(propose->isNewInvite);
}

}  // namespace
