/*
 * Finds picture files by sprite name and reads their size or pixels through SDL_image. Size
 * resolves a name, loads the picture once just to learn its dimensions, and answers later calls
 * from a cache guarded by gMutex. Resolve and ReadRgba use neither the cache nor the lock.
 */
#include "engine/render/ImageAssets.h"

#include <SDL_image.h>

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Templates.h"

namespace engine {
namespace {
struct SizeEntry {
  // Stays false, with a size of 0x0, for a picture that could not be found or read.
  bool ok = false;
  int w = 0, h = 0;
};
std::mutex gMutex;
std::unordered_map<std::string, SizeEntry>& Sizes() {
  static std::unordered_map<std::string, SizeEntry> m;
  return m;
}
}  // namespace

std::filesystem::path ImageAssets::Resolve(const std::string& key) {
  if (key.empty()) return {};
  std::filesystem::path base = Templates::AssetPath(key);
  if (base.empty()) return {};
  std::error_code ec;
  if (base.has_extension() && std::filesystem::is_regular_file(base, ec)) return base;
  for (const char* ext : {".png", ".jpg", ".jpeg", ".bmp"}) {
    std::filesystem::path p = base;
    // Appended, not replaced: "ui/coin.v2" is tried as "ui/coin.v2.png".
    p += ext;
    if (std::filesystem::is_regular_file(p, ec)) return p;
  }
  return {};
}

bool ImageAssets::Size(const std::string& key, int& w, int& h) {
  std::lock_guard lock(gMutex);
  auto it = Sizes().find(key);
  if (it == Sizes().end()) {
    SizeEntry e;
    auto path = Resolve(key);
    if (!path.empty()) {
      if (SDL_Surface* s = IMG_Load(path.string().c_str())) {
        e = {true, s->w, s->h};
        SDL_FreeSurface(s);
      } else {
        Log::Warning("Picture '", key, "' cannot be read: ", IMG_GetError());
      }
    } else {
      Log::Warning("Picture '", key, "' not found under the assets");
    }
    // Failures are stored as well, so a missing picture is looked up and logged once. A file added
    // later goes unnoticed until ClearCache.
    it = Sizes().emplace(key, e).first;
  }
  w = it->second.w;
  h = it->second.h;
  return it->second.ok;
}

void ImageAssets::ClearCache() {
  std::lock_guard lock(gMutex);
  Sizes().clear();
}

bool ImageAssets::ReadRgba(const std::filesystem::path& file, int& width, int& height, std::vector<uint8_t>& rgba) {
  SDL_Surface* s = IMG_Load(file.string().c_str());
  if (!s) {
    Log::Warning("Picture ", file.string(), " cannot be read: ", IMG_GetError());
    return false;
  }
  // RGBA32 means the bytes lie in memory as R, G, B, A on either byte order.
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  // Both failure returns come before the outputs are touched, so the caller's values survive.
  if (!c) return false;
  width = c->w;
  height = c->h;
  rgba.resize(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    // SDL may pad its rows, so pitch can exceed width * 4; copying row by row leaves rgba tightly
    // packed.
    const auto* row = static_cast<const uint8_t*>(c->pixels) + static_cast<size_t>(y) * c->pitch;
    std::copy(row, row + static_cast<size_t>(width) * 4, rgba.begin() + static_cast<size_t>(y) * width * 4);
  }
  SDL_FreeSurface(c);
  return true;
}

}  // namespace engine
