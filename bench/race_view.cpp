// A frame of a race as the player watches it: the race camera following and zooming, the map
// type's parallax background, every car effect of the player's car and three ghosts. The frame's
// update (input, physics, components, camera) and its software drawing at 1280x720 apart.
#include <benchmark/benchmark.h>

#include "car/CameraController.h"
#include "car/CarsWheeledVisualize.h"
#include "engine/anim/ParticleEmitter.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "tests/support/car/CarTestWorld.h"
#include "track/MapsManager.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct RaceView {
  std::unique_ptr<cartest::World> w = std::make_unique<cartest::World>("");
  engine::Renderer* renderer = nullptr;
  CarsWheeledVisualize* vis = nullptr;

  explicit RaceView(const std::shared_ptr<Gameplay::BotRout>& track) {
    engine::RendererOptions ro;
    ro.headless = true;
    renderer = &engine::Renderer::Install(*w->rt, ro);
    auto* camObj = engine::GameObject::Create("Main Camera");
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->SetOrthographic(false);
    auto* follow = camObj->AddComponent<CameraController>();
    follow->Configure({{"offset", {2.5, 1.0, -10}},
                       {"minZoom", -10},
                       {"maxZoom", -14},
                       {"curveCameraZoom", {{0, 0}, {40, 25}, {80, 75}, {120, 100}}}});
    auto* maps = w->host->GetGameObject()->AddComponent<Gameplay::MapsManager>();
    maps->Configure({{"pathFXBreakWheels", "fx/wheel_break"},
                     {"pathFXSmoke", "fx/smoke"},
                     {"pathFXDie", "fx/die"},
                     {"pathFXBoost", "fx/boost"},
                     {"pathFXTransmissionChange", "fx/transmission_change"},
                     {"curveBeakFXLimit", {{100, 3}, {1200, 14}}},
                     {"curveLandingFXLimit", {{0.5, 4}, {2.5, 14}}}});
    w->host->LoadMap("Map_Hills_01");
    for (int i = 0; i < 3; ++i) w->host->SpawnGhost("Car_Ram01", track);
    CarController* player = w->host->SpawnPlayer("Car_Ram01", 0.5f);
    int order = 100;
    for (auto& g : w->host->ghosts) order += g->AddOrder(order);
    player->AddOrder(order);
    follow->Init(player);
    vis = player->GetGameObject()->GetComponent<CarsWheeledVisualize>();
    w->Frames(30);
    w->host->gazActionPress.Invoke(true);
    w->host->Go();
    // A second of racing behind the ghosts, then the effects that a pedal alone would not keep on.
    w->rt->RunFrames(60, kFrame);
    vis->PlayBoostFX(true);
    vis->PlaySmokeFX(true);
  }
};

void BM_RaceViewUpdate(benchmark::State& state) {
  engine::Log::SetLevel(engine::LogLevel::Error);
  auto track = cartest::RecordedTrack(40, "Car_Ram01");
  auto view = std::make_unique<RaceView>(track);
  int frames = 0;
  for (auto _ : state) {
    view->w->rt->Step(kFrame);
    if (++frames == 1500) {  // keep measuring a car mid-race, effects on
      state.PauseTiming();
      view.reset();  // one runtime at a time
      view = std::make_unique<RaceView>(track);
      frames = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_RaceViewUpdate)->Unit(benchmark::kMicrosecond);

void BM_RaceViewDraw1280x720(benchmark::State& state) {
  engine::Log::SetLevel(engine::LogLevel::Error);
  auto track = cartest::RecordedTrack(40, "Car_Ram01");
  RaceView view(track);
  if (!view.renderer->Ok()) {
    state.SkipWithError("no software renderer");
    return;
  }
  int particles = 0;
  for (auto* fx : view.vis->GetGameObject()->GetComponentsInChildren<engine::ParticleEmitter>())
    particles += fx->ParticleCount();
  for (auto _ : state) view.renderer->DrawFrame();
  state.counters["player_particles"] = particles;
}
BENCHMARK(BM_RaceViewDraw1280x720)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
