// Map loading: names, finish points by quality, the shift by the start joint, the wall behind the
// start, backgrounds and the level-settings rows.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Drawable.h"
#include "support/car/CarTestWorld.h"
#include "track/InteractionItems.h"
#include "track/MapsManager.h"

namespace {

using Gameplay::MapsManager;

// A small map as template data: finish points F0, F1, ... at x 100, 110, ... and a start road
// point at (5, 2), all children of a root at rootX. The controller refers to them by name, so the
// names in the path list and those of the children must stay the same. Positions are relative to
// the root, so a shift of the map carries the points along.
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

// Members are set up in the order they are declared, so the world exists before the manager's
// object is created in it; keep w first.
struct Maps : ::testing::Test {
  cartest::World w{""};
  MapsManager* maps = engine::GameObject::Create("Maps")->AddComponent<MapsManager>();
  // The builder holds its own copy of the tree, so it can run after the caller's data is gone and
  // more than once. The path is "maps/" followed by the name that InitManager is given.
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
  // The map tools' lists: the coins and skins on the track and the decorations' parent.
  auto* map = maps->FirstMap();
  ASSERT_NE(map, nullptr);
  EXPECT_GE(map->coins.size(), 10u);
  EXPECT_EQ(map->skins.size(), 1u);
  ASSERT_NE(map->interactiveGroup.Get(), nullptr);
  EXPECT_EQ(map->interactiveGroup->Name(), "Decorations");
}

// The quality is an index into the list of finish points. With points at 100, 110 and 120, quality
// 2 gives 120; 3 lies just past the end and -1 below the start, and both end at the first point
// with qualityMap set back to 0.
TEST_F(Maps, QualityPicksTheFinishPointOrFallsBackToTheFirst) {
  struct Case {
    int quality;
    float finish;
    int qualityAfter;
  } cases[] = {{2, 120, 2}, {3, 100, 0}, {0, 100, 0}, {-1, 100, 0}};
  for (auto& c : cases) {
    Register("maps/TestMap3", MapTree(0, 0, 3));
    // A new manager for each row, so that neither the lines nor the quality of the row before can
    // make this one pass.
    auto* m = engine::GameObject::Create("M")->AddComponent<MapsManager>();
    ASSERT_TRUE(m->InitManager({"TestMap3", c.quality, false}));
    EXPECT_FLOAT_EQ(m->GetLineFinish(), c.finish) << c.quality;
    EXPECT_EQ(m->qualityMap, c.qualityAfter) << c.quality;
  }
}

// The start joint is taken off the map's own x: 40 - 12 = 28. The start road point moves with the
// map, from 45 to 33, and the wall is placed from that shifted point, so the shift has to come
// first.
TEST_F(Maps, StartJointShiftsTheMapAndAWallClosesTheStart) {
  Register("maps/Shifted", MapTree(40, 12, 1));
  ASSERT_TRUE(maps->InitManager({"Shifted", 0, false}));
  auto* map = maps->FirstMap();
  ASSERT_NE(map, nullptr);
  EXPECT_FLOAT_EQ(map->GetTransform().Position().x, 28);
  auto* wall = engine::GameObject::Find("BackMapWall");
  ASSERT_NE(wall, nullptr);
  EXPECT_EQ(wall->GetTransform().Parent(), nullptr);  // at the scene root, not under the map
  // 28 is the shifted map, the first 5 the start point's place in it and the second 5 the wall's
  // distance behind that point.
  EXPECT_FLOAT_EQ(wall->GetTransform().Position().x, 28 + 5 - 5);
  EXPECT_FLOAT_EQ(wall->GetTransform().Position().y, 2);
  auto* box = wall->GetComponent<engine::BoxCollider2D>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Size(), (engine::Vector2{1, 6}));
  // The start point's height of 2 plus the same lift of 0.3 as on the real map.
  EXPECT_FLOAT_EQ(maps->GetLineStartPont().y, 2.3f);
}

