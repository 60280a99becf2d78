// The seasonal week: the lobby's button working the week out from the shop's seasonal offers
// (before, on each day, in a gap, after, and without a day-1 offer), its countdown, the popup
// offered once per run, and the popup's day tiles and day offer in the shipped menu.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Timer.h"
#include "data/ShopEventTables.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "garage/CarInfo.h"
#include "modes/seasonal/HalloweenBtnLB.h"
#include "modes/seasonal/PopupHalloween.h"
#include "support/io/LogCapture.h"
#include "support/menu/GameMenuFixture.h"

namespace {

using Menu::Halloween::HalloweenWeek;
using Menu::Static::Proposal;

// Checks the seasonal week at two levels. The first test hands hand-built offers and an explicit
// time to the static week calculation and reads back the day, the seconds left, the popup flag and
// the day's offer. The other tests put such offers into the shop database, load the menu, and
// check that the lobby button and the popup show the same shared state. That state is static and
// outlives a test, so the fixture resets it before and after each one. Load has to run before the
// button or popup pointers are used.
constexpr int32_t kDay = 86400;
// The fixture's clock: 2023-11-14 22:13:20 UTC.
constexpr int32_t kNow = 1'700'000'000;

Menu::LootElementPtr Element(Menu::ResType type, int32_t id, int32_t count) {
  auto e = std::make_shared<Menu::LootElement>();
  e->resType = type;
  e->elId = id;
  e->elCount = count;
  return e;
}

// Builds one day's offer, open from start for length seconds. Days 1 to 6 carry shards of the car
// whose id is the day number, ten per day number, plus 50 gold and 20 fuel, so day 3 gives 30
// shards of car 3. Day 7 carries a single chest and no shards, which is what later switches the
// popup from its car panel to its chest panel.
Proposal Offer(int32_t day, int32_t start, int32_t length = kDay) {
  Proposal p;
  p.marketID = "seasonal_day" + std::to_string(day);
  p.staticOptions.modID = HalloweenBtnLB::kSeasonalModId;
  // The day number travels in subModID; the first test compares it with the computed day to prove
  // that the right offer was picked.
  p.staticOptions.subModID = day;
  p.staticOptions.startTime = start;
  // The finish second no longer belongs to the day: with 86400 seconds a day ends exactly when the
  // next begins, so neighbouring days neither overlap nor leave a hole. The cases below rely on
  // it, with one second left at the week's last second and a finished week one second later.
  p.staticOptions.finishTime = start + length;
  if (day < 7) {
    p.loot->AddRes(Element(Menu::ResType::Shard, day, 10 * day));
    p.loot->AddRes(Element(Menu::ResType::Gold, 0, 50));
    p.loot->AddRes(Element(Menu::ResType::Benzin, 0, 20));
  } else {
    p.loot->AddRes(Element(Menu::ResType::Chest1, 0, 1));
  }
  return p;
}

/// Seven days from start, leaving out one day (0: none).
std::vector<Proposal> Week(int32_t start, int32_t skip = 0) {
  std::vector<Proposal> week;
  // A skipped day leaves a hole and does not shift the days after it. With day 4 left out, day 5
  // still starts four full days after start.
  for (int d = 1; d <= 7; ++d)
    if (d != skip) week.push_back(Offer(d, start + (d - 1) * kDay));
  return week;
}

TEST(SeasonalWeek, StateBeforeOnEachDayInAGapAndAfter) {
  struct Case {
    const char* name;
    std::vector<Proposal> offers;
    // Absolute time in seconds, passed straight to the calculation, so this test needs neither the
    // menu nor the fixture's clock.
    int64_t now;
    HalloweenWeek day;
    // Seconds to the week's start while it is still to come, seconds to the end of the day while
    // one runs, and 0 once the state is finished.
    int32_t left;
    bool popupStillOffered;
  };
  const int32_t start = kNow;
  // The gap case sits 10 seconds after day 3 ended with day 4 missing: it counts as finished and
  // withdraws the popup although day 5 is still ahead. The next case, 10 seconds into day 5, is
  // live again with 86400 - 10 = 86390 seconds left.
  std::vector<Case> cases = {
      {"an hour before", Week(start), start - 3600, HalloweenWeek::soon, 3600, true},
      {"the week's last second", Week(start), start + 7 * kDay - 1, HalloweenWeek::day7, 1, true},
      {"after the week", Week(start), start + 7 * kDay, HalloweenWeek::finished, 0, false},
      {"in the gap of day 4", Week(start, 4), start + 3 * kDay + 10, HalloweenWeek::finished, 0, false},
      {"day 5 after the gap", Week(start, 4), start + 4 * kDay + 10, HalloweenWeek::day5, kDay - 10, true},
      {"no offers at all", {}, start, HalloweenWeek::finished, 0, false},
  };
  // Each day is probed 100 seconds after it starts, which leaves 86300 seconds. The cast needs the
  // enum values day1 to day7 to equal 1 to 7.
  for (int d = 1; d <= 7; ++d)
    cases.push_back(
        {"day", Week(start), start + (d - 1) * kDay + 100, static_cast<HalloweenWeek>(d), kDay - 100, true});
  // Without a day-1 offer the week starts at the earliest seasonal start.
  auto noFirst = Week(start, 1);
  // Leaving out day 1 moves the week's start to day 2, one day after start. Ten seconds after
  // start the week is therefore still to come, with 86390 seconds to wait.
  cases.push_back({"no day 1, before day 2", noFirst, start + 10, HalloweenWeek::soon, kDay - 10, true});
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.now - start));
    // The results are static and a finished case leaves the popup flag false, while later cases
    // expect it true, so each case begins as a new run.
    HalloweenBtnLB::ResetRun();
    HalloweenBtnLB::ComputeWeek(c.offers, HalloweenBtnLB::WeekStart(c.offers), c.now);
    EXPECT_EQ(HalloweenBtnLB::currentDay, c.day);
    EXPECT_EQ(HalloweenBtnLB::leftTime, c.left);
    EXPECT_EQ(HalloweenBtnLB::isShowPopup, c.popupStillOffered);
    // The range check relies on the enum order: soon and finished must both lie outside day1 to
    // day7. An offer is expected to be stored just while a day is running, not while waiting for
    // the week.
    const bool live = c.day >= HalloweenWeek::day1 && c.day <= HalloweenWeek::day7;
    // This has to be an ASSERT, because the next step reads through the optional and must not be
    // reached when it is empty.
    ASSERT_EQ(HalloweenBtnLB::proposal.has_value(), live);
    if (live) {
      EXPECT_EQ(HalloweenBtnLB::proposal->staticOptions.subModID, static_cast<int>(c.day));
    }
  }
  EXPECT_EQ(HalloweenBtnLB::WeekStart({}), std::nullopt);
  EXPECT_EQ(HalloweenBtnLB::WeekStart(noFirst), start + kDay);
}

