// The menus' requests that pay or charge, through the game's transport and models against the
// stand-in, when the server has acted and its answer is lost on the way: an empty 200, nulls
// where values are read, values of another type, a connection dropped after handling, an
// answer past the time-out, every value of the answer turned into null. Each is asked for again
// with its RequestID, so the server's kept answer reaches the model and what was paid is shown;
// nothing is paid twice. For the purchase, the quest's take, the mail claim and the gift
// exchange an answer that holds nothing ({}, every value null, {"error": null}) cannot tell paid
// from refused: a second one leaves the change not confirmed.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "data/MissionTypes.h"
#include "engine/core/Json.h"
#include "modes/DataCompainRaceAutoFinish.h"
#include "modes/DataQuest7Week.h"
#include "modes/DataTextQuest.h"
#include "shop/DataChests.h"
#include "shop/DataFreeChests.h"
#include "shop/DataShopBuy.h"
#include "social/DataFriends.h"
#include "social/DataMail.h"
#include "social/DataProfile.h"
#include "support/net/StandInTransport.h"

using engine::Json;

namespace {

class PayingAnswers;

struct Request {
  const char* name;
  const char* path;
  /// Puts the new player where the server pays (a message posted, a quest at its target, ...).
  std::function<void(PayingAnswers&, int aid)> setUp;
  /// Sends the request through its model with the callback; returns the model.
  std::function<DataBase*(PayingAnswers&, DataCallback)> send;
  /// The model shows what the server paid.
  std::function<bool(DataBase*)> paid;
  /// An answer with null where its reader takes a value, and one with a value of another type;
  /// empty where the reader allows null everywhere.
  const char* nulls;
  const char* mistyped;
  /// A second answer without keys leaves the change not confirmed.
  bool emptyIsUnconfirmed = false;
};

bool HasLoot(const std::shared_ptr<Menu::ILoot>& l) { return l && !l->GetAvailableRes().empty(); }

// What the model of a request that keeps a paid outcome says of its change.
std::optional<PaidOutcome> OutcomeOf(DataBase* m) {
  if (auto* paid = dynamic_cast<PaidRequest*>(m)) return paid->LastOutcome();
  return std::nullopt;
}

template <class T>
T* As(DataBase* m) {
  return dynamic_cast<T*>(m);
}

std::vector<Request> Requests();

struct Case {
  const Request* request;
  const char* kind;
};

class PayingAnswers : public testnet::StandInTransport, public testing::WithParamInterface<Case> {
 public:
  template <class T>
  DataBase* Send(DataCallback cb, const DataArgs& args = {}) {
    auto* m = dm->GetDataModel<T>();
    m->LoadData(std::move(cb), args);
    return m;
  }
  using StandInTransport::Control;

