#pragma once
// The authored sound lists of the menu and race sound players: entries of a type, each with the
// clips one of which plays at random, read from the template's values.
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/JsonFwd.h"

namespace engine {
class AudioClip;
}

namespace Sound {

using ClipPtr = std::shared_ptr<engine::AudioClip>;

/// One entry of a sound list.
template <class Type>
struct SoundClipEntry {
  /// Label for whoever edits the list.
  std::string nameEditor;
  Type clipType{};
  /// One of them is picked at random when the entry plays; a clip missing from the package is
  /// left out (its load logged it).
  std::vector<ClipPtr> clips;
};

/// The name of type value i (0..count-1) of an enumeration.
using TypeName = std::function<std::string_view(int)>;

/// Reads [{"nameEditor", "clipType": name or number, "clips": [names under assets/sounds]}] of
/// an enumeration of count values; an entry whose type is unknown is left out with a log line
/// naming the context.
std::vector<SoundClipEntry<int>> ReadSoundList(const engine::Json* list, std::string_view context, int count,
                                               const TypeName& name);

template <class Type>
std::vector<SoundClipEntry<Type>> ReadSoundList(const engine::Json* list, std::string_view context, int count,
                                                std::string_view (*name)(Type)) {
  std::vector<SoundClipEntry<Type>> out;
  for (auto& e : ReadSoundList(list, context, count, [name](int i) { return name(static_cast<Type>(i)); }))
    out.push_back({std::move(e.nameEditor), static_cast<Type>(e.clipType), std::move(e.clips)});
  return out;
}

/// A uniformly random clip of the list; null for an empty list.
ClipPtr PickClip(const std::vector<ClipPtr>& clips, std::mt19937& random);

/// A generator for picking clips, seeded differently on every run.
std::mt19937 NewRandom();

}  // namespace Sound
