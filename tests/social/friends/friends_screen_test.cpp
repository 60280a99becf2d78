// The friends screen on the shipped menu scene over a scripted transport: the invite tab's blocks
// and rows (nickname cuts by state and selection, online or offline, the search and its emptied
// field, the friend limit, answered invitations, the part tutorial), and the friends tab (the
// title and gift button, a list that shrank, the gift day ending, the gift exchange with its
// popup and daily quest, removing the last friend).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Localizer.h"
#include "core/Timer.h"
#include "data/DataManager.h"
#include "data/DataMoney.h"
#include "data/DataPlayerInit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/io/Prefs.h"
#include "engine/ui/InputField.h"
#include "modes/DataTextQuest.h"
#include "net/WebRequest.h"
#include "social/DataFriends.h"
#include "social/friends/FriendsView.h"
#include "support/io/LogCapture.h"
#include "support/menu/GameMenuFixture.h"

namespace {

using engine::Json;
using Menu::Friends::FriendItem;
using Menu::Friends::FriendItemState;
using testnet::Reply;

// Every time in this file is measured from this second, and the exact expectations hold only while
// the fixture's clock reads it: a ValidTill of kNow + 3600 has to show as a full 3600 seconds
// left.
constexpr int64_t kNow = 1'700'000'000;
// Plain ASCII, so substr can build the expected cuts by bytes. At 25 characters it is too long for
// an invitation row but fits a recommendation row.
const std::string kLong = "Hillclimber_Supreme_2024x";  // 25 characters
// Its 21 code points take 40 bytes, so a cut that counted bytes would shorten it where it should
// stay whole, or split a letter in two.
const std::string kCyrillic = "Алексей Гонщик Первый";  // 21 code points, two bytes each but the spaces

// idle is the number of seconds since the player was last active. The default of 60 gives an
// online player, while 900 gives an offline one.
Json Profile(int aid, const std::string& nick, int64_t idle = 60) {
  return {{"Aid", aid},    {"Nickname", nick}, {"Power", 1000 + aid},
          {"AvatarID", 2}, {"Country", "DE"},  {"LastActive", kNow - idle}};
}

// S is 0 while the player's gift to this friend is unsent and 1 once it is sent. W is 0 for no
// gift received, 1 for one still to open and 2 for one already opened.
Json Listed(int aid, int sent, int received, const std::string& nick = "Friend") {
  return {{"Friend", Profile(aid, nick)}, {"Gifts", {{"S", sent}, {"W", received}}}};
}

// Data reaches the screen only through the scripted answers: a test changes an entry, makes the
// screen ask again by opening a tab or clicking, runs frames so that the answer arrives, and then
// reads the rows or the models.
class FriendsScreenTest : public menutest::GameMenuFixture {
 protected:
  // The base set-up comes first because the lines below use its transport and UI. A failed
  // assertion here keeps the test body from running, so the tests use view without checking it.
  void SetUp() override {
    GameMenuFixture::SetUp();
    // The key is written as soon as the tutorial shows, so it is removed here to let each test
    // start as a player who has not met it.
    engine::Prefs::DeleteKey("friend_part_tutor");
    // Two invitations and two recommendations, each pair holding one nickname that tests the cut
    // and one idle time that tests the online limit.
    answers["/friends/propose"] = {{"Recommended", {Profile(3, kLong), Profile(4, "Mud Queen", 899)}},
                                   {"Invites", {Profile(1, kLong), Profile(2, kCyrillic, 900)}},
                                   {"C", 1},
                                   {"FriendAwake", {{"NewGift", true}, {"NewInvite", true}}}};
    // One friend with a gift to open, one already sent to and one with nothing done, so the gift
    // button has work to do.
    answers["/friends/list"] = {{"Friends", {Listed(7, 0, 1), Listed(8, 1, 0, kCyrillic), Listed(9, 0, 0)}},
                                {"Options", {{"ValidTill", kNow + 3600}}}};
    // The answer is looked up when the request is sent, so a test can change an entry at any
    // moment and the next request gets it. A path without an entry gets an empty object, which is
    // enough for the invitation actions.
    web->responder = [this](const WebRequest& r) {
      const std::string path = UrlPath(r.url);
      auto it = answers.find(path);
      return Reply::Ok(it == answers.end() ? "{}" : it->second.dump());
    };
    SetProfile(20, "Tester", "de");
    LoadMenu();
    view = dynamic_cast<Menu::Friends::FriendsView*>(ui->GetViewController(Menu::ViewType::Friends));
    ASSERT_NE(view, nullptr);
  }
  // Rows appear one after another, so the frames must cover the request and the reveal of the
  // whole list, not just the opening of the window.
  void Open() {
    ui->OpenWindow(Menu::ViewType::Friends);
    Frames(90);
  }
  void FriendsTab() {
    view->TabSelect(1);
    Frames(90);
  }
  // Returns null unless an active row holds this player. A hidden row counts as absent, which lets
  // the tests use null to say that a row has left.
  FriendItem* InviteRow(int aid) const {
    for (auto* r : view->InviteTab()->Items()->Rows())
      if (r->Player() && r->Player()->aid == aid && r->GetGameObject()->ActiveSelf()) return r;
    return nullptr;
  }
  // Unlike the invite rows, the entries of this list can themselves be empty, so each is tested
  // before its player is read.
  FriendItem* FriendRow(int aid) const {
    for (auto& r : view->FriendsTabPart()->Items()->Items())
      if (r && r->Player() && r->Player()->aid == aid && r->GetGameObject()->ActiveSelf()) return r.Get();
    return nullptr;
  }
  // Keeps the order of the rows, so a comparison checks the order of the blocks as well as their
  // content. An active row must have a player, as it is read without a test.
  std::vector<int> ShownInviteRows() const {
    std::vector<int> aids;
    for (auto* r : view->InviteTab()->Items()->Rows())
      if (r->GetGameObject()->ActiveSelf()) aids.push_back(r->Player()->aid);
    return aids;
  }
  // Only sets the text. A search needs OnSearchClick afterwards, while an emptied field brings the
  // proposals back without a click.
  void Type(const std::string& text) {
    view->InviteTab()
        ->Search()
        ->GetGameObject()
        ->GetTransform()
        .Find("Field")
        ->GetGameObject()
        ->GetComponent<engine::InputField>()
        ->SetText(text);
  }
  // A popup without a view controller counts as closed.
  bool InfoPopupOpen() const {
    auto* popup = ui->GetViewController(Menu::ViewType::PopupInfo);
    return popup && popup->IsOpened();
  }
  // Gives a copy of the state at the moment of the call, so it has to be called again after each
  // change.
  engine::Json Titles() const { return view->InviteTab()->Items()->StateJson()["titles"]; }

