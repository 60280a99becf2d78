// The static-table sync's own work for all 22 tables (without the pauses the pass makes between
// tables), from the built-in texts and from device copies. (The game's whole start against the
// stand-in is bench_startup_lobby.)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "app/GameBoot.h"
#include "data/DB.h"
#include "data/DataManager.h"
#include "data/DataUserData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Runtime.h"
#include "engine/io/Prefs.h"

namespace {

// A registry with the game's models and tables, and the announcement of every table's key: each
// table's own built-in version, `versionsAhead` more, so that the benchmark follows a table
// whose version changes.
struct Registry {
  engine::Runtime rt;
  DataManager* dm = nullptr;
  DataUserData* user = nullptr;
  std::vector<DataUserData::VersionKeys> keys;

  explicit Registry(int versionsAhead) {
    engine::Prefs::DeleteAll();
    DataManager::SetModelRegistration(RegisterGameDataModels);
    dm = engine::GameObject::Create("Core")->AddComponent<DataManager>();
    dm->Init();
    user = dm->GetDataModel<DataUserData>();
    for (auto* loader : dm->StaticModels()) {
      DB* table = loader->GetDatabase();
      table->LoadDB(false);
      keys.push_back({loader->GetVersionServerKey(), table->Version() + versionsAhead});
    }
  }
  ~Registry() {
    DataManager::SetModelRegistration(nullptr);
    engine::Prefs::DeleteAll();
  }
  // What the pass does for every key, without its waits.
  void SyncAll() {
    for (const auto& key : keys) {
      if (user->LoadStaticLocally(key) != DataUserData::LocalLoad::Current) {
        std::fprintf(stderr, "table %s did not load at version %d\n", key.serverKey.c_str(), key.vers);
        std::abort();
      }
      dm->GetStaticSettingsModel(key.serverKey)->GetDatabase()->Init();
    }
  }
};

void BM_SyncFromBuiltInTexts(benchmark::State& state) {
  Registry r(0);  // the announcement names the versions the game ships
  for (auto _ : state) r.SyncAll();
  state.counters["tables"] = static_cast<double>(r.keys.size());
}
BENCHMARK(BM_SyncFromBuiltInTexts)->Unit(benchmark::kMillisecond);

void BM_SyncFromDeviceCopies(benchmark::State& state) {
  Registry r(1);
  // Every table has a device copy one version past its built-in one: the built-in copy is read
  // first, then the stored one.
  for (const auto& key : r.keys) {
    DB* t = r.dm->GetStaticSettingsModel(key.serverKey)->GetDatabase();
    engine::Json doc = t->JsonDBCache();
    doc["Version"] = key.vers;
    engine::Prefs::SetString(t->Name(), doc.dump());
  }
  for (auto _ : state) r.SyncAll();
  state.counters["tables"] = static_cast<double>(r.keys.size());
}
BENCHMARK(BM_SyncFromDeviceCopies)->Unit(benchmark::kMillisecond);

}  // namespace
