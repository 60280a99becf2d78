// The campaign's level path: building the tile data of a whole 360-level track from the
// player's progress and the shipped one-time reward table, and one frame of scrolling it under a
// moving finger (the scroll's own work: moving the tiles in use, recycling one out and one in).
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <vector>

#include "data/CampaignTables.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "modes/DataCompain.h"
#include "modes/campaign/LevelPathScroll.h"
#include "modes/campaign/Seasones.h"

namespace {

void LoadShippedTable(CompaignLootOnceDatabase& table) {
  std::ifstream in(std::string(RACING_SOURCE_DIR) + "/assets/tables/CompaignLootOnceDatabase.json");
  table.ParseJson(engine::Json::parse(in));
}

// A whole track played: 359 levels passed (gold or silver), level 360 open.
void BM_LevelPathTileData360(benchmark::State& state) {
  engine::Log::SetLevel(engine::LogLevel::Error);
  CompaignLootOnceDatabase table;
  LoadShippedTable(table);
  std::vector<DataCompain::Mission> missions(360);
  std::vector<DataCompain::IMissionReadData*> entries;
  for (int i = 0; i < 360; ++i) {
    missions[i].compId = 8;
    missions[i].level = i + 1;
    missions[i].userStars = i == 359 ? 0 : 1 + i % 2;
    entries.push_back(&missions[i]);
  }
  size_t tiles = 0;
  for (auto _ : state) {
    auto items = Menu::Compain::Seasones::BuildItemData(entries, table, false);
    tiles = items.size();
    benchmark::DoNotOptimize(items.data());
  }
  state.counters["tiles"] = static_cast<double>(tiles);
}
BENCHMARK(BM_LevelPathTileData360)->Unit(benchmark::kMicrosecond);

class Tile : public Menu::Compain::IScrollableItem {
 public:
  bool IsActive() const override { return active; }
  void UpdatePosition(engine::Vector2 p) override { pos = p; }
  engine::RectTransform* GetRectTransform() const override { return nullptr; }
  engine::Vector2 Position() const override { return pos; }
  float Width() const override { return 180; }
  bool active = false;
  engine::Vector2 pos;
};

class Path : public Menu::Compain::IScrollSource {
 public:
  Path() : pool(8) {}
  int DataItemsMaxCnt() const override { return 400; }
  Menu::Compain::IScrollableItem* PullItemAtIndex(int i) override {
    if (i < 0 || i >= 400) return nullptr;
    for (auto& t : pool)
      if (!t.active) {
        t.active = true;
        return &t;
      }
    return nullptr;
  }
  void PushItem(Menu::Compain::IScrollableItem* item) override { static_cast<Tile*>(item)->active = false; }
  std::vector<Tile> pool;
};

// The finger goes left 9 units a frame, so a tile leaves and one enters every 23 frames; at the
// end of the path the drag starts again from the start.
void BM_LevelPathScrollFrame(benchmark::State& state) {
  Path path;
  Menu::Compain::Scroll scroll;
  float x = 1000;
  double now = 0;
  scroll.GetHooks().pointer = [&] { return engine::Vector2{x, 300}; };
  scroll.GetHooks().now = [&] { return now; };
  scroll.Init(&path);
  scroll.Open(1);
  engine::PointerEventData e;
  scroll.OnBeginDrag(e);
  int64_t entered = 0;
  for (auto _ : state) {
    const int before = scroll.LastIndex();
    x -= 9;
    now += 0.02;
    scroll.Step(0.02f);
    entered += scroll.LastIndex() - before;
    if (scroll.LockToChange()) {
      state.PauseTiming();
      for (auto& t : path.pool) t.active = false;  // as the path parks its tiles before it reopens
      scroll.Open(1);
      x = 1000;
      scroll.OnBeginDrag(e);
      state.ResumeTiming();
    }
  }
  state.counters["entered"] = benchmark::Counter(static_cast<double>(entered), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_LevelPathScrollFrame)->Unit(benchmark::kNanosecond);

}  // namespace
