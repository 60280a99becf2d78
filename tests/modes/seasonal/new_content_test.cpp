// The new-content popup of the shipped menu: the kind, title and parts each reward row shows (and
// a row it does not know), the skin's reveal, where the open button leads and what it leaves as
// the way back (with and without a view under the popup), the friends' badge key and the part
// tutorial's conditions.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "core/Localizer.h"
#include "data/CarTables.h"
#include "data/DataPlayerInit.h"
#include "engine/core/GameObject.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "garage/CarInfo.h"
#include "modes/events/EventsView.h"
#include "modes/lobby/LobbyView.h"
#include "modes/seasonal/PopupOpenNewContent.h"
#include "support/io/LogCapture.h"
#include "support/menu/GameMenuFixture.h"
#include "ui/LobbyOpen.h"

namespace {

using Menu::ViewType;
using Menu::NewContent::NewContentType;
using Menu::NewContent::PopupOpenNewContent;
using Menu::NewContent::PopupOpenNewContentOpenInfo;

// Makes a reward row for the popup. The tests vary only the resource type and sub id, since these
// two decide which content is shown; the constructor's values are the same for every row.
Menu::Static::CompaignLootOnce Row(Menu::ResType type, int32_t subId) {
  Menu::Static::CompaignLootOnce row(8, 5, nullptr);
  row.resType = type;
  row.subId = subId;
  return row;
}

// Fixture that loads the menu with a level 30 profile and makes sure the lobby is open. The popup
// controller is looked up once and used through many openings and closings, so the tests also see
// whatever state one opening leaves for the next.
class NewContentTest : public menutest::GameMenuFixture {
 protected:
  void SetUp() override {
    GameMenuFixture::SetUp();
    // The friends' badge and the part tutorial depend on stored keys. They are wiped before the
    // menu loads, so that no earlier test decides the outcome.
    engine::Prefs::DeleteAll();
    SetProfile(30, "Tester", "de");
    LoadMenu();
    popup = dynamic_cast<PopupOpenNewContent*>(ui->GetViewController(ViewType::PopupOpenNewContent));
    ASSERT_NE(popup, nullptr) << "the menu holds the new-content popup";
    // The menu may already have opened the lobby, and opening it twice is avoided.
    if (!ui->GetViewController(ViewType::Lobby)->IsOpened()) ui->OpenWindow(ViewType::Lobby);
    Frames(2);
  }
  // Opens the popup for one row and gives it two frames to settle. Leaving out the second argument
  // means there is no view under the popup, which changes the way back that the open button
  // builds.
  void Open(Menu::Static::CompaignLootOnce row, ParentViewPtr under = nullptr) {
    auto open = std::make_shared<PopupOpenNewContentOpenInfo>();
    open->openContentData = row;
    open->parentView = std::move(under);
    ui->OpenWindow(ViewType::PopupOpenNewContent, open);
    Frames(2);
  }
  // Collects the part names from the popup's state report into a set, so the comparison does not
  // depend on their order. The JSON is kept in a local so that it lives through the loop.
  std::set<std::string> Shown() const {
    std::set<std::string> out;
    const engine::Json state = popup->StateJson();
    for (const auto& s : state["shown"]) out.insert(s.get<std::string>());
    return out;
  }
  // Reads the object's own flag and not that of its parents. A part must therefore be switched off
  // itself when the popup closes; being inside a hidden popup is not enough. A missing object
  // counts as inactive.
  bool Active(const char* path) const {
    auto* t = popup->GetTransform().Find(path);
    return t && t->GetGameObject()->ActiveSelf();
  }
  PopupOpenNewContent* popup = nullptr;
};

TEST_F(NewContentTest, EachRowShowsItsKindTitleAndParts) {
  struct Case {
    Menu::ResType type;
    int32_t subId;
    NewContentType kind;
    const char* title;
    std::set<std::string> shown;
  };
  // Some rows differ from the general pattern: the skin has no button group yet, the heroic row
  // has no continue button, and the PVP row has an empty title. Marathon and auto race share the
  // small content part.
  const Case cases[] = {
      {Menu::ResType::CarSkin, 1, NewContentType::Skin, "onc_skin_opn", {"skinGO", "continueBtn"}},
      {Menu::ResType::GameProgress, 11, NewContentType::Heroic, "onc_heroic_opn", {"heroicGO", "buttonsGO"}},
      {Menu::ResType::GameProgress,
       12,
       NewContentType::Friends,
       "onc_friends_opn",
       {"friendsGO", "buttonsGO", "continueBtn"}},
      {Menu::ResType::GameProgress,
       13,
       NewContentType::Marathon,
       "onc_marathon_opn",
       {"smallContentGO", "marathonGO", "buttonsGO", "continueBtn"}},
      {Menu::ResType::GameProgress,
       14,
       NewContentType::AutoRace,
       "onc_autorace_opn",
       {"smallContentGO", "autoRaceGO", "buttonsGO", "continueBtn"}},
      {Menu::ResType::GameProgress,
       15,
       NewContentType::Event1,
       "onc_events_opn",
       {"event1", "buttonsGO", "continueBtn"}},
      {Menu::ResType::GameProgress, 16, NewContentType::PVP, "", {"buttonsGO", "continueBtn"}},
      {Menu::ResType::GameProgress,
       17,
       NewContentType::Event2,
       "onc_carevents_opn",
       {"event2", "buttonsGO", "continueBtn"}},
      {Menu::ResType::GameProgress,
       18,
       NewContentType::Tournament,
       "onc_tournament_opn",
       {"tournamentGO", "buttonsGO", "continueBtn"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + ":" + std::to_string(c.subId));
    Open(Row(c.type, c.subId));
    ASSERT_TRUE(popup->IsOpened());
    EXPECT_EQ(popup->GetNewContentType(), c.kind);
    // The PVP row has no title key, so nothing is looked up and an empty title is expected.
    const std::string title = *c.title ? Localizer::GetTextLocalize(c.title) : "";
    EXPECT_EQ(popup->StateJson()["title"], title);
    // A title equal to its key would mean the key was not translated, and the comparison above
    // would not notice, as both sides use the same lookup.
    if (*c.title) {
      EXPECT_NE(title, c.title) << "the title key is in the tables";
    }
    // The skin's buttons wait for its reveal.
    EXPECT_EQ(Shown(), c.shown);
    // Closing has to switch the buttons and title off, or they would carry over into the next
    // row's opening.
    ui->CloseWindow(ViewType::PopupOpenNewContent, false);
    EXPECT_FALSE(Active("Panel/Buttons"));
    EXPECT_FALSE(Active("Panel/Title"));
  }
  // A row the popup does not know leaves it closed, whatever it showed before.
  Open(Row(Menu::ResType::GameProgress, 12));
  ui->CloseWindow(ViewType::PopupOpenNewContent, false);
  // Sub ids 11 to 18 are the known ones, so 10 and 19 test both edges of the range; silver tests a
  // resource type that is not handled at all.
  for (auto row :
       {Row(Menu::ResType::GameProgress, 19), Row(Menu::ResType::GameProgress, 10), Row(Menu::ResType::Silver, 0)}) {
    // A new capture for each row, so exactly one error is expected every time and not a growing
    // total.
    testio::GameLogCapture log;
    Open(row);
    EXPECT_FALSE(popup->IsOpened());
    EXPECT_EQ(log.Count(engine::LogLevel::Error, {"Detect unknown ResType on NewContent"}), 1);
  }
}

TEST_F(NewContentTest, TheSkinRevealsItsCarThenTheButtonsAndAMissingSkinShowsThemAtOnce) {
  // The first-run tutorial's skin: car 1's first, whose unique id is 1.
  auto* skin = dm->skinsDatabase->GetSkinAtUnicSkinId(1);
  ASSERT_NE(skin, nullptr);
  EXPECT_EQ(skin->carId, 1);
  EXPECT_EQ(skin->skinCarId, 1);
  Open(Row(Menu::ResType::CarSkin, 1));
  // The row carries the skin's unique id; the popup has to go through the skin table to find the
  // car it belongs to.
  EXPECT_EQ(popup->CarId(), skin->carId);
  EXPECT_FALSE(Active("Panel/Buttons")) << "not before the reveal";
  auto* car = catalogue.GetCarInfoAtId(skin->carId);
  ASSERT_NE(car, nullptr);
  auto* image = popup->GetTransform().Find("Panel/Skin/Car")->GetGameObject()->GetComponent<engine::Image>();
  // The fallback text makes the comparison fail if the car has no picture for this skin, instead
  // of letting two empty values match.
  EXPECT_EQ(image->Sprite(), car->GetSkinById(skin->skinCarId).value_or("?"));
  // The two frames run on opening are too few for the reveal to end; these sixty are enough.
  Frames(60);
  EXPECT_TRUE(Active("Panel/Buttons")) << "after the reveal";
  // At least one, because the exact number of reloads does not matter here.
  EXPECT_GE(Sent("/userdata/resources"), 1) << "the player's resources are reloaded";
  ui->CloseWindow(ViewType::PopupOpenNewContent, false);

  // A skin the table lacks: no picture, the buttons at once, the workspace's first car.
  testio::GameLogCapture log;
  // No skin has the id 999, so there is no reveal to wait for. The buttons must come at once, or
  // the player could not leave the popup.
  Open(Row(Menu::ResType::CarSkin, 999));
  EXPECT_TRUE(Active("Panel/Buttons"));
  EXPECT_FALSE(Active("Panel/Skin/Car"));
  EXPECT_EQ(popup->CarId(), -1);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, {"skin 999 "}), 1);
}