class SeasonalMenuTest : public menutest::GameMenuFixture {
 protected:
  void SetUp() override {
    GameMenuFixture::SetUp();
    HalloweenBtnLB::ResetRun();
  }
  void TearDown() override {
    HalloweenBtnLB::ResetRun();
    GameMenuFixture::TearDown();
  }
  // Puts the offers into the shop database before the menu loads, so that the button already finds
  // them when it first works out the week. It then makes sure the lobby is open and fetches the
  // button and the popup from the scene. The popup is looked up with a dynamic_cast, so a missing
  // view and a view of another type both fail at the last check.
  void Load(const std::vector<Proposal>& offers) {
    for (const auto& p : offers) dm->shopStaticDatabase->SetProposal(p);
    SetProfile(5, "Tester", "de");
    LoadMenu();
    auto* lobby = ui->GetViewController(Menu::ViewType::Lobby);
    ASSERT_NE(lobby, nullptr);
    if (!lobby->IsOpened()) ui->OpenWindow(Menu::ViewType::Lobby);
    Frames(2);
    auto* t = lobby->GetTransform().Find("ChestsBlock/SeasonalButton");
    ASSERT_NE(t, nullptr);
    button = t->GetGameObject()->GetComponent<HalloweenBtnLB>();
    ASSERT_NE(button, nullptr);
    popup = dynamic_cast<Menu::Halloween::PopupHalloween*>(ui->GetViewController(Menu::ViewType::HalloweenPopup));
    ASSERT_NE(popup, nullptr) << "the menu holds the seasonal popup";
  }
  // Finds an object below the popup by its path and gives null when the path does not exist, which
  // Shown and TextAt turn into false and a marker text.
  engine::GameObject* Part(const std::string& path) const {
    auto* t = popup->GetTransform().Find(path);
    return t ? t->GetGameObject() : nullptr;
  }
  // Looks at the object's own active flag and not at its parents. While the popup waits for the
  // week, the car and chest panels must therefore be switched off themselves, not merely sit under
  // a hidden parent. A path that does not exist also counts as not shown.
  bool Shown(const std::string& path) const {
    auto* g = Part(path);
    return g && g->ActiveSelf();
  }
  // The marker text keeps a missing object or a missing text component apart from a label that is
  // there but empty.
  std::string TextAt(const std::string& path) const {
    auto* g = Part(path);
    auto* t = g ? g->GetComponent<engine::Text>() : nullptr;
    return t ? t->GetText() : "<none>";
  }
  // Both pointers belong to the scene and stay null until Load has run; the once-per-run test uses
  // a null popup as the sign that the menu is not loaded yet.
  HalloweenBtnLB* button = nullptr;
  Menu::Halloween::PopupHalloween* popup = nullptr;
};

