/*
 * Turns WAV files into interleaved stereo float clips at the mixer's rate and caches them by name.
 * Load checks the cache, resolves the asset path and calls LoadFile, which decodes and converts
 * through SDL and hands the samples to FromSamples. Failures are logged and come back as null. The
 * cache is shared by all callers and guarded by one mutex.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <cstring>
#include <map>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/Templates.h"

namespace engine {
namespace {
std::mutex gCacheMutex;
// The transparent comparator lets Load look up a string_view without building a string.
std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> gCache;
// A clip longer than this is refused rather than filling memory (ten minutes of stereo floats).
constexpr size_t kMaxFrames = static_cast<size_t>(AudioClip::kRate) * 600;
}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> interleaved) {
  auto c = std::make_shared<AudioClip>();
  c->name_ = std::move(name);
  // Drops one stray sample so that the data holds whole frames: 5 samples become 2 frames.
  if (interleaved.size() % kChannels) interleaved.pop_back();
  c->samples_ = std::move(interleaved);
  return c;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& path, std::string name) {
  if (name.empty()) name = path.stem().string();
  SDL_RWops* rw = SDL_RWFromFile(path.string().c_str(), "rb");
  if (!rw) {
    Log::Warning("Sound '", name, "' not found at ", path.string(), "; it stays silent");
    return nullptr;
  }
  SDL_AudioSpec spec;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  // The argument 1 makes SDL close rw, on failure too, so it must not be closed here.
  if (!SDL_LoadWAV_RW(rw, 1, &spec, &buf, &len)) {
    Log::Warning("Sound '", name, "' is not a readable WAV file (", SDL_GetError(), "); it stays silent");
    return nullptr;
  }
  SDL_AudioCVT cvt;
  // Returns 0 when the data already has the target format, 1 when it needs converting and a
  // negative value on error.
  int built = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS, kChannels, kRate);
  if (built < 0) {
    Log::Warning("Sound '", name, "' has a format that cannot be converted (", SDL_GetError(), ")");
    SDL_FreeWAV(buf);
    return nullptr;
  }
  // SDL converts in place, so the buffer must hold the largest intermediate size, which is len
  // times len_mult.
  std::vector<Uint8> work(static_cast<size_t>(len) * static_cast<size_t>(std::max(cvt.len_mult, 1)));
  std::memcpy(work.data(), buf, len);
  SDL_FreeWAV(buf);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(len);
  if (built > 0 && SDL_ConvertAudio(&cvt) < 0) {
    Log::Warning("Sound '", name, "' could not be converted (", SDL_GetError(), ")");
    return nullptr;
  }
  // len_cvt is set only by a conversion; otherwise the original length stands.
  size_t bytes = built > 0 ? static_cast<size_t>(cvt.len_cvt) : len;
  size_t count = bytes / sizeof(float);
  // Checked after conversion, so the limit counts frames at the mixer's rate whatever the file's
  // own rate was.
  if (count / kChannels > kMaxFrames) {
    Log::Warning("Sound '", name, "' is too long; it stays silent");
    return nullptr;
  }
  std::vector<float> samples(count);
  std::memcpy(samples.data(), work.data(), count * sizeof(float));
  return FromSamples(std::move(name), std::move(samples));
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view name) {
  if (name.empty()) return nullptr;
  {
    // The lock is released before the file is read, so a slow load does not hold up other lookups.
    // If two threads load the same name, emplace keeps the first entry.
    std::lock_guard lock(gCacheMutex);
    if (auto it = gCache.find(name); it != gCache.end()) return it->second;
  }
  std::filesystem::path path = Templates::AssetPath("sounds/" + std::string(name) + ".wav");
  std::shared_ptr<AudioClip> clip;
  if (path.empty()) Log::Warning("Sound name '", name, "' is not a safe asset name; it stays silent");
  else clip = LoadFile(path, std::string(name));
  std::lock_guard lock(gCacheMutex);
  gCache.emplace(std::string(name), clip);  // a missing clip is remembered too: one log line
  return clip;
}

// Clips still held elsewhere live on through their shared pointers. Remembered failures are
// forgotten too, so a file added since can then be loaded.
void AudioClip::ClearCache() {
  std::lock_guard lock(gCacheMutex);
  gCache.clear();
}

}  // namespace engine
