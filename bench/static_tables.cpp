// The static-table sync's own work for all 22 tables (without the pauses the pass makes between
// tables), from the built-in texts and from device copies; and the peak memory of the game from
// its start to the lobby, run against the stand-in server.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "app/GameBoot.h"
#include "data/DB.h"
#include "data/DataManager.h"
#include "data/DataUserData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Runtime.h"
#include "engine/io/Http.h"
#include "engine/io/Prefs.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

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

// ---------------------------------------------------------------- start-up to the lobby

pid_t Spawn(const std::vector<std::string>& args, const fs::path& output) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

int ReadPort(const fs::path& file) {
  for (int i = 0; i < 200; ++i) {
    std::ifstream in(file);
    int port = 0;
    if (in >> port && port > 0) return port;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return 0;
}

engine::Json Post(const std::string& url, std::vector<engine::HttpFormField> form) {
  auto& http = engine::Http::Current();
  engine::Json answer;
  bool done = false;
  http.Send(engine::Http::Post(url, std::move(form)), [&](const engine::HttpResponse& r) {
    answer = engine::Json::parse(r.body, nullptr, false);
    done = true;
  });
  for (int i = 0; i < 500 && !done; ++i) http.Wait(20);
  return answer;
}

// A returning player: consent on this device, a finished first-run tutorial on the server.
bool ReturningPlayer(const std::string& server, const fs::path& dataDir) {
  const std::string gaid = "b3c1e0a4-9d2f-4a57-8e61-2c7f5d9e0b12";
  if (!engine::Prefs::Open(dataDir)) return false;
  engine::Prefs::SetInt("TermsOfUse", 1);
  engine::Prefs::SetString("DesktopClientId", gaid);
  engine::Prefs::Close();
  engine::Json init = Post(server + "/user/init?apk=123", {{"Gaid", gaid}, {"LT", "x"}, {"Data", "{}"}});
  if (!init.is_object() || !init.contains("t")) return false;
  const std::string extra =
      R"({"language":10,"isGameRateReady":false,"isHardTutorialComplete":true,"isHardStoryComplete":true,"isSoundOn":true,"isMusicOn":true})";
  engine::Json set = Post(
      server + "/auth/setextra",
      {{"Extra", extra}, {"Token", init["t"].get<std::string>()}, {"Aid", std::to_string(init["aid"].get<int>())}});
  return set.is_object() && !set.contains("error");
}

void BM_StartUpToTheLobbyPeakMemory(benchmark::State& state) {
  const fs::path bin = RACING_BIN_DIR;
  const fs::path src = RACING_SOURCE_DIR;
  for (auto _ : state) {
    state.PauseTiming();
    char templ[] = "/tmp/racing-bench-XXXXXX";
    const fs::path dir = mkdtemp(templ);
    pid_t server =
        Spawn({(bin / "devserver").string(), "--host", "127.0.0.1", "--port", "0", "--db", (dir / "db.sqlite").string(),
               "--data", (src / "tools/devserver/data").string(), "--port-file", (dir / "port").string()},
              dir / "devserver.log");
    const int port = server > 0 ? ReadPort(dir / "port") : 0;
    const std::string url = "http://127.0.0.1:" + std::to_string(port);
    if (port == 0 || !ReturningPlayer(url, dir / "data")) {
      state.SkipWithError("the stand-in server did not come up (build it: cmake --build --preset release)");
      if (server > 0) kill(server, SIGTERM);
      break;
    }
    std::ofstream(dir / "script.txt") << "waitactive Lobby/RaceButton 60\nwait 3\n";
    state.ResumeTiming();
    pid_t game = Spawn({(bin / "racing").string(), "--headless", "--fixed-dt", "0.05", "--frames", "3000", "--data-dir",
                        (dir / "data").string(), "--server", url, "--script", (dir / "script.txt").string()},
                       dir / "game.log");
    int status = 0;
    rusage usage{};
    wait4(game, &status, 0, &usage);
    state.PauseTiming();
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the game did not reach the lobby");
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    std::error_code ec;
    fs::remove_all(dir, ec);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartUpToTheLobbyPeakMemory)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
