// A frame of a race as the player watches it: the race camera following and zooming, the map
// type's parallax background, every car effect of the player's car and three ghosts. The frame's
// update (input, physics, components, camera) and its software drawing at 1280x720 apart; and a
// whole campaign race of the racing binary in a window (on $DISPLAY, or on a virtual display of
// its own), with the processor time of a frame over all threads and the memory at 5 s and 60 s.
#include <benchmark/benchmark.h>

#include "bench/GameProcess.h"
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

// The racing binary in a 1280x720 window, against the stand-in: from the lobby into the campaign
// race (three opponents), the gas held from the go signal. The state report is taken each second
// from 5 s to 15 s of the race and at 60 s: a frame's processor time over all threads is the
// median of the ten one-second spans; the memory is the resident size at 5 s and at 60 s.
// `renderer` is the runner's --renderer value, none for its default.
void WindowedRace(benchmark::State& state, const std::string& renderer) {
  benchrun::Display display;
  if (display.Name().empty()) {
    state.SkipWithError(benchrun::kNoDisplay);
    return;
  }
  for (auto _ : state) {
    benchrun::TempDir dir;
    benchrun::StandIn server(dir.path);
    if (!benchrun::ReturningPlayer(server, dir.path / "data")) {
      state.SkipWithError(benchrun::kNoStandIn);
      break;
    }
    auto at = [&](int s) { return dir.path / ("race_" + std::to_string(s) + "s.json"); };
    // The go signal comes 4 s after the start button.
    std::string script =
        "waittappable Lobby/RaceButton 30\ntap Lobby/RaceButton\n"
        "waittappable CompaignPrepareStartCanv(Clone)/Panel/StartButton 30\n"
        "tap CompaignPrepareStartCanv(Clone)/Panel/StartButton\npress gas\nwait 9\n";
    for (int s = 5; s <= 15; ++s) script += (s > 5 ? "wait 1\n" : "") + std::string("state ") + at(s).string() + "\n";
    script += "wait 45\nstate " + at(60).string() + "\nquit\n";
    std::vector<std::string> args;
    if (!renderer.empty()) args = {"--renderer", renderer};
    const benchrun::GameRun run = benchrun::RunGame(server, dir.path, script, display.Name(), args);
    std::vector<engine::Json> shots;
    for (int s = 5; s <= 15; ++s) shots.push_back(benchrun::ReadJson(at(s)));
    const engine::Json last = benchrun::ReadJson(at(60));
    if (!run.exited || run.exitCode != 0 || !last.contains("process")) {
      state.SkipWithError("the race did not run to 60 s (see the game's log)");
      break;
    }
    std::vector<double> frameCpu, fps;
    for (size_t i = 0; i + 1 < shots.size(); ++i) {
      const double frames = shots[i + 1].value("frames", 0.0) - shots[i].value("frames", 0.0);
      const double cpu =
          shots[i + 1]["process"].value("cpuSeconds", 0.0) - shots[i]["process"].value("cpuSeconds", 0.0);
      const double wall =
          shots[i + 1]["process"].value("clockSeconds", 0.0) - shots[i]["process"].value("clockSeconds", 0.0);
      if (frames > 0) frameCpu.push_back(cpu / frames);
      if (wall > 0) fps.push_back(frames / wall);
    }
    const double frame = benchrun::Median(frameCpu);
    state.SetIterationTime(frame);
    state.counters["frame_cpu_ms"] = frame * 1000;
    state.counters["fps"] = benchrun::Median(fps);
    state.counters["rss_5s_MB"] = shots.front()["process"].value("residentMB", 0.0);
    state.counters["rss_60s_MB"] = last["process"].value("residentMB", 0.0);
    state.counters["peak_rss_MB"] = run.peakMB;
    if (last.contains("renderer")) state.SetLabel(last["renderer"].value("kind", std::string()));
  }
}
BENCHMARK_CAPTURE(WindowedRace, default, std::string())->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WindowedRace, gpu, std::string("gpu"))->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(WindowedRace, software, std::string("software"))
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
