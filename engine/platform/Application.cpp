/*
 * Holds the app's process-wide settings and device state in file-level variables and passes work
 * on to SDL, the Runtime and the environment. Window events go through two setters into
 * UpdatePause, which merges them into one paused flag and tells listeners when it flips. Links
 * pass a check, then go to a replacement opener if one is set, or else through the desktop's store
 * fallback to SDL. The headless flag decides whether links, clipboard text and screen saver
 * changes reach SDL at all. The variables have no lock, so calls belong on one thread.
 */
#include "engine/platform/Application.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <initializer_list>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Statics.h"

namespace engine {
namespace {
std::string gIdentifier = "com.example.racing";
std::string gVersion = RACING_VERSION;
// Starts true, so links and clipboard text are recorded but kept from SDL until SetHeadless(false)
// is called.
bool gHeadless = true;
int gWidth = 1280, gHeight = 720;
ScreenOrientation gOrientation = ScreenOrientation::AutoRotation;
int gSleepTimeout = SleepTimeout::SystemSetting;
int gVibrations = 0;
std::string gLastUrl;
std::string gLastCopied;
std::string gStoreFallback;
std::function<bool(const std::string&)> gOpener;
const std::vector<std::string> kQualityNames = {"Low", "Medium", "High"};
int gQuality = 2;
#if defined(__ANDROID__)
constexpr RuntimePlatform kBuildPlatform = RuntimePlatform::Android;
#else
constexpr RuntimePlatform kBuildPlatform = RuntimePlatform::LinuxPlayer;
#endif
RuntimePlatform gPlatform = kBuildPlatform;
bool gMinimised = false, gFocused = true, gPaused = false;

// A function-local static is built on first use, so code that subscribes during static
// initialisation, even from another source file, finds a finished event.
Event<bool>& PauseEvent() {
  static Event<bool> e;
  return e;
}

void UpdatePause() {
  // Either cause alone pauses. Minimising a focused window gives true and raises the event; losing
  // focus after that gives true again and returns early. Restoring the window then changes nothing
  // until focus is back too.
  const bool paused = gMinimised || !gFocused;
  if (paused == gPaused) return;
  // Stored before the event goes out, so a listener that asks IsPaused sees the new state, and one
  // that calls a window setter is compared against it.
  gPaused = paused;
  Log::Info("application: ", paused ? "paused" : "resumed");
  PauseEvent().Invoke(paused);
}

struct LangCode {
  std::string_view code, name;
};
// Codes are matched whole and in lower case. Two codes may share a name, as "no" and "nb" do.
constexpr LangCode kLanguages[] = {
    {"en", "English"},    {"ru", "Russian"},    {"de", "German"},     {"fr", "French"},    {"es", "Spanish"},
    {"it", "Italian"},    {"pt", "Portuguese"}, {"tr", "Turkish"},    {"pl", "Polish"},    {"uk", "Ukrainian"},
    {"ja", "Japanese"},   {"ko", "Korean"},     {"zh", "Chinese"},    {"ar", "Arabic"},    {"id", "Indonesian"},
    {"nl", "Dutch"},      {"sv", "Swedish"},    {"cs", "Czech"},      {"el", "Greek"},     {"hu", "Hungarian"},
    {"vi", "Vietnamese"}, {"th", "Thai"},       {"be", "Belarusian"}, {"fi", "Finnish"},   {"da", "Danish"},
    {"no", "Norwegian"},  {"nb", "Norwegian"},  {"ro", "Romanian"},   {"bg", "Bulgarian"}, {"he", "Hebrew"},
};
}  // namespace

const std::string& Application::Identifier() { return gIdentifier; }
void Application::SetIdentifier(std::string id) { gIdentifier = std::move(id); }
const std::string& Application::Version() { return gVersion; }
void Application::SetVersion(std::string v) { gVersion = std::move(v); }

std::string Application::SystemLanguage() {
  // The first variable that names a real locale decides. Unset, empty and plain C or POSIX values
  // are passed over, but a locale whose code is not in the table ends the search with "Unknown".
  for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* v = std::getenv(var);
    if (!v || !*v) continue;
    std::string_view s(v);
    if (s == "C" || s == "POSIX" || s.starts_with("C.")) continue;
    // "pt_BR.UTF-8" is cut at the underscore to "pt", and a list such as "de:en" at the colon to
    // "de". Without a separator the find gives npos and the whole text is the code.
    std::string_view code = s.substr(0, s.find_first_of("_.:@"));
    for (auto& l : kLanguages)
      if (l.code == code) return std::string(l.name);
    return "Unknown";
  }
  return "Unknown";
}

