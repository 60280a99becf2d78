// The select-car carousel with 30 owned cars: filling the strip (30 stands, each with its car's
// menu model) and one frame of the screen with every stand on it (layout, nearness scaling, the
// models placed on their stands, the software raster at 1280x720).
#include <benchmark/benchmark.h>

#include "app/GameBoot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/render/Renderer.h"
#include "garage/CarDatabase.h"
#include "garage/CarInfo.h"
#include "garage/screens/SelectCarView.h"

namespace {

struct Screen {
  engine::Runtime rt;
  CarDatabase catalogue;
  Menu::SelectCar::SelectCarView* view = nullptr;
  engine::Renderer* renderer = nullptr;

  Screen() {
    engine::Log::SetLevel(engine::LogLevel::Error);
    RegisterGameComponents();
    renderer = &engine::Renderer::Install(rt);
    rt.Scenes().SetBuildList({"Menu"});
    rt.Scenes().RegisterBuilder("Menu", [] {});
    rt.Scenes().LoadSceneImmediate(0);
    catalogue.Load();
    // 30 owned cars: the catalogue's cars again and again, each with its own power.
    const auto base = catalogue.carInfos;
    while (catalogue.carInfos.size() < 30) catalogue.carInfos.push_back(base[catalogue.carInfos.size() % base.size()]);
    for (size_t i = 0; i < catalogue.carInfos.size(); ++i) {
      catalogue.carInfos[i].stars = 1;
      catalogue.carInfos[i].SetPower(static_cast<int>(100 + (i * 37) % 90));
    }
    CarDatabase::SetCurrent(&catalogue);
    auto* g = engine::Templates::Instantiate("menu/SelectCar");
    g->SetActive(true);
    view = g->GetComponent<Menu::SelectCar::SelectCarView>();
    view->Init(nullptr, nullptr);
    rt.RunFrames(1);
  }
  ~Screen() { CarDatabase::SetCurrent(nullptr); }
  void Fill() { view->Cars()->Open(Menu::CarType::Non, view, 15); }
};

void BM_SelectCarFill30Cars(benchmark::State& state) {
  Screen s;
  for (auto _ : state) {
    s.Fill();
    state.PauseTiming();
    s.view->Cars()->OnClose();
    s.rt.RunFrames(1);  // the closed models go at the end of the frame
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SelectCarFill30Cars)->Unit(benchmark::kMillisecond);

void BM_SelectCarFrame30Cars(benchmark::State& state) {
  Screen s;
  s.Fill();
  s.rt.RunFrames(2);
  for (auto _ : state) {
    s.rt.Step(1.0 / 60.0);
    s.renderer->DrawFrame();
  }
}
BENCHMARK(BM_SelectCarFrame30Cars)->Unit(benchmark::kMillisecond);

}  // namespace
