// Map loading: names, finish points by quality, the shift by the start joint, the wall behind the
// start, backgrounds and the level-settings rows.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/physics/Collider2D.h"
#include "support/car/CarTestWorld.h"
#include "track/MapsManager.h"

namespace {

using Gameplay::MapsManager;

engine::Json MapTree(float rootX, float startJoint, int finishPoints) {
  engine::Json finishes = engine::Json::array();
  engine::Json paths = engine::Json::array();
  for (int i = 0; i < finishPoints; ++i) {
    finishes.push_back({{"name", "F" + std::to_string(i)}, {"position", {100 + 10 * i, 0}}});
    paths.push_back("F" + std::to_string(i));
  }
  engine::Json children = finishes;
  children.push_back({{"name", "Start"}, {"position", {5, 2}}});
  return {{"name", "TestMap"},
          {"position", {rootX, 0}},
          {"components",
           {{{"type", "MapController"},
             {"mapType", 4},
             {"startJoint", startJoint},
             {"startRoadPoint", "Start"},
             {"listQualityFinishPoint", paths}}}},
          {"children", children}};
}

struct Maps : ::testing::Test {
  cartest::World w{""};
  MapsManager* maps = engine::GameObject::Create("Maps")->AddComponent<MapsManager>();
  void Register(const std::string& path, engine::Json tree) {
    engine::Templates::RegisterBuilder(
        path, [tree](engine::Transform* parent) { return engine::Templates::Build(tree, parent); });
  }
};

TEST_F(Maps, RealMapPublishesItsLines) {
  ASSERT_TRUE(maps->InitManager({"Map_Snow_01", 0, false}));
  EXPECT_EQ(maps->LoadedMapType(), Gameplay::MapType::SnowMap);
  EXPECT_FLOAT_EQ(maps->GetLineStart(), 5);
  // 0.3 above the start road point, which the map places 0.6 above the ground so the tyres touch it.
  EXPECT_FLOAT_EQ(maps->GetLineStartPont().y, 0.9f);
  EXPECT_FLOAT_EQ(maps->GetLineFinish(), 1000);
  ASSERT_NE(maps->GetPathFXGround(), nullptr);
  EXPECT_EQ(maps->GetPathFXGround()->at(0), "fx/snow_ground");
  auto* ground = engine::GameObject::Find("ground_00");
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->Layer(), 8);
  EXPECT_TRUE(ground->CompareTag("Map"));
  EXPECT_NE(ground->GetComponent<engine::ChainCollider2D>(), nullptr);
}

TEST_F(Maps, QualityPicksTheFinishPointOrFallsBackToTheFirst) {
  struct Case {
    int quality;
    float finish;
    int qualityAfter;
  } cases[] = {{2, 120, 2}, {3, 100, 0}, {0, 100, 0}, {-1, 100, 0}};
  for (auto& c : cases) {
    Register("maps/TestMap3", MapTree(0, 0, 3));
    auto* m = engine::GameObject::Create("M")->AddComponent<MapsManager>();
    ASSERT_TRUE(m->InitManager({"TestMap3", c.quality, false}));
    EXPECT_FLOAT_EQ(m->GetLineFinish(), c.finish) << c.quality;
    EXPECT_EQ(m->qualityMap, c.qualityAfter) << c.quality;
  }
}

TEST_F(Maps, StartJointShiftsTheMapAndAWallClosesTheStart) {
  Register("maps/Shifted", MapTree(40, 12, 1));
  ASSERT_TRUE(maps->InitManager({"Shifted", 0, false}));
  auto* map = maps->FirstMap();
  ASSERT_NE(map, nullptr);
  EXPECT_FLOAT_EQ(map->GetTransform().Position().x, 28);
  auto* wall = engine::GameObject::Find("BackMapWall");
  ASSERT_NE(wall, nullptr);
  EXPECT_EQ(wall->GetTransform().Parent(), nullptr);  // at the scene root, not under the map
  EXPECT_FLOAT_EQ(wall->GetTransform().Position().x, 28 + 5 - 5);
  EXPECT_FLOAT_EQ(wall->GetTransform().Position().y, 2);
  auto* box = wall->GetComponent<engine::BoxCollider2D>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Size(), (engine::Vector2{1, 6}));
  EXPECT_FLOAT_EQ(maps->GetLineStartPont().y, 2.3f);
}

TEST_F(Maps, NamesFallBackWithoutTheVariantSuffix) {
  Register("maps/Short", MapTree(0, 0, 1));
  ASSERT_TRUE(maps->InitManager({"Short_AB_S_2", 0, false}));
  EXPECT_EQ(maps->mapsManagerParams.mapName, "Short");

  auto* m = engine::GameObject::Create("M")->AddComponent<MapsManager>();
  m->lineFinish = 77;
  EXPECT_FALSE(m->InitManager({"Nowhere_AB_S_2", 0, false}));
  EXPECT_EQ(m->mapsManagerParams.mapName, "Nowhere");
  EXPECT_FLOAT_EQ(m->lineFinish, 77);  // nothing placed, the lines keep their values
  EXPECT_EQ(m->GetPathFXGround(), nullptr);

  Register("maps/NoController", engine::Json{{"name", "Plain"}});
  EXPECT_FALSE(m->InitManager({"NoController", 0, false}));
}

TEST_F(Maps, MapWithoutPointsGivesMinusOne) {
  Register("maps/Bare", engine::Json{{"name", "Bare"}, {"components", {{{"type", "MapController"}}}}});
  ASSERT_TRUE(maps->InitManager({"Bare", 0, false}));
  EXPECT_FLOAT_EQ(maps->GetLineStart(), -1);
  EXPECT_FLOAT_EQ(maps->GetLineFinish(), -1);
  EXPECT_EQ(maps->GetLineStartPont(), (engine::Vector2{0, 0}));
}

}  // namespace
