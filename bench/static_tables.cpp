// The static-table sync's own work for all 22 tables (without the pauses the pass makes between
// tables), from the built-in texts and from device copies. (The game's whole start against the
// stand-in is bench_startup_lobby.)
#include <benchmark/benchmark.h>

#include "app/GameBoot.h"
#include "data/DB.h"
#include "data/DataManager.h"
#include "data/DataUserData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Runtime.h"
#include "engine/io/Prefs.h"

namespace {

// A registry with the game's models and tables, and the announcement of every table's key.
struct Registry {
  engine::Runtime rt;
  DataManager* dm = nullptr;
  DataUserData* user = nullptr;
  std::vector<DataUserData::VersionKeys> keys;

  explicit Registry(int announcedVersion) {
    engine::Prefs::DeleteAll();
    DataManager::SetModelRegistration(RegisterGameDataModels);
    dm = engine::GameObject::Create("Core")->AddComponent<DataManager>();
    dm->Init();
    user = dm->GetDataModel<DataUserData>();
    for (auto* loader : dm->StaticModels()) keys.push_back({loader->GetVersionServerKey(), announcedVersion});
  }
  ~Registry() {
    DataManager::SetModelRegistration(nullptr);
    engine::Prefs::DeleteAll();
  }
  // What the pass does for every key, without its waits.
  void SyncAll() {
    for (const auto& key : keys) {
      if (user->LoadStaticLocally(key) != DataUserData::LocalLoad::Current) std::abort();
      dm->GetStaticSettingsModel(key.serverKey)->GetDatabase()->Init();
    }
  }
};

void BM_SyncFromBuiltInTexts(benchmark::State& state) {
  Registry r(1);  // the built-in copies carry version 1
  for (auto _ : state) r.SyncAll();
  state.counters["tables"] = static_cast<double>(r.keys.size());
}
BENCHMARK(BM_SyncFromBuiltInTexts)->Unit(benchmark::kMillisecond);

void BM_SyncFromDeviceCopies(benchmark::State& state) {
  Registry r(2);
  // Every table has a device copy of version 2: the built-in copy is read first, then the stored one.
  for (DB* t : r.dm->StaticTables()) {
    engine::Json doc = t->JsonDBCache();
    doc["Version"] = 2;
    engine::Prefs::SetString(t->Name(), doc.dump());
  }
  for (auto _ : state) r.SyncAll();
  state.counters["tables"] = static_cast<double>(r.keys.size());
}
BENCHMARK(BM_SyncFromDeviceCopies)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