  // Keyed by the path of the URL alone, as UrlPath cuts it.
  std::map<std::string, Json> answers;
  Menu::Friends::FriendsView* view = nullptr;
};

TEST_F(FriendsScreenTest, TheInviteTabRevealsInvitationsThenRecommendationsWithNicknamesCutByState) {
  ui->OpenWindow(Menu::ViewType::Friends);
  // Two frames are enough to open the window but too few for the first row; a list that appeared
  // all at once would fail here.
  Frames(2);
  EXPECT_TRUE(ShownInviteRows().empty()) << "the rows come one at a time";
  Frames(90);
  EXPECT_EQ(ShownInviteRows(), (std::vector<int>{1, 2, 3, 4})) << "invitations first, each block under its title";
  EXPECT_TRUE(Titles()["requests"]);
  EXPECT_TRUE(Titles()["recommended"]);
  EXPECT_FALSE(Titles()["search"]);
  // The scripted answer itself says NewInvite true, so the flag is false only because showing the
  // proposals clears it.
  EXPECT_FALSE(dm->GetDataModel<DataFriendsPropose>()->isNewInvite) << "the player is looking at them";

  const std::string online = Localizer::GetTextLocalize("frnd_itm_online");
  // The offline text carries the idle time, built here with the same formatter and the 900 seconds
  // of players 2 and 4's neighbour case, so it holds in whichever language is loaded.
  const std::string offline =
      Localizer::GetTextLocalize("frnd_itm_offline") + "(" + Timer::GetTimerFormatSimple(900) + ")";
  // The same 25-character nickname is cut for player 1 and whole for player 3, so the limit
  // depends on the row's state. Players 2 and 4 stand on either side of the online limit: 900
  // seconds idle is offline, 899 still online.
  struct Case {
    int aid;
    FriendItemState state;
    std::string nick, status;
  } cases[] = {
      {1, FriendItemState::InviteRequest, kLong.substr(0, 13) + "...", online},
      {2, FriendItemState::InviteRequest, "Алексей Гонщи...", offline},  // 900 s idle
      {3, FriendItemState::InviteRecomended, kLong, online},
      {4, FriendItemState::InviteRecomended, "Mud Queen", online},  // 899 s idle
  };
  for (const auto& c : cases) {
    auto* row = InviteRow(c.aid);
    ASSERT_NE(row, nullptr) << c.aid;
    EXPECT_EQ(row->State(), c.state) << c.aid;
    EXPECT_EQ(row->UserInfo()->NickNameShown(), c.nick) << c.aid;
    EXPECT_EQ(row->UserInfo()->OnlineStatusShown(), c.status) << c.aid;
  }
  // A nickname is shown literally.
  answers["/friends/propose"]["Recommended"] = {Profile(5, "<b>Bold</b>")};
  answers["/friends/propose"]["Invites"] = Json::array();
  // Leaving the tab and coming back makes it request the proposals again, which is how the changed
  // answers reach the rows.
  view->TabSelect(1);
  Frames(30);
  view->TabSelect(0);
  Frames(90);
  ASSERT_NE(InviteRow(5), nullptr);
  EXPECT_EQ(InviteRow(5)->UserInfo()->NickNameShown(), "<b>Bold</b>");
  EXPECT_FALSE(Titles()["requests"]) << "no invitations, no title";
}

// A nickname of at most max code points stays whole. A longer one keeps its first max - 1 and gets
// three dots, so the result can be longer than max: "Ωμέγα" has 5, and with a max of 3 it keeps 2
// and becomes "Ωμ...". The pairs 25 and 24, and 6 and 5, test both sides of the limit.
TEST_F(FriendsScreenTest, CutNickNameCountsCodePoints) {
  struct Case {
    std::string nick;
    int max;
    std::string shown;
  } cases[] = {
      {kLong, 30, kLong},
      {kLong, 14, kLong.substr(0, 13) + "..."},
      {kLong, 34, kLong},
      {kLong, 25, kLong},
      {kLong, 24, kLong.substr(0, 23) + "..."},
      {"Ωμέγα", 3, "Ωμ..."},
      {"Гонщик", 6, "Гонщик"},
      {"Гонщик", 5, "Гонщ..."},
  };
  for (const auto& c : cases) EXPECT_EQ(Menu::Friends::CutNickName(c.nick, c.max), c.shown) << c.nick << " " << c.max;
}

// The answers shrink from three results to one to none, so a row or title left over from the
// previous search would be seen at each step.
TEST_F(FriendsScreenTest, TheSearchShowsOnlyItsResultsAndAnEmptiedFieldBringsTheProposalsBack) {
  Open();
  // The answer has to be in place before the click, because the click sends the request.
  auto search = [&](const Json& data, const std::string& text) {
    answers["/friends/find"] = {{"Data", data}};
    Type(text);
    view->InviteTab()->Search()->OnSearchClick();
    Frames(90);
  };
  // Send is 1 for a player already invited, and such a result must appear as Invited at once,
  // without a click on its row.
  auto found = [](int aid, int send) {
    return Json{{"Friend", Profile(aid, "Snow " + std::to_string(aid))}, {"Invites", {{"Send", send}, {"Inbox", 0}}}};
  };
  search({found(5, 0), found(6, 1), found(7, 0)}, "Snow");
  EXPECT_EQ(ShownInviteRows(), (std::vector<int>{5, 6, 7}));
  EXPECT_EQ(InviteRow(6)->State(), FriendItemState::Invited);
  EXPECT_TRUE(Titles()["search"]);
  EXPECT_FALSE(Titles()["requests"]);
  search(Json::array({found(6, 1)}), "Snow 6");
  EXPECT_EQ(ShownInviteRows(), (std::vector<int>{6})) << "a shorter answer shows only itself";
  search(Json::array(), "Nobody");
  EXPECT_TRUE(ShownInviteRows().empty());
  EXPECT_FALSE(Titles()["search"]) << "no results, no block and no title";
  // The nickname goes as typed; an emptied field shows the proposals again.
  EXPECT_EQ(Sent("/friends/find"), 3);
  // No click follows: the empty text alone ends the search and restores the normal state of the
  // tab.
  Type("");
  Frames(90);
  EXPECT_EQ(ShownInviteRows(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(view->InviteTab()->Items()->GetTabState(), Menu::Friends::TabState::Normal);
  // The count is taken before the click, so the comparison shows that this click sent nothing.
  const int searches = Sent("/friends/find");
  view->InviteTab()->Search()->OnSearchClick();
  Frames(10);
  EXPECT_EQ(Sent("/friends/find"), searches) << "an empty field searches nothing";
}

TEST_F(FriendsScreenTest, InvitationsAnsweredLeaveAndTheLastTakesItsTitle) {
  Open();
  auto* propose = dm->GetDataModel<DataFriendsPropose>();
  // An invited recommendation keeps its row and only changes state, unlike an answered invitation,
  // whose row goes.
  InviteRow(3)->InviteClick();
  Frames(10);
  EXPECT_EQ(InviteRow(3)->State(), FriendItemState::Invited);
  EXPECT_TRUE(InviteRow(3)->Player()->isISandInvite);

  int accepted = 0;
  engine::Action<> onAccept([&] { ++accepted; });
  view->OnFriendInvite.Add(onAccept);
  // Accepting raises the friend count from the scripted 1 to 2. The title has to stay because the
  // invitation of player 2 is still open.
  InviteRow(1)->ConfirmClick();
  Frames(10);
  EXPECT_EQ(accepted, 1);
  EXPECT_EQ(InviteRow(1), nullptr);
  EXPECT_EQ(propose->Count, 2);
  EXPECT_TRUE(Titles()["requests"]);
  // Declining removes the row without changing the count, which stays at 2.
  InviteRow(2)->DeclineClick();
  Frames(10);
  EXPECT_EQ(InviteRow(2), nullptr);
  EXPECT_EQ(propose->Count, 2);
  EXPECT_TRUE(propose->requestFriends.empty());
  EXPECT_FALSE(Titles()["requests"]) << "the last invitation took its title";
  // The screen must be usable again after the last answer, so no action may leave its lock behind.
  EXPECT_FALSE(view->IsViewLock());
}

TEST_F(FriendsScreenTest, AtTheFriendLimitInviteAndAcceptAreRefusedDeclineAndRemoveAreNot) {
  // C becomes the friend count, and at 50 the screen refuses before it sends: the request count
  // stays 0 and the info popup opens instead.
  answers["/friends/propose"]["C"] = 50;
  Open();
  // The clicks are functions so that each row is looked up when its case runs, not while the table
  // is built.
  struct Case {
    const char* path;
    std::function<void()> click;
    bool refused;
  } cases[] = {
      {"/friends/sendinvite", [&] { InviteRow(3)->InviteClick(); }, true},
      {"/friends/acceptinvite", [&] { InviteRow(1)->ConfirmClick(); }, true},
      {"/friends/declineinvite", [&] { InviteRow(2)->DeclineClick(); }, false},
  };
  for (const auto& c : cases) {
    c.click();
    Frames(10);
    EXPECT_EQ(Sent(c.path), c.refused ? 0 : 1) << c.path;
    EXPECT_EQ(InfoPopupOpen(), c.refused) << c.path;
    // A popup left open would make the next case look refused, and the decline case expects none.
    if (InfoPopupOpen()) ui->CloseWindow(Menu::ViewType::PopupInfo, false);
    Frames(30);
  }
  // Loading the friend list replaces the scripted 50 with the size of the list, 3, which is the
  // count the removal then lowers.
  FriendsTab();
  FriendRow(9)->OnSelectClick();
  FriendRow(9)->DeleteFriendClick();
  Frames(10);
  EXPECT_EQ(Sent("/friends/delete"), 1);
  EXPECT_EQ(FriendRow(9), nullptr);
  EXPECT_EQ(dm->GetDataModel<DataFriendsPropose>()->Count, 2) << "the list answer's 3, less the one removed";
}

TEST_F(FriendsScreenTest, ThePartTutorialIsTriedAtEveryOpeningUntilItsKeyExistsButNeverForAMigratedUser) {
  // The capture must exist before the screen opens, or the first showing would be missed.
  testio::GameLogCapture log;
  // A running total that is not reset between the steps, so it reads 1, then 2, and has to stay at
  // 2.
  auto missing = [&] { return log.Count(engine::LogLevel::Debug, {"Part tutorial shown: FriendPartTutorialCanv"}); };
  Open();
  EXPECT_EQ(missing(), 1);
  // Its first step is done as soon as it shows: the key is there at once, so that a player who
  // skips it does not meet it again.
  EXPECT_EQ(engine::Prefs::GetInt("friend_part_tutor", 0), 1);
  engine::Prefs::DeleteKey("friend_part_tutor");
  // Coming back to the invite tab counts as another opening. Without the key, the tutorial shows
  // again.
  view->TabSelect(1);
  Frames(30);
  view->TabSelect(0);
  Frames(30);
  EXPECT_EQ(missing(), 2);
  engine::Prefs::SetInt("friend_part_tutor", 1);
  view->TabSelect(1);
  Frames(30);
  view->TabSelect(0);
  Frames(30);
  EXPECT_EQ(missing(), 2) << "done once, never again";
  // With the key removed once more, only the migrated flag is left to hold the tutorial back, so
  // the last check tests that flag alone.
  engine::Prefs::DeleteKey("friend_part_tutor");
  dm->GetDataModel<DataPlayerInit>()->ParseJson({{"m", true}});
  ASSERT_TRUE(dm->GetDataModel<DataPlayerInit>()->IsMigrateUser());
  view->TabSelect(1);
  Frames(30);
  view->TabSelect(0);
  Frames(30);
  EXPECT_EQ(missing(), 2) << "a migrated user never gets it";
}

TEST_F(FriendsScreenTest, TheFriendsTabListsGiftStatesAndItsTitleAndAShrunkListShowsOnlyTheRest) {
  Open();
  FriendsTab();
  // The panel is fetched once and read through three list answers; each reload updates the same
  // object.
  auto* panel = view->FriendsTabPart()->RightPanel();
  ASSERT_NE(FriendRow(7), nullptr);
  EXPECT_EQ(FriendRow(8)->UserInfo()->NickNameShown(), kCyrillic) << "21 code points fit the friend's 27";
  // Ready means there is something to do: friends 7 and 9 have not been sent to, and 7 also has a
  // gift to open.
  EXPECT_EQ(panel->State(), Menu::Friends::FTabGiftsState::Ready);
  // Only the end of the title is compared, because the text before the number depends on the
  // language.
  EXPECT_EQ(panel->TitleShown().substr(panel->TitleShown().size() - 3), ": 3");
  EXPECT_EQ(panel->TimerShown(), Timer::GetTimerFormat(3600));
  EXPECT_GT(view->GetRedAlert(), 0);
  // Selecting one friend unselects the other; the selected nickname is cut at 30.
  FriendRow(7)->OnSelectClick();
  FriendRow(8)->OnSelectClick();
  EXPECT_FALSE(FriendRow(7)->IsSelected());
  EXPECT_TRUE(FriendRow(8)->IsSelected());
  EXPECT_EQ(FriendRow(8)->UserInfo()->NickNameShown(), kCyrillic);

  // One friend remains, with the gift sent and the received one opened. Nothing is left to do, so
  // the panel goes to Wait.
  answers["/friends/list"] = {{"Friends", {Listed(9, 1, 2)}}, {"Options", nullptr}};
  view->TabSelect(0);
  Frames(30);
  FriendsTab();
  EXPECT_EQ(FriendRow(7), nullptr);
  EXPECT_EQ(FriendRow(8), nullptr);
  ASSERT_NE(FriendRow(9), nullptr);
  // Friend 8 was selected before the reload; that selection must not pass to whoever fills the
  // shorter list.
  EXPECT_FALSE(FriendRow(9)->IsSelected());
  EXPECT_EQ(panel->State(), Menu::Friends::FTabGiftsState::Wait);
  EXPECT_EQ(FriendRow(9)->StateJson()["gifts"], (Json{{"sent", 1}, {"received", 2}}));

  // A null list counts as an empty one: the title falls to 0 and the badge goes.
  answers["/friends/list"] = {{"Friends", nullptr}, {"Options", nullptr}};
  view->TabSelect(0);
  Frames(30);
  FriendsTab();
  EXPECT_EQ(panel->TitleShown().substr(panel->TitleShown().size() - 3), ": 0");
  EXPECT_EQ(panel->State(), Menu::Friends::FTabGiftsState::Wait);
  EXPECT_EQ(view->FriendsTabPart()->GetRedAlert(), 0);
}

// The day end moves on by whole days until it lies after now, in a single Tick however many days
// were missed. An end 3 days and 5 seconds back moves by 4 days, to 5 seconds short of a day from
// now. From 0 the same rule gives the next UTC midnight, 6400 seconds after kNow.
TEST_F(FriendsScreenTest, TheEndedGiftDayStartsTheNextOneInOneStep) {
  struct Case {
    const char* name;
    int64_t validTill;
    int64_t expected;
  } cases[] = {
      {"ends in a second", kNow + 1, kNow + 1 + 86400},
      {"ends right now", kNow, kNow + 86400},
      {"three days back", kNow - 3 * 86400 - 5, kNow - 5 + 86400},
      {"no day end (0)", 0, (kNow / 86400 + 1) * 86400},
  };
  Open();
  FriendsTab();
  auto* list = dm->GetDataModel<DataFriends>();
  auto* panel = view->FriendsTabPart()->RightPanel();
  for (const auto& c : cases) {
    // Every gift is marked as sent first, so the change to NotSent can only come from the new day.
    for (auto& f : list->friends) f->GiftSentState = Menu::Friends::SentGiftState::Sent;
    list->validTill = static_cast<int32_t>(c.validTill);
    // The clock moves on 1000 milliseconds to reach the end exactly, and goes back after the Tick
    // so that the other cases still start at kNow.
    if (c.validTill > kNow) clock->Advance(1000);
    panel->Tick();
    if (c.validTill > kNow) clock->Advance(-1000);
    EXPECT_EQ(list->validTill, c.expected) << c.name;
    for (auto& f : list->friends) EXPECT_EQ(f->GiftSentState, Menu::Friends::SentGiftState::NotSent) << c.name;
    // The next Tick must find a running day again and show its remaining time.
    panel->Tick();
    EXPECT_FALSE(panel->TimerShown().empty()) << c.name;
  }
}

TEST_F(FriendsScreenTest, TheGiftButtonCountsTheFriendsNotSentToAndShowsTheLootWhenThereIsSome) {
  auto* quests = dm->GetDataModel<DataTextQuest>();
  ASSERT_NE(quests, nullptr);
  // Puts quest 8 back to 1 of 10 parts before each case, so the progress of the first case does
  // not add to the second.
  auto dailyQuests = [&] {
    quests->ParseJson(Json{
        {"Quests",
         {{"ResetTime", kNow + 3600},
          {"QuestData",
           {{{"ID", 8}, {"IsFinished", false}, {"PartsAll", 10}, {"PartsCompleted", 1}, {"Loot", Json::array()}}}}}}});
  };
  // A missing quest gives -1, which fails the comparison instead of passing for no progress.
  auto progress = [&] {
    for (auto& q : quests->tQuests)
      if (q->id == 8) return q->Progress();
    return -1;
  };
  struct Case {
    const char* name;
    Json loot;
    bool popup;
  } cases[] = {
      {"with loot", {{{"ID", 2}, {"SubID", 0}, {"Count", 50}}}, true},
      {"without loot", nullptr, false},
  };
  for (const auto& c : cases) {
    dailyQuests();
    answers["/friends/list"] = {{"Friends", {Listed(7, 0, 1), Listed(8, 0, 0), Listed(9, 0, 2), Listed(10, 1, 0)}},
                                {"Options", {{"ValidTill", kNow + 3600}}}};
    // The answer is the state after the exchange: every gift sent, and the two received ones, from
    // 7 and 9, opened.
    answers["/friends/sendopenall"] = {
        {"Friends", {Listed(7, 1, 2), Listed(8, 1, 0), Listed(9, 1, 2), Listed(10, 1, 0)}},
        {"Options", {{"ValidTill", kNow + 3600}}},
        {"Loot", c.loot}};
    Open();
    FriendsTab();
    int pressed = 0;
    engine::Action<> onPress([&] { ++pressed; });
    view->OnSendResiveClick.Add(onPress);
    view->FriendsTabPart()->RightPanel()->OnSendReceiveClick();
    Frames(20);
    EXPECT_EQ(pressed, 1) << c.name;
    // The count comes from the list before the exchange: 7, 8 and 9 were not sent to and 10 was,
    // so 1 + 3 = 4. The loot makes no difference.
    EXPECT_EQ(progress(), 4) << c.name << ": three friends not sent to";
    auto* popup = ui->GetViewController(Menu::ViewType::PopupChestOpen);
    EXPECT_EQ(popup && popup->IsOpened(), c.popup) << c.name;
    EXPECT_EQ(view->FriendsTabPart()->RightPanel()->State(), Menu::Friends::FTabGiftsState::Wait) << c.name;
    EXPECT_FALSE(view->IsViewLock()) << c.name;
    // The callback refers to the counter of this pass, so it is removed before that counter goes
    // out of scope.
    view->OnSendResiveClick.Remove(onPress);
    // The chest popup of the first case must be closed, or the case without loot would find it
    // open. Closing the friends window makes the next Open start again with the new answers.
    if (popup && popup->IsOpened()) ui->CloseWindow(Menu::ViewType::PopupChestOpen, false);
    ui->CloseWindow(Menu::ViewType::Friends, false);
    Frames(30);
  }
}

// The exchange answered twice with nothing in it cannot say whether the gifts went: no popup opens
// and no gift counts for the daily quest; the player is told that it is not confirmed, and the
// money, the stock and the friend list come again from the server. Here the server exchanged
// them: its silver holds the opened gift, its list shows every gift sent, and the screen, usable
// again, shows that list.
TEST_F(FriendsScreenTest, AnExchangeAnsweredTwiceWithNothingIsNotConfirmedAndTheServersListShows) {
  answers["/friends/list"] = {{"Friends", {Listed(7, 0, 1), Listed(8, 0, 0)}},
                              {"Options", {{"ValidTill", kNow + 3600}}}};
  // The keys are there but all null, so the answer does not even say that the exchange failed.
  answers["/friends/sendopenall"] = {{"Friends", nullptr}, {"Options", nullptr}, {"Loot", nullptr}};
  int userData = 0;
  // Replaces the fixture's responder to serve the compressed user data and count its requests; the
  // other paths still use the answers map.
  web->responder = [this, &userData](const WebRequest& r) {
    const std::string path = UrlPath(r.url);
    if (path == "/userdata/all_gzip") {
      ++userData;
      return Reply::Gz(
          R"({"GlobalVersions":{},"Resources":{"Silver":1050,"Gold":0,"Powder":0,"MarathonPoints":0,"XPCurrent":0}})");
    }
    auto it = answers.find(path);
    return Reply::Ok(it == answers.end() ? "{}" : it->second.dump());
  };
  auto* money = dm->GetDataModel<DataMoney>();
  // The start value differs from the server's 1050, so the later check shows that the server's
  // figure arrived and that the 50 was not added on top.
  money->SetSilver(1000);
  Open();
  FriendsTab();
  ASSERT_EQ(view->FriendsTabPart()->RightPanel()->State(), Menu::Friends::FTabGiftsState::Ready);
  const int lists = Sent("/friends/list");
  // Changed only after the tab has loaded the old list, so the new gift states can come only from
  // a further request.
  answers["/friends/list"] = {{"Friends", {Listed(7, 1, 2), Listed(8, 1, 0)}},
                              {"Options", {{"ValidTill", kNow + 3600}}}};
  view->FriendsTabPart()->RightPanel()->OnSendReceiveClick();
  // More frames than elsewhere, since the repeated exchange and then the reloads of user data and
  // friend list have to finish.
  Frames(150);
  EXPECT_EQ(Sent("/friends/sendopenall"), 2) << "asked once more, then no more";
  EXPECT_EQ(userData, 1);
  EXPECT_EQ(Sent("/friends/list"), lists + 1) << "the friend list again";
  auto* popup = ui->GetViewController(Menu::ViewType::PopupChestOpen);
  EXPECT_FALSE(popup && popup->IsOpened()) << "nothing is shown as opened";
  EXPECT_TRUE(overlay->IsErrorShown());
  EXPECT_EQ(overlay->ErrorTitle(), "Reward not confirmed");
  EXPECT_EQ(money->Silver(), 1050) << "the server's silver, the gift paid once";
  EXPECT_EQ(view->FriendsTabPart()->RightPanel()->State(), Menu::Friends::FTabGiftsState::Wait) << "the server's list";
  EXPECT_NE(FriendRow(7), nullptr);
  EXPECT_NE(FriendRow(8), nullptr);
  EXPECT_FALSE(view->IsViewLock());
}

TEST_F(FriendsScreenTest, RemovingTheLastFriendClearsTheBadge) {
  // No gift is waiting, but one is still to be sent, and that alone sets isNewGift and the badge.
  answers["/friends/list"] = {{"Friends", {Listed(7, 0, 0)}}, {"Options", nullptr}};
  Open();
  FriendsTab();
  auto* list = dm->GetDataModel<DataFriends>();
  EXPECT_TRUE(list->isNewGift);
  FriendRow(7)->OnSelectClick();
  FriendRow(7)->DeleteFriendClick();
  Frames(10);
  // With the last friend gone nobody is left to send to, so the flag has to fall with the removal,
  // without a new list from the server.
  EXPECT_TRUE(list->friends.empty());
  EXPECT_FALSE(list->isNewGift);
  EXPECT_EQ(view->FriendsTabPart()->GetRedAlert(), 0);
  EXPECT_EQ(view->FriendsTabPart()->RightPanel()->State(), Menu::Friends::FTabGiftsState::Wait);
}

}  // namespace
