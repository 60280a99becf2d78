// The garage on the shipped menu over the built-in catalogue: one tile per car in catalogue
// order, the tiles' numbers, stars and shard counter, the sorts (stars with shards breaking ties,
// power twice, level, power again), the class filter, a reopening that resets the filter but keeps
// a reversed sort, the total power, a tile's tap, and the grid on screen.
#include <gtest/gtest.h>

#include <algorithm>

#include "data/CarTables.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "garage/CarInfo.h"
#include "garage/screens/GarageView.h"
#include "garage/screens/WorkspaceView.h"
#include "support/io/LogCapture.h"
#include "support/menu/GameMenuFixture.h"

namespace {

using Menu::CarType;
using Menu::GarageView;

struct CarState {
  int tier, stars, shards, power, level, set, minStars;
};

class GarageViewTest : public menutest::GameMenuFixture {
 protected:
  void Load() {
    ASSERT_GE(catalogue.carInfos.size(), 6u);
    // The cars after the first six: not owned, no shards, no power (they sort last).
    for (size_t i = 6; i < catalogue.carInfos.size(); ++i) {
      auto& car = catalogue.carInfos[i];
      car.stars = 0;
      car.SetShards(0);
      car.SetPower(0);
    }
    // c0..c2 share a maximum of 5 stars; c3, c4 are not owned (short of their opening price of
    // 30, so no new-car popup); c5 has a maximum of 7.
    const CarState states[6] = {{3, 3, 5, 100, 3, 0, 1}, {3, 3, 9, 300, 1, 2, 1}, {3, 2, 40, 200, 2, 0, 1},
                                {0, 0, 7, 50, 0, 0, 2},  {0, 0, 12, 60, 0, 0, 2}, {5, 1, 0, 200, 5, 0, 1}};
    for (int i = 0; i < 6; ++i) {
      auto& car = catalogue.carInfos[static_cast<size_t>(i)];
      ids[i] = car.Id();
      car.stars = states[i].stars;
      car.SetShards(states[i].shards);
      car.SetPower(states[i].power);
      car.SetLevel(states[i].level);
      car.SetSet(states[i].set);
    }
    SetProfile(5, "Tester", "de");
    LoadMenu();
    // Each car's tier and opening stars, in its row of the car static table.
    auto& rows = dm->carStaticDatabase->listStaticSettings;
    for (int i = 0; i < 6; ++i) {
      auto row = std::find_if(rows.begin(), rows.end(), [&](const CarStatic& r) { return r.id == ids[i]; });
      if (row == rows.end()) {
        rows.push_back(CarStatic{});
        row = std::prev(rows.end());
        row->id = ids[i];
      }
      row->tier = states[i].tier;
      row->minStarsToOpen = states[i].minStars;
    }
    dm->carStarsUpPriceDatabase->listPricesStars = {{10, 0}, {20, 0}, {40, 0}, {80, 0}, {160, 0}, {320, 0}, {640, 0}};
    garage = dynamic_cast<GarageView*>(ui->GetViewController(Menu::ViewType::Garage));
    ASSERT_NE(garage, nullptr) << "the menu's garage is the real one";
  }
  void Open() {
    ui->OpenWindow(Menu::ViewType::Garage);
    Frames(30);
  }
  void Close() {
    ui->CloseWindow(Menu::ViewType::Garage, false);
    Frames(30);
  }
  // The shown tiles' catalogue indices in display order.
  std::vector<int> Order() const {
    std::vector<int> out;
    for (int id : garage->GetAvailableCarId())
      for (int i = 0; i < 6; ++i)
        if (ids[i] == id) out.push_back(i);
    return out;
  }
  std::string TileText(int index, const char* path) const {
    auto* t = garage->GetTransform().Find("Cars/Viewport/Content/Car" + std::to_string(ids[index]) + "/" + path);
    auto* text = t ? t->GetGameObject()->GetComponent<engine::Text>() : nullptr;
    return text ? text->GetText() : "<none>";
  }
  bool TileActive(int index, const char* path) const {
    auto* t = garage->GetTransform().Find("Cars/Viewport/Content/Car" + std::to_string(ids[index]) + "/" + path);
    return t && t->GetGameObject()->ActiveSelf();
  }
  int ids[6] = {};
  GarageView* garage = nullptr;
};

TEST_F(GarageViewTest, OneTilePerCarInCatalogueOrderWithItsNumbers) {
  Load();
  ASSERT_EQ(garage->Items().size(), catalogue.carInfos.size());
  for (size_t i = 0; i < catalogue.carInfos.size(); ++i)
    EXPECT_EQ(garage->Items()[i]->carId, catalogue.carInfos[i].Id()) << "catalogue order";
  Open();
  // An owned car: level, set + 1, power and its stars (shown up to its maximum, lit below its stars).
  EXPECT_EQ(TileText(1, "Level"), "1");
  EXPECT_EQ(TileText(1, "Set"), "3");
  EXPECT_EQ(TileText(1, "Power"), "300");
  EXPECT_TRUE(TileActive(1, "OpenBlock"));
  EXPECT_FALSE(TileActive(1, "LockBlock"));
  for (int s = 0; s < 7; ++s) EXPECT_EQ(TileActive(1, ("Stars/Star" + std::to_string(s)).c_str()), s < 5) << s;
  // A car not owned: greyed, with its shards over the opening price (stars 0 and 1: 10 + 20).
  EXPECT_TRUE(TileActive(3, "LockBlock"));
  EXPECT_TRUE(TileActive(3, "LockFade"));
  EXPECT_FALSE(TileActive(3, "OpenBlock"));
  EXPECT_FALSE(TileActive(3, "Power"));
  EXPECT_EQ(TileText(3, "LockBlock/Count"), "7/30");
  EXPECT_FALSE(TileActive(3, "Stars/Star0"));
  // The total power of every car, owned or not.
  auto* power = garage->GetTransform().Find("PowerObj/Value")->GetGameObject()->GetComponent<engine::Text>();
  EXPECT_EQ(power->GetText(), "910");
}

TEST_F(GarageViewTest, SortsByStarsPowerAndLevelInBothDirections) {
  Load();
  Open();
  enum Key { None, Power, Level };
  struct Step {
    const char* what;
    Key key;
    bool r;
    std::vector<int> order;
  } steps[] = {
      // The opening sort: higher maximum first, then stars, shards breaking ties; not owned by shards.
      {"stars on opening", None, false, {5, 1, 0, 2, 4, 3}},
      // Equal power (c5, c2) keeps the stars order.
      {"power", Power, true, {1, 5, 2, 0, 4, 3}},
      {"power turned", Power, true, {0, 2, 5, 1, 3, 4}},
      {"level starts descending", Level, true, {5, 0, 2, 1, 4, 3}},
      {"power again descending", Power, true, {1, 5, 2, 0, 4, 3}},
  };
  for (const auto& s : steps) {
    if (s.key == Power) garage->PowerFilterClick(s.r);
    if (s.key == Level) garage->LevelFilterClick(s.r);
    EXPECT_EQ(Order(), s.order) << s.what;
  }
  // The sort buttons' look follows: only power active, not reversed.
  EXPECT_FALSE(garage->SortElements()[0].isReverse);
}

TEST_F(GarageViewTest, ClassFilterHidesOthersWithoutReorderingAndReopeningResetsIt) {
  Load();
  Open();
  ASSERT_EQ(garage->FilterItems().size(), 7u);
  EXPECT_EQ(Menu::Garage::FilterElemItem::GetLocale(CarType::Non), "All");
  EXPECT_EQ(Menu::Garage::FilterElemItem::GetLocale(CarType::Sand), "Sand");
  garage->FilterClick();
  EXPECT_TRUE(garage->IsFilterOpened());
  auto* list = garage->GetTransform().Find("Sortings/Filter/List");
  EXPECT_TRUE(list->GetGameObject()->ActiveSelf());
  ASSERT_EQ(list->ChildCount(), 7);
  EXPECT_EQ(list->GetChild(5)->GetGameObject()->Name(), "Sand");

  const auto before = garage->Items();
  garage->FilterSelect(catalogue.carInfos[4].carType);
  EXPECT_EQ(Order(), std::vector<int>{4});
  EXPECT_EQ(garage->Items(), before) << "filtering keeps the order";
  garage->FilterSelect(CarType::Non);
  EXPECT_EQ(Order(), (std::vector<int>{5, 1, 0, 2, 4, 3}));

  // A reversed stars sort survives a reopening; the filter goes back to "All".
  garage->FilterSelect(catalogue.carInfos[4].carType);
  garage->StarsFilterClick(true);
  ASSERT_TRUE(garage->SortElements()[2].isReverse);
  Close();
  Open();
  EXPECT_EQ(garage->SelectedCarType(), CarType::Non);
  EXPECT_FALSE(garage->IsFilterOpened());
  EXPECT_TRUE(garage->SortElements()[2].isReverse);
  EXPECT_EQ(garage->GetAvailableCarId().size(), catalogue.carInfos.size());
  EXPECT_EQ(Order().front(), 2) << "ascending stars: the fewest stars of the lowest maximum first";
}

TEST_F(GarageViewTest, TileTapOpensTheWorkspaceOnThatCarUnderTheGaragesParent) {
  Load();
  Open();
  auto* tile = garage->Items()[1];
  const int id = tile->carId;
  tile->CarClick();
  tile->CarClick();  // a second tap while the first is under way is ignored
  Frames(30);
  auto* workspace = dynamic_cast<WorkspaceView*>(ui->GetViewController(Menu::ViewType::Workspace));
  ASSERT_NE(workspace, nullptr);
  EXPECT_TRUE(workspace->IsOpened());
  EXPECT_FALSE(garage->IsOpened());
  ASSERT_NE(workspace->OpenInfo(), nullptr);
  EXPECT_EQ(workspace->OpenInfo()->clickCarId, id);
}

TEST_F(GarageViewTest, GridOnScreen) {
  auto& renderer = engine::Renderer::Install(*rt);
  Load();
  Open();
  Frames(30);
  const std::string dir = std::getenv("RACING_TEST_TMP") ? std::getenv("RACING_TEST_TMP") : "/tmp";
  ASSERT_TRUE(renderer.SaveScreenshot(dir + "/garage.png"));
  // The grid's first row (y up from the bottom; its top at 550, tiles 150 high): six tiles 204
  // apart from x 20 in the opening's stars order. Three owned cars on their slate background,
  // c2 (40 shards, a star-up possible) shining, the two not owned under the dark lock fade.
  engine::Color c;
  const int y = 550 - 75 + 25;
  std::string row;
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(renderer.ReadPixel(45 + 204 * i, y, c));
    if (std::abs(c.r - 0x45 / 255.f) < 0.04f && std::abs(c.b - 0x64 / 255.f) < 0.04f) row += 'o';
    else if (c.r > 0.9f && c.g > 0.9f && c.b < 0.75f) row += 's';
    else if (c.r < 0.2f && c.g < 0.2f && c.b < 0.2f) row += 'l';
    else row += '?';
  }
  EXPECT_EQ(row, "ooosll");
}

}  // namespace