TEST_F(NewContentTest, TheOpenButtonLeadsToTheContentWithTheLobbyOrTheViewUnderAsTheWayBack) {
  struct Case {
    int32_t subId;
    ViewType target;
  } cases[] = {{14, ViewType::AutoRace}, {13, ViewType::Marathon}, {12, ViewType::Friends},
               {15, ViewType::Events},   {17, ViewType::Events},   {18, ViewType::Tournament}};
  // Every target is tried both with and without a view under the popup, twelve passes in all.
  for (bool withViewUnder : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(c.subId) + (withViewUnder ? " over the lobby" : " alone"));
      // Starts each pass from a lone lobby, so that screens opened by the previous pass do not
      // show up in the back chain.
      ui->CloseAllWindows();
      ui->OpenWindow(ViewType::Lobby);
      auto* lobby = ui->GetViewController(ViewType::Lobby);
      // The lobby's own parent view is passed on, and the check further down compares pointers, so
      // a copy with the same view type would not do.
      ParentViewPtr under = withViewUnder ? lobby->GetParentView() : nullptr;
      Open(Row(Menu::ResType::GameProgress, c.subId), under);
      ASSERT_TRUE(popup->IsOpened());
      std::vector<NewContentType> raised;
      // The handler writes to a list local to this pass, so it has to be removed at the end of the
      // pass. Otherwise the next close would write to a list that is gone.
      popup->OnNewContentClose += SafeAction<NewContentType>::Callback([&](NewContentType k) { raised.push_back(k); });
      popup->OnClickOpen();
      Frames(2);
      EXPECT_FALSE(popup->IsOpened());
      auto* target = ui->GetViewController(c.target);
      ASSERT_NE(target, nullptr);
      // Without a running tournament its screen goes back at once; its back chain stays readable.
      if (c.target != ViewType::Tournament) {
        EXPECT_TRUE(target->IsOpened());
        EXPECT_FALSE(lobby->IsOpened()) << "the lobby is closed and waits in the back chain";
      }
      ASSERT_NE(target->GetParentView(), nullptr);
      ParentViewPtr back = target->GetParentView()->previous;
      ASSERT_NE(back, nullptr);
      EXPECT_EQ(back->viewType, ViewType::Lobby);
      if (withViewUnder) {
        EXPECT_EQ(back, under) << "the view under the popup is the way back";
      } else {
        EXPECT_EQ(back->previous, nullptr) << "a new lobby entry with nothing before it";
      }
      if (c.target == ViewType::Events) {
        // Both event rows open the same screen and differ only in the location handed over: 15
        // gives location 1 and 17 gives location 2.
        auto info = std::dynamic_pointer_cast<Menu::Events::EventOpenInfo>(target->GetParamAvailable());
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->locationId, c.subId == 15 ? 1 : 2);
      }
      // Opening the content also closes the popup, and the close must be reported once and not
      // once for each of the two steps.
      EXPECT_EQ(raised.size(), 1u);
      popup->OnNewContentClose.Clear();
    }
  }
}