 protected:
  // Sends the request with the fault switch given and returns the model once its callback ran.
  DataBase* Run(const Request& r, const Json& fault, int& calls) {
    EXPECT_TRUE(LogIn());
    const int aid = net->Aid();
    if (r.setUp) r.setUp(*this, aid);
    Control({{"resetCounts", true}});
    Faults(Json::array({fault}));
    DataBase* model = r.send(*this, [&calls](IData*) { ++calls; });
    EXPECT_TRUE(Pump([&] { return calls > 0; })) << r.path;
    PumpFor(1);
    return model;
  }
  Json Fault(const Request& r, const char* kind, const std::string& body = "", int count = 1) {
    Json f{{"path", r.path}, {"after", true}, {"count", count}};
    if (std::string(kind) == "drop") {
      f["kind"] = "drop";
    } else if (std::string(kind) == "allNull") {
      f["kind"] = "nulls";
    } else if (std::string(kind) == "delay") {
      f = Json{{"path", r.path}, {"kind", "delay"}, {"ms", 7000}, {"count", 2}};
    } else {
      f["kind"] = "body";
      f["body"] = body;
      if (body.empty()) f["plain"] = true;
    }
    return f;
  }
};

std::vector<Request> Requests() {
  using P = PayingAnswers;
  return {
      {"Buy", "/market/buy", nullptr,
       [](P& t, DataCallback cb) {
         return t.Send<DataShopBuy>(cb, {std::string("daily_coins"), 1});
       },
       [](DataBase* m) { return As<DataShopBuy>(m)->IsSucces() && HasLoot(As<DataShopBuy>(m)->loot); }, "",
       R"({"Loot":"lots"})", true},
      {"QuestTake", "/quest/getloot",
       [](P& t, int aid) {
         t.Control({{"preset", {{"aid", aid}, {"quests", {{"2", 1}}}}}});
       },
       [](P& t, DataCallback cb) { return t.Send<DataTextQuestComplete>(cb, {2}); },
       [](DataBase* m) { return m->IsSuccess() && As<DataTextQuestComplete>(m)->idQst == 2; }, R"({"DailyQuest":null})",
       R"({"DailyQuest":{"ID":"2"}})", true},
      {"WeekGift", "/userdata/weekquestreward", nullptr,
       [](P& t, DataCallback cb) { return t.Send<DataQuest7WeekTake>(cb); },
       [](DataBase* m) { return m->IsSuccess() && As<DataQuest7WeekTake>(m)->loot != nullptr; },
       R"({"WeekQuest":null,"Loot":null,"BonusLoot":null})",
       R"({"WeekQuest":{"Day":"2","Week":1,"NextTime":0,"CompleteTime":0,"IsComplete":0},"Loot":[],"BonusLoot":null})"},
      {"FuelChest", "/userdata/getenergychest",
       [](P& t, int aid) {
         t.Control({{"freeChests", {{"aid", aid}, {"fuelOpens", 0}, {"fuelClose", 2000000000}}}});
       },
       [](P& t, DataCallback cb) { return t.Send<DataFuelChestReward>(cb); },
       [](DataBase* m) { return m->IsSuccess() && HasLoot(As<DataFuelChestReward>(m)->loot); },
       R"({"EnergyChest":null,"Loot":null})", R"({"EnergyChest":{"Opens":"1","Close":2},"Loot":[]})"},
      {"FuelPurchase", "/chest/open", nullptr,
       [](P& t, DataCallback cb) { return t.Send<DataChestOpen>(cb, {Menu::ChestType::BenzinChest}); },
       [](DataBase* m) { return m->IsSuccess() && HasLoot(As<DataChestOpen>(m)->reciveLoot); },
       R"({"Gold":null,"Status":null,"Loot":null})", R"({"Gold":"5","Loot":[]})"},
      {"MailClaim", "/userdata/mailconfirm",
       [](P& t, int aid) {
         t.Control({{"mail",
                     {{"aid", aid},
                      {"Type", "gift"},
                      {"Loot", {{{"ID", 2}, {"SubID", 0}, {"Count", 500}}}},
                      {"Info", {{"Title", "Gift"}, {"Message", "For you"}}}}}});
       },
       [](P& t, DataCallback cb) { return t.Send<DataGetMailReward>(cb, {1}); },
       [](DataBase* m) { return m->IsSuccess(); }, "", R"({"Result":1})", true},
      {"FriendGifts", "/friends/sendopenall", nullptr,
       [](P& t, DataCallback cb) { return t.Send<DataFriendSendReceiveGifts>(cb); },
       [](DataBase* m) { return HasLoot(As<DataFriendSendReceiveGifts>(m)->loot); },
       R"({"Friends":[{"Friend":null,"Gifts":null}],"Options":null,"Loot":null})",
       R"({"Friends":{},"Options":null,"Loot":null})", true},
      {"Nickname", "/auth/change", nullptr,
       [](P& t, DataCallback cb) { return t.Send<DataNickChange>(cb, {std::string("Zed")}); },
       [](DataBase* m) { return m->IsSuccess() && As<DataNickChange>(m)->nickname.starts_with("Zed_"); },
       R"({"User":{"n":null}})", R"({"User":{"n":5}})"},
      {"Avatar", "/auth/change", nullptr, [](P& t, DataCallback cb) { return t.Send<DataAvatarChange>(cb, {2}); },
       [](DataBase* m) { return m->IsSuccess(); }, R"({"User":null})", R"({"User":{"avid":"2"}})"},
      {"GiftCode", "/giftcode", nullptr,
       [](P& t, DataCallback cb) { return t.Send<DataGiftCode>(cb, {std::string("WELCOME50")}); },
       [](DataBase* m) { return HasLoot(As<DataGiftCode>(m)->loot) && As<DataGiftCode>(m)->error == 0; },
       R"({"Loot":null,"Error":null})", R"({"Loot":{},"Error":0})"},
      {"AdChest", "/userdata/getvideo", nullptr, [](P& t, DataCallback cb) { return t.Send<DataAdsReward>(cb); },
       [](DataBase* m) { return m->IsSuccess() && HasLoot(As<DataAdsReward>(m)->loot); },
       R"({"NextAvailable":null,"Loot":null})", R"({"NextAvailable":"soon","Loot":[]})"},
      {"InstantRace", "/mission/auto",
       [](P& t, int aid) {
         t.Control({{"preset", {{"aid", aid}, {"campaignLevel", 1}, {"powder", 5}}}});
       },
       [](P& t, DataCallback cb) {
         return t.Send<DataCompainRaceAutoFinish>(cb, {8, 1, 1, Menu::MissionPrepareType::Compaign});
       },
       [](DataBase* m) { return m->IsSuccess() && HasLoot(As<DataCompainRaceAutoFinish>(m)->loot); },
       R"({"Energy":null,"Powder":null,"Loot":null})",
       R"({"Energy":{"BenzCur":"1","BenzMax":30,"BenzNextTick":0},"Powder":1,"Loot":[]})"},
  };
}

const std::vector<Request>& All() {
  static const std::vector<Request> all = Requests();
  return all;
}

std::vector<Case> Cases() {
  std::vector<Case> out;
  for (const auto& r : All()) {
    for (const char* kind : {"empty", "nulls", "mistyped", "allNull"})
      if (std::string(kind) != "nulls" || *r.nulls) out.push_back({&r, kind});
    if (r.emptyIsUnconfirmed) {
      out.push_back({&r, "emptyTwice"});
      out.push_back({&r, "allNullTwice"});
      out.push_back({&r, "errorNullTwice"});
    }
    // A connection dropped after handling, and two answers past the time-out (the server pays
    // with the first, the third attempt comes before the second is handled): the two requests
    // that carried no RequestID before, whose retry the server then refused.
    if (std::string(r.path) == "/userdata/mailconfirm" || std::string(r.path) == "/userdata/getvideo") {
      out.push_back({&r, "drop"});
      out.push_back({&r, "delay"});
    }
  }
  return out;
}

std::string Name(const testing::TestParamInfo<Case>& info) {
  return std::string(info.param.request->name) + "_" + info.param.kind;
}

TEST_P(PayingAnswers, ALostAnswerIsAskedForAgainAndWhatWasPaidReachesTheModel) {
  const Request& r = *GetParam().request;
  const std::string kind = GetParam().kind;
  const std::string body = kind == "nulls" ? r.nulls : kind == "mistyped" ? r.mistyped : "";
  int calls = 0;
  const bool twice = kind == "emptyTwice" || kind == "allNullTwice" || kind == "errorNullTwice";
  const char* fault = kind == "allNullTwice" ? "allNull" : twice ? "body" : kind.c_str();
  DataBase* model =
      Run(r, Fault(r, fault, kind == "errorNullTwice" ? R"({"error":null})" : body, twice ? 2 : 1), calls);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(Count(r.path), kind == "delay" ? 3 : 2) << "sent again with the same RequestID";
  if (twice) {
    EXPECT_FALSE(r.paid(model)) << "a second answer in which nothing holds a value confirms nothing";
    EXPECT_EQ(OutcomeOf(model), PaidOutcome::Unconfirmed) << "and refuses nothing";
  } else {
    EXPECT_TRUE(r.paid(model)) << "the server's kept answer";
    if (auto outcome = OutcomeOf(model)) {
      EXPECT_EQ(*outcome, PaidOutcome::Accepted);
    }
  }
  EXPECT_FALSE(overlay->IsMessageShown()) << "no reconnect message";
  EXPECT_FALSE(net->IsLock());
}

INSTANTIATE_TEST_SUITE_P(EachPayingRequest, PayingAnswers, testing::ValuesIn(Cases()), Name);

// An answer that stays unusable is asked for until the back-off runs out; then the reconnect
// message, whose button sends the same request again.
class PayingGivesUp : public PayingAnswers {};

TEST_F(PayingGivesUp, AfterTheLastRetryComesTheReconnectMessage) {
  const Request& purchase = All()[4];
  ASSERT_STREQ(purchase.path, "/chest/open");
  int calls = 0;
  ASSERT_TRUE(LogIn());
  Control({{"resetCounts", true}});
  Faults(Json::array({Fault(purchase, "body", "{}", 5)}));
  DataBase* model = purchase.send(*this, [&calls](IData*) { ++calls; });
  ASSERT_TRUE(Pump([&] { return overlay->IsMessageShown(); }));
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(Count(purchase.path), 5);
  EXPECT_TRUE(net->IsLock()) << "nothing overtakes the purchase";
  overlay->MessageClick();
  ASSERT_TRUE(Pump([&] { return calls > 0; }));
  EXPECT_TRUE(purchase.paid(model));
  EXPECT_EQ(Count(purchase.path), 6);
}

}  // namespace

