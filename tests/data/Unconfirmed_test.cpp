// How the four models whose answers may say nothing read a paying answer, in one order: blank by
// the request's own rule is not confirmed ({"error": null} among them), then each reader's own
// refusal, then a confirmation that the model reads. And what each paying model holds from a send
// until its answer is read.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Json.h"
#include "garage/CarUpgradeRequests.h"
#include "modes/DataTextQuest.h"
#include "shop/DataShopBuy.h"
#include "social/DataFriends.h"
#include "social/DataMail.h"
#include "support/app/GameModelsFixture.h"

namespace {

using engine::Json;

struct Case {
  const char* model;
  const char* answer;
  PaidOutcome outcome;
};

PaidRequest* ModelOf(DataManager* dm, const std::string& name) {
  if (name == "Buy") return dm->GetDataModel<DataShopBuy>();
  if (name == "QuestTake") return dm->GetDataModel<DataTextQuestComplete>();
  if (name == "MailClaim") return dm->GetDataModel<DataGetMailReward>();
  if (name == "FriendGifts") return dm->GetDataModel<DataFriendSendReceiveGifts>();
  return nullptr;
}

constexpr PaidOutcome U = PaidOutcome::Unconfirmed;
constexpr PaidOutcome R = PaidOutcome::Refused;
constexpr PaidOutcome A = PaidOutcome::Accepted;

const Case kCases[] = {
    // The purchase: blank is every member null; then any "error" key is the refusal.
    {"Buy", R"({})", U},
    {"Buy", R"({"error": null})", U},
    {"Buy", R"({"Loot": null, "Options": null})", U},
    {"Buy", R"({"error": null, "Loot": []})", R},
    {"Buy", R"({"error": "not enough Silver"})", R},
    {"Buy", R"([])", R},
    {"Buy", R"({"Loot": [{"ID": 0, "SubID": 9, "Count": 3}]})", A},
    {"Buy", R"({"Ach": []})", A},
    // The quest's take: then "error", or no "DailyQuest"."ID".
    {"QuestTake", R"({})", U},
    {"QuestTake", R"({"error": null})", U},
    {"QuestTake", R"({"DailyQuest": null})", U},
    {"QuestTake", R"({"error": null, "DailyQuest": {"ID": 4}})", R},
    {"QuestTake", R"({"DailyQuest": {}})", R},
    {"QuestTake", R"({"error": "already taken"})", R},
    {"QuestTake", R"({"DailyQuest": {"ID": 4}})", A},
    // The mail claim: blank is no "Result"; then any "Result" but "ok".
    {"MailClaim", R"({})", U},
    {"MailClaim", R"({"error": null})", U},
    {"MailClaim", R"({"Result": null, "Ach": []})", U},
    {"MailClaim", R"({"Result": "no"})", R},
    {"MailClaim", R"({"error": "no such message"})", R},
    {"MailClaim", R"({"Result": "ok"})", A},
    // The gift exchange: blank is none of the list, its day or the gifts; then "error", or no
    // list to read.
    {"FriendGifts", R"({})", U},
    {"FriendGifts", R"({"error": null})", U},
    {"FriendGifts", R"({"Friends": null, "Options": null, "Loot": null})", U},
    {"FriendGifts", R"({"error": null, "Friends": []})", R},
    {"FriendGifts", R"({"Options": {"ValidTill": 5}})", R},
    {"FriendGifts", R"({"error": "try later"})", R},
    {"FriendGifts", R"({"Friends": [], "Loot": null})", A},
};

class PaidAnswerReading : public GameModelsFixture, public testing::WithParamInterface<Case> {};

TEST_P(PaidAnswerReading, ReadsTheAnswerInTheOneOrder) {
  const Case& c = GetParam();
  PaidRequest* model = ModelOf(dm, c.model);
  ASSERT_NE(model, nullptr);
  model->ParseJson(Json::parse(c.answer));
  EXPECT_EQ(model->LastOutcome(), c.outcome) << c.answer;
  EXPECT_EQ(model->IsSuccess(), c.outcome == PaidOutcome::Accepted) << c.answer;
  if (std::string(c.model) == "Buy") {
    EXPECT_EQ(dynamic_cast<DataShopBuy*>(model)->IsSucces(), c.outcome == PaidOutcome::Accepted);
  }
}

std::string Name(const testing::TestParamInfo<Case>& info) {
  std::string out = std::string(info.param.model) + "_" + std::to_string(info.index);
  return out;
}

INSTANTIATE_TEST_SUITE_P(FourPayingModels, PaidAnswerReading, testing::ValuesIn(kCases), Name);

class PaidOutcomeBeforeAnAnswer : public GameModelsFixture {};

// From each send until its answer is read, the four hold Refused (an answer they cannot read at
// all changed nothing they show), the car upgrades Unconfirmed; a not confirmed change of the
// send before does not stand for the new one.
TEST_F(PaidOutcomeBeforeAnAnswer, EachSendPutsBackItsOwnValue) {
  for (const char* name : {"Buy", "QuestTake", "MailClaim", "FriendGifts"}) {
    PaidRequest* model = ModelOf(dm, name);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->LastOutcome(), PaidOutcome::Refused) << name;
    model->ParseJson(Json::object());
    ASSERT_EQ(model->LastOutcome(), PaidOutcome::Unconfirmed) << name;
    model->LoadData(nullptr, {std::string("daily_ingr"), 1});
    EXPECT_EQ(model->LastOutcome(), PaidOutcome::Refused) << name;
  }
  auto* levelUp = dm->GetDataModel<DataLevelUp>();
  ASSERT_NE(levelUp, nullptr);
  EXPECT_EQ(levelUp->LastOutcome(), PaidOutcome::Unconfirmed);
  levelUp->ParseJson(Json::parse(R"({"error": "not enough Silver"})"));
  ASSERT_EQ(levelUp->LastOutcome(), PaidOutcome::Refused);
  levelUp->LoadData(nullptr, {1, 2});
  EXPECT_EQ(levelUp->LastOutcome(), PaidOutcome::Unconfirmed);
}

}  // namespace