TEST_F(NewContentTest, HeroicGoesToTheLobbysGameTabAndPvpOnlyCloses) {
  Open(Row(Menu::ResType::GameProgress, 11));
  EXPECT_FALSE(Active("Panel/Buttons/ContinueButton"));
  popup->OnClickOpen();
  Frames(2);
  auto* lobby = ui->GetViewController(ViewType::Lobby);
  EXPECT_TRUE(lobby->IsOpened());
  EXPECT_FALSE(Active("Panel/Buttons"));
  // An open lobby alone does not prove the jump; the page itself has to be the active one.
  auto* game = lobby->GetTransform().Find("Pages/Game");
  ASSERT_NE(game, nullptr);
  EXPECT_TRUE(game->GetGameObject()->ActiveSelf()) << "the game-modes tab";

  // PVP has no screen to lead to, so both buttons must end the same way, with the popup closed and
  // the lobby still open.
  for (const char* button : {"open", "continue"}) {
    SCOPED_TRACE(button);
    Open(Row(Menu::ResType::GameProgress, 16));
    ASSERT_TRUE(popup->IsOpened());
    if (std::string(button) == "open") popup->OnClickOpen();
    else popup->OnClickContinue();
    Frames(2);
    EXPECT_FALSE(popup->IsOpened());
    EXPECT_TRUE(lobby->IsOpened()) << "nothing else opens";
  }
}

