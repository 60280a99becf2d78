// The background's parallax: a layer shifts by its share of the camera's moves and leap-frogs
// its two tiles; the controller tints, colours the sky and connects its layers to the camera.
#include "track/Parallax.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/io/Prefs.h"
#include "engine/render/VectorSprite.h"
#include "support/car/CarTestWorld.h"
#include "support/io/LogCapture.h"
#include "track/MapsManager.h"

namespace {

// A camera as the background sees it.
class FakeCamera : public engine::Component, public Gameplay::IParallaxCamera {
 public:
  // Stores the colour for comparison with the controller's own; nothing is drawn.
  void SetBgColor(engine::Color c) override { bg = c; }
  engine::Color bg{0, 0, 0, 0};
};

struct Parallax : ::testing::Test {
  cartest::World w{""};
  // Preferences are static and outlive the world, so a season key left here could change the sky
  // in a later test.
  ~Parallax() override { engine::Prefs::DeleteAll(); }

  // Two tiles 30.7 apart, the first at the layer's origin. The vertical factor is fixed at 0.5.
  // Height 2 and depth 5 are not zero, so a tile move that dropped them would be noticed.
  ParallaxLayer* MakeLayer(float x, float factor = 1) {
    engine::Json tree = {
        {"name", "Layer"},
        {"position", {x, 0}},
        {"components",
         {{{"type", "ParallaxLayer"},
           {"parallaxFactorX", factor},
           {"parallaxFactorY", 0.5},
           {"trTiles", {"Tile0", "Tile1"}}}}},
        {"children", {{{"name", "Tile0"}, {"position", {0, 2, 5}}}, {{"name", "Tile1"}, {"position", {30.7, 2, 5}}}}}};
    return engine::Templates::Build(tree)->GetComponent<ParallaxLayer>();
  }
  // The local x leaves out the layer's own shift, so it changes only when the tile itself is
  // moved.
  static float TileX(ParallaxLayer* l, int i) {
    return l->trTiles[static_cast<size_t>(i)]->GetTransform().LocalPosition().x;
  }
};

// Once the layer's x passes a limit, one tile is moved and both limits shift by 30. From -29.9 a
// move of -0.2 gives -30.1, past -30: the coefficient goes from 1 to 2 and tile 0 to 2 * 30.7 =
// 61.4, beyond tile 1. A further -30 passes -60, and tile 1 goes to 3 * 30.7 = 92.1. A jump to
// -100 still makes a single step, as one Move advances the coefficient by one at most.
TEST_F(Parallax, LayersLeapFrogTheirTilesOneAtATime) {
  struct Case {
    const char* what;
    float start;
    std::vector<float> deltas;
    float x;
    // idTile is -1 until a first crossing, then the index of the tile moved last.
    int idTile, coeff;
    // In these rows the limits follow the coefficient: the lower is -30 * coeff and the upper 60
    // more, so 2 gives -60 and 0.
    float minLimit, maxLimit, tile0, tile1;
  } cases[] = {
      {"no crossing", 0, {-10}, -10, -1, 1, -30, 30, 0, 30.7f},
      {"first crossing forward", -29.9f, {-0.2f}, -30.1f, 0, 2, -60, 0, 61.4f, 30.7f},
      {"second crossing forward", -29.9f, {-0.2f, -30}, -60.1f, 1, 3, -90, -30, 61.4f, 92.1f},
      {"first crossing back", 29.9f, {0.2f}, 30.1f, 0, 0, 0, 60, 0, 30.7f},
      {"a long jump moves one tile", 0, {-100}, -100, 0, 2, -60, 0, 61.4f, 30.7f},
  };
  for (auto& c : cases) {
    ParallaxLayer* layer = MakeLayer(c.start);
    // The factor is 1 here, so the layer's x is its start plus the deltas.
    for (float d : c.deltas) layer->Move({d, 0});
    EXPECT_NEAR(layer->GetTransform().LocalPosition().x, c.x, 1e-4) << c.what;
    EXPECT_EQ(layer->idTile, c.idTile) << c.what;
    EXPECT_EQ(layer->coeffIteration, c.coeff) << c.what;
    EXPECT_FLOAT_EQ(layer->minLimit, c.minLimit) << c.what;
    EXPECT_FLOAT_EQ(layer->maxLimit, c.maxLimit) << c.what;
    EXPECT_NEAR(TileX(layer, 0), c.tile0, 1e-4) << c.what;
    EXPECT_NEAR(TileX(layer, 1), c.tile1, 1e-4) << c.what;
    // A moved tile keeps its own height and depth.
    EXPECT_FLOAT_EQ(layer->trTiles[0]->GetTransform().LocalPosition().y, 2) << c.what;
    EXPECT_FLOAT_EQ(layer->trTiles[0]->GetTransform().LocalPosition().z, 5) << c.what;
  }
}

// The two axes have their own factors: -4 * 0.25 = -1 across and 2 * 0.5 = 1 up.
TEST_F(Parallax, LayersShiftByTheirShareOfTheCameraMove) {
  ParallaxLayer* layer = MakeLayer(0, 0.25f);
  auto* cam = engine::GameObject::Create("Cam")->AddComponent<FakeCamera>();
  layer->Init(cam);
  cam->actionCameraMove.Invoke({-4, 2});
  EXPECT_FLOAT_EQ(layer->GetTransform().LocalPosition().x, -1);
  EXPECT_FLOAT_EQ(layer->GetTransform().LocalPosition().y, 1);
  // Destroyed at once, so the next camera move already comes without the layer.
  engine::GameObject::DestroyImmediate(layer->GetGameObject());
  cam->actionCameraMove.Invoke({-4, 2});  // a destroyed layer has left the event
  EXPECT_TRUE(cam->actionCameraMove.Empty());
}

// A missing key acts like 1 and keeps the authored tint; a stored 0 turns the sky white. The
// background is built as the camera's child, which is how Init reaches the camera.
TEST_F(Parallax, ControllerTintsColoursTheSkyAndConnectsItsLayers) {
  struct Case {
    const char* what;
    int halloween;  // -1: key missing
    bool white;
  } cases[] = {{"key missing", -1, false}, {"season on", 1, false}, {"season over", 0, true}};
  for (auto& c : cases) {
    engine::Prefs::DeleteAll();
    if (c.halloween >= 0) engine::Prefs::SetInt("HalloweenEnable", c.halloween);
    auto* camObj = engine::GameObject::Create("Camera");
    auto* cam = camObj->AddComponent<FakeCamera>();
    auto* bg = engine::Templates::Instantiate("backgrounds/Bg_Hills", &camObj->GetTransform());
    ASSERT_NE(bg, nullptr) << c.what;
    auto* parallax = bg->GetComponent<ParallaxController>();
    ASSERT_NE(parallax, nullptr) << c.what;
    ASSERT_EQ(parallax->listParallaxLayers.size(), 3u) << c.what;
    auto* sky = bg->GetTransform().Find("Sky")->GetGameObject()->GetComponent<engine::VectorSprite>();
    // Read before Init, which may overwrite it. Were it white already, the rows could not tell a
    // kept tint from a cleared one.
    const engine::Color authored = sky->GetColor();
    EXPECT_NE(authored, engine::Color::White()) << "the season's tint is authored";
    parallax->Init();
    EXPECT_EQ(sky->GetColor() == engine::Color::White(), c.white) << c.what;
    EXPECT_EQ(cam->bg, parallax->bgCameraColor) << c.what;
    // The layer's factor comes from the template, so the test asks for the direction of the shift
    // and not its size.
    float before = parallax->listParallaxLayers[2]->GetTransform().LocalPosition().x;
    cam->actionCameraMove.Invoke({-10, 0});
    EXPECT_LT(parallax->listParallaxLayers[2]->GetTransform().LocalPosition().x, before) << c.what;
    // Takes the background along as a child, so the next row starts without either.
    engine::GameObject::DestroyImmediate(camObj);
  }
}

TEST_F(Parallax, ABackgroundWithoutACameraStaysUnconnected) {
  auto* bg = engine::Templates::Instantiate("backgrounds/Bg_Snow");
  ASSERT_NE(bg, nullptr);
  // Capturing starts after the background is built, so the count covers what Init logs.
  testio::LogCapture log;
  bg->GetComponent<ParallaxController>()->Init();
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, {"Parallax controller is not found in camera"}), 1);
}

