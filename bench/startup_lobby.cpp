// The game from a cold start to the lobby against the stand-in server: a returning player
// (consent and client id on the device, the first-run tutorial done) on a device that keeps no
// copies of the tables yet. Each repetition starts a fresh stand-in and runs the racing binary on
// the real clock until the lobby's campaign button is up; it reports the time from the program's
// start to that frame, the processor time spent by then over all threads, and the run's peak
// resident memory. Headless, and in a window (on $DISPLAY, or on a virtual display of its own).
#include <benchmark/benchmark.h>

#include "bench/GameProcess.h"

namespace {

void StartUpToTheLobby(benchmark::State& state, bool windowed) {
  benchrun::Display display;
  if (windowed && display.Name().empty()) {
    state.SkipWithError(display.Problem().c_str());
    return;
  }
  for (auto _ : state) {
    benchrun::TempDir dir;
    benchrun::StandIn server(dir.path);
    if (!benchrun::ReturningPlayer(server, dir.path / "data")) {
      state.SkipWithError(benchrun::kNoStandIn);
      break;
    }
    const auto lobby = dir.path / "lobby.json";
    const std::string script = "waitactive Lobby/CampaignButton 60\nstate " + lobby.string() + "\nquit\n";
    const benchrun::GameRun run = benchrun::RunGame(server, dir.path, script, windowed ? display.Name() : "");
    const engine::Json at = benchrun::ReadJson(lobby);
    if (!run.exited || run.exitCode != 0 || !at.contains("process")) {
      state.SkipWithError("the game did not reach the lobby");
      break;
    }
    const engine::Json& p = at["process"];
    state.SetIterationTime(p.value("clockSeconds", 0.0) - run.startClock);
    state.counters["cpu_to_lobby_ms"] = p.value("cpuSeconds", 0.0) * 1000;
    state.counters["peak_rss_MB"] = run.peakMB;
  }
}
BENCHMARK_CAPTURE(StartUpToTheLobby, headless, false)
    ->Iterations(1)
    ->Repetitions(benchrun::Brief() ? 1 : 8)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartUpToTheLobby, windowed, true)
    ->Iterations(1)
    ->Repetitions(benchrun::Brief() ? 1 : 8)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
