#include "engine/render/TextCache.h"

namespace engine {

size_t TextCache::KeyHash::operator()(const TextRunKey& k) const {
  size_t h = std::hash<std::string>()(k.text);
  h ^= static_cast<size_t>(k.pixelSize) * 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h ^ (k.bold ? 0x51ED27u : 0u) ^ (k.italic ? 0xA3B195u : 0u);
}

TextCache::TextCache(std::function<void(void*)> deleter) : TextCache(std::move(deleter), Limits{}) {}

TextCache::TextCache(std::function<void(void*)> deleter, Limits limits)
    : deleter_(std::move(deleter)), limits_(limits) {}

TextCache::~TextCache() { Clear(); }

const TextCache::Entry* TextCache::Find(const TextRunKey& key, uint64_t frame) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return nullptr;
  Slot& s = it->second;
  if (!s.kept && s.lastFrame != frame) {
    // Drawn again in a later frame: a label that stays, not a passing value.
    recent_.erase(s.pos);
    kept_.push_front(&it->first);
    s.pos = kept_.begin();
    s.kept = true;
    keptBytes_ += static_cast<size_t>(s.entry.width) * static_cast<size_t>(s.entry.height) * 4;
  } else if (s.kept) {
    kept_.splice(kept_.begin(), kept_, s.pos);
  } else {
    recent_.splice(recent_.begin(), recent_, s.pos);
  }
  s.lastFrame = frame;
  return &s.entry;
}

const TextCache::Entry& TextCache::Insert(const TextRunKey& key, void* texture, int width, int height, uint64_t frame) {
  auto [it, fresh] = entries_.try_emplace(key);
  Slot& s = it->second;
  if (!fresh) {
    // A run cached already (the caller missed it): the new texture replaces the old one.
    if (s.entry.texture && deleter_) deleter_(s.entry.texture);
    (s.kept ? kept_ : recent_).erase(s.pos);
    const size_t old = static_cast<size_t>(s.entry.width) * static_cast<size_t>(s.entry.height) * 4;
    bytes_ -= old;
    if (s.kept) keptBytes_ -= old;
    s.kept = false;
  }
  s.entry = {texture, width, height, nextId_++};
  s.lastFrame = frame;
  recent_.push_front(&it->first);
  s.pos = recent_.begin();
  bytes_ += static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  ++made_;
  return s.entry;
}

void TextCache::Drop(std::list<const TextRunKey*>& list) {
  auto it = entries_.find(*list.back());
  Slot& s = it->second;
  const size_t b = static_cast<size_t>(s.entry.width) * static_cast<size_t>(s.entry.height) * 4;
  bytes_ -= b;
  if (s.kept) keptBytes_ -= b;
  if (s.entry.texture && deleter_) deleter_(s.entry.texture);
  list.pop_back();
  entries_.erase(it);
  ++dropped_;
}

void TextCache::EndFrame(uint64_t frame) {
  // What was drawn in this frame stays: it may be drawn again in the next one (and be kept
  // then), and its texture may still be waiting to be copied. A frame with more runs than the
  // limits goes over them until a later frame.
  auto oldestUse = [this](const std::list<const TextRunKey*>& list) { return entries_.at(*list.back()).lastFrame; };
  while (recent_.size() > limits_.recent && oldestUse(recent_) != frame) Drop(recent_);
  while (!kept_.empty() && (kept_.size() > limits_.kept || keptBytes_ > limits_.keptBytes) && oldestUse(kept_) != frame)
    Drop(kept_);
}

void TextCache::Clear() {
  for (auto& [k, s] : entries_)
    if (s.entry.texture && deleter_) deleter_(s.entry.texture);
  entries_.clear();
  recent_.clear();
  kept_.clear();
  bytes_ = keptBytes_ = 0;
}

}  // namespace engine
