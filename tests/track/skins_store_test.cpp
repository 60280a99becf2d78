// The skins store on the device: opening and clearing skins keep the lists' invariants, the
// stored text round-trips, a damaged record reads as empty, and a skin pick-up's name decides
// which skin it opens.
#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "engine/io/Prefs.h"
#include "support/io/LogCapture.h"
#include "track/ItemsOnMap.h"
#include "track/SkinsCarSave.h"

namespace {

using Gameplay::SkinsCarSave;

// Drives the car-skin store and judges it by the JSON it leaves in the preferences, or by what a
// newly loaded store reads from that JSON. Two pieces of state are shared by the whole process and
// must be cleared together: the preferences and the save object behind GetSave. Reset drops only
// the loaded object, so the next GetSave reads the stored text again, which is how a restart is
// played here. The pick-up name test touches neither and therefore stands outside the fixture.
struct SkinsStore : ::testing::Test {
  void SetUp() override {
    engine::Prefs::DeleteAll();
    SkinsCarSave::Reset();
  }
  void TearDown() override {
    engine::Prefs::DeleteAll();
    SkinsCarSave::Reset();
  }
};

TEST_F(SkinsStore, OperationsKeepOneEntryPerCarAndTheNewMarks) {
  struct Op {
    char kind;  // 'o' open, 'c' clear the new mark
    int car, skin;
  };
  struct Case {
    const char* what;
    std::vector<Op> ops;
    // The whole stored text is compared, so the order of cars and skin ids counts as well as their
    // content.
    const char* stored;
  } cases[] = {
      {"one skin", {{'o', 1, 1}}, R"({"skins":[{"carId":1,"skinIds":[1]}],"newSkins":[{"carId":1,"skinIds":[1]}]})"},
      {"the same skin twice",
       {{'o', 1, 1}, {'o', 1, 1}},
       R"({"skins":[{"carId":1,"skinIds":[1]}],"newSkins":[{"carId":1,"skinIds":[1]}]})"},
      {"two skins of one car",
       {{'o', 5, 2}, {'o', 5, 3}},
       R"({"skins":[{"carId":5,"skinIds":[2,3]}],"newSkins":[{"carId":5,"skinIds":[2,3]}]})"},
      {"the only new skin cleared",
       {{'o', 5, 2}, {'c', 5, 2}},
       R"({"skins":[{"carId":5,"skinIds":[2]}],"newSkins":[]})"},
      {"a skin not new cleared",
       {{'o', 5, 2}, {'o', 5, 3}, {'c', 5, 4}},
       R"({"skins":[{"carId":5,"skinIds":[2,3]}],"newSkins":[{"carId":5,"skinIds":[2,3]}]})"},
      {"cars in the order opened",
       {{'o', 3, 1}, {'o', 1, 2}, {'c', 3, 1}},
       R"({"skins":[{"carId":3,"skinIds":[1]},{"carId":1,"skinIds":[2]}],"newSkins":[{"carId":1,"skinIds":[2]}]})"},
      {"clearing a car without new skins saves nothing", {{'c', 9, 1}}, ""},
  };
  for (auto& c : cases) {
    // Without both calls the skins of the previous case would still be in the lists and turn up in
    // this case's text.
    engine::Prefs::DeleteAll();
    SkinsCarSave::Reset();
    SkinsCarSave& save = SkinsCarSave::GetSave();
    for (auto& op : c.ops) {
      if (op.kind == 'o') save.SkinOpen(op.car, op.skin);
      else save.ClearSkinAsNew(op.car, op.skin);
    }
    // Reads the preferences and not the object, so an operation that changed the lists without
    // storing them would fail.
    EXPECT_EQ(engine::Prefs::GetString(SkinsCarSave::kKey), c.stored) << c.what;
  }
}

TEST_F(SkinsStore, StoredTextIsReadBackOnFirstUse) {
  SkinsCarSave::GetSave().SkinOpen(4, 7);
  SkinsCarSave::GetSave().SkinOpen(4, 8);
  SkinsCarSave::Reset();  // as on the next start
  SkinsCarSave& again = SkinsCarSave::GetSave();
  EXPECT_TRUE(again.IsSkinOpened(4, 7));
  EXPECT_TRUE(again.IsSkinOpened(4, 8));
  EXPECT_FALSE(again.IsSkinOpened(4, 9));
  EXPECT_FALSE(again.IsSkinOpened(2, 7));
  // Stops the test on null, because the next line dereferences the pointer. A car without skins,
  // such as car 2 below, must give null and not an empty list.
  ASSERT_NE(again.FindSkinsOpenedByCar(4), nullptr);
  EXPECT_EQ(*again.FindSkinsOpenedByCar(4), (std::vector<int32_t>{7, 8}));
  EXPECT_EQ(again.FindSkinsOpenedByCar(2), nullptr);
}

TEST_F(SkinsStore, ADamagedRecordReadsAsEmpty) {
  for (const char* bad : {"{not json", "[1,2]", R"({"skins":"x"})", R"({"skins":[{"carId":"a"}]})",
                          R"({"skins":[{"carId":1,"skinIds":["x"]}]})"}) {
    engine::Prefs::SetString(SkinsCarSave::kKey, bad);
    SkinsCarSave::Reset();
    // Has to exist before GetSave, since the load inside that call is what reports the damaged
    // text.
    testio::LogCapture log;
    SkinsCarSave& save = SkinsCarSave::GetSave();
    EXPECT_TRUE(save.skins.empty()) << bad;
    EXPECT_TRUE(save.newSkins.empty()) << bad;
    EXPECT_EQ(log.Count(engine::LogLevel::Error, {"SkinsSave"}), 1) << bad;
    // The store works on: the next skin replaces the damaged text.
    save.SkinOpen(1, 1);
    EXPECT_TRUE(SkinsCarSave::FromJson(engine::Prefs::GetString(SkinsCarSave::kKey)).has_value()) << bad;
  }
}

// An accepted name ends in two parts with a number each, and letters before a number are optional:
// x_7_2 gives car 7, skin 2. Skin_car7_skin2b fails because something follows the digits.
TEST(SkinPickUp, TheNameNamesTheCarAndTheSkin) {
  struct Case {
    const char* name;
    bool valid;
    int car, skin;
  } cases[] = {
      {"Skin_car7_skin2", true, 7, 2}, {"Gift_car12_skin3", true, 12, 3},  {"x_7_2", true, 7, 2},
      {"Skin_car7", false, 0, 0},      {"Skin_car7_skin2_x", false, 0, 0}, {"Skin_carX_skin2", false, 0, 0},
      {"Skin_car7_skin", false, 0, 0}, {"Skin_car7_skin2b", false, 0, 0},
  };
  for (auto& c : cases) {
    auto ref = Gameplay::SkinOnMap::ParseName(c.name);
    ASSERT_EQ(ref.has_value(), c.valid) << c.name;
    // Rejected names end here; the zeros in their rows are only filler and are not compared.
    if (!ref) continue;
    EXPECT_EQ(ref->carId, c.car) << c.name;
    EXPECT_EQ(ref->skinId, c.skin) << c.name;
  }
}

}  // namespace
