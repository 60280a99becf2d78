// The campaign's level path and its scroll without a scene: the tile data a track gets from the
// player's progress and the one-time reward table, and the scroll over a pool of fake tiles on a
// fixed frame time (start index, drag with resistance at the ends, spring-back, swipe and glide,
// recycling, an exhausted pool).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/CampaignTables.h"
#include "engine/core/Json.h"
#include "modes/DataCompain.h"
#include "modes/campaign/LevelPathScroll.h"
#include "modes/campaign/Seasones.h"
#include "support/io/LogCapture.h"

namespace {

using Menu::Compain::BannerItemData;
using Menu::Compain::ItemDataPtr;
using Menu::Compain::LevelItemData;
using Menu::Compain::LevelItemStatus;
using Menu::Compain::LevelItemType;
using Menu::Compain::Scroll;
using Menu::Compain::Seasones;
using S = LevelItemStatus;

// Loot kinds as the table's JSON carries them. Describe prints the kind as a number, hence 18:101
// and 20:12 in the expected texts.
constexpr int kSkin = 18, kProgress = 20;

// One-time rows (level, kind, sub-id), in table order.
struct RowSpec {
  int level, res, sub;
};

// The rows go in through the table's own JSON reader, in the order given, and belong to campaign 8
// like the missions of MakeTrack.
void Fill(CompaignLootOnceDatabase& table, const std::vector<RowSpec>& rows) {
  engine::Json data = engine::Json::array();
  for (auto& r : rows)
    data.push_back(
        {{"CampaignID", 8}, {"Level", r.level}, {"Loot", {{{"ID", r.res}, {"SubID", r.sub}, {"Count", 1}}}}});
  table.ParseJson(engine::Json{{"Data", data}});
}

// A track's entries: stars of levels from first on (the last one the open level).
struct Track {
  std::vector<DataCompain::Mission> missions;
  // The pointers lead into the missions vector, so the Track must outlive the list and must not
  // grow while it is used.
  std::vector<DataCompain::IMissionReadData*> Entries() {
    std::vector<DataCompain::IMissionReadData*> out;
    for (auto& m : missions) out.push_back(&m);
    return out;
  }
};
// Stars at position i belong to level i + 1, or 1001 + i on the heroic track: {2, 0} gives a
// passed level 1 and an open level 2.
Track MakeTrack(std::vector<int> stars, bool heroic = false) {
  Track t;
  for (size_t i = 0; i < stars.size(); ++i) {
    DataCompain::Mission m;
    m.compId = 8;
    m.level = static_cast<int>(i) + 1 + (heroic ? 1000 : 0);
    m.userStars = stars[i];
    t.missions.push_back(m);
  }
  return t;
}

// A tile as text: "3:ChestLock+chest", "5:ChestLock+skin", "B5(18:101)", "B4(20:12)grey".
std::string Describe(const ItemDataPtr& d) {
  // The item type decides which static_cast is valid, so it is checked before either one.
  if (d->ItemType() == LevelItemType::Banner) {
    auto& b = static_cast<const BannerItemData&>(*d);
    // Grey is worked out from the banner's status: it holds once the banner's level is passed,
    // with silver or gold alike.
    const bool grey = b.status == S::PassedSilver || b.status == S::PassedGold;
    return "B" + std::to_string(b.level) + "(" + std::to_string(static_cast<int>(b.compaignLootOnce.resType)) + ":" +
           std::to_string(b.compaignLootOnce.subId) + ")" + (grey ? "grey" : "");
  }
  auto& l = static_cast<const LevelItemData&>(*d);
  std::string s = std::to_string(l.level) + ":" + std::string(Menu::Compain::ToString(l.status));
  if (l.isChest) s += "+chest";
  if (l.isSkin) s += "+skin";
  return s;
}
std::vector<std::string> Describe(const std::vector<ItemDataPtr>& items) {
  std::vector<std::string> out;
  for (auto& d : items) out.push_back(Describe(d));
  return out;
}

TEST(LevelPath, TheTileDataOfATrack) {
  struct Case {
    const char* name;
    std::vector<int> stars;
    bool heroic;
    std::vector<RowSpec> rows;
    std::vector<std::string> want;
  };
  // One row for each track. Regular cases must stop at 5 and ignore 1003; the heroic case must
  // skip 5 and end at shown level 3.
  const std::vector<RowSpec> skinAt5 = {{5, kSkin, 101}, {1003, kSkin, 302}};
  // The path is the player's entries, then locked levels up to the next reward, then its banner.
  // With stars {2, 0} and a skin at 5, levels 1 and 2 come from the entries, 3 and 4 are filled in
  // as Lock, 5 gets the chest lock and the banner follows. Chest marker 10 marks its level but
  // does not end the path. Of the rewards already passed, the last one keeps its banner, placed
  // right behind its level.
  const Case cases[] = {
      {"a new player",
       {0},
       false,
       skinAt5,
       {"1:Forward", "2:Lock", "3:Lock", "4:Lock", "5:ChestLock+skin", "B5(18:101)"}},
      {"after one gold win",
       {2, 0},
       false,
       skinAt5,
       {"1:PassedGold", "2:Forward", "3:Lock", "4:Lock", "5:ChestLock+skin", "B5(18:101)"}},
      {"a silver win and the server's -1",
       {1, -1},
       false,
       skinAt5,
       {"1:PassedSilver", "2:Forward", "3:Lock", "4:Lock", "5:ChestLock+skin", "B5(18:101)"}},
      {"a chest marker before the next skin",
       {0},
       false,
       {{3, kProgress, 10}, {5, kSkin, 101}},
       {"1:Forward", "2:Lock", "3:ChestLock+chest", "4:Lock", "5:ChestLock+skin", "B5(18:101)"}},
      {"an open chest level",
       {2, 2, 0},
       false,
       {{3, kProgress, 10}, {5, kSkin, 101}},
       {"1:PassedGold", "2:PassedGold", "3:Forward+chest", "4:Lock", "5:ChestLock+skin", "B5(18:101)"}},
      {"several passed reward levels: only the last banner, grey",
       {2, 2, 1, 2, 0},
       false,
       {{2, kProgress, 11}, {4, kProgress, 12}, {6, kSkin, 201}},
       {"1:PassedGold", "2:PassedGold", "3:PassedSilver", "4:PassedGold", "B4(20:12)grey", "5:Forward",
        "6:ChestLock+skin", "B6(18:201)"}},
      {"an unlock ends the path like a skin", {0}, false, {{2, kProgress, 13}}, {"1:Forward", "2:Lock", "B2(20:13)"}},
      {"heroic: numbered from 1, from the heroic rows",
       {0},
       true,
       skinAt5,
       {"1:Forward", "2:Lock", "3:ChestLock+skin", "B3(18:302)"}},
      {"no reward left: only the entries", {2, 0}, false, {}, {"1:PassedGold", "2:Forward"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CompaignLootOnceDatabase table;
    Fill(table, c.rows);
    // Held in a local because the entries passed on the next line point into it.
    Track track = MakeTrack(c.stars, c.heroic);
    EXPECT_EQ(Describe(Seasones::BuildItemData(track.Entries(), table, c.heroic)), c.want);
  }
}

TEST(LevelPath, ThePathNeverRunsPastTheTracksLastLevel) {
  // The regular track's next row in table order lies on the heroic track.
  CompaignLootOnceDatabase table;
  // Once level 5 is passed, the next row is 1005. Followed blindly, it would stretch the regular
  // path by hundreds of levels.
  Fill(table, {{5, kSkin, 101}, {1005, kSkin, 302}});
  struct Case {
    int passed;  // levels passed before the open one (all when 360)
    int wantLevels;
  };
  for (Case c : {Case{357, 360}, Case{360, 360}, Case{10, 360}}) {
    SCOPED_TRACE(c.passed);
    // One entry more than the passed levels, for the open one, capped at 360. Passed 357 gives 358
    // entries; passed 360 gives 360, as there is nothing left to open.
    std::vector<int> stars(static_cast<size_t>(std::min(c.passed + 1, 360)), 2);
    // The last entry becomes the open level, except when the whole track is passed.
    if (c.passed < 360) stars.back() = 0;
    Track track = MakeTrack(stars);
    auto items = Seasones::BuildItemData(track.Entries(), table, false);
    int levels = 0, last = 0;
    for (auto& d : items)
      if (d->ItemType() == LevelItemType::Level) ++levels, last = d->Level();
    // With 10 passed the track has 11 entries, so the other 349 levels must be filled in as locked
    // ones.
    EXPECT_EQ(levels, c.wantLevels);
    EXPECT_EQ(last, 360);
  }
}

// ------------------------------------------------------------------------------ the scroll

class FakeTile : public Menu::Compain::IScrollableItem {
 public:
  explicit FakeTile(float w) : width(w) {}
  bool IsActive() const override { return active; }
  void UpdatePosition(engine::Vector2 p) override { pos = p; }
  // There is no scene here, so the scroll has to manage with the position and width alone.
  engine::RectTransform* GetRectTransform() const override { return nullptr; }
  engine::Vector2 Position() const override { return pos; }
  float Width() const override { return width; }
  bool active = false;
  // Starts far to the right, at the same x where PushItem parks a returned tile.
  engine::Vector2 pos{1500, -10};
  float width;
  // The data entry the tile was last pulled for, which lets a test check which part of the path is
  // in use.
  int index = -1;
};

// A path of n data entries over a pool of fake tiles, 180 units wide.
class FakePath : public Menu::Compain::IScrollSource {
 public:
  FakePath(int n, int poolSize) : count(n) {
    for (int i = 0; i < poolSize; ++i) pool.push_back(std::make_unique<FakeTile>(180));
  }
  int DataItemsMaxCnt() const override { return count; }
  // Null has two causes: an index outside the path, or a pool with no free tile. The scroll has to
  // cope with both.
  Menu::Compain::IScrollableItem* PullItemAtIndex(int i) override {
    if (i < 0 || i >= count) return nullptr;
    for (auto& t : pool)
      if (!t->active) {
        t->active = true;
        t->index = i;
        ++pulls;
        return t.get();
      }
    return nullptr;
  }
  void PushItem(Menu::Compain::IScrollableItem* item) override {
    // The cast holds because PullItemAtIndex hands out nothing but FakeTile objects from this
    // pool.
    auto* t = static_cast<FakeTile*>(item);
    t->active = false;
    t->pos.x = 1500;
  }
  int InUse() const {
    return static_cast<int>(std::count_if(pool.begin(), pool.end(), [](auto& t) { return t->active; }));
  }
  int count;
  int pulls = 0;
  // Tiles are held by pointer, so their addresses stay put for the raw pointers the scroll keeps.
  std::vector<std::unique_ptr<FakeTile>> pool;
};

constexpr float kDt = 0.02f;
// Left edge of the visible area in the path's units; gaps at the start of the path are measured
// from it.
constexpr float kLeftEdge = -640;

// Drives the scroll with a pointer and a clock of its own, so a run gives the same numbers on any
// machine.
struct ScrollRig {
  ScrollRig(int n, int level, int poolSize = 8) : path(n, poolSize) {
    // Both hooks capture this, so a rig must stay where it was built and not be copied or moved.
    // They are set before Init and Open so that the scroll finds them from the start.
    scroll.GetHooks().pointer = [this] { return engine::Vector2{pointerX, 300}; };
    scroll.GetHooks().now = [this] { return now; };
    scroll.Init(&path);
    scroll.Open(level);
  }
  void Begin(float x) {
    pointerX = x;
    // The event stays empty because the scroll takes the pointer position from the hook.
    engine::PointerEventData e;
    scroll.OnBeginDrag(e);
  }
  // Pointer and clock move before Step, so the scroll sees the new position together with the time
  // it was reached.
  void Frame(float pointer) {
    pointerX = pointer;
    now += kDt;
    scroll.Step(kDt);
  }
  void End() {
    engine::PointerEventData e;
    scroll.OnEndDrag(e);
  }
  // Needs at least one tile in use, since front() of an empty list is undefined; the test with an
  // empty path does not call it.
  float LeftBound() const { return scroll.Items().front()->BoundMin(); }
  float RightBound() const { return scroll.Items().back()->BoundMax(); }
  // Declared before the scroll, so it is built first and destroyed last; the scroll keeps a
  // pointer to it.
  FakePath path;
  Scroll scroll;
  float pointerX = 0;
  double now = 10;
};

TEST(LevelPathScroll, TheStartIndexFollowsTheOpenLevel) {
  struct Case {
    int n, level, first;
  };
  // The path starts three before the level number, limited to 0 and to the last full set of six.
  // Level 20 gives 17 and level 2 gives 0. Level 39 would give 36 but is held at 40 - 6 = 34, and
  // four tiles always start at 0.
  for (Case c : {Case{40, 2, 0}, Case{40, 20, 17}, Case{40, 39, 34}, Case{40, 3, 0}, Case{40, 4, 1}, Case{4, 3, 0}}) {
    SCOPED_TRACE(std::to_string(c.n) + " tiles, level " + std::to_string(c.level));
    ScrollRig rig(c.n, c.level);
    EXPECT_EQ(rig.scroll.FirstIndex(), c.first);
    ASSERT_FALSE(rig.scroll.Items().empty());
    EXPECT_EQ(static_cast<FakeTile*>(rig.scroll.Items().front())->index, c.first);
    // Six tiles are in view, or fewer when the path itself is shorter.
    EXPECT_EQ(rig.scroll.Items().size(), static_cast<size_t>(std::min(6, c.n)));
    // The first tile 30 units from the left edge, the next ones 30 apart.
    EXPECT_FLOAT_EQ(rig.LeftBound(), kLeftEdge + 30);
    for (size_t i = 1; i < rig.scroll.Items().size(); ++i)
      EXPECT_FLOAT_EQ(rig.scroll.Items()[i]->BoundMin() - rig.scroll.Items()[i - 1]->BoundMax(), 30);
  }
}

TEST(LevelPathScroll, PullingPastTheFirstTileResistsAndSpringsBack) {
  ScrollRig rig(40, 1);
  rig.Begin(400);
  float lastGap = rig.LeftBound() - kLeftEdge;
  std::vector<float> steps;
  for (int f = 1; f <= 60; ++f) {
    // The pointer position is absolute, so it moves 10 units a frame and 600 in all.
    rig.Frame(400 + 10.0f * f);
    const float gap = rig.LeftBound() - kLeftEdge;
    steps.push_back(gap - lastGap);
    lastGap = gap;
  }
  EXPECT_TRUE(rig.scroll.LockToChange());
  // Each 10-unit pull moves the path less than the one before, and never beyond 114 units in.
  for (size_t i = 1; i < steps.size(); ++i) EXPECT_LE(steps[i], steps[i - 1] + 1e-4f);
  // At the start the gap is 30, so the first pull moves the path 10 * (1 - 30 / 114), about 7.37
  // units. The factor falls to zero as the gap nears 114.
  EXPECT_NEAR(steps.front(), 10 * (1 - 30.0f / 114), 1e-3f);
  EXPECT_LT(steps.back(), 0.05f);
  EXPECT_LE(lastGap, 114.0f + 1e-3f);
  EXPECT_GT(lastGap, 100.0f);

  rig.End();
  EXPECT_TRUE(rig.scroll.IsAutomove());
  // The frame limit, six seconds of scroll time, turns a spring that never settles into a failed
  // check rather than an endless loop.
  for (int f = 0; f < 300 && rig.scroll.IsAutomove(); ++f) rig.Frame(rig.pointerX);
  EXPECT_FALSE(rig.scroll.IsAutomove());
  EXPECT_NEAR(rig.LeftBound(), kLeftEdge + 30, 0.05f) << "back to 30 units from the edge";
}

TEST(LevelPathScroll, ReversingAtAnEndFreesThePathAtOnce) {
  ScrollRig rig(40, 1);
  rig.Begin(400);
  // Twenty pulls are enough to bring the path into its end lock, which the next line makes sure
  // of.
  for (int f = 1; f <= 20; ++f) rig.Frame(400 + 10.0f * f);
  ASSERT_TRUE(rig.scroll.LockToChange());
  const float before = rig.LeftBound();
  // One step back towards the path must count in full: resistance applies to pulling further out,
  // not to the way back.
  rig.Frame(rig.pointerX - 10);
  EXPECT_FALSE(rig.scroll.LockToChange());
  EXPECT_NEAR(rig.LeftBound(), before - 10, 1e-3f) << "the full movement, no resistance";
}

TEST(LevelPathScroll, AQuickSwipeGlidesWithADecayingSpeedUntilTheEnd) {
  ScrollRig rig(40, 1);
  rig.Begin(900);
  for (int f = 1; f <= 5; ++f) rig.Frame(900 - 60.0f * f);  // 300 units in 0.1 s
  rig.End();
  ASSERT_TRUE(rig.scroll.IsAutoscroll());
  // The glide begins at 30 units a frame, half of the 60 the finger made.
  EXPECT_NEAR(rig.scroll.SpeedScroll(), 30, 1e-3f);
  float speed = 30;
  for (int f = 0; f < 3; ++f) {
    auto* tile = rig.scroll.Items().back();  // the rightmost tile stays in use this frame
    const float x = tile->Position().x;
    rig.Frame(rig.pointerX);
    // The speed loses 3 * 0.02 = 6 percent a frame: 30, 28.2, 26.508. The tile moves by the speed
    // after this loss, so it is updated before the check.
    speed *= 1 - 3 * kDt;
    EXPECT_NEAR(rig.scroll.SpeedScroll(), speed, 1e-3f);
    EXPECT_NEAR(tile->Position().x, x - speed, 1e-3f) << "units per frame, the way the finger went";
  }
  // A hard swipe on a short path runs into its end and stops there.
  ScrollRig shortPath(10, 1);
  // 900 units in two frames on a path of ten tiles, far more than the path has left to give.
  shortPath.Begin(1200);
  shortPath.Frame(1100);
  shortPath.Frame(300);
  shortPath.End();
  ASSERT_TRUE(shortPath.scroll.IsAutoscroll());
  // The limit of 400 frames keeps a glide that does not stop from hanging the test.
  for (int f = 0; f < 400 && shortPath.scroll.IsAutoscroll(); ++f) shortPath.Frame(shortPath.pointerX);
  EXPECT_FALSE(shortPath.scroll.IsAutoscroll());
  EXPECT_TRUE(shortPath.scroll.LockToChange());
  // The last of ten entries has index 9, so the glide stopped at the far end and not somewhere
  // before it.
  EXPECT_EQ(shortPath.scroll.LastIndex(), 9);
}

TEST(LevelPathScroll, TilesAreRecycledAsThePathMoves) {
  ScrollRig rig(40, 1);
  rig.Begin(1200);
  int maxInUse = 0;
  for (int f = 1; f <= 400; ++f) {
    rig.Frame(1200 - 7.0f * f);
    maxInUse = std::max(maxInUse, rig.path.InUse());
    // The frame number keeps counting after the new start, so the next frame jumps: at 101 the
    // pointer is at 493, 707 units left of 1200. That is more than three tiles with their gaps in
    // one step, and the order below must hold there too.
    if (f % 100 == 0) rig.Begin(1200), rig.pointerX = 1200;  // lift and drag again from the right
    // The tiles in use are consecutive data entries, left to right, 30 units apart.
    const auto& items = rig.scroll.Items();
    for (size_t i = 1; i < items.size(); ++i) {
      // A tile skipped, repeated or put back in the wrong place would break the run of indices;
      // ASSERT ends the test at the first such frame.
      ASSERT_EQ(static_cast<FakeTile*>(items[i])->index, static_cast<FakeTile*>(items[i - 1])->index + 1);
      ASSERT_NEAR(items[i]->BoundMin() - items[i - 1]->BoundMax(), 30, 1e-2f);
    }
  }
  EXPECT_GT(rig.scroll.FirstIndex(), 5);
  EXPECT_LE(maxInUse, 8) << "six in view, one leaving, one entering";
  // If more tiles were in use than the scroll lists, some would have been pulled and never given
  // back.
  EXPECT_EQ(rig.path.InUse(), static_cast<int>(rig.scroll.Items().size()));
}

TEST(LevelPathScroll, AnExhaustedPoolSkipsTheTileAndAShortPathStartsAtZero) {
  // The scroll wants six tiles, but the pool has three. The failed pulls return null and must not
  // end up in the list.
  ScrollRig rig(10, 1, 3);
  EXPECT_EQ(rig.scroll.Items().size(), 3u);
  EXPECT_EQ(rig.path.InUse(), 3);
  // Level 2 would start at -1, which is raised to 0, and both tiles are in use.
  ScrollRig tiny(2, 2);
  EXPECT_EQ(tiny.scroll.FirstIndex(), 0);
  EXPECT_EQ(tiny.scroll.Items().size(), 2u);
  // With no entries there is no tile to measure, yet a whole drag still has to run through.
  ScrollRig empty(0, 1);
  empty.Begin(100);
  empty.Frame(50);
  empty.End();
  EXPECT_TRUE(empty.scroll.Items().empty());
}

}  // namespace
