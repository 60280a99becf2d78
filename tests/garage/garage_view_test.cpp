// The garage on the shipped menu over the built-in catalogue: one authored tile per car the garage
// collects (not the tutorial race's buggies), the tiles' names, numbers, stars and shard counter,
// the sorts (stars with shards breaking ties, power twice, level, power again), the class filter
// and the full filter, a reopening that resets the filter but keeps a reversed sort, the tiles'
// reveal one after another with the garage locked until the last, the total power, a tile's tap,
// and the grid on screen.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/Localizer.h"
#include "data/CarTables.h"
#include "data/HelperWindowsDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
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
    Frames(60);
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
  Menu::Garage::Sortings& Sorts() const { return *garage->Sorts(); }
  bool Reversed(Menu::SortCarType key) const { return Sorts().Element(key)->isReverse; }
  int ids[6] = {};
  GarageView* garage = nullptr;
};

bool IsTutorialBuggy(int id) { return id % 1000 == 5 && id >= 1005 && id <= 6005; }

TEST_F(GarageViewTest, OneTilePerCollectedCarInCatalogueOrderWithItsNumbers) {
  Load();
  // Authored in catalogue order; the tutorial race's buggies stay in the catalogue only.
  std::vector<int> expected, tiles;
  for (auto& car : catalogue.carInfos)
    if (!IsTutorialBuggy(car.Id())) expected.push_back(car.Id());
  for (auto* item : garage->Items()) tiles.push_back(item->carId);
  EXPECT_EQ(tiles, expected);
  EXPECT_LT(expected.size(), catalogue.carInfos.size()) << "the catalogue keeps the buggies";
  EXPECT_NE(std::find(tiles.begin(), tiles.end(), 5001), tiles.end()) << "the restored tutorial car has its tile";
  Localizer::ChangeLanguage(Localizer::Lang::DE);
  Open();
  // The name is the catalogue's name looked up in the player's language.
  EXPECT_EQ(TileText(0, "Body/Name"), "Nashorn");
  Localizer::ChangeLanguage(Localizer::Lang::EN);
  // An owned car: level, set + 1, power and its stars (shown up to its maximum, lit below its stars).
  EXPECT_EQ(TileText(1, "Body/Level"), "1");
  EXPECT_EQ(TileText(1, "Body/Set"), "3");
  EXPECT_EQ(TileText(1, "Body/Power"), "300");
  EXPECT_TRUE(TileActive(1, "Body/OpenBlock"));
  EXPECT_FALSE(TileActive(1, "Body/LockBlock"));
  for (int s = 0; s < 7; ++s) EXPECT_EQ(TileActive(1, ("Body/Stars/Star" + std::to_string(s)).c_str()), s < 5) << s;
  // A car not owned: greyed, with its shards over the opening price (stars 0 and 1: 10 + 20).
  EXPECT_TRUE(TileActive(3, "Body/LockBlock"));
  EXPECT_TRUE(TileActive(3, "Body/LockFade"));
  EXPECT_FALSE(TileActive(3, "Body/OpenBlock"));
  EXPECT_FALSE(TileActive(3, "Body/Power"));
  EXPECT_EQ(TileText(3, "Body/LockBlock/Count"), "7/30");
  EXPECT_FALSE(TileActive(3, "Body/Stars/Star0"));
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
    if (s.key == Power) Sorts().PowerFilterClick(s.r);
    if (s.key == Level) Sorts().LevelFilterClick(s.r);
    EXPECT_EQ(Order(), s.order) << s.what;
  }
  // The sort buttons' look follows: only power active, not reversed.
  EXPECT_FALSE(Reversed(Menu::SortCarType::Power));
  EXPECT_EQ(Sorts().LastFilter(), Menu::SortCarType::Power);
}

// A German player reads the classes as the new-car popup names them; the choices keep their
// object names (a language change reloads the menu, so the list is built in the new language).
TEST_F(GarageViewTest, TheClassFilterSpeaksThePlayersLanguage) {
  Load();
  Localizer::ChangeLanguage(Localizer::Lang::DE);
  EXPECT_EQ(Menu::FilterElemItem::GetLocale(CarType::Non), "Alle");
  EXPECT_EQ(Menu::FilterElemItem::GetLocale(CarType::Swamp), "Sumpf");
  EXPECT_EQ(Menu::FilterElemItem::ChoiceName(CarType::Swamp), "Swamp");
  EXPECT_EQ(Menu::FilterElemItem::ChoiceName(CarType::Non), "All");
  Localizer::ChangeLanguage(Localizer::Lang::EN);
}