// The gift exchange: its normal answer when no gift was waiting holds the friend list with
// "Loot": null, which is a plain success; an exchange not confirmed (every key null twice) leaves
// the list the player sees as it was until it is loaded again.
class FriendGiftExchange : public PayingAnswers {
 protected:
  DataFriendSendReceiveGifts* Exchange(int& calls) {
    auto* m = dm->GetDataModel<DataFriendSendReceiveGifts>();
    const int before = calls;
    m->LoadData([&calls](IData*) { ++calls; });
    EXPECT_TRUE(Pump([&] { return calls > before; }));
    return m;
  }
};

TEST_F(FriendGiftExchange, AnAnswerWithTheListAndNoGiftIsAPlainSuccess) {
  ASSERT_TRUE(LogIn());
  int calls = 0;
  ASSERT_TRUE(HasLoot(Exchange(calls)->loot)) << "the new player's waiting gift";
  Control({{"resetCounts", true}});
  auto* exchange = Exchange(calls);
  PumpFor(1);
  EXPECT_EQ(Count("/friends/sendopenall"), 1) << "not sent again";
  EXPECT_EQ(exchange->loot, nullptr);
  EXPECT_TRUE(exchange->IsSuccess()) << "the gifts were sent";
  EXPECT_EQ(dm->GetDataModel<DataFriends>()->friends.size(), 1u);
  EXPECT_FALSE(overlay->IsMessageShown());
}

