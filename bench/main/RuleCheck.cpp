// Cases that check the benchmark programs' failure rule itself (bench/main/Main.cpp): the test
// suite runs each with a filter and expects the exit code the rule gives.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/CannotRunHere.h"

namespace {

void Passes(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(state.iterations());
}
BENCHMARK(Passes);

void ReportsAnError(benchmark::State& state) {
  for (auto _ : state) {
    state.SkipWithError("the race did not run to its end");
    break;
  }
}
BENCHMARK(ReportsAnError);

// Before the loop, as the windowed cases do when they have no display.
void CannotRunHere(benchmark::State& state) {
  state.SkipWithError((std::string(benchrun::kCannotRunHere) + "no display").c_str());
}
BENCHMARK(CannotRunHere);

// The wording counts only at the start of the message.
void QuotesTheWording(benchmark::State& state) {
  state.SkipWithError((std::string("the lobby did not open: ") + std::string(benchrun::kCannotRunHere)).c_str());
}
BENCHMARK(QuotesTheWording);

void FailsOnItsThirdRepetition(benchmark::State& state) {
  static int run = 0;
  for (auto _ : state) {
  }
  if (++run == 3) state.SkipWithError("the third run lost its stand-in");
}
BENCHMARK(FailsOnItsThirdRepetition)->Iterations(1)->Repetitions(4);

}  // namespace
