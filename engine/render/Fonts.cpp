/*
 * Finds the font files, opens them through SDL_ttf on demand and measures text, falling back to
 * estimates when no font can be had. The public methods lock one shared State and then go through
 * Init, which looks for the files once, and Open, which caches a font per size and style. Shutdown
 * empties that cache.
 */
#include "engine/render/Fonts.h"

#include <SDL_ttf.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <tuple>

#include "engine/core/Log.h"

namespace engine {
namespace {
constexpr const char* kDir = "/usr/share/fonts/truetype/dejavu/";
struct State {
  // tried is set before the search, so a failure is remembered too and logged only once.
  bool tried = false, ok = false;
  std::string regular, bold;
  std::map<std::tuple<int, bool, bool>, TTF_Font*> fonts;
  // Init and Open expect this to be held. It is not recursive, so neither may call a public method
  // of Fonts.
  std::mutex mutex;
};
State& S() {
  // Never destroyed: fonts stay open until the process ends, and the library keeps them reachable.
  static State* s = new State;
  return *s;
}
bool Init(State& s) {
  if (s.tried) return s.ok;
  s.tried = true;
  // A different directory can be given for systems that keep the fonts elsewhere.
  std::string dir = kDir;
  if (const char* d = std::getenv("RACING_FONT_DIR"); d && *d) dir = std::string(d) + "/";
  s.regular = dir + "DejaVuSans.ttf";
  s.bold = dir + "DejaVuSans-Bold.ttf";
  std::error_code ec;
  if (!std::filesystem::is_regular_file(s.regular, ec)) {
    Log::Error("Font ", s.regular, " not found; text is measured by estimate and not drawn");
    return false;
  }
  // Without a bold file, bold text uses the regular one.
  if (!std::filesystem::is_regular_file(s.bold, ec)) s.bold = s.regular;
  if (!TTF_WasInit() && TTF_Init() != 0) {
    Log::Error("SDL_ttf cannot start: ", TTF_GetError());
    return false;
  }
  s.ok = true;
  return true;
}
TTF_Font* Open(int size, bool bold, bool italic) {
  State& s = S();
  if (!Init(s)) return nullptr;
  // Clamped before the key is built: sizes 600 and 512 share one cached font.
  size = std::clamp(size, 1, 512);
  auto key = std::make_tuple(size, bold, italic);
  auto it = s.fonts.find(key);
  if (it != s.fonts.end()) return it->second;
  TTF_Font* f = TTF_OpenFont((bold ? s.bold : s.regular).c_str(), size);
  if (!f) Log::Error("Font of size ", size, " cannot be opened: ", TTF_GetError());
  else if (italic) TTF_SetFontStyle(f, TTF_STYLE_ITALIC);
  // A failed open is stored as null, so the same style is neither tried nor logged again until
  // Shutdown.
  s.fonts[key] = f;
  return f;
}
}  // namespace

void* Fonts::Handle(int pixelSize, bool bold, bool italic) {
  std::lock_guard lock(S().mutex);
  return Open(pixelSize, bold, italic);
}

bool Fonts::Available() {
  std::lock_guard lock(S().mutex);
  return Init(S());
}

void Fonts::Measure(std::string_view text, int pixelSize, bool bold, bool italic, int& w, int& h) {
  std::lock_guard lock(S().mutex);
  TTF_Font* f = Open(pixelSize, bold, italic);
  if (f) {
    // The view need not end in a zero byte, which TTF_SizeUTF8 relies on.
    std::string s(text);
    if (TTF_SizeUTF8(f, s.c_str(), &w, &h) == 0) return;
  }
  // No font: about 0.55 em per character keeps layouts plausible.
  size_t chars = 0;
  // UTF-8 continuation bytes (10xxxxxx) are skipped, so a two-byte letter counts once.
  for (unsigned char c : text) chars += (c & 0xC0) != 0x80;
  // Four characters at size 20 give 4 * 20 * 0.55 = 44 wide and, cut to whole pixels, 23 high.
  w = static_cast<int>(static_cast<float>(chars) * pixelSize * 0.55f);
  h = static_cast<int>(pixelSize * 1.17f);
}

int Fonts::LineHeight(int pixelSize, bool bold) {
  std::lock_guard lock(S().mutex);
  if (TTF_Font* f = Open(pixelSize, bold, false)) return TTF_FontLineSkip(f);
  return static_cast<int>(pixelSize * 1.17f);
}

void Fonts::Shutdown() {
  std::lock_guard lock(S().mutex);
  for (auto& [k, f] : S().fonts)
    if (f) TTF_CloseFont(f);
  // Pointers that Handle gave out are dead from here on. tried and ok stay as they are, so a later
  // request opens its font afresh.
  S().fonts.clear();
}

}  // namespace engine