TEST_F(FriendGiftExchange, AnExchangeNotConfirmedLeavesTheListAsItWas) {
  ASSERT_TRUE(LogIn());
  int calls = 0;
  dm->GetDataModel<DataFriends>()->LoadData([&calls](IData*) { ++calls; });
  ASSERT_TRUE(Pump([&] { return calls > 0; }));
  ASSERT_EQ(dm->GetDataModel<DataFriends>()->friends.size(), 1u);
  Control({{"resetCounts", true}});
  Faults(Json::array({Json{{"path", "/friends/sendopenall"}, {"kind", "nulls"}, {"count", 2}}}));
  auto* exchange = Exchange(calls);
  PumpFor(1);
  EXPECT_EQ(Count("/friends/sendopenall"), 2);
  EXPECT_EQ(exchange->loot, nullptr);
  EXPECT_FALSE(exchange->IsSuccess()) << "not known to be sent, so no gift counts for the daily quest";
  EXPECT_EQ(exchange->LastOutcome(), PaidOutcome::Unconfirmed);
  EXPECT_EQ(dm->GetDataModel<DataFriends>()->friends.size(), 1u) << "the list is not emptied";
  EXPECT_FALSE(overlay->IsMessageShown());
  EXPECT_FALSE(net->IsLock());
}
