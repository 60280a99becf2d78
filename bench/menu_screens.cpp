// The lobby, the garage and the workspace as a returning player sees them, on the software path
// at 1280x720: the game is booted in this process against the stand-in server (as the runner
// boots it, headless), each screen is opened through the lobby's buttons, and every iteration is
// one frame of it: the update (input, components, layout) and the drawing. Reports the frame's
// processor time, its update and drawing parts, and the process's peak resident memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <memory>

#include "app/GameBoot.h"
#include "bench/GameProcess.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/io/Http.h"
#include "engine/platform/Application.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/render/Renderer.h"

namespace {

constexpr double kFrame = 1.0 / 60.0;

double ThreadCpu() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The game, booted once for the program (the game's statics allow one boot a process).
struct Game {
  benchrun::TempDir dir;
  std::unique_ptr<benchrun::StandIn> server;
  std::unique_ptr<engine::Runtime> rt;
  engine::Renderer* renderer = nullptr;
  engine::ScriptRunner* runner = nullptr;
  std::string error;
  std::string screen;  // the screen opened last

  Game() {
    server = std::make_unique<benchrun::StandIn>(dir.path);
    if (!benchrun::ReturningPlayer(*server, dir.path / "data")) {
      error = benchrun::kNoStandIn;
      return;
    }
    engine::Log::SetLevel(engine::LogLevel::Error);
    auto& opt = engine::LaunchOptions::Current();
    opt.headless = true;
    opt.dataDir = (dir.path / "data").string();
    opt.server = server->Url();
    engine::Application::SetHeadless(true);
    rt = std::make_unique<engine::Runtime>();
    engine::RendererOptions ro;
    ro.width = 1280;
    ro.height = 720;
    renderer = &engine::Renderer::Install(*rt, ro);
    runner = &engine::ScriptRunner::Install(*rt);
    runner->quitWhenDone = false;
    GameBoot(*rt);
    if (!Go("waittappable Lobby/CampaignButton 60\nwaitframes 60\n"))
      error = "the lobby did not open: " + runner->Failure();
  }

  // Runs frames until the script is done; false when it failed.
  bool Go(const std::string& script) {
    std::string why;
    if (!runner->Load(script, why)) return false;
    while (!runner->Finished()) {
      rt->Step(kFrame);
      if (auto* http = rt->FindSubsystem<engine::Http>(); http && http->InFlight() > 0) http->Wait(5);
    }
    return !runner->Failed();
  }
};

Game& TheGame() {
  static Game game;
  return game;
}

void Frames(benchmark::State& state, const std::string& screen, const std::string& open) {
  Game& g = TheGame();
  if (!g.error.empty()) {
    state.SkipWithError(g.error.c_str());
    return;
  }
  if (g.screen != screen && !g.Go(open)) {
    state.SkipWithError(("the screen did not open: " + g.runner->Failure()).c_str());
    return;
  }
  g.screen = screen;
  g.renderer->DrawFrame();
  double update = 0, draw = 0;
  for (auto _ : state) {
    const double t0 = ThreadCpu();
    g.rt->Step(kFrame);
    const double t1 = ThreadCpu();
    g.renderer->DrawFrame();
    update += t1 - t0;
    draw += ThreadCpu() - t1;
  }
  const double n = static_cast<double>(std::max<int64_t>(1, state.iterations()));
  state.counters["update_ms"] = update / n * 1000;
  state.counters["draw_ms"] = draw / n * 1000;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The screens in the order a player opens them from the lobby (the workspace from the garage's
// first car); each is opened from where the one before left the game (repetitions stay on it).
void BM_LobbyFrame(benchmark::State& state) { Frames(state, "lobby", "waittappable Lobby/CampaignButton 10\n"); }
void BM_GarageFrame(benchmark::State& state) {
  Frames(state, "garage", "tap Lobby/GarageButton\nwaitactive Garage/Sortings 10\nwaitframes 60\n");
}
void BM_WorkspaceFrame(benchmark::State& state) {
  Frames(state, "workspace",
         "waittappable Garage/Cars/Viewport/Content/Car1 10\nwait 1\ntap Garage/Cars/Viewport/Content/Car1\n"
         "waittappable Workspace/UI/Content/CarUpgrade/LevelUpButton 10\nwaitframes 60\n");
}
// Two seconds of frames each (a brief run takes a few).
const double kMinTime = benchrun::Brief() ? 0.01 : 2;
BENCHMARK(BM_LobbyFrame)->Unit(benchmark::kMillisecond)->MinTime(kMinTime);
BENCHMARK(BM_GarageFrame)->Unit(benchmark::kMillisecond)->MinTime(kMinTime);
BENCHMARK(BM_WorkspaceFrame)->Unit(benchmark::kMillisecond)->MinTime(kMinTime);

}  // namespace
