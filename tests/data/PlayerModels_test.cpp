// The player's money, fuel and ingredients: answers fill them silently, rewards and setters
// change them with sounds and events, fuel recovery asks the server instead of counting, and
// the registry hands each reward kind to its model.
#include <gtest/gtest.h>

#include "app/GameBoot.h"
#include "core/SoundController.h"
#include "core/Timer.h"
#include "data/DataEnergy.h"
#include "data/DataIngredients.h"
#include "data/DataManager.h"
#include "data/DataMoney.h"
#include "data/DataUserData.h"
#include "data/IngredientDatabase.h"
#include "data/LookupTables.h"
#include "data/Loot.h"
#include "engine/core/Json.h"
#include "garage/CarDatabase.h"
#include "garage/DataGarage.h"
#include "support/net/TransportFixture.h"

using Menu::ResType;
using Menu::SoundClipType;
using testnet::Reply;

namespace {

struct SoundLog : Menu::ISoundPlayer {
  std::vector<SoundClipType> played;
  void PlaySingle(SoundClipType type) override { played.push_back(type); }
};

engine::Json J(const char* text) { return engine::Json::parse(text); }

Menu::LootElement Element(ResType type, int count, int id = 0) {
  Menu::LootElement e;
  e.resType = type;
  e.elCount = count;
  e.elId = id;
  return e;
}

class PlayerModels : public testnet::TransportFixture {
 protected:
  void SetUp() override {
    TransportFixture::SetUp();
    sounds = std::make_shared<SoundLog>();
    Menu::SoundController::SetPlayer(sounds);
    DataManager::SetModelRegistration(RegisterGameDataModels);
    dm = engine::GameObject::Create("Core")->AddComponent<DataManager>();
    dm->Init();
    money = dm->GetDataModel<DataMoney>();
    energy = dm->GetDataModel<DataEnergy>();
    ingredients = dm->GetDataModel<DataIngredients>();
    LogIn();
  }
  void TearDown() override {
    DataManager::SetModelRegistration(nullptr);
    Menu::SoundController::SetPlayer(nullptr);
    TransportFixture::TearDown();
  }
  // Counts the change events of a kind on a model.
  int* Watch(DataBase* model, ResType type) {
    counters.push_back(std::make_unique<int>(0));
    int* n = counters.back().get();
    actions.push_back(engine::Action<int>([n](int) { ++*n; }));
    model->SubscribeOnChange(type, actions.back());
    return n;
  }

  std::shared_ptr<SoundLog> sounds;
  DataManager* dm = nullptr;
  DataMoney* money = nullptr;
  DataEnergy* energy = nullptr;
  DataIngredients* ingredients = nullptr;
  std::vector<std::unique_ptr<int>> counters;
  std::vector<engine::Action<int>> actions;
};

TEST_F(PlayerModels, RegistryHandsEachRewardKindToItsModel) {
  struct Case {
    ResType type;
    IDataRewardApply* model;
  } cases[] = {
      {ResType::Silver, money},           {ResType::Gold, money},
      {ResType::UserXP, money},           {ResType::Powder, money},
      {ResType::MaraphonePoint, money},   {ResType::Compaign3Point, money},
      {ResType::Benzin, energy},          {ResType::Diesel, energy},
      {ResType::Ingredient, ingredients}, {ResType::Shard, dm->GetDataModel<DataGarage>()},
      {ResType::Present, nullptr},        {ResType::CarSkin, nullptr},
  };
  for (auto& c : cases) EXPECT_EQ(dm->GetRewardApply(c.type), c.model) << Menu::ToString(c.type);
  // The 22 loaders, one per table key.
  EXPECT_EQ(dm->StaticModels().size(), 22u);
  for (auto* s : dm->StaticModels()) {
    EXPECT_EQ(dm->GetStaticSettingsModel(s->GetVersionServerKey()), s);
    EXPECT_NE(s->GetDatabase(), nullptr) << s->GetVersionServerKey();
  }
}

TEST_F(PlayerModels, AnswersFillTheMoneySilentlyRewardsPlayAndRaise) {
  int* goldEvents = Watch(money, ResType::Gold);
  int* silverEvents = Watch(money, ResType::Silver);
  int* xpEvents = Watch(money, ResType::UserXP);
  int* fuelOnMoney = Watch(money, ResType::Benzin);  // not a kind of this model

  DataUserData::SectionReceiver receiver;
  money->ParseJson(J(R"({"Resources":{"Silver":100,"Gold":50,"Powder":3,"MarathonPoints":4,"XPCurrent":7,
                                      "AvailableSkins":{"2":[201,202],"x":[1]}}})"));
  EXPECT_TRUE(money->IsSuccess());
  EXPECT_EQ(money->Gold(), 50);
  EXPECT_EQ(*goldEvents, 0);
  EXPECT_TRUE(sounds->played.empty());
  ASSERT_NE(money->GetCarSkinsAvailableAtCarId(2), nullptr);
  EXPECT_EQ(money->GetCarSkinsAvailableAtCarId(2)->skinUnicIds, (std::vector<int32_t>{201, 202}));