TEST_F(Parallax, EveryMapTypeWithAMapHasABackground) {
  Gameplay::LevelSettingsDatabase db;
  ASSERT_TRUE(db.Load());
  for (auto type : {Gameplay::MapType::HillMap, Gameplay::MapType::SandMap, Gameplay::MapType::SnowMap}) {
    auto* row = db.GetLevelSettingsAtID(type);
    ASSERT_NE(row, nullptr);
    ASSERT_FALSE(row->pathBackground.empty());
    // Building the background, and not just looking its path up, also shows that it carries a
    // controller.
    auto* bg = engine::Templates::Instantiate(row->pathBackground);
    ASSERT_NE(bg, nullptr) << row->pathBackground;
    EXPECT_NE(bg->GetComponent<ParallaxController>(), nullptr) << row->pathBackground;
    // Mine and far-side effects for each wheel effect kind.
    EXPECT_EQ(row->pathFXMapGround.size(), 2u);
    EXPECT_EQ(row->pathFXMapLanding.size(), 2u);
    EXPECT_EQ(row->pathFXMapTraces.size(), 2u);
    for (auto* list : {&row->pathFXMapGround, &row->pathFXMapLanding, &row->pathFXMapTraces})
      for (auto& p : *list) EXPECT_TRUE(engine::Templates::Exists(p)) << p;
  }
}

}  // namespace
