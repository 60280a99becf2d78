#include "engine/platform/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <functional>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

extern char** environ;

namespace engine {
namespace {
std::string gIdentifier = "com.example.racing";
std::string gVersion = RACING_VERSION;
bool gHeadless = true;
int gWidth = 1280, gHeight = 720;
int gSleepTimeout = -2;
std::function<bool(const std::string&)> gUrlOpener;

struct LangCode {
  std::string_view code, name;
};
constexpr LangCode kLanguages[] = {
    {"en", "English"}, {"ru", "Russian"}, {"de", "German"}, {"fr", "French"}, {"es", "Spanish"},
    {"it", "Italian"}, {"pt", "Portuguese"}, {"tr", "Turkish"}, {"pl", "Polish"}, {"uk", "Ukrainian"},
    {"ja", "Japanese"}, {"ko", "Korean"}, {"zh", "Chinese"}, {"ar", "Arabic"}, {"id", "Indonesian"},
    {"nl", "Dutch"}, {"sv", "Swedish"}, {"cs", "Czech"}, {"el", "Greek"}, {"hu", "Hungarian"},
    {"vi", "Vietnamese"}, {"th", "Thai"}, {"be", "Belarusian"}, {"fi", "Finnish"}, {"da", "Danish"},
    {"no", "Norwegian"}, {"nb", "Norwegian"}, {"ro", "Romanian"}, {"bg", "Bulgarian"}, {"he", "Hebrew"},
};
}  // namespace

const std::string& Application::Identifier() { return gIdentifier; }
void Application::SetIdentifier(std::string id) { gIdentifier = std::move(id); }
const std::string& Application::Version() { return gVersion; }
void Application::SetVersion(std::string v) { gVersion = std::move(v); }

std::string Application::SystemLanguage() {
  for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (!v || !*v) continue;
    std::string_view s(v);
    if (s == "C" || s == "POSIX" || s.starts_with("C.")) continue;
    std::string_view code = s.substr(0, s.find_first_of("_.:@"));
    for (auto& l : kLanguages)
      if (l.code == code) return std::string(l.name);
    return "Unknown";
  }
  return "Unknown";
}

void Application::Quit(int exitCode) {
  if (auto* rt = Runtime::Current()) rt->Quit(exitCode);
}
bool Application::IsHeadless() { return gHeadless; }
void Application::SetHeadless(bool h) { gHeadless = h; }

bool Application::OpenURL(const std::string& url) {
  std::string_view u(url);
  bool allowed = u.starts_with("http://") || u.starts_with("https://") || u.starts_with("market://");
  for (char c : u)
    if (static_cast<unsigned char>(c) < 0x20) allowed = false;
  if (!allowed) {
    Log::Warning("Refused to open an address with a scheme other than http, https or market");
    return false;
  }
  if (gUrlOpener) return gUrlOpener(url);
  if (gHeadless) {
    Log::Info("Headless run: not opening ", url);
    return true;
  }
  // The desktop's handler, started directly so the address is one argument and never shell text.
  pid_t pid = 0;
  char prog[] = "xdg-open";
  std::string arg = url;
  char* argv[] = {prog, arg.data(), nullptr};
  if (posix_spawnp(&pid, prog, nullptr, nullptr, argv, environ) != 0) {
    Log::Warning("Could not start xdg-open for an address");
    return false;
  }
  // Reap it without blocking the frame when it has already finished; otherwise the system does.
  int status = 0;
  waitpid(pid, &status, WNOHANG);
  return true;
}
void Application::SetUrlOpener(std::function<bool(const std::string&)> opener) { gUrlOpener = std::move(opener); }

int Screen::SleepTimeout() { return gSleepTimeout; }
void Screen::SetSleepTimeout(int timeout) { gSleepTimeout = timeout; }

int Screen::Width() { return gWidth; }
int Screen::Height() { return gHeight; }
void Screen::SetSize(int w, int h) {
  if (w > 0) gWidth = w;
  if (h > 0) gHeight = h;
}

}  // namespace engine
