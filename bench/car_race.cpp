// The car on the track: one physics frame of a race with the player's car and three ghosts, and a
// whole 60 s race run headless as fast as it goes.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "race/missions/CrossSceneData.h"
#include "tests/support/car/CarTestWorld.h"

namespace {

void SetUpRace(cartest::World& w, const std::shared_ptr<Gameplay::BotRout>& track, int ghosts) {
  w.host->SpawnPlayer("Car_Sport01", 0.5f);
  for (int i = 0; i < ghosts; ++i) w.host->SpawnGhost("Car_Hill01", track);
  w.Frames(30);
  w.host->gazActionPress.Invoke(true);
  w.host->Go();
}

// One frame that holds exactly one physics step (0.02 s), mid-race.
void BM_RaceStepPlayerAndThreeGhosts(benchmark::State& state) {
  engine::Log::SetLevel(engine::LogLevel::Error);
  auto track = cartest::RecordedTrack(70);
  auto w = std::make_unique<cartest::World>();
  SetUpRace(*w, track, 3);
  w->Frames(600);
  int frames = 0;
  for (auto _ : state) {
    w->rt->Step(0.02);
    if (++frames == 2500) {  // keep measuring a car that is still racing
      state.PauseTiming();
      w.reset();
      w = std::make_unique<cartest::World>();
      SetUpRace(*w, track, 3);
      w->Frames(600);
      frames = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_RaceStepPlayerAndThreeGhosts)->Unit(benchmark::kMicrosecond);

// 60 s of game time at 60 frames a second, map and cars loaded once per race.
void BM_WholeRace60s(benchmark::State& state) {
  engine::Log::SetLevel(engine::LogLevel::Error);
  auto track = cartest::RecordedTrack(70);
  for (auto _ : state) {
    state.PauseTiming();
    auto w = std::make_unique<cartest::World>();
    SetUpRace(*w, track, 3);
    state.ResumeTiming();
    w->Frames(60 * 60);
    benchmark::DoNotOptimize(w->host->playerFrontX);
    state.PauseTiming();
    w.reset();
    state.ResumeTiming();
  }
  state.counters["game_time_per_wall_time"] =
      benchmark::Counter(60.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_WholeRace60s)->Unit(benchmark::kMillisecond)->Iterations(5);

// Encoding and decoding the track of a 3-minute run (1800 samples, 60 pedal changes).
void BM_TrackEncodeDecode3Minutes(benchmark::State& state) {
  std::vector<CarStampBehaviur> samples;
  for (int i = 0; i < 1800; ++i) {
    CarStampBehaviur b(0.1f * i, {3.f * i, 2.f * std::sin(0.01f * i)},
                       TrackQuaternion::FromZDegrees(5.f * std::sin(0.02f * i)));
    b.fWS = b.rWS = -0.45f;
    b.fWV = b.rWV = -1500;
    samples.push_back(b);
  }
  std::vector<CarStampControl> controls;
  for (int i = 0; i < 60; ++i) controls.emplace_back(3.f * i, i % 2 == 0, i % 3 == 0);
  size_t bytes = 0;
  for (auto _ : state) {
    std::string text = CrossSceneData::SerializeCarStampClassToBase64(samples, controls);
    auto back = CrossSceneData::DeserializeCarStampBase64ToClass(text);
    bytes = text.size();
    benchmark::DoNotOptimize(back);
  }
  state.counters["base64_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_TrackEncodeDecode3Minutes)->Unit(benchmark::kMicrosecond);

}  // namespace