TEST_F(NewContentTest, FriendsSetTheirBadgeKeyAndThePartTutorialStartsOnlyForNewPlayersWithoutItsKey) {
  // Holds because SetUp wiped the stored keys. The key must appear when the popup opens, before
  // any button is pressed.
  EXPECT_FALSE(engine::Prefs::HasKey("ShowRedAlertFriends"));
  {
    // Capturing starts before the popup opens, to catch the tutorial's start. Exactly one of two
    // results is accepted below: a warning about the canvas (1 + 0) or a tutorial object (0 + 1).
    testio::GameLogCapture log;
    Open(Row(Menu::ResType::GameProgress, 12));
    EXPECT_EQ(engine::Prefs::GetInt("ShowRedAlertFriends", 0), 1);
    // Until its canvas is in the package the start says so.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, {PopupOpenNewContent::kTutorCanvas, "newopenhero_part_tutor"}) +
                  (popup->HeroOpenTutor() ? 1 : 0),
              1);
    ui->CloseWindow(ViewType::PopupOpenNewContent, false);
    EXPECT_EQ(popup->HeroOpenTutor(), nullptr) << "closing removes the tutorial";
  }
  {
    // With the key stored, the start must not even be tried. No warning together with no tutorial
    // shows this, since a failed try would have logged one.
    engine::Prefs::SetInt(PopupOpenNewContent::kTutorKey, 1);
    testio::GameLogCapture log;
    Open(Row(Menu::ResType::GameProgress, 14));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, {PopupOpenNewContent::kTutorCanvas}), 0);
    EXPECT_EQ(popup->HeroOpenTutor(), nullptr);
    ui->CloseWindow(ViewType::PopupOpenNewContent, false);
    // Removed again so that the last block is decided by the migrated user alone.
    engine::Prefs::DeleteKey(PopupOpenNewContent::kTutorKey);
  }
  {
    // The "m" field is what marks the player as migrated; the assertion below makes sure the model
    // took it before the popup is opened.
    dm->GetDataModel<DataPlayerInit>()->ParseJson(engine::Json{{"m", true}});
    ASSERT_TRUE(dm->GetDataModel<DataPlayerInit>()->IsMigrateUser());
    testio::GameLogCapture log;
    Open(Row(Menu::ResType::GameProgress, 14));
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, {PopupOpenNewContent::kTutorCanvas}), 0) << "a migrated user";
    EXPECT_EQ(popup->HeroOpenTutor(), nullptr);
  }
}

}  // namespace
