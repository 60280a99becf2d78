// The car upgrade requests over the game's own registry: their form fields, how each answer
// writes the car, the player's silver, ingredients and power, and what a refusal, an empty
// answer or an unknown car leaves alone.
#include "garage/CarUpgradeRequests.h"

#include <gtest/gtest.h>

#include "data/CarTables.h"
#include "data/DataArgs.h"
#include "data/DataMoney.h"
#include "data/DataUserData.h"
#include "data/IngredientDatabase.h"
#include "engine/core/Json.h"
#include "garage/DataGarage.h"
#include "garage/DataStarsUp.h"
#include "modes/DataTextQuest.h"
#include "support/app/GameModelsFixture.h"

namespace {

using engine::Json;

// Ingredients of the real table, one per slot: slot s of set 2 needs kIngr[s - 1] x s.
constexpr int kIngr[6] = {65, 89, 113, 137, 161, 9};

// Puts one car with ID 1 into the catalogue and sets known amounts around it: 1000 silver, player
// power 500 and 20 of each recipe ingredient. The tests hand a JSON answer straight to a model's
// ParseJson and compare the car and the player with these numbers, so changing a value here moves
// the expectations below.
class CarUpgradeRequestsTest : public GameModelsFixture {
 protected:
  void SetUp() override {
    GameModelsFixture::SetUp();
    // A fatal failure in the base SetUp only returns from that function, so without this check the
    // lines below would go on to use dm.
    if (HasFatalFailure()) return;
    // Bonus is in thousandths: 100 to 600 here become part bonuses 0.1 to 0.6.
    dm->GetDataModel<DataGarage>()->ParseJson(
        Json{{"Cars", Json::array({Json{{"ID", 1},
                                        {"Stars", 2},
                                        {"Shards", 30},
                                        {"Level", 10},
                                        {"Set", 2},
                                        {"SlotMask", 0},
                                        {"Power", 100},
                                        {"Bonus", {100, 200, 300, 400, 500, 600}}}})}});
    car = catalogue.GetCarInfoAtId(1);
    ASSERT_NE(car, nullptr);
    car->craftId = 77;  // a recipe set of its own
    for (int s = 1; s <= 6; ++s) {
      // Recipes are keyed by craft id, set and slot. Slot s asks for s pieces of its own
      // ingredient, so a count that fell from 20 to 17 can only mean that slot 3 was charged once.
      dm->carCraftPartsDatabase->SetPartReq(77, 2, s, {Menu::Ingredient{kIngr[s - 1], s}});
      ASSERT_NE(dm->resIngrDatabase->GetIngredient(kIngr[s - 1]), nullptr);
      dm->resIngrDatabase->GetIngredient(kIngr[s - 1])->count = 20;
    }
    dm->GetDataModel<DataUserData>()->ParseMyselfData(Json{{"Myself", {{"Aid", 42}, {"Level", 13}, {"Power", 500}}}});
    dm->GetDataModel<DataMoney>()->SetCurrencyCount(Menu::ResType::Silver, 1000);
  }
  int Silver() { return dm->GetDataModel<DataMoney>()->Silver(); }
  int PlayerPower() { return dm->GetDataModel<DataUserData>()->Myself()->Power(); }
  int Held(int slot) { return dm->resIngrDatabase->GetIngredient(kIngr[slot - 1])->count; }
  std::vector<float> Bonuses() {
    std::vector<float> b;
    for (auto& p : car->listPartsData) b.push_back(p.partBonusValue);
    return b;
  }
  // Gives the six models one base type, so that tables can name them by string. A name not matched
  // above the last line yields DataSetSkin, so a new model needs its own line here.
  CarUpgradeRequest* Model(const std::string& name) {
    if (name == "DataLevelUp") return dm->GetDataModel<DataLevelUp>();
    if (name == "DataStarsUp") return dm->GetDataModel<DataStarsUp>();
    if (name == "DataSetUp") return dm->GetDataModel<DataSetUp>();
    if (name == "DataSetFullUp") return dm->GetDataModel<DataSetFullUp>();
    if (name == "DataBuildPart") return dm->GetDataModel<DataBuildPart>();
    return dm->GetDataModel<DataSetSkin>();
  }
  // Borrowed from the catalogue in SetUp. The tests read results through this same pointer, so an
  // answer has to write the car in place.
  CarInfo* car = nullptr;
};

const char* const kModels[] = {"DataLevelUp",   "DataStarsUp",   "DataSetUp",
                               "DataSetFullUp", "DataBuildPart", "DataSetSkin"};

TEST_F(CarUpgradeRequestsTest, FormFieldsFollowTheArgumentsInOrder) {
  struct Case {
    std::string model;
    DataArgs args;
    std::vector<std::pair<std::string, std::string>> fields;
  } cases[] = {
      {"DataLevelUp", {7, 13}, {{"CarID", "7"}, {"CarLevelTo", "13"}}},
      {"DataStarsUp", {7}, {{"CarID", "7"}}},
      {"DataSetUp", {7}, {{"CarID", "7"}}},
      {"DataSetFullUp", {7}, {{"CarID", "7"}}},
      {"DataBuildPart", {7, 3}, {{"CarID", "7"}, {"Slot", "3"}}},
      {"DataSetSkin", {7, 0}, {{"CarID", "7"}, {"SkinUqID", "0"}}},
  };
  for (auto& c : cases) {
    CarUpgradeRequest* m = Model(c.model);
    // LoadData must come first: the form fields are built from the arguments it receives.
    m->LoadData({}, c.args);
    std::vector<std::pair<std::string, std::string>> got;
    for (auto& p : m->ParametrsLoadData()) got.emplace_back(p.Key, p.Value);
    EXPECT_EQ(got, c.fields) << c.model;
  }
  // The slot from the call {7, 3} stays in the model's record as well as going into the form.
  EXPECT_EQ(dm->GetDataModel<DataBuildPart>()->data.slotIndexBuild, 3);
  EXPECT_EQ(dm->GetDataModel<DataLevelUp>()->GetRequestType(), RequestController::Request::LevelUp);
  EXPECT_EQ(dm->GetDataModel<DataSetFullUp>()->GetRequestType(), RequestController::Request::SetUp);
}

TEST_F(CarUpgradeRequestsTest, EmptyOrRefusedAnswersChangeNothing) {
  // Taken once, before the loop. Nothing is reset between the eighteen answers, so a change made
  // by one of them would also fail the checks that follow it.
  const std::vector<float> bonuses = Bonuses();
  for (const char* name : kModels)
    for (const char* body : {"{}", R"({"error":"not enough silver"})", "[]"}) {
      CarUpgradeRequest* m = Model(name);
      // The last body is an array rather than an object, so parsing has to cope with an answer
      // that has no keys to look up.
      m->ParseJson(Json::parse(body));
      const std::string what = std::string(name) + " " + body;
      EXPECT_FALSE(m->IsSuccess()) << what;
      EXPECT_EQ(Silver(), 1000) << what;
      EXPECT_EQ(PlayerPower(), 500) << what;
      EXPECT_EQ(car->Level(), 10) << what;
      EXPECT_EQ(car->stars, 2) << what;
      EXPECT_EQ(car->Set(), 2) << what;
      EXPECT_EQ(car->Power(), 100) << what;
      EXPECT_EQ(Bonuses(), bonuses) << what;
      for (int s = 1; s <= 6; ++s) EXPECT_EQ(Held(s), 20) << what << " slot " << s;
    }
}

TEST_F(CarUpgradeRequestsTest, AnswersNamingAnUnknownCarApplyOnlyThePlayersValues) {
  // The values differ from those of car 1, and mask 63 sets all six slot bits, so writing any of
  // the checked ones to the wrong car would show.
  const Json unknownCar = {{"ID", 9999},   {"Level", 50}, {"Stars", 5},     {"Shards", 1},
                           {"Set", 5},     {"Power", 9},  {"SlotMask", 63}, {"Bonus", {1000, 1000}},
                           {"SkinUqID", 3}};
  struct Case {
    // Tells which top-level values of the answer a model takes: the full set-up only silver, the
    // part build only power, the skin neither.
    std::string model;
    bool silver, power;
  } cases[] = {{"DataLevelUp", true, true},    {"DataStarsUp", true, true},    {"DataSetUp", true, true},
               {"DataSetFullUp", true, false}, {"DataBuildPart", false, true}, {"DataSetSkin", false, false}};
  for (auto& c : cases) {
    // The case before may have left 400 silver and 777 power. DataBuildPart, for one, expects an
    // untouched 1000 right after a case that wrote 400.
    dm->GetDataModel<DataMoney>()->SetCurrencyCount(Menu::ResType::Silver, 1000);
    dm->GetDataModel<DataUserData>()->Myself()->SetPower(500);
    CarUpgradeRequest* m = Model(c.model);
    m->ParseJson(Json{{"Car", unknownCar}, {"Silver", 400}, {"Power", 777}});
    // Success depends on the answer, not on finding the car it names.
    EXPECT_TRUE(m->IsSuccess()) << c.model;
    EXPECT_EQ(Silver(), c.silver ? 400 : 1000) << c.model;
    EXPECT_EQ(PlayerPower(), c.power ? 777 : 500) << c.model;
    EXPECT_EQ(car->Level(), 10) << c.model;
    EXPECT_EQ(car->Power(), 100) << c.model;
    EXPECT_EQ(car->unicSkinPuted, 0) << c.model;
    for (int s = 1; s <= 6; ++s) EXPECT_EQ(Held(s), 20) << c.model;
  }
}

TEST_F(CarUpgradeRequestsTest, BonusStepOfLevelUpAndStarUp) {
  // The two models treat a list longer than the car's six parts differently: level-up drops the
  // seventh and eighth values, star-up appends them as new parts. A shorter list overwrites only
  // the parts it reaches, so {0} clears the first and leaves 0.2 to 0.6.
  struct Case {
    std::string model;
    Json bonus;
    std::vector<float> want;
  } cases[] = {
      {"DataLevelUp", {1500, 0, 10, 20, 30, 40, 50, 60}, {1.5f, 0.f, 0.01f, 0.02f, 0.03f, 0.04f}},
      {"DataStarsUp", {1500, 0, 10, 20, 30, 40, 50, 60}, {1.5f, 0.f, 0.01f, 0.02f, 0.03f, 0.04f, 0.05f, 0.06f}},
      {"DataLevelUp", {0}, {0.f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}},
  };
  for (auto& c : cases) {
    // The star-up case leaves eight parts behind, so the list is rebuilt with six before each
    // answer.
    car->listPartsData.clear();
    for (int i = 0; i < 6; ++i) car->listPartsData.push_back(PartData{i, 0.1f * static_cast<float>(i + 1)});
    Model(c.model)->ParseJson(Json{
        {"Car",
         {{"ID", 1}, {"Level", 13}, {"Stars", 3}, {"Shards", 0}, {"Power", 130}, {"SkinUqID", 0}, {"Bonus", c.bonus}}},
        {"Silver", 700},
        {"Power", 530}});
    const std::vector<float> got = Bonuses();
    ASSERT_EQ(got.size(), c.want.size()) << c.model;
    for (size_t i = 0; i < got.size(); ++i) EXPECT_FLOAT_EQ(got[i], c.want[i]) << c.model << " part " << i;
    EXPECT_EQ(Silver(), 700);
    EXPECT_EQ(PlayerPower(), 530);
    EXPECT_EQ(car->Power(), 130);
  }
  EXPECT_EQ(car->Level(), 13);
  EXPECT_EQ(car->stars, 3);
}

TEST_F(CarUpgradeRequestsTest, LevelUpRaisesTheDailyQuestOncePerAnswer) {
  auto* quests = dm->GetDataModel<DataTextQuest>();
  const Json list = Json::parse(R"([{"ID":5,"IsFinished":false,"PartsAll":3,"PartsCompleted":0,"Loot":[]}])");
  quests->ParseQuestsJson(&list);
  auto* m = dm->GetDataModel<DataLevelUp>();
  m->ParseJson(Json{{"Car", {{"ID", 1}, {"Level", 13}, {"Power", 150}}}, {"Silver", 10}, {"Power", 550}});
  // An empty answer must not count as a level-up, otherwise the quest would stand at 2.
  m->ParseJson(Json::parse("{}"));
  // Gives the quest's progress request time to reach the fake web client.
  RunFor(0.5);
  EXPECT_EQ(quests->FindQuest(5)->Progress(), 1);
  ASSERT_EQ(web->sent.size(), 1u);
  EXPECT_EQ(testnet::FakeWebClient::Field(*web->sent[0], "QuestID"), "5");
  EXPECT_EQ(testnet::FakeWebClient::Field(*web->sent[0], "Progress"), "1");
  EXPECT_EQ(car->Level(), 13);
}

TEST_F(CarUpgradeRequestsTest, SetUpTakesTheIngredientsOfThePartsThatWereMissing) {
  // In lootCach a 1 marks a part already built and a 0 a missing one. In the first case slots 3
  // and 5 are missing, so 20 - 3 = 17 and 20 - 5 = 15 remain and the other slots keep 20.
  struct Case {
    std::array<int32_t, 6> lootCach;
    bool full;
    std::array<int, 6> held;
  } cases[] = {
      {{1, 1, 0, 1, 0, 1}, false, {20, 20, 17, 20, 15, 20}},
      {{1, 1, 1, 1, 1, 1}, false, {20, 20, 20, 20, 20, 20}},
      {{0, 0, 0, 0, 0, 0}, false, {19, 18, 17, 16, 15, 14}},
      {{0, 0, 0, 0, 0, 0}, true, {20, 20, 20, 20, 20, 20}},  // the full form takes none
  };
  for (auto& c : cases) {
    for (int s = 1; s <= 6; ++s) dm->resIngrDatabase->GetIngredient(kIngr[s - 1])->count = 20;
    // The answer moves the car to set 3, while the recipes were entered for set 2. The charge
    // therefore has to use the set the car had before the answer, and each case must start from 2
    // again.
    car->SetSet(2);
    dm->GetDataModel<DataUserData>()->Myself()->SetPower(500);
    // The full form is also a DataSetUp, so lootCach is filled the same way for both and the
    // difference lies in how the answer is applied.
    DataSetUp* m = c.full ? dm->GetDataModel<DataSetFullUp>() : dm->GetDataModel<DataSetUp>();
    m->lootCach = c.lootCach;
    m->ParseJson(Json{
        {"Silver", 600},
        {"Power", 640},
        {"Car", {{"ID", 1}, {"Set", 3}, {"Power", 240}, {"SlotMask", 0}, {"Bonus", {900, 900, 900, 900, 900, 900}}}}});
    EXPECT_TRUE(m->IsSuccess());
    for (int s = 1; s <= 6; ++s) EXPECT_EQ(Held(s), c.held[s - 1]) << "slot " << s << (c.full ? " full" : "");
    EXPECT_EQ(car->Set(), 3);
    EXPECT_EQ(car->Power(), 240);
    // SlotMask 0 empties the six slots for the new set.
    EXPECT_EQ(car->arrLoots, (std::array<int32_t, 6>{}));
    EXPECT_FLOAT_EQ(car->listPartsData[5].partBonusValue, 0.9f);
    EXPECT_EQ(Silver(), 600);
    // The full form ignores the 640 in the answer and leaves the player's power at 500.
    EXPECT_EQ(PlayerPower(), c.full ? 500 : 640);
  }
}

TEST_F(CarUpgradeRequestsTest, PartBuildKeepsTheAnswerAndTakesTheSlotsIngredients) {
  auto* m = dm->GetDataModel<DataBuildPart>();
  m->LoadData({}, {1, 4});
  // Mask 8 is bit 3, which is slot 4, index 3 of arrLoots. The bonus list stops at that slot, so
  // the parts after it have no new value.
  m->ParseJson(Json{{"Power", 520}, {"Car", {{"ID", 1}, {"SlotMask", 8}, {"Power", 120}, {"Bonus", {0, 0, 0, 450}}}}});
  EXPECT_TRUE(m->IsSuccess());
  EXPECT_EQ(m->data.carId, 1);
  EXPECT_EQ(m->data.lootMask, 8);
  EXPECT_EQ(m->data.carPower, 120);
  // The record keeps the raw thousandths, while the car's part gets 450 as 0.45.
  EXPECT_EQ(m->data.bonus, (std::vector<int32_t>{0, 0, 0, 450}));
  EXPECT_EQ(car->arrLoots, (std::array<int32_t, 6>{0, 0, 0, 1, 0, 0}));
  // Slot 4 costs four pieces, 20 - 4 = 16, and its neighbour is not charged.
  EXPECT_EQ(Held(4), 16);
  EXPECT_EQ(Held(3), 20);
  EXPECT_FLOAT_EQ(car->listPartsData[3].partBonusValue, 0.45f);
  EXPECT_FLOAT_EQ(car->listPartsData[4].partBonusValue, 0.5f);  // beyond the answer's list: kept
  EXPECT_EQ(PlayerPower(), 520);
  // A new call starts a new record.
  m->LoadData({}, {1, 2});
  // The id passed to LoadData does not fill carId; it stays 0 until an answer arrives.
  EXPECT_EQ(m->data.carId, 0);
  EXPECT_TRUE(m->data.bonus.empty());
}

TEST_F(CarUpgradeRequestsTest, SkinAnswerEquipsTheSkin) {
  auto* m = dm->GetDataModel<DataSetSkin>();
  // No LoadData call is needed here: the car and the skin are both read from the answer.
  m->ParseJson(Json{{"Car", {{"ID", 1}, {"SkinUqID", 2}}}});
  EXPECT_TRUE(m->IsSuccess());
  EXPECT_EQ(car->unicSkinPuted, 2);
}

}  // namespace