// A name such as Short_AB_S_2 may stand for a map that is stored as plain Short. The load then
// succeeds under the short name, and mapName holds the name without the suffix.
TEST_F(Maps, NamesFallBackWithoutTheVariantSuffix) {
  Register("maps/Short", MapTree(0, 0, 1));
  ASSERT_TRUE(maps->InitManager({"Short_AB_S_2", 0, false}));
  EXPECT_EQ(maps->mapsManagerParams.mapName, "Short");

  auto* m = engine::GameObject::Create("M")->AddComponent<MapsManager>();
  // A value that no map here would give, so a write to the line during the failed load would show.
  m->lineFinish = 77;
  EXPECT_FALSE(m->InitManager({"Nowhere_AB_S_2", 0, false}));
  // The name is cut even though the load fails, so after a failure mapName is not the name that
  // was passed in.
  EXPECT_EQ(m->mapsManagerParams.mapName, "Nowhere");
  EXPECT_FLOAT_EQ(m->lineFinish, 77);  // nothing placed, the lines keep their values
  EXPECT_EQ(m->GetPathFXGround(), nullptr);

  // Here the template exists but has no MapController on it, which counts as a failed load too.
  Register("maps/NoController", engine::Json{{"name", "Plain"}});
  EXPECT_FALSE(m->InitManager({"NoController", 0, false}));
}

// Neither a start nor a finish is needed for a load to succeed. The missing lines read -1 and the
// start point reads (0, 0), so callers can't take a true result as a sign that the map has them.
TEST_F(Maps, MapWithoutPointsGivesMinusOne) {
  Register("maps/Bare", engine::Json{{"name", "Bare"}, {"components", {{{"type", "MapController"}}}}});
  ASSERT_TRUE(maps->InitManager({"Bare", 0, false}));
  EXPECT_FLOAT_EQ(maps->GetLineStart(), -1);
  EXPECT_FLOAT_EQ(maps->GetLineFinish(), -1);
  EXPECT_EQ(maps->GetLineStartPont(), (engine::Vector2{0, 0}));
}

// The authoring operations on a small map: three marked copies of each ground piece without its
// edge collider, removed again; the interactive decorations linked; the loose props sorted into a
// background and a foreground group named after their pictures; the authored coins and skins.
struct MapAuthoring : Maps {
  // Instantiates the map straight from its template, without a manager, so a test sees what the
  // controller's own calls do. The result is null when the template can't be built, which is why
  // the tests assert on it first.
  Gameplay::MapController* Build() {
    // With the root at height 5 the piece stands at 6 in the world; the copies' heights and
    // sorting orders are counted down from this 6 and from order 4.
    const engine::Json piece = {{"name", "ground_00"},
                                {"position", {10, 1}},
                                {"components",
                                 {{{"type", "ChainCollider2D"}, {"points", {{0, 0}, {5, 0}}}},
                                  {{"type", "VectorSprite"}, {"sortingLayer", "Default"}, {"sortingOrder", 4}}}}};
    // The object's name and its picture's name differ on purpose, so a renamed prop can be told
    // from one left alone.
    auto sprite = [](const char* name, const char* picture, const char* layer) {
      return engine::Json{
          {"name", name},
          {"components",
           {{{"type", "SpriteRenderer"}, {"sprite", std::string("props/") + picture}, {"sortingLayer", layer}}}}};
    };
    const engine::Json tree = {
        {"name", "AuthoredMap"},
        {"position", {0, 5}},
        {"components",
         {{{"type", "MapController"},
           {"coins", {"Loot/Coin_0", "Loot/Coin_1"}},
           {"skins", {"Loot/Skin_0"}},
           {"interactiveGroup", "Decorations"}}}},
        {"children",
         {{{"name", "Grounds_TOP"}, {"children", {piece}}},
          {{"name", "Loot"}, {"children", {{{"name", "Coin_0"}}, {{"name", "Coin_1"}}, {{"name", "Skin_0"}}}}},
          {{"name", "Decorations"},
           {"children",
            {{{"name", "Fence"}, {"components", {{{"type", "XPosInteractionItem"}, {"xActivateOffset", 1}}}}}}}},
          {{"name", "ElseProps"},
           {"children",
            {sprite("tmp1", "bush", "Background"), sprite("tmp2", "rock", "Foreground"),
             sprite("tmp3", "sign", "Default")}}}}}};
    Register("maps/AuthoredMap", tree);
    auto* g = engine::Templates::Instantiate("maps/AuthoredMap");
    return g ? g->GetComponent<Gameplay::MapController>() : nullptr;
  }
};