  // A reward of each kind, applied by the model that claims it.
  for (auto e : {Element(ResType::Gold, 5), Element(ResType::Silver, 10), Element(ResType::UserXP, 3),
                 Element(ResType::Benzin, 2), Element(ResType::Diesel, 9), Element(ResType::Ingredient, 4, 9)}) {
    auto* apply = dm->GetRewardApply(e.resType);
    ASSERT_NE(apply, nullptr);
    apply->AddThing(e);
  }
  EXPECT_EQ(money->Gold(), 55);
  EXPECT_EQ(money->Silver(), 110);
  EXPECT_EQ(money->XpCurrent(), 10);
  EXPECT_EQ(energy->BenzCur(), 2);  // Diesel is claimed and changes nothing
  EXPECT_EQ(money->GetResCount(ResType::Ingredient, 9), 4);
  EXPECT_EQ(*goldEvents, 1);
  EXPECT_EQ(*xpEvents, 1);
  EXPECT_EQ(*fuelOnMoney, 0);
  EXPECT_EQ(sounds->played, (std::vector<SoundClipType>{SoundClipType::GoldGet, SoundClipType::SilverGet}));

  // Setters: lower plays the spend sound, equal plays nothing but still raises.
  sounds->played.clear();
  money->SetCurrencyCount(ResType::Silver, 100);
  money->SetCurrencyCount(ResType::Silver, 100);
  money->SetCurrencyCount(ResType::MaraphonePoint, 1);
  money->SetCurrencyCount(ResType::Compaign3Point, 2);  // a rise: no sound
  EXPECT_EQ(sounds->played, (std::vector<SoundClipType>{SoundClipType::SilverSpend, SoundClipType::CurrencySpend}));
  EXPECT_EQ(*silverEvents, 3);
  money->SetXpCurrent(10);
  EXPECT_EQ(*xpEvents, 1);  // unchanged: nothing raised

  // A reward of a kind the money does not count goes on to the model that does.
  money->AddThing(Element(ResType::Benzin, 3));
  EXPECT_EQ(energy->BenzCur(), 5);
  // Counts far beyond the range stop at its end.
  money->AddThing(Element(ResType::Gold, INT32_MAX));
  EXPECT_EQ(money->Gold(), INT32_MAX);
}

TEST_F(PlayerModels, CountsByKindAndUnknownIds) {
  CarDatabase catalogue;
  catalogue.LoadFromJson(J(R"({"carInfos":[{"carNameUser":"A","carSetting":"Car_Ram01"}]})"));
  dm->GetDataModel<DataGarage>()->SetDatabase(&catalogue);
  const int car = catalogue.carInfos.at(0).Id();
  money->SetResCount(ResType::Shard, 12, car);
  money->SetResCount(ResType::Ingredient, 6, 16);
  struct Case {
    ResType type;
    int id;
    int count;
  } cases[] = {
      {ResType::Free, -1, INT32_MAX}, {ResType::UserXP, -1, -1}, {ResType::Diesel, -1, -1},
      {ResType::Shard, car, 12},      {ResType::Shard, 999, 0},  {ResType::Ingredient, 16, 6},
      {ResType::Ingredient, 5000, 0}, {ResType::Benzin, -1, 0},
  };
  for (auto& c : cases) EXPECT_EQ(money->GetResCount(c.type, c.id), c.count) << Menu::ToString(c.type) << " " << c.id;
  money->SetResCount(ResType::Ingredient, 3, 5000);  // unknown: logged, nothing happens
  money->SetResCount(ResType::Shard, 3, 999);
  EXPECT_EQ(money->GetResCount(ResType::Shard, car), 12);
}

