// The campaign's purchases on the shipped menu over a scripted transport: the instant-race and
// tries-purchase answers folded into the progress, the quests and the tournament; the gift-pass
// rows; the instant-race popup's affordable count, its request and win screen, and its detour to
// the buy-fuel popup; the buy-tries popup's price, purchases left and countdown, its purchase and
// the big offer when the gold is short.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Localizer.h"
#include "core/Timer.h"
#include "core/UIWidgets.h"
#include "data/CampaignTables.h"
#include "data/DataEnergy.h"
#include "data/DataManager.h"
#include "data/DataMoney.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/ui/ObjectPath.h"
#include "engine/ui/Text.h"
#include "modes/DataCompaignGifts.h"
#include "modes/DataCompain.h"
#include "modes/DataCompainHeroicTryReset.h"
#include "modes/DataCompainRaceAutoFinish.h"
#include "modes/DataTextQuest.h"
#include "modes/DataTournament.h"
#include "modes/campaign/CampaignPopups.h"
#include "support/core/StartupFixture.h"
#include "support/menu/GameMenuFixture.h"
#include "ui/FromRaceOpenInfo.h"
#include "ui/ModePopupInfos.h"
#include "ui/SharedPopupInfos.h"
#include "ui/UIManager.h"

namespace {

using engine::Json;
using Menu::ViewType;
using Menu::PopupTryReset::PopupMissionHeroTryReset;
using Menu::PopupTryReset::PopupMissionHeroTryResetOpenInfo;
using testnet::FakeWebClient;
using testnet::Reply;

// The gift-pass test finds rows whose `CampaignID` is 8 through this constant, so literal 8s in
// the scripted answers must stay in step with it.
constexpr int kMain = DataCompain::kMainCampaign;

// Shared ground for the tests below: data models taken from the data manager, a scripted web
// client, a loaded menu and a small seeded campaign. A test sets balances and `autoAnswer` or
// `triesAnswer`, triggers a request through a model or popup, runs some frames so the answer
// arrives, then checks models, labels and sent requests.
class CampaignPurchasesTest : public menutest::GameMenuFixture {
 protected:
  void SetUp() override {
    GameMenuFixture::SetUp();
    campaigns = dm->GetDataModel<DataCompain>();
    money = dm->GetDataModel<DataMoney>();
    energy = dm->GetDataModel<DataEnergy>();
    quests = dm->GetDataModel<DataTextQuest>();
    ASSERT_TRUE(campaigns && money && energy && quests);
    // The lambda captures `this` and reads the answer members when a request arrives, so a test
    // may change them between requests. It is installed before `LoadMenu` so that requests made
    // while the menu loads are answered too.
    web->responder = [this](const WebRequest& r) {
      if (r.url.find("/mission/auto") != std::string::npos) return Reply::Ok(autoAnswer);
      if (r.url.find("/mission/buytries") != std::string::npos) return Reply::Ok(triesAnswer);
      // The big offer asks for the market list: an empty one.
      if (r.url.find("_gzip") != std::string::npos) return Reply::Gz("{}");
      // Any other path gets an empty object, so unrelated requests succeed without adding data.
      return Reply::Ok("{}");
    };
    // The label checks compare against `Localizer::GetTextLocalize`, so the texts have to be
    // loaded before a popup is opened.
    ASSERT_NE(testsupport::LoadPackageLocalisation(), nullptr);
    SetProfile(5, "Tester", "de");
    LoadMenu();
    // Read once, and the base for the seeded reset times: tests give theirs as offsets from it,
    // 600 for a running countdown and -5 for one that has passed.
    now = Timer::ServerTimeNow();
    // Level 12 is the regular level. Levels 1003 and 1012 are heroic, but only 1003 starts with a
    // tries record, so a record later found on 1012 must have come from an answer.
    campaigns->ParseJson(Json{{"Campaigns",
                               {{{"ID", kMain},
                                 {"Levels",
                                  {{{"Lev", 12}, {"Stars", 2}},
                                   {{"Lev", 1003},
                                    {"Stars", 2},
                                    {"HeroicData", {{"TriesLeft", 2}, {"BuysToday", 0}, {"ResetTime", now + 600}}}},
                                   {{"Lev", 1012}, {"Stars", 2}}}}}}}});
    quests->ParseJson(
        Json{{"Quests", {{"ResetTime", now + 86400}, {"QuestData", Json::array({Quest(2), Quest(15)})}}}});
  }
  // An unfinished quest with 100 parts. The largest progress expected here is 18, so no quest
  // reaches its end and the count can be compared directly.
  static Json Quest(int id) {
    return {{"ID", id}, {"PartsAll", 100}, {"PartsCompleted", 0}, {"IsFinished", false}, {"Loot", Json::array()}};
  }
  /// The last request sent to that path.
  const WebRequest& LastTo(const std::string& path) {
    // Walks backwards so that repeated requests to one path yield the newest. On a miss the
    // failure is recorded and the last request of any kind is returned, because a reference has to
    // be bound to something.
    for (auto it = web->sent.rbegin(); it != web->sent.rend(); ++it)
      if ((*it)->url.find(path) != std::string::npos) return **it;
    ADD_FAILURE() << "nothing sent to " << path;
    return *web->sent.back();
  }
  // Dereferences the lookup directly, so it may only be asked for quests that `SetUp` or the test
  // has seeded, here 2 and 15.
  int Progress(int quest) { return quests->FindQuest(quest)->Progress(); }
  DataCompain::IMissionReadData* Mission(int level) { return campaigns->GetMission(kMain, level); }
  std::string Label(BaseView* v, const std::string& path) {
    auto* g = engine::FindRelative(*v->GetGameObject(), path);
    auto* t = g ? g->GetComponent<engine::Text>() : nullptr;
    return t ? t->GetText() : "<none>";
  }
  // Unlike `Label`, this has no fallback: the path must exist and carry a text component.
  engine::Color Colour(BaseView* v, const std::string& path) {
    return engine::FindRelative(*v->GetGameObject(), path)->GetComponent<engine::Text>()->GetColor();
  }
  // Asks for activity in the whole hierarchy, so a node under a hidden parent counts as not shown,
  // and so does a missing one.
  bool Shown(BaseView* v, const std::string& path) {
    auto* g = engine::FindRelative(*v->GetGameObject(), path);
    return g && g->ActiveInHierarchy();
  }
  // Opens the popup through the UI manager with the level's live mission record, then runs two
  // frames before handing it back. The result is null if the window is not of the expected type,
  // which the looping test asserts against.
  PopupInstantlyRace* OpenInstant(int level, std::function<void()> onClose = nullptr) {
    auto info = std::make_shared<PopupInstantlyRaceOpenInfo>();
    info->mission = Mission(level);
    info->onCloseCallback = std::move(onClose);
    auto* v = dynamic_cast<PopupInstantlyRace*>(ui->OpenWindow(ViewType::PopupInstantlyRace, info, nullptr));
    Frames(2);
    return v;
  }
  // `record` is passed on as a bare pointer, so it must outlive the popup's use of it. Callers
  // pass either the model's own record or a local that stays in scope until the popup has been
  // closed.
  PopupMissionHeroTryReset* OpenTries(int comp, int level, const EventData::HeroicData* record,
                                      std::function<void()> onReset = nullptr) {
    auto info = std::make_shared<PopupMissionHeroTryResetOpenInfo>();
    info->compID = comp;
    info->missionID = level;
    info->heroicData = record;
    info->eventLog = "compaign8_buyTries";
    info->onReset = std::move(onReset);
    auto* v =
        dynamic_cast<PopupMissionHeroTryReset*>(ui->OpenWindow(ViewType::PopupMissionHeroTryReset, info, nullptr));
    Frames(2);
    return v;
  }

