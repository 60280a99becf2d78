// The racing runner: starts the engine, boots the game and runs frames until asked to stop.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "app/GameBoot.h"
#include "engine/automation/ScriptRunner.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/OutsideWait.h"
#include "engine/core/Runtime.h"
#include "engine/core/StateReport.h"
#include "engine/core/Time.h"
#include "engine/io/Http.h"
#include "engine/io/Prefs.h"
#include "engine/platform/Application.h"
#include "engine/platform/DesktopWindow.h"
#include "engine/platform/LaunchOptions.h"
#include "engine/render/Renderer.h"

namespace {

constexpr const char* kUsage =
    "usage: racing [options]\n"
    "  --headless          no window and no audio device\n"
    "  --data-dir DIR      device store and caches (default $XDG_DATA_HOME/racing)\n"
    "  --server URL        send every game-server and content host to this address\n"
    "  --config FILE       deployment settings (default assets/config.json)\n"
    "  --fixed-dt S        every frame lasts S seconds (deterministic runs)\n"
    "  --seconds S         quit after S seconds\n"
    "  --frames N          quit after N frames\n"
    "  --script FILE       run a list of timed commands (taps, pedals, waits, checks)\n"
    "  --screenshot FILE   write a PNG of the last frame at exit\n"
    "  --state FILE        write the game's state as JSON at exit\n"
    "  --log               print the log\n"
    "  --renderer MODE     auto (the default), gpu or software: how a window is drawn\n"
    "  --scene NAME        start in a developer scene (RaceLauncher, PlaybackLauncher, AdsDemo,\n"
    "                      ExtrasDemo, KitSplash; developer builds)\n";

std::string DefaultDataDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/racing";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/racing";
  return ".racing-data";
}

// A video driver named in SDL_VIDEODRIVER (the display-less "dummy" and "offscreen" ones among
// them) opens its windows without X or Wayland; one that cannot is logged and drawing goes
// off-screen.
bool HasDisplay() {
  const char* d = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  return (d && *d) || (w && *w) || (driver && *driver);
}

// What the run has cost so far: processor time over all threads, resident memory now and at its
// peak, and the system's monotonic clock (comparable between processes, so that a benchmark can
// time the run from its own start).
engine::Json ProcessUsage() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  const double mb = 1024.0 * 1024.0;
  return {{"cpuSeconds", seconds(usage.ru_utime) + seconds(usage.ru_stime)},
          {"residentMB", static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / mb},
          {"peakResidentMB", static_cast<double>(usage.ru_maxrss) / 1024.0},
          {"clockSeconds", std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count()}};
}