void Application::Quit(int exitCode) {
  // Without a current Runtime there is no run to end and the call does nothing.
  if (auto* rt = Runtime::Current()) rt->Quit(exitCode);
}
bool Application::IsHeadless() { return gHeadless; }
void Application::SetHeadless(bool h) { gHeadless = h; }

RuntimePlatform Application::Platform() { return gPlatform; }
void Application::SetPlatform(RuntimePlatform platform) { gPlatform = platform; }

bool Application::IsPaused() { return gPaused; }
void Application::SetWindowMinimised(bool minimised) {
  gMinimised = minimised;
  UpdatePause();
}
void Application::SetWindowFocused(bool focused) {
  gFocused = focused;
  UpdatePause();
}
Event<bool>& Application::PauseChanged() { return PauseEvent(); }

namespace {
// Whether the link starts with one of the schemes (in any case) and has more after it.
bool HasScheme(std::string_view url, std::initializer_list<std::string_view> schemes) {
  std::string lower(url.substr(0, 9));
  // The lambda takes unsigned char because tolower is undefined for negative values, which bytes
  // above 0x7F can be as plain char.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (std::string_view scheme : schemes)
    if (lower.starts_with(scheme) && url.size() > scheme.size()) return true;
  return false;
}
bool IsStoreLink(std::string_view url) { return HasScheme(url, {"market://"}); }
// Narrower than IsOpenableUrl: it turns down market links, so the store fallback cannot be another
// store link. An empty page fails here too.
bool IsWebLink(std::string_view url) {
  return Application::IsOpenableUrl(url) && HasScheme(url, {"http://", "https://"});
}
}  // namespace

bool Application::IsOpenableUrl(std::string_view url) {
  // Counts bytes: 4096 still pass, 4097 do not.
  if (url.size() > 4096) return false;
  // Nothing that a handler could read as an option or a second argument.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7F) return false;
  return HasScheme(url, {"http://", "https://", "market://"});
}

bool Application::OpenURL(std::string_view url) {
  if (!IsOpenableUrl(url)) {
    // Logs the length and not the text, as a refused link may hold control characters.
    Log::Warning("application: refusing to open a link that is not http, https or market (", url.size(), " chars)");
    return false;
  }
  // Comes before the platform and headless checks, so a replacement opener gets a store link
  // unchanged, even in a headless desktop run.
  if (gOpener) {
    gLastUrl = std::string(url);
    return gOpener(gLastUrl);
  }
  if (Platform() == RuntimePlatform::LinuxPlayer && IsStoreLink(url)) {
    // No store app reads market links on a desktop: the game's own web page stands in for it.
    if (!IsWebLink(gStoreFallback)) {
      Log::Warning("application: no web page is set for store links; a store link opens nothing here");
      return false;
    }
    Log::Info("application: a store link opens the game's web page here");
    // From here the view points into gStoreFallback, and LastOpenedUrl will report the web page,
    // not the store link.
    url = gStoreFallback;
  }
  // The copy supplies the terminating null that SDL needs and a string_view does not promise. It
  // is kept before the attempt, so a link that SDL then fails to open is still the last one
  // recorded.
  gLastUrl = std::string(url);
  if (gHeadless) {
    // Cuts the query off so that its parameters stay out of the log; with no '?' the find gives
    // npos and the whole link is logged.
    Log::Info("application: headless, not opening ", gLastUrl.substr(0, gLastUrl.find('?')));
    return true;
  }
  // SDL starts the desktop's handler directly (no shell), with the link as one argument.
  if (SDL_OpenURL(gLastUrl.c_str()) != 0) {
    Log::Warning("application: cannot open a link: ", SDL_GetError());
    return false;
  }
  return true;
}