TEST_F(SeasonalMenuTest, TheButtonCountsDownItsDayAndHidesOnceTheWeekIsOver) {
  // The week began two days and 100 seconds ago, so day 3 is running and has 86400 - 100 = 86300
  // seconds left.
  Load(Week(kNow - 2 * kDay - 100));
  EXPECT_TRUE(button->GetGameObject()->ActiveSelf());
  EXPECT_EQ(HalloweenBtnLB::currentDay, HalloweenWeek::day3);
  const auto* timer = button->GetTransform().Find("Timer")->GetGameObject()->GetComponent<engine::Text>();
  const auto* shadow = button->GetTransform().Find("TimerShadow")->GetGameObject()->GetComponent<engine::Text>();
  EXPECT_EQ(timer->GetText(), Timer::GetTimerFormat(kDay - 100));
  EXPECT_EQ(shadow->GetText(), timer->GetText());

  // The tick follows the clock into the next day, then past the week.
  clock->Advance(int64_t{kDay} * 1000);
  // The clock now stands three days and 100 seconds after the start. The tick is fired by hand,
  // and one tick has to be enough to move both the shared state and the label on.
  Timer::onTick.Invoke();
  EXPECT_EQ(HalloweenBtnLB::currentDay, HalloweenWeek::day4);
  EXPECT_EQ(timer->GetText(), Timer::GetTimerFormat(HalloweenBtnLB::leftTime));
  // Five more days put the clock eight days and 100 seconds after the start, beyond the seven days
  // of offers. Advance counts in milliseconds.
  clock->Advance(5LL * kDay * 1000);
  Timer::onTick.Invoke();
  EXPECT_EQ(HalloweenBtnLB::currentDay, HalloweenWeek::finished);
  EXPECT_FALSE(button->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(HalloweenBtnLB::isShowPopup);
  HalloweenBtnLB::OpenHalloweenPopup();
  EXPECT_FALSE(popup->IsOpened()) << "the week is over: no popup after a chest";
}

TEST_F(SeasonalMenuTest, ThePopupIsOfferedOncePerRun) {
  struct Case {
    bool clickFirst;
    // How many of the three chest openings bring up the popup: one when nothing has opened it yet,
    // none when a click on the button has already used up the offer of this run.
    int opensByChests;
  } cases[] = {{false, 1}, {true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clickFirst ? "button first" : "chests only");
    HalloweenBtnLB::ResetRun();
    // The menu is loaded on the first pass alone; the second case starts a new run with ResetRun
    // on the same scene. The week is still an hour away, which shows that the popup is offered
    // before the first day too.
    if (!popup) Load(Week(kNow + 3600));
    if (c.clickFirst) {
      button->OnClick();
      ASSERT_TRUE(popup->IsOpened());
      ui->CloseWindow(Menu::ViewType::HalloweenPopup, false);
    }
    int opens = 0;
    for (int chest = 0; chest < 3; ++chest) {
      HalloweenBtnLB::OpenHalloweenPopup();
      if (popup->IsOpened()) ++opens;
      // The popup is closed after each chest, so an IsOpened on the next pass means that it was
      // opened again and not that it was left open.
      ui->CloseWindow(Menu::ViewType::HalloweenPopup, false);
    }
    EXPECT_EQ(opens, c.opensByChests);
    // The button still opens it on a click.
    button->OnClick();
    EXPECT_TRUE(popup->IsOpened());
    ui->CloseWindow(Menu::ViewType::HalloweenPopup, false);
  }
}

TEST_F(SeasonalMenuTest, TilesAndScreensBeforeTheWeekOnDayThreeAndOnDaySeven) {
  // Tile d's cross, glow and inner background, and whether the screens show.
  struct Case {
    // Seconds from the week's start, negative before it. The week starts an hour after the
    // fixture's clock, so -3600 is the clock's present moment.
    int64_t offsetFromStart;
    HalloweenWeek day;
    bool wait, carOffer, chest;
  } cases[] = {{-3600, HalloweenWeek::soon, true, false, false},
               {2 * kDay + 5, HalloweenWeek::day3, false, true, false},
               {6 * kDay + 5, HalloweenWeek::day7, false, false, true}};
  const int32_t start = kNow + 3600;
  Load(Week(start));
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.day));
    // The state is set for the wanted moment without moving the clock, and before the popup opens,
    // so that the popup comes up with this day. It reuses the offers and the start that the button
    // itself read from the shop.
    HalloweenBtnLB::ComputeWeek(button->Proposals(), button->StartEventTime(), start + c.offsetFromStart);
    ui->OpenWindow(Menu::ViewType::HalloweenPopup);
    ASSERT_TRUE(popup->IsOpened());
    EXPECT_EQ(Shown("Panel/Wait"), c.wait);
    EXPECT_EQ(Shown("Panel/Offer"), !c.wait);
    EXPECT_EQ(Shown("Panel/Offer/Car"), c.carOffer);
    EXPECT_EQ(Shown("Panel/Offer/Chest"), c.chest);
    // The day's offer has no price or button: a line says how long it stands and where not sold.
    if (!c.wait) {
      EXPECT_TRUE(Part("Panel/Offer/Note/Text")->ActiveInHierarchy());
      EXPECT_EQ(TextAt("Panel/Offer/Note/Text"), Localizer::GetTextLocalize("seasonal_day_note"));
    }
    EXPECT_EQ(TextAt("Panel/Timer/Text"), Timer::GetTimerFormat(HalloweenBtnLB::leftTime));
    if (!c.wait) {
      const int current = static_cast<int>(c.day);
      // With day 3 running, tiles 1 and 2 carry the cross, tile 3 the glow, and tiles 4 to 7 the
      // inner background. The cross is a whole object switched on or off, while glow and inner
      // background are images enabled on objects that stay.
      for (int d = 1; d <= 7; ++d) {
        SCOPED_TRACE("tile " + std::to_string(d));
        const std::string tile = "Panel/Offer/Days/Day" + std::to_string(d);
        EXPECT_EQ(TextAt(tile + "/Bg/Text"), "Day " + std::to_string(d));
        EXPECT_EQ(Shown(tile + "/Cross"), d < current);
        EXPECT_EQ(Part(tile + "/Glow")->GetComponent<engine::Image>()->Enabled(), d == current);
        EXPECT_EQ(Part(tile + "/Bg/Inner")->GetComponent<engine::Image>()->Enabled(), d > current);
        const engine::Color bg = Part(tile + "/Bg")->GetComponent<engine::Image>()->GetColor();
        // Tile 1 serves as the sample of the past colour, which works because both offer cases lie
        // after day 1. A case for day 1 itself would need another sample, since tile 1 would then
        // be today's tile.
        const engine::Color past = Part("Panel/Offer/Days/Day1/Bg")->GetComponent<engine::Image>()->GetColor();
        if (d < current) {
          EXPECT_EQ(bg, past);
        } else {
          EXPECT_NE(bg, past) << "today and the days to come are not in the past tiles' colour";
        }
      }
    }
    if (c.carOffer) {
      EXPECT_EQ(popup->CarId(), 3) << "day 3 sells the shards of car 3";
      EXPECT_EQ(TextAt("Panel/Offer/Car/Rewards/Shards"), "30");
      EXPECT_EQ(TextAt("Panel/Offer/Car/Rewards/Gold"), "50");
      EXPECT_EQ(TextAt("Panel/Offer/Car/Rewards/Fuel"), "20");
      EXPECT_TRUE(Shown("Panel/Offer/Car/Picture"));
      EXPECT_TRUE(Shown("Panel/Offer/Car/Stars"));
      auto* car = catalogue.GetCarInfoAtId(3);
      ASSERT_NE(car, nullptr);
      // The popup prefers the car's large icon and falls back to the default one when the
      // catalogue has no large icon for it.
      EXPECT_EQ(Part("Panel/Offer/Car/Picture")->GetComponent<engine::Image>()->Sprite(),
                car->LargeIcon().value_or(car->DefaultIcon()));
    }
    ui->CloseWindow(Menu::ViewType::HalloweenPopup, false);
  }
}

