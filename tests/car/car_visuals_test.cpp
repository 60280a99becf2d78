// The car's visuals: drawing order of opponents and the player, skins with their part sets,
// colours and rims, the effects the player's car gets (and an opponent's lack of them), and the
// thresholds at which bursts raise the car's events.
#include <gtest/gtest.h>

#include "car/CarData.h"
#include "car/CarsWheeledVisualize.h"
#include "car/Rotate.h"
#include "engine/anim/ParticleEmitter.h"
#include "engine/core/Json.h"
#include "engine/render/VectorSprite.h"
#include "support/car/CarTestWorld.h"

namespace {

using Kind = CarsWheeledVisualize::FxKind;

// Fixture with a world whose effect paths are filled in by the constructor, before a test body can
// spawn a car. The tests on smoke, bursts and the wreck effect rely on these paths being set by
// then.
struct Visuals : ::testing::Test {
  cartest::World w;
  Visuals() {
    auto& maps = *w.host->maps;
    maps.pathFXBreakWheels = "fx/wheel_break";
    maps.pathFXSmoke = "fx/smoke";
    maps.pathFXBoost = "fx/boost";
    maps.pathFXTransmissionChange = "fx/transmission_change";
    maps.pathFXDie = "fx/die";
  }
  static CarsWheeledVisualize* Vis(CarController* c) {
    return c->GetGameObject()->GetComponent<CarsWheeledVisualize>();
  }
  // Builds the shortest route an opponent can be given here: a single stamp at time 0, position
  // (10, 1), unrotated. Each call returns a new route, so opponents do not share one.
  std::shared_ptr<Gameplay::BotRout> Track() {
    auto t = std::make_shared<Gameplay::BotRout>();
    t->carBehaviur->emplace_back(0.f, engine::Vector2{10, 1}, TrackQuaternion::FromZDegrees(0));
    return t;
  }
};

TEST_F(Visuals, ThePlayersCarHasEveryEffectAndAnOpponentNone) {
  CarController* player = w.host->SpawnPlayer("Car_Ram01", 0.5f);
  CarController* ghost = w.host->SpawnGhost("Car_Ram01", Track());
  auto* mine = Vis(player);
  auto* theirs = Vis(ghost);
  ASSERT_NE(mine, nullptr);
  ASSERT_NE(theirs, nullptr);
  // Each list must hold two entries, one for each wheel of this car, including the separate lists
  // whose names end in Hide.
  for (auto* list : {&mine->listFx_wheelGround, &mine->listFx_wheelGroundHide, &mine->listFx_wheelLandingGraund,
                     &mine->listFx_wheelLandingGraundHide, &mine->listFx_wheelGraundTraces,
                     &mine->listFx_wheelGraundTracesHide, &mine->listFx_wheelBreaks})
    EXPECT_EQ(list->size(), 2u);
  EXPECT_TRUE(mine->fx_smoke && mine->fx_boost && mine->fx_transmissionChange && mine->fx_Die);
  EXPECT_EQ(mine->fx_smoke->GetTransform().Parent(), &player->GetTransform()) << "effects ride on the car body";

  EXPECT_TRUE(theirs->listFx_wheelGround.empty());
  EXPECT_FALSE(theirs->fx_smoke);
  // Every wheel operation is harmless without effects.
  theirs->SyncWheelDetect({0, 0}, 0);
  theirs->PlayGroundFX({0, 0}, 1, 0, true);
  // Power 10 is above the thresholds of 4 and 5 for break and landing events, so these calls
  // cannot pass merely because the power was too small to do anything.
  theirs->PlayBreakFX(10, {0, 0}, 1);
  theirs->PlayLandingFX(10, {0, 0}, 1);
  theirs->PlaySmokeFX(true);
  theirs->PlayDieFX(true);
}

TEST_F(Visuals, OpponentsAreDrawnBelowThePlayer) {
  CarController* ghost = w.host->SpawnGhost("Car_Ram01", Track());   // level 1
  CarController* second = w.host->SpawnGhost("Car_Ram01", Track());  // level 2
  CarController* player = w.host->SpawnPlayer("Car_Ram01", 0.5f);
  // An authored order o ends at o - 10 - 10 x level.
  auto paint = [](CarController* c) {
    return c->GetTransform().Find("Body/Paint")->GetGameObject()->GetComponent<engine::VectorSprite>()->SortingOrder();
  };
  // The paint is authored at order 3. Level 1 gives 3 - 10 - 10 = -17 and level 2 gives 3 - 10 -
  // 20 = -27, so the later opponent lies below the earlier one.
  EXPECT_EQ(paint(ghost), 3 - 20);
  EXPECT_EQ(paint(second), 3 - 30);
  EXPECT_EQ(paint(player), 3);
  // The race's order: each opponent from the running value up, the player above them all.
  int order = 100;
  // AddOrder takes the running order and returns the amount to advance it by, so each car starts
  // above the one before. The player must come last, with the final total, to end up on top.
  for (auto* c : {ghost, second}) order += c->AddOrder(order);
  player->AddOrder(order);
  // Starts far above the orders used here, so the first drawing replaces it and the loop leaves
  // the true minimum.
  int playerLowest = 1 << 30;
  for (auto& d : Vis(player)->lSprCar) playerLowest = std::min(playerLowest, d->SortingOrder());
  // Comparing the player's lowest drawing with an opponent's highest proves that the two cars
  // never interleave, which comparing only the paint would not.
  EXPECT_GT(playerLowest, Vis(ghost)->GetMaxOrder());
  EXPECT_GT(playerLowest, Vis(second)->GetMaxOrder());
  EXPECT_EQ(Vis(player)->fx_smoke->SortingLayer(), "Cars");
  EXPECT_EQ(Vis(player)->fx_smoke->SortingOrder(), Vis(player)->GetMaxOrder());
}

TEST_F(Visuals, ChangeOrderRaisesEveryDrawingAndPutsTheSmokeOnTop) {
  CarController* player = w.host->SpawnPlayer("Car_Ram01", 0.5f);
  auto* vis = Vis(player);
  const int before = vis->GetMaxOrder();
  // The argument is an offset, not an absolute order: the highest drawing moves from before to
  // before + 100, and the smoke has to follow it.
  vis->ChangeOrderCar(100);
  EXPECT_EQ(vis->GetMaxOrder(), before + 100);
  EXPECT_EQ(vis->fx_smoke->SortingOrder(), before + 100);
  vis->ChangeLayerCar("Foreground");
  for (auto& d : vis->lSprCar) EXPECT_EQ(d->SortingLayer(), "Foreground");
}

TEST_F(Visuals, BurstsRaiseTheCarsEventsAboveTheirThresholds) {
  CarController* player = w.host->SpawnPlayer("Car_Ram01", 0.5f);
  int breaks = 0, landings = 0;
  player->actionBreakWheels.Add([&] { ++breaks; });
  player->actionLandingWheels.Add([&] { ++landings; });
  struct Case {
    bool landing;
    float power;
    bool raised;
  } cases[] = {{false, 4, false}, {false, 4.01f, true}, {true, 5, false}, {true, 5.5f, true}};
  // Fetched once and kept, so the particle count can be compared before and after each burst.
  auto* burst = Vis(player)->GetWheelFx(Kind::WheelBreak, 1, false);
  for (auto& c : cases) {
    // The counters run on across the rows, so each row compares against its own starting values. A
    // raised event must add exactly one. Both limits are exclusive: a break at 4 and a landing at
    // 5 stay silent.
    const int b = breaks, l = landings, particles = burst->ParticleCount();
    if (c.landing) Vis(player)->PlayLandingFX(c.power, {0, -0.9f}, 1);
    else Vis(player)->PlayBreakFX(c.power, {0, -0.9f}, 1);
    EXPECT_EQ((c.landing ? landings - l : breaks - b) == 1, c.raised) << c.landing << " " << c.power;
    if (!c.landing) {
      // Powers 4 and 4.01 both give four particles, as the fraction is dropped. The burst appears
      // even at 4, where no event is raised, so the threshold guards the event and not the effect.
      EXPECT_EQ(burst->ParticleCount() - particles, 4) << "one burst of power particles";
    }
  }
}

TEST_F(Visuals, SkinsSwapPartsRecolourAndPickTheirRims) {
  CarController* player = w.host->SpawnPlayer("Car_Ram01", 0.5f);
  auto* vis = Vis(player);
  ASSERT_EQ(vis->skinsMods.size(), 4u);
  auto active = [&](const char* path) { return player->GetTransform().Find(path)->GetGameObject()->ActiveSelf(); };
  auto* paint = player->GetTransform().Find("Body/Paint")->GetGameObject()->GetComponent<engine::VectorSprite>();
  auto* rim = player->GetTransform().Find("Rim_R")->GetGameObject();
  // The part swap comes first on purpose: skin 1 then has to bring the hidden body back, which it
  // would not have to do on a fresh car.
  vis->SetSkinMod(3);  // the part-swap skin
  EXPECT_FALSE(active("Body"));
  EXPECT_TRUE(active("BodyAlt"));
  vis->SetSkinMod(1);  // a colour skin shows the body and paints it
  EXPECT_TRUE(active("Body"));
  EXPECT_FALSE(active("BodyAlt"));
  EXPECT_EQ(paint->GetColor(), vis->skinsMods[1].colorSkin[0].color);
  EXPECT_EQ(rim->GetComponent<engine::VectorSprite>()->Picture(), vis->skinsMods[1].discBehaviour[0].diskSprite);
  vis->SetSkinMod(2);  // upright rims
  EXPECT_FALSE(rim->GetComponent<RotationWheelJoint>()->isRotate);
  // An id past the end picks one of the variants.
  for (int i = 0; i < 8; ++i) {
    // The pick may differ from call to call, hence the repeats. Whichever skin is chosen, exactly
    // one of the two bodies may be active; both or neither would fail.
    vis->SetSkinMod(9);
    EXPECT_NE(active("Body"), active("BodyAlt"));
  }
}

TEST_F(Visuals, AVariantWithFewerRimsHidesTheOtherGroups) {
  // A hand-built car with three wheel groups of one rim each and a single variant that lists only
  // two rim pictures, leaving the third group without one.
  engine::Json rimNode = {{"components", {{{"type", "RotationWheelJoint"}}, {{"type", "VectorSprite"}}}}};
  engine::Json tree = {{"name", "Car"},
                       {"components",
                        {{{"type", "CarsWheeledVisualize"},
                          {"lSprCar", "all"},
                          {"wheels", {{"R0"}, {"R1"}, {"R2"}}},
                          {"skinsMods",
                           {{{"carSkin", engine::Json::array()},
                             {"discBehaviour", {{{"diskSprite", "rims/star"}}, {{"diskSprite", "rims/disc"}}}}}}}}}},
                       {"children", engine::Json::array()}};
  for (const char* n : {"R0", "R1", "R2"}) {
    // Copied for each wheel, so that setting the name leaves the common node unchanged.
    engine::Json r = rimNode;
    r["name"] = n;
    tree["children"].push_back(r);
  }
  auto* car = engine::Templates::Build(tree);
  auto* vis = car->GetComponent<CarsWheeledVisualize>();
  vis->SetSkinMod(0);
  EXPECT_TRUE(car->GetTransform().Find("R0")->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(car->GetTransform().Find("R1")->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(car->GetTransform().Find("R2")->GetGameObject()->ActiveSelf());
  // Pictures are matched to groups by index: the second entry lands on R1, and R2 has no entry and
  // is hidden.
  EXPECT_EQ(car->GetTransform().Find("R1")->GetGameObject()->GetComponent<engine::VectorSprite>()->Picture(),
            "rims/disc");
}

TEST_F(Visuals, TheWreckEffectRestoresTheRecordedColours) {
  CarController* player = w.host->SpawnPlayer("Car_Ram01", 0.5f);
  auto* vis = Vis(player);
  ASSERT_FALSE(vis->initColors.empty());
  auto* paint = player->GetTransform().Find("Body/Paint")->GetGameObject()->GetComponent<engine::VectorSprite>();
  // Read before another skin is applied, since this is the colour the wreck effect has to bring
  // back.
  const engine::Color factory = paint->GetColor();
  vis->SetSkinMod(1);
  // Without a visible change here, the later comparison with the factory colour would pass even if
  // nothing were restored.
  EXPECT_NE(paint->GetColor(), factory);
  vis->PlayDieFX(true);
  EXPECT_EQ(paint->GetColor(), factory) << "the colours of the first skin applied come back";
  EXPECT_TRUE(vis->fx_Die->IsPlaying());
  vis->PlayDieFX(false);
  EXPECT_FALSE(vis->fx_Die->IsPlaying());
}

TEST(CarDrawings, EveryCarHasItsOwnPictureAndFourSkins) {
  cartest::World w("");
  std::vector<std::vector<engine::Vector2>> outlines;
  for (const char* name : {"Car_Ram01", "Car_Snow01", "Car_Hill01", "Car_Sport01", "Car_Sand01", "Car_Swamp01"}) {
    auto* car = engine::Templates::Instantiate(std::string("cars/") + name);
    ASSERT_NE(car, nullptr) << name;
    auto* vis = car->GetComponent<CarsWheeledVisualize>();
    ASSERT_NE(vis, nullptr) << name;
    EXPECT_EQ(vis->skinsMods.size(), 4u) << name;
    EXPECT_GE(vis->lSprCar.size(), 8u) << name;
    auto* paint = car->GetTransform().Find("Body/Paint")->GetGameObject()->GetComponent<engine::VectorSprite>();
    // Must stop the test on an empty list, because the lines below read the first shape.
    ASSERT_FALSE(paint->shapes.empty()) << name;
    // Compares the first paint outline with those of all earlier cars, so each pair of the six is
    // checked once. Two cars sharing identical points fail, even if their colours differ.
    for (auto& other : outlines) EXPECT_NE(other, paint->shapes[0].points) << name << " looks like another car";
    outlines.push_back(paint->shapes[0].points);
  }
}

}  // namespace