  DataCompain* campaigns = nullptr;
  DataMoney* money = nullptr;
  DataEnergy* energy = nullptr;
  DataTextQuest* quests = nullptr;
  int64_t now = 0;
  // An empty object until a test scripts something else.
  std::string autoAnswer = "{}", triesAnswer = "{}";
};

// ---------------------------------------------------------------- the requests

TEST_F(CampaignPurchasesTest, InstantRaceAnswersAdvanceTheQuestsAndKeepTriesOrFailChangingNothing) {
  auto* race = dm->GetDataModel<DataCompainRaceAutoFinish>();
  // 22 is what remains of 40 fuel after three races at 6. The one-race and two-race cases reuse it
  // and also expect 22, which shows that the balance is taken from the answer and not computed
  // from the count.
  const std::string energyPart = R"("Energy":{"BenzCur":22,"BenzMax":30,"BenzNextTick":0},)";
  const std::string tries = R"("HeroicData":{"TriesLeft":1,"BuysToday":2,"ResetTime":77},)";
  const std::string loot = R"("Loot":[{"ID":2,"SubID":0,"Count":300}])";
  struct Case {
    const char* what;
    int comp, level, count;
    std::string body;
    bool success;
    // Expected progress after one answer. Quest 2 gains 1 per successful answer whatever the
    // count, while quest 15 gains the fuel cost: 3 races at 6 make 18, and a level that costs 0
    // adds nothing.
    int quest2, quest15;
  };
  const std::vector<Case> cases = {
      {"three regular races at cost 6", kMain, 12, 3, "{" + energyPart + R"("Powder":4,)" + tries + loot + "}", true, 1,
       18},
      {"heroic level keeps its tries", kMain, 1012, 1, "{" + energyPart + R"("Powder":4,)" + tries + loot + "}", true,
       1, 0},
      {"a level without a requirement row costs 0", 99, 1, 2, "{" + energyPart + R"("Powder":4,)" + loot + "}", true, 1,
       0},
      {"refused", kMain, 12, 1, R"({"error":"Not enough powder"})", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts both quests back to zero, so each case's numbers are absolute and do not build on the
    // case before.
    quests->ParseJson(
        Json{{"Quests", {{"ResetTime", now + 86400}, {"QuestData", Json::array({Quest(2), Quest(15)})}}}});
    // The starting balances differ from the answer's 4 and 22, so an applied answer and an ignored
    // one cannot look alike.
    money->SetPowder(9);
    energy->SetBenzCur(40);
    autoAnswer = c.body;
    race->LoadData(nullptr, {c.comp, c.level, int32_t{c.count}, Menu::MissionPrepareType::Compaign});
    Frames(5);
    EXPECT_EQ(FakeWebClient::Field(LastTo("/mission/auto"), "Count"), std::to_string(c.count));
    EXPECT_EQ(race->IsSuccess(), c.success);
    // Expected in every case, including the refusal and campaign 99, which is not seeded. No
    // answer carries a star count.
    EXPECT_EQ(race->resultStars, 2);
    EXPECT_EQ(money->Powder(), c.success ? 4 : 9);
    EXPECT_EQ(energy->BenzCur(), c.success ? 22 : 40);
    EXPECT_EQ(Progress(2), c.quest2);
    EXPECT_EQ(Progress(15), c.quest15);
  }
  // These values come from the second case, since the later ones bring no tries record. The first
  // case sent the same record for level 12, yet that level must still hold the default reset time.
  EXPECT_EQ(Mission(1012)->HeroicDataInfo().userTriesLeft, 1);
  EXPECT_EQ(Mission(1012)->HeroicDataInfo().buyedToday, 2);
  EXPECT_EQ(Mission(12)->HeroicDataInfo().resetTime, EventData::HeroicData().resetTime) << "a regular level has none";

  // A part-answer would pay without the price or charge without the reward. The model changes
  // nothing with one; the transport does not hand it on but asks again, with the same RequestID.
  const std::pair<const char*, std::string> parts[] = {
      {"no Energy", R"({"Powder":4,)" + tries + loot + "}"},
      {"no Powder", "{" + energyPart + tries + loot + "}"},
      {"no Loot", "{" + energyPart + R"("Powder":4})"},
  };
  // Feeds the model directly, bypassing the transport, so that its own refusal of a partial answer
  // is tested. Powder has to stay at 9, even where the body says 4.
  for (const auto& [what, body] : parts) {
    SCOPED_TRACE(what);
    money->SetPowder(9);
    race->ParseJson(Json::parse(body));
    EXPECT_FALSE(race->IsSuccess());
    EXPECT_EQ(money->Powder(), 9);
  }
  autoAnswer = parts[2].second;
  // Earlier cases have already sent to this path, so the retry is measured as a difference: one
  // first attempt plus one repeat gives `before + 2`.
  const int before = Sent("/mission/auto");
  race->LoadData(nullptr, {kMain, 12, int32_t{1}, Menu::MissionPrepareType::Compaign});
  Frames(5);
  // Taken before the wait, because afterwards `LastTo` finds the repeated request. Equal IDs show
  // that it is the same purchase asked for again and not a second one.
  const std::string requestId = FakeWebClient::Field(LastTo("/mission/auto"), "RequestID");
  Frames(90);  // the first back-off wait, a second
  EXPECT_EQ(Sent("/mission/auto"), before + 2);
  EXPECT_EQ(FakeWebClient::Field(LastTo("/mission/auto"), "RequestID"), requestId);
  EXPECT_EQ(money->Powder(), 9);
}

TEST_F(CampaignPurchasesTest, TriesAnswersSetTheGoldAndTheRecordTheTournamentsWithoutACampaign31) {
  auto* buy = dm->GetDataModel<DataCompainHeroicTryReset>();
  auto* tournament = dm->GetDataModel<DataTournament>();
  ASSERT_TRUE(buy && tournament);
  struct Case {
    const char* what;
    int comp, level;
    const char* body;
    bool success;
    int gold;
  };
  // The order matters: the first case sets the tries of level 1003 to 5 and the rest must leave
  // them there. The third offers 9 tries without a gold balance and is dropped whole, so gold
  // stays at 100 too.
  const Case cases[] = {
      {"a heroic level", kMain, 1003, R"({"Gold":70,"HeroicData":{"TriesLeft":5,"BuysToday":1,"ResetTime":99}})", true,
       70},
      {"without a tries record", kMain, 1003, R"({"Gold":60})", true, 60},
      {"without gold", kMain, 1003, R"({"HeroicData":{"TriesLeft":9,"BuysToday":3,"ResetTime":1}})", false, 100},
      {"refused", kMain, 1003, R"({"error":"Not enough gold"})", false, 100},
      {"the tournament", 31, 4, R"({"Gold":50,"HeroicData":{"TriesLeft":3,"BuysToday":1,"ResetTime":55}})", true, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Reset for each case, so 100 afterwards means the answer changed nothing.
    money->SetGold(100);
    triesAnswer = c.body;
    buy->LoadData(nullptr, {c.comp, c.level});
    Frames(5);
    EXPECT_EQ(FakeWebClient::Field(LastTo("/mission/buytries"), "CampaignID"), std::to_string(c.comp));
    EXPECT_EQ(FakeWebClient::Field(LastTo("/mission/buytries"), "Level"), std::to_string(c.level));
    EXPECT_EQ(buy->IsSuccess(), c.success);
    EXPECT_EQ(money->Gold(), c.gold);
    EXPECT_EQ(Mission(1003)->HeroicDataInfo().userTriesLeft, 5) << "only the first answer's record counts";
  }
  // The answer for campaign 31 lands in the tournament's own record. The loop after it checks that
  // no campaign 31 was created in the campaign model as a side effect.
  ASSERT_TRUE(tournament->data.heroicData);
  EXPECT_EQ(tournament->data.heroicData->userTriesLeft, 3);
  for (const auto& comp : campaigns->Compains()) EXPECT_NE(comp->CompaignId(), 31);
}

TEST_F(CampaignPurchasesTest, GiftPassRowsAreFoundByCampaignAndModeOnlyOnceRead) {
  auto* gifts = dm->GetDataModel<DataCompaignGifts>();
  auto* pass = dm->GetDataModel<DataCompaignGiftpass>();
  ASSERT_TRUE(gifts && pass);
  // Before anything has been parsed a lookup gives null, not an empty row.
  EXPECT_EQ(gifts->GetCompaignGifts(kMain, Menu::Compain::SeasonMode::Regular), nullptr);
  // Both rows share a campaign and differ in `IsHeroic`, so a lookup that ignored the mode would
  // return the wrong numbers for one of them.
  gifts->ParseJson(Json::parse(R"({"GiftPass":[{"CampaignID":8,"IsHeroic":0,"LootReceivedLevel":3,"CupsCollected":7},
                                               {"CampaignID":8,"IsHeroic":1,"LootReceivedLevel":1,"CupsCollected":2}]})"));
  const auto* heroic = gifts->GetCompaignGifts(kMain, Menu::Compain::SeasonMode::Heroic);
  ASSERT_NE(heroic, nullptr);
  EXPECT_EQ(heroic->cupsCollected, 2);
  EXPECT_EQ(gifts->GetCompaignGifts(kMain, Menu::Compain::SeasonMode::Regular)->lootReceivedLevel, 3);
  EXPECT_EQ(gifts->GetCompaignGifts(9, Menu::Compain::SeasonMode::Regular), nullptr);
  // Here `Loot` is a single object, where the race answers carry an array. Its ID 3 has to come
  // out as gold.
  pass->ParseJson(Json::parse(R"({"Loot":{"ID":3,"SubID":0,"Count":15}})"));
  EXPECT_TRUE(pass->IsSuccess());
  EXPECT_EQ(pass->Loot().resType, Menu::ResType::Gold);
  EXPECT_EQ(pass->Loot().elCount, 15);
}

// ---------------------------------------------------------------- the instant-race popup

TEST_F(CampaignPurchasesTest, InstantRacePopupOffersWhatPowderFuelAndTriesAllow) {
  struct Case {
    const char* what;
    int level, powder, fuel;
    int max;
  };
  // The maximum is the smallest of powder, affordable races and, on a heroic level, tries left.
  // With 7 powder and 40 fuel at 6 each, 40 / 6 gives 6 races, so fuel decides. With 5 fuel not
  // even one race fits and the result is 0.
  const Case cases[] = {{"7 powder, 40 fuel, cost 6", 12, 7, 40, 6},
                        {"a heroic level with 2 tries", 1003, 9, 100, 2},
                        {"no powder", 12, 0, 40, 0},
                        {"fuel short of one race", 12, 5, 5, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    money->SetPowder(c.powder);
    energy->SetBenzCur(c.fuel);
    auto* popup = OpenInstant(c.level);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->MaxCount(), c.max);
    EXPECT_EQ(Shown(popup, "Panel/Slider"), c.max > 0);
    // The labels change meaning with the maximum. If a race is possible they show the cost of the
    // selected count, which starts at 1; otherwise they show what the player owns and the button
    // offers to buy.
    if (c.max > 0) {
      EXPECT_EQ(Label(popup, "Panel/Powder/Count"), "1");
      EXPECT_EQ(Label(popup, "Panel/Fuel/Count"), std::to_string(popup->ReqEnergyCount()));
      EXPECT_EQ(Label(popup, "Panel/ConfirmButton/Label"), Localizer::GetTextLocalize("pir_race"));
      EXPECT_EQ(Colour(popup, "Panel/Powder/Count"), engine::Color::White());
    } else {
      EXPECT_EQ(Label(popup, "Panel/Powder/Count"), std::to_string(c.powder));
      EXPECT_EQ(Label(popup, "Panel/Fuel/Count"), std::to_string(c.fuel));
      EXPECT_EQ(Label(popup, "Panel/ConfirmButton/Label"), Localizer::GetTextLocalize("buy"));
      // Only the resource that is short turns red: with 5 powder and 5 fuel the fuel count is red
      // and the powder count is not.
      EXPECT_EQ(Colour(popup, "Panel/Powder/Count") == engine::Color::Red(), c.powder == 0);
      EXPECT_EQ(Colour(popup, "Panel/Fuel/Count") == engine::Color::Red(), c.fuel < 6);
    }
    popup->CloseClick();
    // Lets the closing finish before the next case opens the same window.
    Frames(30);
  }
  money->SetPowder(7);
  energy->SetBenzCur(40);
  auto* popup = OpenInstant(12);
  auto* slider = engine::FindRelative(*popup->GetGameObject(), "Panel/Slider")->GetComponent<UISlider>();
  // Four races take 4 powder and 4 × 6 = 24 fuel. Setting the value is enough to refresh both
  // labels.
  slider->SetValue(4);
  EXPECT_EQ(Label(popup, "Panel/Powder/Count"), "4");
  EXPECT_EQ(Label(popup, "Panel/Fuel/Count"), "24");
  slider->SetValue(0);
  EXPECT_EQ(Label(popup, "Panel/Powder/Count"), "1") << "the slider never rests at 0";
}

TEST_F(CampaignPurchasesTest, InstantRaceSendsTheCountOpensTheWinScreenWithTwoStarsAndCloses) {
  money->SetPowder(7);
  energy->SetBenzCur(40);
  int closed = 0;
  auto* popup = OpenInstant(12, [&] { ++closed; });
  engine::GameObject* slider = engine::FindRelative(*popup->GetGameObject(), "Panel/Slider");
  slider->GetComponent<UISlider>()->SetValue(3);
  // The balances match three races from the starting point: 7 - 3 = 4 powder and 40 - 18 = 22
  // fuel.
  autoAnswer = R"({"Energy":{"BenzCur":22,"BenzMax":30,"BenzNextTick":0},"Powder":4,"HeroicData":{},)"
               R"("Loot":[{"ID":2,"SubID":0,"Count":300}]})";
  popup->OnClick();
  Frames(5);
  ASSERT_EQ(Sent("/mission/auto"), 1);
  EXPECT_EQ(FakeWebClient::Field(LastTo("/mission/auto"), "Count"), "3");
  EXPECT_EQ(FakeWebClient::Field(LastTo("/mission/auto"), "Level"), "12");
  BaseView* win = ui->GetViewController(ViewType::WinReward);
  ASSERT_TRUE(win && win->IsOpened());
  auto info = std::dynamic_pointer_cast<Menu::Reward::WinRewardOpen>(win->GetParamAvailable());
  ASSERT_TRUE(info && info->loot);
  EXPECT_EQ(info->stars, 2);
  // The loot has been handed to the win screen's parameters and the model no longer holds it, so
  // the same reward cannot be presented again from there.
  EXPECT_EQ(dm->GetDataModel<DataCompainRaceAutoFinish>()->loot, nullptr) << "shown once";
  EXPECT_FALSE(popup->IsOpened());
  EXPECT_EQ(closed, 1);
}

TEST_F(CampaignPurchasesTest, ShortOfPowderTheButtonBuysFuelAndThePopupRefreshesWhenThatCloses) {
  // Without powder the maximum is 0 although the fuel would cover six races, so the button leads
  // to the buy-fuel popup and no race is requested.
  money->SetPowder(0);
  energy->SetBenzCur(40);
  auto* popup = OpenInstant(12);
  popup->OnClick();
  Frames(2);
  EXPECT_EQ(Sent("/mission/auto"), 0);
  BaseView* fuel = ui->GetViewController(ViewType::PopupFuelEmpty);
  ASSERT_TRUE(fuel && fuel->IsOpened());
  EXPECT_TRUE(popup->IsViewLock());
  // The balance changes while the other popup is still open. Closing that one has to unlock this
  // popup and make it recount: 3 powder against 6 affordable races gives 3.
  money->SetPowder(3);
  ui->CloseWindow(ViewType::PopupFuelEmpty, false);
  Frames(2);
  EXPECT_FALSE(popup->IsViewLock());
  EXPECT_EQ(popup->MaxCount(), 3);
  EXPECT_TRUE(Shown(popup, "Panel/Slider"));
}

// ---------------------------------------------------------------- the buy-tries popup

TEST_F(CampaignPurchasesTest, TriesPopupShowsTheNextPriceOrTheCountdownNeverRestartingIt) {
  // One entry per purchase in a day, indexed by the number already bought. After one purchase the
  // next price is 25 and 3 - 1 = 2 remain; after three there is no price left.
  dm->compainsPriceTriesDatabase->listPrices = {10, 25, 60};
  struct Case {
    int bought;
    int64_t reset;  // relative to now
    bool buy, wait;
    int price;
    const char* leftText;
  };
  // Five purchases exceed the list and must still show 0 left, not -2. In the last case the reset
  // time has passed, so neither the buy button nor the countdown appears.
  const Case cases[] = {{1, 600, true, false, 25, " 2"},
                        {3, 600, false, true, 0, " 0"},
                        {5, 600, false, true, 0, " 0"},
                        {3, -5, false, false, 0, " 0"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bought);
    // Lives for one pass of the loop, and the popup that points to it is closed and given its
    // frames before the pass ends.
    EventData::HeroicData record;
    record.userTriesLeft = 0;
    record.buyedToday = c.bought;
    record.resetTime = now + c.reset;
    auto* popup = OpenTries(kMain, 1003, &record);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->PriceOfReset(), c.price);
    EXPECT_EQ(Shown(popup, "Panel/BuyButton"), c.buy);
    EXPECT_EQ(Shown(popup, "Panel/PriceBlock"), c.buy);
    EXPECT_EQ(Shown(popup, "Panel/WaitButton/Wait"), c.wait);
    const std::string avail = Label(popup, "Panel/Available");
    EXPECT_EQ(avail, Localizer::GetTextLocalize("pbt_avail") + c.leftText);
    if (c.wait) {
      EXPECT_EQ(Label(popup, "Panel/WaitButton/Wait/Time"), Timer::GetTimerFormat(static_cast<int32_t>(c.reset)));
    }
    popup->CloseClick();
    Frames(30);
  }
}

TEST_F(CampaignPurchasesTest, BuyingTriesSendsTheLevelClosesOnceAndRefreshesTheOpener) {
  dm->compainsPriceTriesDatabase->listPrices = {10, 25, 60};
  auto* level = Mission(1003);
  int reset = 0, viewClosed = 0;
  // Kept in a variable so that the same action can be removed at the end; it refers to a local
  // counter and must not stay subscribed after the test. It filters by type because closing the
  // big offer is also a view closing.
  auto counter =
      engine::Action<Menu::ViewType>([&](Menu::ViewType t) { viewClosed += t == ViewType::PopupMissionHeroTryReset; });
  ui->actionViewClose += counter;

  // Short of gold: the big offer for the price, nothing sent, unlocked once the offer closes.
  money->SetGold(9);
  auto* popup = OpenTries(kMain, 1003, &level->HeroicDataInfo(), [&] { ++reset; });
  popup->ResetClick();
  Frames(2);
  EXPECT_EQ(Sent("/mission/buytries"), 0);
  BaseView* offer = ui->GetViewController(ViewType::PopupShopBigBunner);
  ASSERT_TRUE(offer && offer->IsOpened());
  auto info = std::dynamic_pointer_cast<Menu::Shop::ShopBigBunnerOpenInfo>(offer->GetParamAvailable());
  ASSERT_TRUE(info && info->onCloseCallback);
  // The offer is given the whole price, not the missing 1 gold.
  EXPECT_EQ(info->count, 10);
  ui->CloseWindow(ViewType::PopupShopBigBunner, false);
  // The test invokes the callback itself after closing the window; this is the step that has to
  // release the popup's lock so the button can be used again.
  info->onCloseCallback();
  EXPECT_FALSE(popup->IsViewLock());

  EXPECT_TRUE(popup->IsOpened());
  // Gold exactly equal to the price is enough to buy.
  money->SetGold(10);
  triesAnswer = R"({"Gold":0,"HeroicData":{"TriesLeft":5,"BuysToday":1,"ResetTime":99}})";
  popup->ResetClick();
  // Long enough for the answer and the closing animation, so a second close notification would
  // already have been counted below.
  Frames(40);

  // Exactly one request over both clicks: the first click, short of gold, must not have sent any.
  ASSERT_EQ(Sent("/mission/buytries"), 1);
  EXPECT_EQ(FakeWebClient::Field(LastTo("/mission/buytries"), "Level"), "1003");
  EXPECT_EQ(money->Gold(), 0);
  EXPECT_EQ(level->HeroicDataInfo().userTriesLeft, 5);
  EXPECT_FALSE(popup->IsOpened());
  EXPECT_EQ(reset, 1);
  EXPECT_EQ(viewClosed, 1) << "the closing animation closes nothing a second time";
  ui->actionViewClose -= counter;
}

}  // namespace
