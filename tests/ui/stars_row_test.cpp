// The car star row over the game's registry: ready, possible and empty slots for rows that count
// what the car's shards could buy and rows that do not, hidden slots beyond the car's maximum, and
// the slot animator told its state.
#include <gtest/gtest.h>

#include "data/CarTables.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "garage/CarInfo.h"
#include "support/app/GameModelsFixture.h"
#include "ui/StarsUI.h"

namespace {

using engine::Json;
using Menu::Star::StarState;
using Menu::Star::StarsUI;
using Menu::Star::StarUI;

class StarsRow : public GameModelsFixture {
 protected:
  void SetUp() override {
    GameModelsFixture::SetUp();
    if (HasFatalFailure()) return;
    car = catalogue.GetCarInfoAtId(5);  // tier 3: five stars at most
    ASSERT_NE(car, nullptr);
    ASSERT_EQ(car->MaxStars(), 5);
  }
  // A row of eight slots, each with its three pictures; slot 0 also has an animator.
  StarsUI* Row(bool counting) {
    auto* row = engine::GameObject::Create("Stars");
    Json paths = Json::array();
    for (int i = 0; i < 8; ++i) {
      auto* slot = engine::GameObject::Create("S" + std::to_string(i), &row->GetTransform());
      for (const char* p : {"Ready", "Possible", "Empty"}) engine::GameObject::Create(p, &slot->GetTransform());
      auto* s = slot->AddComponent<StarUI>();
      s->Configure(Json{{"readyStar", "Ready"},
                        {"possibleStar", "Possible"},
                        {"emptyStar", "Empty"},
                        {"animator", i == 0 ? "." : ""}});
      if (i == 0) animator = slot->AddComponent<engine::Animator>();
      paths.push_back("S" + std::to_string(i));
    }
    auto* stars = row->AddComponent<StarsUI>();
    stars->Configure(Json{{"starsList", paths}, {"isStarsCounting", counting}});
    return stars;
  }
  // Star prices in shards, rows from 0.
  void StarPrices(std::vector<int> shards) {
    dm->carStarsUpPriceDatabase->listPricesStars.clear();
    for (int s : shards) dm->carStarsUpPriceDatabase->listPricesStars.push_back({s, 0});
  }
  // Each slot's state, "-" for a hidden one.
  static std::string States(StarsUI& row) {
    std::string out;
    for (auto* s : row.Slots()) {
      if (!s->GetGameObject()->ActiveSelf()) out += '-';
      else out += s->GetState() == StarState::ready ? 'R' : s->GetState() == StarState::possible ? 'P' : 'E';
    }
    return out;
  }
  CarInfo* car = nullptr;
  engine::Animator* animator = nullptr;
};

TEST_F(StarsRow, ReadyPossibleAndEmptyForCountingRowsAndOthers) {
  struct Case {
    const char* what;
    bool counting;
    int stars, shards;
    std::vector<int> prices;
    std::string states;
  } cases[] = {
      {"2 of 5, not counting", false, 2, 15, {5, 5, 10, 20, 30}, "RRPEE---"},
      {"15 + 110 shards pay for stars 3 to 5", true, 2, 15, {5, 5, 10, 20, 30}, "RRPPP---"},
      {"0 shards: what 110 alone pays for", true, 2, 0, {5, 5, 10, 20, 100}, "RRPPE---"},
      {"too dear for 110 shards", true, 2, 0, {5, 5, 200, 200, 200}, "RREEE---"},
      {"at the maximum, not counting", false, 5, 0, {5, 5, 10, 20, 30}, "RRRRR---"},
      {"at the maximum, counting", true, 5, 500, {5, 5, 10, 20, 30}, "RRRRR---"},
  };
  for (auto& c : cases) {
    StarPrices(c.prices);
    car->stars = c.stars;
    car->SetShards(c.shards);
    StarsUI* row = Row(c.counting);
    row->SetStars(*car);
    EXPECT_EQ(States(*row), c.states) << c.what;
    // Only the state's picture shows.
    auto* slot = row->Slots()[2];
    auto shown = [&](const char* p) {
      return slot->GetGameObject()->GetTransform().Find(p)->GetGameObject()->ActiveSelf();
    };
    EXPECT_EQ(shown("Ready"), slot->GetState() == StarState::ready) << c.what;
    EXPECT_EQ(shown("Possible"), slot->GetState() == StarState::possible) << c.what;
    EXPECT_EQ(shown("Empty"), slot->GetState() == StarState::empty) << c.what;
    engine::GameObject::DestroyImmediate(row->GetGameObject());
  }
}

TEST_F(StarsRow, AHiddenSlotKeepsItsStateAndTheAnimatorHearsItAgainWhenShown) {
  StarPrices({5, 5, 10, 20, 30});
  StarsUI* row = Row(false);
  car->stars = 2;
  row->SetStars(*car);
  ASSERT_NE(animator, nullptr);
  EXPECT_TRUE(animator->GetBool("ShowStar"));
  EXPECT_FALSE(animator->GetBool("ShowEmpty"));
  // A car of tier 1 has three stars: slots 3 and 4 hide and keep what they showed.
  CarInfo* small = catalogue.GetCarInfoAtId(1);
  small->stars = 0;
  row->SetStars(*small);
  EXPECT_EQ(States(*row), "PEE-----");
  EXPECT_EQ(row->Slots()[3]->GetState(), StarState::empty);
  EXPECT_FALSE(animator->GetBool("ShowStar"));
  EXPECT_TRUE(animator->GetBool("ShowEmpty")) << "possible";
  // The animator's booleans are set again when its slot shows again.
  animator->SetBool("ShowEmpty", false);
  row->Slots()[0]->GetGameObject()->SetActive(false);
  row->Slots()[0]->GetGameObject()->SetActive(true);
  EXPECT_TRUE(animator->GetBool("ShowEmpty"));
}

}  // namespace
