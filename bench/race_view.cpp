// A frame of a race as the player watches it: the race camera following and zooming, the map
// type's parallax background, every car effect of the player's car and three ghosts. The frame's
// update (input, physics, components, camera) and its software drawing at 1280x720 apart; and a
// whole campaign race against three stored runs by the racing binary in a window (on $DISPLAY,
// or on a virtual display of its own), with the processor time of a frame over all threads and
// the memory at 5 s and 60 s.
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

namespace fs = std::filesystem;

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

// The campaign level the windowed race runs: its race row names three opponents (the stand-in
// gives level L min(L, 3)), and it races on the hills map as levels 1, 4, 7, ... do. A preset
// that passes the levels before it opens it.
constexpr int kLevel = 4;

// From the lobby through the campaign path's continue button to the open level's line-up, and
// its start.
constexpr const char* kToTheStart =
    "waittappable Lobby/CampaignButton 30\ntap Lobby/CampaignButton\n"
    "waittappable Compaingns/ContinueButton 10\ntap Compaingns/ContinueButton\n"
    "waittappable SelectCar/StartButton 10\ntap SelectCar/StartButton\n"
    "waittappable CompaignPrepareStartCanv(Clone)/Panel/StartButton 30\n"
    "tap CompaignPrepareStartCanv(Clone)/Panel/StartButton\n";

// The returning player before the level again with a full tank (each race passes it).
bool BeforeTheLevel(const benchrun::StandIn& server) {
  return benchrun::Control(server,
                           {{"preset", {{"gaid", benchrun::kGaid}, {"campaignLevel", kLevel - 1}, {"fuel", 30}}}});
}

// The stand-in keeps every finished run and hands a level's race the stored runs on its map as
// opponents: three headless races of the player on fixed frames, the gas held to the finish,
// leave three. Made once for the program: the stand-in's database and the player's data folder
// in a folder that every measured race copies. Empty when it worked, else what failed.
struct ThreeRuns {
  benchrun::TempDir dir;
  std::string error;

  ThreeRuns() {
    benchrun::StandIn server(dir.path);
    if (!benchrun::ReturningPlayer(server, dir.path / "data")) {
      error = benchrun::kNoStandIn;
      return;
    }
    const auto result = dir.path / "finished.json";
    const std::string script = std::string(kToTheStart) +
                               "hold gas 75\n"
                               "waittappable CompaignRaceFinishCanv(Clone)/Panel/Second/NextButton 30\n"
                               "tap CompaignRaceFinishCanv(Clone)/Panel/Second/NextButton\n"
                               "waitframes 30\nquit\n";
    for (int i = 0; i < 3 && error.empty(); ++i) {
      const benchrun::GameRun run =
          BeforeTheLevel(server)
              ? benchrun::RunGame(server, dir.path, script, "", {"--fixed-dt", "0.1", "--state", result.string()})
              : benchrun::GameRun{};
      const engine::Json state = benchrun::ReadJson(result);
      const bool sent = state.is_object() && state.contains("lastRace") && state["lastRace"].is_object() &&
                        state["lastRace"].value("resultSent", false);
      if (!run.exited || run.exitCode != 0 || !sent)
        error = "headless race " + std::to_string(i + 1) + " of the three that make the opponents did not finish";
    }
  }

  // A copy for one measured race (the stand-in's database and the player's data).
  bool CopyTo(const fs::path& to) const {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir.path, ec))
      if (e.path().filename().string().starts_with("db.sqlite") || e.path().filename() == "data")
        fs::copy(e.path(), to / e.path().filename(), fs::copy_options::recursive, ec);
    return !ec;
  }
};

const ThreeRuns& TheThreeRuns() {
  static ThreeRuns runs;
  return runs;
}

// The racing binary in a 1280x720 window, against the stand-in: from the lobby through the
// campaign path into level kLevel's race against the three stored runs, the gas held from the go
// signal. The state report is taken each second from 5 s to 15 s of the race and at 60 s: a
// frame's processor time over all threads is the median of the ten one-second spans; the memory
// is the resident size at 5 s and at 60 s. A race whose state at 15 s does not show three
// opponents moving is an error. A brief run (RACING_BENCH_BRIEF) ends the race at 6 s. `renderer` is the runner's
// --renderer value, none for its default.
void WindowedRace(benchmark::State& state, const std::string& renderer) {
  benchrun::Display display;
  if (display.Name().empty()) {
    state.SkipWithError(display.Problem().c_str());
    return;
  }
  const ThreeRuns& runs = TheThreeRuns();
  if (!runs.error.empty()) {
    state.SkipWithError(runs.error.c_str());
    return;
  }
  const int lastSpan = benchrun::Brief() ? 6 : 15, end = benchrun::Brief() ? 6 : 60;
  for (auto _ : state) {
    benchrun::TempDir dir;
    if (!runs.CopyTo(dir.path)) {
      state.SkipWithError("the stored runs could not be copied");
      break;
    }
    benchrun::StandIn server(dir.path);
    if (!BeforeTheLevel(server)) {
      state.SkipWithError(benchrun::kNoStandIn);
      break;
    }
    auto at = [&](int s) { return dir.path / ("race_" + std::to_string(s) + "s.json"); };
    // The go signal comes 4 s after the start button.
    std::string script = std::string(kToTheStart) + "press gas\nwait 9\n";
    for (int s = 5; s <= lastSpan; ++s)
      script += (s > 5 ? "wait 1\n" : "") + std::string("state ") + at(s).string() + "\n";
    if (end > lastSpan) script += "wait " + std::to_string(end - lastSpan) + "\nstate " + at(end).string() + "\n";
    script += "quit\n";
    std::vector<std::string> args;
    if (!renderer.empty()) args = {"--renderer", renderer};
    const benchrun::GameRun run = benchrun::RunGame(server, dir.path, script, display.Name(), args);
    std::vector<engine::Json> shots;
    for (int s = 5; s <= lastSpan; ++s) shots.push_back(benchrun::ReadJson(at(s)));
    const engine::Json last = benchrun::ReadJson(at(end));
    if (!run.exited || run.exitCode != 0 || !last.contains("process")) {
      state.SkipWithError("the race did not run to its end (see the game's log)");
      break;
    }
    // Three opponents on the track, each driving its stored run.
    int opponents = 0, moving = 0;
    const engine::Json& racing = shots.back();
    if (racing.contains("race") && racing["race"].contains("cars") && racing["race"]["cars"].is_array())
      for (const auto& car : racing["race"]["cars"])
        if (!car.value("isUser", false)) {
          ++opponents;
          moving += car.value("travelled", 0.0) > 1.0 ? 1 : 0;
        }
    if (opponents != 3 || moving != 3) {
      const std::string why = "the race had " + std::to_string(opponents) + " opponents (" + std::to_string(moving) +
                              " moving), not three (see the game's log)";
      state.SkipWithError(why.c_str());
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
    state.counters["opponents"] = opponents;
    state.counters["rss_5s_MB"] = shots.front()["process"].value("residentMB", 0.0);
    state.counters["rss_" + std::to_string(end) + "s_MB"] = last["process"].value("residentMB", 0.0);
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