const std::string& Application::LastOpenedUrl() { return gLastUrl; }
void Application::SetStoreFallbackPage(std::string url) { gStoreFallback = std::move(url); }
const std::string& Application::StoreFallbackPage() { return gStoreFallback; }
void Application::SetUrlOpener(std::function<bool(const std::string&)> opener) { gOpener = std::move(opener); }

bool Application::CopyToClipboard(std::string_view text) {
  // The temporary string is complete before the old text is replaced, so passing LastCopiedText()
  // back in works.
  gLastCopied = std::string(text);
  if (gHeadless) {
    Log::Info("application: headless, not touching the clipboard");
    return true;
  }
  if (SDL_SetClipboardText(gLastCopied.c_str()) != 0) {
    Log::Warning("application: cannot copy to the clipboard: ", SDL_GetError());
    return false;
  }
  return true;
}

const std::string& Application::LastCopiedText() { return gLastCopied; }

void Application::Vibrate() {
  ++gVibrations;
  Log::Debug("application: vibrate");
}
int Application::VibrationCount() { return gVibrations; }

int Application::QualityLevel() { return gQuality; }
void Application::SetQualityLevel(int level) {
  // With three names the range is 0 to 2: -1 becomes 0 and 7 becomes 2. The upper bound follows
  // the list, which must not be empty, since clamp needs its low bound no greater than its high
  // one.
  gQuality = std::clamp(level, 0, static_cast<int>(kQualityNames.size()) - 1);
}
const std::vector<std::string>& Application::QualityLevelNames() { return kQualityNames; }

ScreenOrientation Screen::Orientation() {
  if (gOrientation != ScreenOrientation::AutoRotation && gOrientation != ScreenOrientation::Unknown)
    return gOrientation;
  // A square window counts as landscape, because the height has to be strictly greater.
  return gHeight > gWidth ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}
void Screen::SetOrientation(ScreenOrientation o) { gOrientation = o; }

int Screen::SleepTimeoutSeconds() { return gSleepTimeout; }
void Screen::SetSleepTimeout(int seconds) {
  // -1 is kept, any other negative such as -5 becomes SystemSetting, and 0 stays 0.
  if (seconds < 0 && seconds != SleepTimeout::NeverSleep) seconds = SleepTimeout::SystemSetting;
  gSleepTimeout = seconds;
  // Only meaningful with a video device; SDL ignores it otherwise.
  if (!gHeadless && SDL_WasInit(SDL_INIT_VIDEO)) {
    // A number of seconds also lands in the else branch: SDL is told on or off, not how long to
    // wait.
    if (seconds == SleepTimeout::NeverSleep) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
  }
}

int Screen::Width() { return gWidth; }
int Screen::Height() { return gHeight; }
void Screen::SetSize(int w, int h) {
  // Each side is checked alone, so SetSize(0, 900) keeps the width and changes the height.
  if (w > 0) gWidth = w;
  if (h > 0) gHeight = h;
}

}  // namespace engine

namespace {
// Back to the start state (tests run every reset before each case).
[[maybe_unused]] const bool kStaticsReset = engine::Statics::OnReset([] {
  engine::Application::SetUrlOpener(nullptr);
  engine::Application::SetStoreFallbackPage({});
  engine::gLastCopied.clear();
  engine::Application::SetPlatform(engine::kBuildPlatform);
  engine::gMinimised = false;
  engine::gFocused = true;
  // Set directly and not through UpdatePause, so a reset from the paused state raises no resume
  // event.
  engine::gPaused = false;
  engine::PauseEvent().Clear();
});
}  // namespace
