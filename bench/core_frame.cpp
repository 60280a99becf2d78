// One frame of 10,000 objects, each with one component whose Update does a little work.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace {
struct Spinner : engine::Component {
  float angle = 0;
  void Update() override { angle += 0.5f; }
};

void BM_FrameOf10000Updates(benchmark::State& state) {
  engine::Runtime rt;
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) engine::GameObject::Create("o")->AddComponent<Spinner>();
  rt.Step(0);                       // Start everyone
  for (auto _ : state) rt.Step(0);  // no fixed step: only the update phases
  state.SetItemsProcessed(state.iterations() * n);
  state.counters["ns_per_update"] = benchmark::Counter(static_cast<double>(state.iterations()) * n,
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameOf10000Updates)->Arg(10000)->Unit(benchmark::kMicrosecond);
}  // namespace
