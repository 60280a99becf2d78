#pragma once
// The renderer's cache of rasterised text runs, bounded so that labels whose text changes every
// frame (a race timer, a speed) cannot fill it. A run is first kept among the recent runs, a
// small list; only a run drawn again in a later frame moves on to the kept runs, which are
// bounded in number and in pixel bytes. After each frame each list lets its least recently drawn
// runs go first, so a timer's one-frame texts churn through the recent list and never push out
// the labels that stay.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <unordered_map>

namespace engine {

struct TextRunKey {
  std::string text;
  int pixelSize = 0;
  bool bold = false, italic = false;
  bool operator==(const TextRunKey&) const = default;
};

class TextCache {
 public:
  struct Limits {
    /// Runs drawn in one frame only so far.
    size_t recent = 64;
    /// Runs drawn in two frames or more, and their pixels (4 bytes each) together.
    size_t kept = 1024;
    size_t keptBytes = size_t{24} << 20;
  };
  struct Entry {
    void* texture = nullptr;  // owned: the deleter frees it when the entry goes
    int width = 0, height = 0;
    uint64_t id = 0;  // unique for the cache's life, so a freed texture's slot is never mistaken
  };
  /// deleter frees an entry's texture when the entry is dropped or the cache is cleared.
  explicit TextCache(std::function<void(void*)> deleter);
  TextCache(std::function<void(void*)> deleter, Limits limits);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  /// The run's entry when it is cached (it counts as drawn in `frame`), else null.
  const Entry* Find(const TextRunKey& key, uint64_t frame);
  /// Caches a freshly rasterised run (texture may be null: a run that could not be drawn is
  /// remembered as such). Entries stay valid until the EndFrame of a later frame, or Clear.
  const Entry& Insert(const TextRunKey& key, void* texture, int width, int height, uint64_t frame);
  /// After a frame's runs: the least recently drawn runs beyond the limits go, but none drawn in
  /// this frame.
  void EndFrame(uint64_t frame);
  void Clear();

  size_t Size() const { return entries_.size(); }
  size_t RecentCount() const { return recent_.size(); }
  size_t KeptCount() const { return kept_.size(); }
  size_t KeptBytes() const { return keptBytes_; }
  size_t Bytes() const { return bytes_; }
  const Limits& GetLimits() const { return limits_; }
  /// Runs rasterised and runs dropped since the cache was made.
  uint64_t Made() const { return made_; }
  uint64_t Dropped() const { return dropped_; }

 private:
  struct KeyHash {
    size_t operator()(const TextRunKey& k) const;
  };
  struct Slot {
    Entry entry;
    uint64_t lastFrame = 0;
    bool kept = false;
    std::list<const TextRunKey*>::iterator pos;
  };
  void Drop(std::list<const TextRunKey*>& list);

  std::function<void(void*)> deleter_;
  Limits limits_;
  std::unordered_map<TextRunKey, Slot, KeyHash> entries_;
  // Most recently drawn first; the pointers are the map's keys, which stay put.
  std::list<const TextRunKey*> recent_, kept_;
  size_t bytes_ = 0, keptBytes_ = 0;
  uint64_t nextId_ = 1, made_ = 0, dropped_ = 0;
};

}  // namespace engine