TEST_F(SeasonalMenuTest, AnOfferLackingPartsHidesThemAndAnUnknownCarShowsNoPicture) {
  Proposal odd = Offer(2, kNow - 10);
  // Replaces the whole loot list, so the gold and the shards of car 2 from Offer are gone. What
  // remains is 15 shards of a car the catalogue does not know and 5 fuel.
  odd.loot->resOnTypes = {Element(Menu::ResType::Shard, 987654, 15), Element(Menu::ResType::Benzin, 0, 5)};
  // Day 1 ends at the very second day 2 starts, 10 seconds ago, so exactly one offer is running.
  Load({Offer(1, kNow - kDay - 10), odd});
  ASSERT_EQ(HalloweenBtnLB::currentDay, HalloweenWeek::day2);
  // The capture starts after loading, so the single warning counted at the end comes from opening
  // the popup and not from the menu's start-up.
  testio::GameLogCapture log;
  ui->OpenWindow(Menu::ViewType::HalloweenPopup);
  ASSERT_TRUE(popup->IsOpened());
  EXPECT_FALSE(Shown("Panel/Offer/Car/Picture"));
  EXPECT_FALSE(Shown("Panel/Offer/Car/Stars"));
  EXPECT_EQ(popup->CarId(), -1);
  // The number of shards still appears although the car is unknown; picture, stars and car id are
  // what drop out.
  EXPECT_EQ(TextAt("Panel/Offer/Car/Rewards/Shards"), "15");
  EXPECT_FALSE(Shown("Panel/Offer/Car/Rewards/Gold")) << "no gold in the offer";
  EXPECT_TRUE(Shown("Panel/Offer/Car/Rewards/Fuel"));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, {"Seasonal offer"}), 1);
}

}  // namespace
