#include "engine/platform/Application.h"

#include <cstdlib>
#include <string_view>

#include "engine/core/Runtime.h"

namespace engine {
namespace {
std::string gIdentifier = "com.example.racing";
std::string gVersion = RACING_VERSION;
bool gHeadless = true;
int gWidth = 1280, gHeight = 720;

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

int Screen::Width() { return gWidth; }
int Screen::Height() { return gHeight; }
void Screen::SetSize(int w, int h) {
  if (w > 0) gWidth = w;
  if (h > 0) gHeight = h;
}

}  // namespace engine
