// The renderer's text cache: runs drawn in one frame only churn through a small list; runs drawn
// again are kept, within a count and a size; nothing drawn in the current frame is dropped.
#include <gtest/gtest.h>

#include <set>

#include "engine/render/TextCache.h"

using namespace engine;

namespace {

struct Textures {
  std::set<void*> alive;
  int next = 1;
  void* Make() {
    void* t = reinterpret_cast<void*>(static_cast<uintptr_t>(next++) * 16);
    alive.insert(t);
    return t;
  }
};

TextRunKey Key(const std::string& s) { return {s, 20, false, false}; }

TEST(TextCache, PassingTextsDoNotPushOutTheLabelsThatStay) {
  Textures tex;
  TextCache cache([&](void* t) { EXPECT_EQ(tex.alive.erase(t), 1u); }, {8, 16, 1u << 20});
  for (uint64_t frame = 1; frame <= 500; ++frame) {
    for (int i = 0; i < 10; ++i) {
      const TextRunKey k = Key("label " + std::to_string(i));
      if (!cache.Find(k, frame)) cache.Insert(k, tex.Make(), 50, 20, frame);
    }
    const TextRunKey timer = Key("timer " + std::to_string(frame));
    ASSERT_EQ(cache.Find(timer, frame), nullptr);
    cache.Insert(timer, tex.Make(), 50, 20, frame);
    cache.EndFrame(frame);
  }
  EXPECT_EQ(cache.KeptCount(), 10u);
  EXPECT_LE(cache.RecentCount(), 8u);
  EXPECT_EQ(cache.Made(), 10u + 500u) << "each label rasterised once";
  EXPECT_EQ(tex.alive.size(), cache.Size()) << "every dropped run's texture freed";
  cache.Clear();
  EXPECT_TRUE(tex.alive.empty());
}

TEST(TextCache, KeptRunsStayWithinTheirCountAndBytes) {
  Textures tex;
  TextCache cache([&](void* t) { tex.alive.erase(t); }, {4, 100, 40 * 100 * 4 * 10});
  // Each run drawn in two frames: all are kept, the oldest go beyond ten runs' bytes.
  for (uint64_t frame = 1; frame <= 60; frame += 2) {
    const TextRunKey k = Key("run " + std::to_string(frame));
    cache.Insert(k, tex.Make(), 40, 100, frame);
    cache.EndFrame(frame);
    ASSERT_NE(cache.Find(k, frame + 1), nullptr);
    cache.EndFrame(frame + 1);
  }
  EXPECT_LE(cache.KeptBytes(), size_t{40 * 100 * 4 * 10});
  EXPECT_EQ(cache.KeptCount(), 10u);
  EXPECT_NE(cache.Find(Key("run 59"), 100), nullptr) << "the newest stays";
  EXPECT_EQ(cache.Find(Key("run 1"), 100), nullptr) << "the oldest went";
}

TEST(TextCache, RunsOfTheCurrentFrameStayEvenBeyondTheLimit) {
  Textures tex;
  TextCache cache([&](void* t) { tex.alive.erase(t); }, {4, 4, 1u << 20});
  std::vector<const TextCache::Entry*> entries;
  for (int i = 0; i < 12; ++i) entries.push_back(&cache.Insert(Key(std::to_string(i)), tex.Make(), 10, 10, 7));
  cache.EndFrame(7);
  EXPECT_EQ(cache.Size(), 12u);
  for (auto* e : entries) EXPECT_TRUE(tex.alive.count(e->texture)) << "still drawable, and maybe drawn again next";
  // Two of them are drawn again and kept; after the next frame the others are trimmed back.
  EXPECT_NE(cache.Find(Key("0"), 8), nullptr);
  EXPECT_NE(cache.Find(Key("1"), 8), nullptr);
  cache.Insert(Key("next"), tex.Make(), 10, 10, 8);
  cache.EndFrame(8);
  EXPECT_EQ(cache.KeptCount(), 2u);
  EXPECT_EQ(cache.RecentCount(), 4u);
}

}  // namespace