// The copies follow the piece as its siblings, each 1 lower and one sorting order further back
// than the one before: heights 5, 4, 3 and orders 3, 2, 1. The first copy also moves to the
// Foreground layer, while the other two stay on the piece's own.
TEST_F(MapAuthoring, SubLevelCopiesAreMarkedLowerAndWithoutCollisionAndClearedAgain) {
  auto* map = Build();
  ASSERT_NE(map, nullptr);
  auto& top = *map->GetTransform().Find("Grounds_TOP");
  map->GenerateSubLevel();
  // The piece and its three copies; the loop below reads children 1 to 3, so a wrong count has to
  // stop the test here.
  ASSERT_EQ(top.ChildCount(), 4);
  struct Want {
    const char* name;
    float y;  // world
    const char* layer;
    int order;
  } want[] = {{"ground_00[GEN]_Middle", 5, "Foreground", 3},
              {"ground_00[GEN]_Bottom", 4, "Default", 2},
              {"ground_00[GEN]_Bottom", 3, "Default", 1}};
  for (int i = 0; i < 3; ++i) {
    // Child 0 is the authored piece, hence the i + 1.
    auto* copy = top.GetChild(i + 1)->GetGameObject();
    EXPECT_EQ(copy->Name(), want[i].name);
    EXPECT_NE(copy->GetComponent<Gameplay::ClearMarker>(), nullptr);
    EXPECT_EQ(copy->GetComponent<engine::ChainCollider2D>(), nullptr) << "no added collision";
    EXPECT_FLOAT_EQ(copy->GetTransform().Position().y, want[i].y) << want[i].name;
    auto* drawable = copy->GetComponent<engine::WorldDrawable>();
    ASSERT_NE(drawable, nullptr);
    EXPECT_EQ(drawable->SortingLayer(), want[i].layer);
    EXPECT_EQ(drawable->SortingOrder(), want[i].order);
  }
  EXPECT_NE(top.GetChild(0)->GetGameObject()->GetComponent<engine::ChainCollider2D>(), nullptr) << "the piece keeps it";
  // No frame runs before the count, so the copies must have left the parent by the time this call
  // returns.
  map->ClearSubLevel();
  ASSERT_EQ(top.ChildCount(), 1);
  EXPECT_EQ(top.GetChild(0)->GetGameObject()->Name(), "ground_00");
}

TEST_F(MapAuthoring, LinksDecorationsSortsLoosePropsAndKeepsItsCoinsAndSkins) {
  auto* map = Build();
  ASSERT_NE(map, nullptr);
  // The coins, skins and decorations' parent are found from their paths when the template is
  // built; no authoring call has been made yet.
  EXPECT_EQ(map->coins.size(), 2u);
  ASSERT_EQ(map->skins.size(), 1u);
  EXPECT_EQ(map->skins[0]->Name(), "Skin_0");
  ASSERT_NE(map->interactiveGroup.Get(), nullptr);
  EXPECT_EQ(map->interactiveGroup->Name(), "Decorations");

  // The interaction items are read after this call, which links the decorations as well as the
  // finish points. Fence carries the one item in the group.
  map->LinkFinishPoints();
  ASSERT_EQ(map->GetInteractionItems().size(), 1u);
  EXPECT_EQ(map->GetInteractionItems()[0]->GetGameObject()->Name(), "Fence");

  // A prop takes the last part of its picture's path as its name (props/bush becomes bush) and
  // moves into a group named after its sorting layer. Default has no such group, so tmp3 stays
  // directly under ElseProps.
  map->RenameTMP();
  auto* props = map->GetTransform().Find("ElseProps");
  EXPECT_NE(props->Find("Background/bush"), nullptr);
  EXPECT_NE(props->Find("Foreground/rock"), nullptr);
  EXPECT_NE(props->Find("tmp3"), nullptr) << "a prop on another layer keeps its name and place";
}

}  // namespace
