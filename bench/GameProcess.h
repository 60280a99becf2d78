#pragma once
// For benchmarks that run the built game and the stand-in server as child processes: a stand-in
// on a free loopback port, a returning player made through its presets, a virtual display for
// windowed runs, and one run of the racing binary with what it cost.
//
// DEVSERVER_BIN and RACING_BIN name other builds of the two programs (an older build, say), so
// that one benchmark program measures both sides of a change on the same machine.
#include <fcntl.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/CannotRunHere.h"
#include "engine/core/Json.h"
#include "engine/io/Prefs.h"

extern char** environ;

namespace benchrun {

namespace fs = std::filesystem;

inline std::string Program(const char* variable, const char* name) {
  const char* v = std::getenv(variable);
  return v && *v ? std::string(v) : (fs::path(RACING_BIN_DIR) / name).string();
}

/// Starts a program with stdout and stderr in `output` and `env` ("NAME=value") added to this
/// process's environment; -1 when it could not start.
inline pid_t Spawn(const std::vector<std::string>& args, const fs::path& output,
                   const std::vector<std::string>& env = {}) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> envStrings;
  for (char** e = environ; *e; ++e) {
    std::string s = *e;
    const bool replaced = std::any_of(env.begin(), env.end(), [&](const std::string& n) {
      return s.compare(0, n.find('=') + 1, n, 0, n.find('=') + 1) == 0;
    });
    if (!replaced) envStrings.push_back(std::move(s));
  }
  envStrings.insert(envStrings.end(), env.begin(), env.end());
  std::vector<char*> envp;
  for (auto& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = -1;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

inline void Stop(pid_t& pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  pid = -1;
}

inline double Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

/// A fresh folder under /tmp, removed with the object.
struct TempDir {
  fs::path path;
  TempDir() {
    char templ[] = "/tmp/racing-bench-XXXXXX";
    if (mkdtemp(templ)) path = templ;
  }
  ~TempDir() {
    std::error_code ec;
    if (!path.empty()) fs::remove_all(path, ec);
  }
};

/// The stand-in server on a free loopback port; db is a file, or ":memory:".
class StandIn {
 public:
  explicit StandIn(const fs::path& dir, const std::string& db = "") {
    const fs::path portFile = dir / "port";
    pid_ = Spawn({Program("DEVSERVER_BIN", "devserver"), "--host", "127.0.0.1", "--port", "0", "--db",
                  db.empty() ? (dir / "db.sqlite").string() : db, "--data",
                  (fs::path(RACING_SOURCE_DIR) / "tools/devserver/data").string(), "--port-file", portFile.string()},
                 dir / "devserver.log");
    for (int i = 0; pid_ > 0 && i < 1000 && port_ == 0; ++i) {
      std::ifstream in(portFile);
      if (!(in >> port_)) port_ = 0;
      if (port_ == 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  ~StandIn() { Stop(pid_); }
  StandIn(const StandIn&) = delete;
  StandIn& operator=(const StandIn&) = delete;
  int Port() const { return port_; }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

inline constexpr const char* kNoStandIn =
    "the stand-in server did not come up (build it: cmake --build --preset release)";

/// The returning player's client id.
inline constexpr const char* kGaid = "b3c1e0a4-9d2f-4a57-8e61-2c7f5d9e0b12";

/// Posts a control request to the stand-in (a preset, say); false when it is not up or refused.
inline bool Control(const StandIn& server, const engine::Json& body) {
  if (server.Port() == 0) return false;
  httplib::Client http("127.0.0.1", server.Port());
  auto r = http.Post("/__control", body.dump(), "application/json");
  return r && r->status == 200;
}

/// A returning player: consent and the client id in the device store of dataDir, and a player
/// who finished the first-run tutorial made at the stand-in through its preset control call.
/// False when the stand-in is not up or refused (kNoStandIn says what to do).
inline bool ReturningPlayer(const StandIn& server, const fs::path& dataDir) {
  if (server.Port() == 0) return false;
  if (!engine::Prefs::Open(dataDir)) return false;
  engine::Prefs::SetInt("TermsOfUse", 1);
  engine::Prefs::SetString("DesktopClientId", kGaid);
  engine::Prefs::Close();
  return Control(server, {{"preset", {{"gaid", kGaid}, {"tutorialDone", true}, {"storyDone", true}, {"language", 10}}}});
}

/// Whether the run is a brief one (RACING_BENCH_BRIEF set and not "0"): the test suite runs each
/// program once that way, only to see it finish; cases that run the game for a minute cut it short.
inline bool Brief() {
  const char* b = std::getenv("RACING_BENCH_BRIEF");
  return b && *b && std::string(b) != "0";
}

inline engine::Json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return engine::Json::parse(s.str(), nullptr, false);
}

/// The display windowed runs use: $DISPLAY when set, else a virtual one (Xvfb, 1280x720) for the
/// object's life. Name() is empty when there is none, and Problem() then says why: that the case
/// cannot run here when there is neither $DISPLAY nor Xvfb, or that Xvfb failed, which is an error
/// like any other.
class Display {
 public:
  Display() {
    if (const char* d = std::getenv("DISPLAY"); d && *d) {
      name_ = d;
      return;
    }
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) {
      problem_ = std::string(kCannotRunHere) + "no display (DISPLAY is not set and Xvfb is not installed)";
      return;
    }
    for (int n = 170; n < 190 && name_.empty(); ++n) {
      if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n)) || fs::exists("/tmp/.X" + std::to_string(n) + "-lock"))
        continue;
      const std::string name = ":" + std::to_string(n);
      pid_ = Spawn({"/usr/bin/env", "Xvfb", name, "-screen", "0", "1280x720x24", "-nolisten", "tcp"}, "/dev/null");
      for (int i = 0; i < 100 && !fs::exists("/tmp/.X11-unix/X" + std::to_string(n)); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      if (fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) name_ = name;
      else Stop(pid_);
    }
    if (name_.empty()) problem_ = "Xvfb is installed but brought up no virtual display (displays :170 to :189)";
  }
  ~Display() { Stop(pid_); }
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;
  const std::string& Name() const { return name_; }
  const std::string& Problem() const { return problem_; }

 private:
  std::string name_;
  std::string problem_;
  pid_t pid_ = -1;
};

/// One run of the racing binary: its exit status, what it cost in all (processor time of all its
/// threads, peak resident memory) and when it started on the monotonic clock that the state
/// report's "process"/"clockSeconds" uses.
struct GameRun {
  bool exited = false;
  int exitCode = -1;
  double startClock = 0;
  double cpuSeconds = 0;
  double peakMB = 0;
};

/// Runs the game against the stand-in with a script; display empty runs it headless. The log
/// goes to dir/game.log.
inline GameRun RunGame(const StandIn& server, const fs::path& dir, const std::string& script,
                       const std::string& display, const std::vector<std::string>& extraArgs = {},
                       const std::vector<std::string>& env = {}) {
  std::ofstream(dir / "script.txt") << script;
  std::vector<std::string> args{
      Program("RACING_BIN", "racing"), "--data-dir", (dir / "data").string(), "--server", server.Url(), "--script",
      (dir / "script.txt").string(),   "--log"};
  if (display.empty()) args.push_back("--headless");
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  std::vector<std::string> environment{"SDL_AUDIODRIVER=dummy"};
  if (!display.empty()) environment.push_back("DISPLAY=" + display);
  // A window loads the system's graphics and desktop-bus libraries, whose own allocations a
  // sanitizer build reports as leaks at exit (the driver is unloaded by then, so they cannot be
  // told from ours); the headless runs keep the leak check.
  if (!display.empty()) environment.push_back("ASAN_OPTIONS=detect_leaks=0");
  environment.insert(environment.end(), env.begin(), env.end());
  GameRun run;
  run.startClock = Now();
  pid_t game = Spawn(args, dir / "game.log", environment);
  if (game <= 0) return run;
  int status = 0;
  rusage usage{};
  wait4(game, &status, 0, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  run.exited = WIFEXITED(status);
  run.exitCode = run.exited ? WEXITSTATUS(status) : -1;
  run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  run.peakMB = static_cast<double>(usage.ru_maxrss) / 1024.0;
  return run;
}

/// The middle value (the mean of the two middle ones for an even count); 0 for none.
inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace benchrun
