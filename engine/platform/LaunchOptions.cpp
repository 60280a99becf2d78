/*
 * Turns a list of arguments into the one LaunchOptions object that Current() hands out. Parse
 * walks the list once from left to right, writes each recognised option straight into its field
 * and stops at the first argument it cannot accept. Fields set before that point keep their new
 * values, so after a false return the object may be partly filled. A hook registered at start-up
 * puts Current() back to its defaults.
 */
#include "engine/platform/LaunchOptions.h"

#include <cstdlib>

#include "engine/core/Statics.h"
#include "engine/render/RendererChoice.h"

namespace engine {
namespace {
// The number must use up the whole string: "1.5" passes, "1.5s" stops at the s and fails. An empty
// string needs its own test, because there end already points at the terminator.
bool ToDouble(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end && *end == 0 && !s.empty();
}
}  // namespace

LaunchOptions& LaunchOptions::Current() {
  static LaunchOptions o;
  return o;
}

bool LaunchOptions::Parse(const std::vector<std::string>& args, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i onto the value, so the loop does not read it as an option. Whatever comes next is
    // taken: in "--scene --log" the scene becomes "--log".
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      headless = true;
    } else if (a == "--log") {
      log = true;
    } else if (a == "--data-dir") {
      if (!value(dataDir)) return false;
    } else if (a == "--server") {
      if (!value(server)) return false;
    } else if (a == "--config") {
      if (!value(configFile)) return false;
    } else if (a == "--script") {
      if (!value(scriptFile)) return false;
    } else if (a == "--screenshot") {
      if (!value(screenshotFile)) return false;
    } else if (a == "--state") {
      if (!value(stateFile)) return false;
    } else if (a == "--scene") {
      if (!value(scene)) return false;
    } else if (a == "--renderer") {
      if (!value(renderer)) return false;
      if (!ParseRendererRequest(renderer)) {
        error = "--renderer needs auto, gpu or software, not '" + renderer + "'";
        return false;
      }
    } else if (a == "--fixed-dt" || a == "--seconds" || a == "--frames") {
      if (!value(v)) return false;
      double d = 0;
      // 0 is refused for --fixed-dt, where the field uses it for the real clock.
      if (!ToDouble(v, d) || d < 0 || (a == "--fixed-dt" && d <= 0)) {
        error = a + " needs a positive number, not '" + v + "'";
        return false;
      }
      if (a == "--fixed-dt") fixedDt = d;
      if (a == "--seconds") seconds = d;
      // The fraction is cut off: 2.9 gives 2 frames.
      if (a == "--frames") frames = static_cast<long>(d);
    } else if (a == "--help" || a == "-h") {
      // Help ends parsing through the error path; only this exact text sets it apart.
      error = "help";
      return false;
    } else {
      error = "unknown option " + a;
      return false;
    }
  }
  return true;
}

}  // namespace engine

namespace {
// Back to the start state (tests run every reset before each case).
[[maybe_unused]] const bool kStaticsReset =
    engine::Statics::OnReset([] { engine::LaunchOptions::Current() = engine::LaunchOptions{}; });
}  // namespace