bool WriteState(const std::string& path, engine::Runtime& rt) {
  engine::Json state = engine::Json::object();
  state["scene"] = rt.Scenes().ActiveSceneIndex();
  state["frames"] = engine::Time::FrameCount();
  state["time"] = engine::Time::RealtimeSinceStartup();
  state["process"] = ProcessUsage();
  engine::Json parts = engine::StateReport::Collect();
  for (auto& [k, v] : parts.items()) state[k] = v;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) {
    std::fprintf(stderr, "racing: cannot write the state file %s\n", path.c_str());
    return false;
  }
  out << state.dump(2) << "\n";
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  engine::LaunchOptions& opt = engine::LaunchOptions::Current();
  std::string error;
  if (!opt.Parse(std::vector<std::string>(argv + 1, argv + argc), error)) {
    if (error == "help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    std::fprintf(stderr, "racing: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  if (!opt.server.empty() && !engine::Http::ParseServerAddress(opt.server)) {
    // Refused here rather than ignored later: a run aimed at a stand-in must never reach the real
    // hosts, least of all in clear text.
    std::fprintf(stderr, "racing: --server needs http://HOST:PORT, https://HOST:PORT or HOST:PORT, not '%s'\n",
                 opt.server.c_str());
    return 2;
  }
  engine::Log::SetLevel(opt.log ? engine::LogLevel::Debug : engine::LogLevel::Error);
  if (!opt.headless && !HasDisplay()) opt.headless = true;
  engine::Application::SetHeadless(opt.headless);
  if (opt.dataDir.empty()) opt.dataDir = DefaultDataDir();
  std::error_code ec;
  std::filesystem::create_directories(opt.dataDir, ec);
  if (ec) {
    std::fprintf(stderr, "racing: cannot create the data directory %s: %s\n", opt.dataDir.c_str(),
                 ec.message().c_str());
    return 2;
  }

  // The device store is opened before the window, whose renderer it may name.
  if (!engine::Prefs::Open(opt.dataDir))
    engine::Log::Error("The device store in ", opt.dataDir, " could not be opened; settings last for this run only");

  int exitCode = 0;
  {
    engine::Runtime runtime;
    engine::RendererOptions ro;
    ro.headless = opt.headless;
    ro.title = "Racing";
    std::optional<std::string> storedRenderer;
    if (engine::Prefs::HasKey(engine::kRendererSettingKey))
      storedRenderer = engine::Prefs::GetString(engine::kRendererSettingKey);
    ro.renderer = engine::ResolveRendererRequest(opt.renderer, storedRenderer);
    engine::Renderer& renderer = engine::Renderer::Install(runtime, ro);
    if (!opt.scriptFile.empty()) {
      // After the renderer, so that a script's taps use the layout of the frame just drawn.
      auto& runner = engine::ScriptRunner::Install(runtime);
      runner.writeState = [&runtime](const std::string& path) { return WriteState(path, runtime); };
      if (!runner.LoadFile(opt.scriptFile, error)) {
        std::fprintf(stderr, "racing: script %s: %s\n", opt.scriptFile.c_str(), error.c_str());
        return 2;
      }
    }
    GameBoot(runtime);
    // The window opens as the last run left it (the device store is open from here on).
    const engine::DesktopWindowState window = engine::LoadDesktopWindowState();
    if (renderer.HasWindow()) {
      renderer.SetWindowSize(window.width, window.height);
      if (window.fullScreen) renderer.SetFullScreen(true);
    }

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    const double frameBudget = 1.0 / 60.0;
    while (!runtime.QuitRequested()) {
      if (opt.frames && engine::Time::FrameCount() >= *opt.frames) break;
      if (opt.seconds && engine::Time::RealtimeSinceStartup() >= *opt.seconds) break;
      double dt = opt.fixedDt;
      if (dt <= 0) {
        auto now = Clock::now();
        dt = std::chrono::duration<double>(now - last).count();
        last = now;
      }
      const auto frameStart = Clock::now();
      if (!renderer.PumpEvents()) break;  // the window was closed
      runtime.Step(dt);
      if (opt.fixedDt > 0) {
        // Fixed frames run faster than real time, but what comes from outside the game does not:
        // while a request is in flight or another wait is open (a report from the ads client's
        // thread, a store another program holds), a frame lasts at least as long as it says, so
        // time-outs and a script's waits mean the same on any machine.
        const auto deadline =
            frameStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(opt.fixedDt));
        auto* http = runtime.FindSubsystem<engine::Http>();
        while (Clock::now() < deadline) {
          const bool requests = http && http->InFlight() > 0, outside = engine::OutsideWait::Open() > 0;
          if (!requests && !outside) break;
          if (!requests) {
            engine::OutsideWait::WaitUntilNoneOpen(deadline);
            continue;
          }
          // An answer wakes the transport's wait; a closing outside wait is seen within 2 ms.
          long long left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
          left = std::max(1LL, left);
          http->Wait(static_cast<int>(outside ? std::min(2LL, left) : left));
        }
      } else {
        // On the real clock, do not spin faster than the display would show; but an answer that
        // arrives meanwhile is taken at once and the next frame starts, so that each request of
        // a chain (start-up's above all) does not wait out the rest of a frame.
        const auto deadline =
            last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frameBudget));
        auto* http = runtime.FindSubsystem<engine::Http>();
        const size_t inFlight = http ? http->InFlight() : 0;
        while (http && inFlight > 0 && http->InFlight() == inFlight && Clock::now() < deadline) {
          auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
          http->Wait(static_cast<int>(std::max<long long>(1, left)));
        }
        if (inFlight == 0 || (http && http->InFlight() == inFlight)) std::this_thread::sleep_until(deadline);
      }
    }
    exitCode = runtime.ExitCode();
    if (engine::DesktopWindowState kept; renderer.HasWindow() && renderer.WindowSize(kept.width, kept.height)) {
      kept.fullScreen = renderer.IsFullScreen();
      engine::SaveDesktopWindowState(kept);
    }
    if (!opt.screenshotFile.empty() && !renderer.SaveScreenshot(opt.screenshotFile)) {
      std::fprintf(stderr, "racing: cannot write the screenshot %s\n", opt.screenshotFile.c_str());
      if (exitCode == 0) exitCode = 1;
    }
    if (!opt.stateFile.empty() && !WriteState(opt.stateFile, runtime) && exitCode == 0) exitCode = 1;
    // Settings the device store kept in memory (its file was locked) get a last try.
    engine::Prefs::Close();
  }
  return exitCode;
}
