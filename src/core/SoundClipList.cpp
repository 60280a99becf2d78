/*
 * Reads a JSON list of sounds into typed entries with their clips loaded, and picks a random clip
 * from such an entry. Bad entries are logged and left out, so one mistake does not lose the rest.
 */
#include "core/SoundClipList.h"

#include "core/Logger.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"

namespace Sound {

namespace {
// Accepts a type as a number or a name and gives -1 for neither. With a count of 18, 17 is
// accepted and 18 is not.
int TypeOf(const engine::Json& value, int count, const TypeName& name) {
  if (auto n = engine::json::AsInt64(value)) return *n >= 0 && *n < count ? static_cast<int>(*n) : -1;
  if (value.is_string()) {
    const std::string s = value.get<std::string>();
    for (int i = 0; i < count; ++i)
      if (name(i) == s) return i;
  }
  return -1;
}
}  // namespace

std::vector<SoundClipEntry<int>> ReadSoundList(const engine::Json* list, std::string_view context, int count,
                                               const TypeName& name) {
  std::vector<SoundClipEntry<int>> out;
  // An absent list is allowed and gives no log line, unlike a value of the wrong kind.
  if (!list) return out;
  if (!list->is_array()) {
    Logger::LogError(context, ": the sound list is not a list");
    return out;
  }
  for (auto& e : *list) {
    const engine::json::Reader r(e, context);
    const engine::Json* type = r.Find("clipType");
    const int t = type ? TypeOf(*type, count, name) : -1;
    if (t < 0) {
      Logger::LogError(context, ": a sound entry of an unknown type is left out: ", e.dump());
      continue;
    }
    SoundClipEntry<int> entry;
    entry.nameEditor = r.String("nameEditor", "");
    entry.clipType = t;
    std::vector<std::string> names;
    r.Read("clips", names);
    // Clips that fail to load are skipped, yet the entry stays, possibly with no clips; PickClip
    // answers null for that.
    for (auto& n : names)
      if (auto clip = engine::AudioClip::Load(n)) entry.clips.push_back(std::move(clip));
    out.push_back(std::move(entry));
  }
  return out;
}

ClipPtr PickClip(const std::vector<ClipPtr>& clips, std::mt19937& random) {
  // Must come first: with no clips, size() - 1 would wrap round to a huge upper bound.
  if (clips.empty()) return nullptr;
  std::uniform_int_distribution<size_t> pick(0, clips.size() - 1);
  return clips[pick(random)];
}

std::mt19937 NewRandom() {
  std::random_device device;
  return std::mt19937(device());
}

}  // namespace Sound