TEST_F(GarageViewTest, ClassFilterHidesOthersWithoutReorderingAndReopeningResetsIt) {
  Load();
  Open();
  auto& dropdown = *Sorts().Dropdown();
  ASSERT_EQ(dropdown.items.size(), 7u);
  EXPECT_EQ(Menu::FilterElemItem::GetLocale(CarType::Non), "All");
  EXPECT_EQ(Menu::FilterElemItem::GetLocale(CarType::Sand), "Sand");
  Sorts().FilterClick();
  EXPECT_TRUE(dropdown.isOpened);
  auto* list = garage->GetTransform().Find("Sortings/Filter/List");
  EXPECT_TRUE(list->GetGameObject()->ActiveSelf());
  ASSERT_EQ(list->ChildCount(), 7);
  EXPECT_EQ(list->GetChild(5)->GetGameObject()->Name(), "Sand");

  const auto before = garage->Items();
  // A tap on a choice: the main text takes it, the choice is no longer clickable.
  const CarType type = catalogue.carInfos[4].carType;
  dropdown.items[static_cast<size_t>(type)]->OnClick();
  EXPECT_EQ(dropdown.selectedCarType, type);
  EXPECT_EQ(dropdown.mainText->GetText(), Menu::FilterElemItem::GetLocale(type));
  EXPECT_FALSE(dropdown.items[static_cast<size_t>(type)]->button->IsInteractable());
  EXPECT_TRUE(dropdown.items[0]->button->IsInteractable());
  std::vector<int> shown;
  for (int id : garage->GetAvailableCarId())
    if (catalogue.GetCarInfoAtId(id)->carType != type) shown.push_back(id);
  EXPECT_TRUE(shown.empty()) << "only that class shows";
  EXPECT_EQ(Order(), std::vector<int>{4});
  EXPECT_EQ(garage->Items(), before) << "filtering keeps the order";
  Sorts().FilterSelect(CarType::Non);
  EXPECT_EQ(Order(), (std::vector<int>{5, 1, 0, 2, 4, 3}));

  // A reversed stars sort survives a reopening; the filter goes back to "All".
  Sorts().FilterSelect(type);
  Sorts().StarsFilterClick(true);
  ASSERT_TRUE(Reversed(Menu::SortCarType::Stars));
  Close();
  Open();
  EXPECT_EQ(dropdown.selectedCarType, CarType::Non);
  EXPECT_FALSE(dropdown.isOpened);
  EXPECT_TRUE(Reversed(Menu::SortCarType::Stars));
  EXPECT_EQ(garage->GetAvailableCarId().size(), garage->Items().size());
  EXPECT_EQ(Order().front(), 2) << "ascending stars: the fewest stars of the lowest maximum first";
}

TEST_F(GarageViewTest, FullFilterShowsIdsOrClassPlusTheIgnoreList) {
  Load();
  Open();
  auto& list = *garage->List();
  using Ids = std::optional<std::vector<int32_t>>;
  const CarType sand = catalogue.GetCarInfoAtId(ids[4])->carType;
  struct Case {
    const char* what;
    CarType type;
    Ids ids, ignore;
    std::vector<int> shown;  // catalogue indices among the first six
  } cases[] = {
      {"ids", CarType::ID, std::vector<int32_t>{ids[0], ids[3]}, std::nullopt, {0, 3}},
      {"ids and ignore", CarType::ID, std::vector<int32_t>{ids[0]}, std::vector<int32_t>{ids[5]}, {5, 0}},
      {"ID without a list is a class of its own", CarType::ID, std::nullopt, std::nullopt, {}},
      {"class plus ignore", sand, std::nullopt, std::vector<int32_t>{ids[1]}, {1, 4}},
      {"all", CarType::Non, std::nullopt, std::nullopt, {5, 1, 0, 2, 4, 3}},
  };
  for (const auto& c : cases) {
    list.SetFilter(c.type, c.ids, c.ignore, Menu::MissionPrepareType::Event, std::vector<int32_t>{ids[0]});
    EXPECT_EQ(Order(), c.shown) << c.what;
  }
}

TEST_F(GarageViewTest, TilesAreRevealedOneAfterAnotherAndTheGarageStaysLockedUntilTheLast) {
  Load();
  ui->OpenWindow(Menu::ViewType::Garage);
  Frames(2);
  auto bodies = [&] {
    int on = 0;
    for (auto* item : garage->Items())
      if (item->animationGI->ActiveSelf()) ++on;
    return on;
  };
  EXPECT_EQ(bodies(), 0) << "hidden while the garage fades in";
  EXPECT_TRUE(garage->IsViewLock());
  // The fade's end starts the reveal; then one more tile every 0.05 s.
  int frames = 0;
  while (bodies() == 0 && frames++ < 120) Frames(1, 0.01);
  ASSERT_EQ(bodies(), 1);
  EXPECT_TRUE(garage->List()->IsAnimating());
  Frames(6, 0.01);
  EXPECT_EQ(bodies(), 2);
  EXPECT_TRUE(garage->IsViewLock()) << "a tap waits for the last tile";
  garage->Items()[0]->CarClick();
  Frames(2, 0.01);
  EXPECT_TRUE(garage->IsOpened()) << "the tap during the reveal was ignored";
  Frames(100, 0.01);
  EXPECT_FALSE(garage->List()->IsAnimating());
  EXPECT_EQ(bodies(), static_cast<int>(garage->Items().size()));
  EXPECT_FALSE(garage->IsViewLock());
}

TEST_F(GarageViewTest, TileTapOpensTheWorkspaceOnThatCarUnderTheGaragesParent) {
  Load();
  Open();
  auto* tile = garage->Items()[1];
  const int id = tile->carId;
  ASSERT_FALSE(garage->IsViewLock()) << "every tile is shown";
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
  // Here the lobby stays open under the garage: its hint's skip-hints button would cover the grid.
  dm->helperDatabase->SkipAllSteps();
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