TEST_F(PlayerModels, FuelIsAskedForNotCountedAcrossALongPause) {
  const int64_t now = Timer::ServerTimeNow();
  int* fuelEvents = Watch(energy, ResType::Benzin);
  energy->ParseJson(
      J((R"({"Energy":{"BenzCur":10,"BenzMax":30,"BenzNextTick":)" + std::to_string(now + 100) + "}}").c_str()));
  EXPECT_EQ(*fuelEvents, 2);  // current and maximum each raise with the current fuel
  EXPECT_EQ(energy->BenzAddDatetime(), now + 100);
  EXPECT_TRUE(web->sent.empty());

  // A long pause: the tick lies far behind. One request, a 10 s wait, no fuel counted here.
  clock->Advance(5 * 3600 * 1000LL);
  const int64_t later = Timer::ServerTimeNow();
  web->script = {Reply::Never()};
  EXPECT_EQ(energy->BenzAddDatetime(), later + 10);
  EXPECT_EQ(energy->BenzAddDatetime(), later + 10);
  rt->RunFrames(2);
  ASSERT_EQ(web->sent.size(), 1u);
  EXPECT_TRUE(web->sent[0]->url.ends_with("/userdata/energy"));
  EXPECT_EQ(energy->BenzCur(), 10);
  clock->Advance(11 * 1000LL);
  energy->BenzAddDatetime();
  rt->RunFrames(2);
  EXPECT_EQ(web->sent.size(), 1u);  // the transport sends one at a time; the second waits its turn
  EXPECT_EQ(net->QueueSize(), 1u);

  // The server's answer sets the fuel and the next tick.
  energy->ParseJson(
      J((R"({"Energy":{"BenzCur":30,"BenzMax":30,"BenzNextTick":)" + std::to_string(later + 300) + "}}").c_str()));
  EXPECT_EQ(energy->BenzCur(), 30);
  EXPECT_EQ(energy->BenzAddDatetime(), later + 300);
  EXPECT_FALSE(energy->CheckToAddFuel(Timer::ServerTimeNow() + 5));
  EXPECT_EQ(energy->GetEnergyCount(ResType::Benzin)->maxCount, 30);
  EXPECT_FALSE(energy->GetEnergyCount(ResType::Gold).has_value());

  // An answer without "Energy" is no fuel answer.
  energy->ParseJson(J(R"({"Resources":{}})"));
  EXPECT_FALSE(energy->IsSuccess());
  EXPECT_EQ(energy->BenzCur(), 30);
}

TEST_F(PlayerModels, IngredientCounts) {
  IngredientDatabase& table = *dm->resIngrDatabase;
  ASSERT_EQ(table.resComponents.size(), 176u);
  // With the generated layout, id 9 is tier 1 of kind 1 and shares its kind with ids 10 to 16.
  EXPECT_EQ(table.GetIngredient(9)->level, 1);
  for (int id = 9; id <= 16; ++id) EXPECT_EQ(table.GetIngredient(id)->idSprite, 1) << id;
  EXPECT_EQ(table.GetIngredient(17)->idSprite, 2);
  EXPECT_EQ(table.GetIngredientIcon(9).icon, dm->resIngrDatabaseIcon->GetIconByNumber(1));
  EXPECT_EQ(table.GetIngredientIcon(500).tirNum, -1);
  EXPECT_EQ(table.GetIngredientName(500), "");

  int changes = 0;
  ingredients->onIngredientChanged.Add(engine::Action<>([&] { ++changes; }));
  table.GetIngredient(3)->count = 8;
  ingredients->ParseJson(J(R"({"Ingredients":[{"ID":1,"Count":4},{"ID":2,"Count":5},{"ID":9999,"Count":1}]})"), true);
  EXPECT_EQ(table.GetIngredient(1)->count, 4);
  EXPECT_EQ(table.GetIngredient(3)->count, 0);  // the start-up list resets what it does not name
  ingredients->ParseJson(J(R"({"Ingredients":[{"ID":1,"Count":6}]})"));
  EXPECT_EQ(table.GetIngredient(1)->count, 6);
  EXPECT_EQ(table.GetIngredient(2)->count, 5);  // a later answer leaves the others alone
  EXPECT_EQ(changes, 0);                        // answers raise nothing

  ingredients->AddIngredient(J(R"({"Ingredients":[{"ID":2,"Count":2}]})"));
  ingredients->TakeIngredient({1, 4});
  ingredients->AddThing(Element(ResType::Ingredient, 1, 4242));  // unknown: skipped, still raised
  Menu::Loot loot;
  loot.AddRes(std::make_shared<Menu::LootElement>(Element(ResType::Ingredient, 20, 2)));
  ingredients->UpdateAllIngredients(loot);
  EXPECT_EQ(table.GetIngredient(1)->count, 2);
  EXPECT_EQ(table.GetIngredient(2)->count, 20);
  EXPECT_EQ(changes, 4);
}

}  // namespace
