// The mail on the shipped menu scene: the read state kept on the device, the message list of the
// mail and ping answers, the screen's order of unread and read rows, a row turning read when the
// player moves on or closes the screen, the localised or the server's texts, the take button's
// own lock, and the claim's answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Localizer.h"
#include "data/DataManager.h"
#include "data/DataMoney.h"
#include "data/DataPing.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hook.h"
#include "engine/core/Json.h"
#include "engine/io/Prefs.h"
#include "net/WebRequest.h"
#include "social/DataMail.h"
#include "social/mail/MailView.h"
#include "support/io/LogCapture.h"
#include "support/menu/GameMenuFixture.h"
#include "ui/SharedPopupInfos.h"

namespace {

using engine::Json;
using Menu::Mail::MailSaver;
using testnet::Reply;

// Builds one letter in the server's shape. The silver grows with the id, so an amount tells which
// message paid: Message(1) carries 100 silver and Message(4) carries 400. Tests that need a bad
// letter build a good one first and then damage a single field.
Json Message(int id, const std::string& type = "promo", const std::string& title = "Server title") {
  return {{"LootID", id},
          {"Type", type},
          {"Loot", {{{"ID", 2}, {"SubID", 0}, {"Count", 100 * id}}}},
          {"Info", {{"Title", title}, {"Message", title + " text"}}}};
}

// The silver of a reward bundle.
int Silver(Menu::ILoot& loot) {
  int n = 0;
  // Sums over the elements, so a bundle without silver gives 0, and null entries are skipped.
  for (auto& e : loot.GetAvailableRes())
    if (e && e->resType == Menu::ResType::Silver) n += e->elCount;
  return n;
}

// Serves the mail and claim requests from two members that are read when a request arrives, not
// when the responder is set. A test therefore chooses its answer by assigning the member before
// the step that sends the request.
class MailTest : public menutest::GameMenuFixture {
 protected:
  void SetUp() override {
    GameMenuFixture::SetUp();
    // The key has to go before Init, which reads it: ids left there by an earlier test would make
    // fresh messages count as read and change the row order.
    engine::Prefs::DeleteKey(MailSaver::kPrefsKey);
    MailSaver::Init();
    mail = dm->GetDataModel<DataMail>();
    ASSERT_NE(mail, nullptr);
    web->responder = [this](const WebRequest& r) {
      const std::string path = UrlPath(r.url);
      if (path == "/userdata/mail") return Reply::Ok(mailAnswer.dump());
      if (path == "/userdata/mailconfirm") return Reply::Ok(claimAnswer.dump());
      return Reply::Ok("{}");
    };
  }
  // Kept apart from SetUp because the tests of the saver and the data model run without the scene.
  // The helpers that go through view need this call first, as view is null until then.
  void Load() {
    SetProfile(5, "Tester", "de");
    LoadMenu();
    view = dynamic_cast<Menu::Mail::MailView*>(ui->GetViewController(Menu::ViewType::Mail));
    ASSERT_NE(view, nullptr);
  }
  /// Opens the screen over the messages and lets every row appear.
  void Open(const Json& messages, bool revealAll = true) {
    // Opening the window requests the mail, so the answer must be in place before that.
    mailAnswer = {{"Data", messages}};
    ui->OpenWindow(Menu::ViewType::Mail);
    Frames(3);
    // Three frames bring the rows into the list, but they are still appearing and the take button
    // is locked. The further 60 let the reveal finish; passing false stops in the locked state.
    if (revealAll) Frames(60);
  }
  std::vector<int> RowIds() const {
    std::vector<int> ids;
    for (auto& r : view->Content()->Items())
      if (r) ids.push_back(r->Info().lootID);
    return ids;
  }
  Menu::Mail::MailItem* Row(size_t i) const { return view->Content()->Items().at(i).Get(); }
  /// A form field of the last claim sent.
  std::string ClaimField(const std::string& name) const {
    for (auto it = web->sent.rbegin(); it != web->sent.rend(); ++it)
      if (UrlPath((*it)->url) == "/userdata/mailconfirm") return testnet::FakeWebClient::Field(**it, name);
    return "<none>";
  }
  bool ChestPopupOpen() const {
    auto* popup = ui->GetViewController(Menu::ViewType::PopupChestOpen);
    return popup && popup->IsOpened();
  }

  DataMail* mail = nullptr;
  Menu::Mail::MailView* view = nullptr;
  Json mailAnswer = {{"Data", Json::array()}};
  Json claimAnswer = {{"Result", "ok"}};
};

// Each case stores a raw text, runs Init as a menu start does, and then looks at the read state,
// the log and the rewritten key. Id 3 is the probe the good record contains; id 5 is in none of
// the records, so it has to stay new throughout.
TEST_F(MailTest, TheReadStateRecordIsReadOrStartedAfresh) {
  struct Case {
    const char* name;
    // nullopt deletes the key, while an empty string is stored as a value; both start a new record
    // without an error in the log.
    std::optional<std::string> stored;
    bool readKept, logged;
  } cases[] = {
      {"no key", std::nullopt, false, false},
      {"empty text", "", false, false},
      {"a record", R"({"openedMailIDs":[7,3]})", true, false},
      {"not JSON", "{openedMailIDs", false, true},
      {"ids not a list", R"({"openedMailIDs":"3"})", false, true},
      {"an id not whole", R"({"openedMailIDs":[3.5]})", false, true},
  };
  for (const auto& c : cases) {
    // A new capture for each case keeps an error logged by one bad record from counting for the
    // next.
    testio::GameLogCapture log;
    if (c.stored) engine::Prefs::SetString(MailSaver::kPrefsKey, *c.stored);
    else engine::Prefs::DeleteKey(MailSaver::kPrefsKey);
    MailSaver::Init();
    EXPECT_EQ(!MailSaver::IsNew(3), c.readKept) << c.name;
    EXPECT_TRUE(MailSaver::IsNew(5)) << c.name;
    EXPECT_EQ(log.Count(engine::LogLevel::Error, {"NewMail"}) > 0, c.logged) << c.name;
    // Whatever was there, the key now holds a readable record.
    const std::string after = engine::Prefs::GetString(MailSaver::kPrefsKey, "<none>");
    // The good record comes back with its ids in stored order, 7 before 3, so Init neither sorts
    // nor drops them. The other cases leave an empty list behind.
    EXPECT_EQ(after, c.readKept ? R"({"openedMailIDs":[7,3]})" : R"({"openedMailIDs":[]})") << c.name;
  }
  // The last case left an empty list, so the record holds just 9 after this call. It is in Prefs
  // at once, without a separate save step.
  MailSaver::OnSelectMessage(9);
  EXPECT_EQ(engine::Prefs::GetString(MailSaver::kPrefsKey), R"({"openedMailIDs":[9]})");
  MailSaver::Init();
  EXPECT_FALSE(MailSaver::IsNew(9)) << "the record survives the next menu start";
}

TEST_F(MailTest, AnswersAndThePingReplaceTheListAndLeaveBadMessagesOut) {
  testio::GameLogCapture log;
  // No value means that no answer has come yet. That differs from the present but empty list which
  // the error and null answers leave further down.
  EXPECT_FALSE(mail->MailInfos().has_value());
  EXPECT_FALSE(mail->HasNew()) << "no list yet";

  Json broken = Message(4);
  broken["Info"].erase("Message");
  Json noLoot = Message(5);
  noLoot["Loot"] = nullptr;
  // Four entries go in: a good one, one whose Info lacks its Message, a bare string and one with
  // null loot. The second and third are dropped with a warning each, so ids 1 and 5 remain, in
  // their order.
  mail->ParseJson({{"Data", {Message(1), broken, "x", noLoot}}});
  ASSERT_TRUE(mail->MailInfos());
  ASSERT_EQ(mail->MailInfos()->size(), 2u);
  EXPECT_EQ((*mail->MailInfos())[0].lootID, 1);
  EXPECT_EQ(Silver(*(*mail->MailInfos())[0].loot), 100);
  EXPECT_EQ((*mail->MailInfos())[1].lootID, 5);
  EXPECT_TRUE((*mail->MailInfos())[1].loot->GetAvailableRes().empty()) << "a null reward is an empty one";
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, {"mail message without"}), 2);
  EXPECT_TRUE(mail->IsSuccess());

  // The ping's letters replace the list through the menu's hook.
  dm->GetDataModel<DataPing>()->ParseJson({{"Rewards", Json::array()}, {"Mail", {Message(8)}}});
  // Two messages were listed before, so a size of 1 shows that the ping's list replaces the old
  // one and is not appended to it.
  ASSERT_EQ(mail->MailInfos()->size(), 1u);
  EXPECT_EQ((*mail->MailInfos())[0].lootID, 8);

  // An answer without a message list (the server's error object) empties the mail.
  mail->ParseJson({{"error", "busy"}});
  ASSERT_TRUE(mail->MailInfos());
  EXPECT_TRUE(mail->MailInfos()->empty());
  // The list is empty after both this answer and the null one below; IsSuccess is what tells a
  // failed request from a player who has no mail.
  EXPECT_FALSE(mail->IsSuccess());
  mail->ParseJson({{"Data", nullptr}});
  EXPECT_TRUE(mail->MailInfos()->empty());
  EXPECT_TRUE(mail->IsSuccess()) << "null is a player without mail";
}

TEST_F(MailTest, UnreadRowsComeFirstAndTurnReadWhenThePlayerMovesOnOrCloses) {
  Load();
  // Marks 1 and 3 as read before the rows are built, which leaves 2 as the one new message: the
  // answer's order 1, 2, 3 becomes 2, 1, 3 on the screen.
  MailSaver::OnSelectMessage(1);
  MailSaver::OnSelectMessage(3);
  Open({Message(1), Message(2), Message(3)});
  EXPECT_EQ(RowIds(), (std::vector<int>{2, 1, 3})) << "the new one first, then the read ones in server order";
  EXPECT_TRUE(Row(0)->IsSelected());
  EXPECT_TRUE(Row(0)->IsNew());
  // The order of the item list and the order of the objects in the scene are separate things; the
  // rows appear in the right places only if the two agree.
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Row(i)->GetTransform().GetSiblingIndex(), static_cast<int>(i));
  EXPECT_EQ(view->GetRedAlert(), 1);
  EXPECT_TRUE(MailSaver::IsNew(2)) << "selected is not yet read";

  // Selecting another row is what marks the one left behind. Row 0 holds message 2, so 2 becomes
  // read here, and the right block moves on to message 1.
  Row(1)->Select(false);
  EXPECT_FALSE(Row(0)->IsSelected());
  EXPECT_TRUE(Row(1)->IsSelected());
  EXPECT_FALSE(Row(0)->IsNew());
  EXPECT_FALSE(MailSaver::IsNew(2)) << "read once the player moved on";
  EXPECT_EQ(view->GetRedAlert(), 0) << "no new message left";
  EXPECT_EQ(view->Content()->RightBlock()->Info().lootID, 1);

  // Closing the screen marks the selected new message read too.
  ui->CloseWindow(Menu::ViewType::Mail, false);
  Frames(30);
  // Message 2 was read by moving on above, so 6 is the new one. Three rows stood here before and
  // two messages come now, which makes the list drop a row.
  Open({Message(6), Message(2)});
  EXPECT_EQ(RowIds(), (std::vector<int>{6, 2})) << "surplus rows go";
  EXPECT_TRUE(Row(0)->IsSelected());
  ui->CloseWindow(Menu::ViewType::Mail, false);
  Frames(30);
  EXPECT_FALSE(MailSaver::IsNew(6));
  // The ids stand in the order they were read: 1 and 3 by the direct calls, 2 by moving on, 6 by
  // closing. Message 1 was selected at the first close but was already read, so it is not added
  // again.
  EXPECT_EQ(engine::Prefs::GetString(MailSaver::kPrefsKey), R"({"openedMailIDs":[1,3,2,6]})");
}

TEST_F(MailTest, TitlesAreLocalisedByTypeOrTheServersOwn) {
  Load();
  // The type "gift" has a localised title, which wins over the server's text. "nosuchtype" has
  // none, so the server's own title shows.
  Open({Message(1, "gift", "Ignored"), Message(2, "nosuchtype", "Spring sale")});
  EXPECT_EQ(Row(0)->TitleText(), Localizer::GetTextLocalize("mtgift_title"));
  EXPECT_NE(Row(0)->TitleText(), "Ignored");
  EXPECT_EQ(Row(1)->TitleText(), "Spring sale");
}

TEST_F(MailTest, AnEmptyMailOrAnErrorAnswerShowsTheEmptyContentAndUnlocks) {
  Load();
  // Three ways to end without a row: an empty list, an error object without "Data", and a list
  // whose single entry is not a message. No row will appear in these cases, so the lock must not
  // wait for one.
  for (const Json& answer : {Json{{"Data", Json::array()}}, Json{{"error", "busy"}}, Json{{"Data", {"x"}}}}) {
    mailAnswer = answer;
    ui->OpenWindow(Menu::ViewType::Mail);
    Frames(5);
    EXPECT_TRUE(view->StateJson()["empty"]) << answer.dump();
    EXPECT_FALSE(view->IsLockLocal()) << answer.dump();
    ui->CloseWindow(Menu::ViewType::Mail, false);
    Frames(30);
  }
}

TEST_F(MailTest, TheTakeButtonWaitsForEveryRowAndClaimAnswersDecide) {
  Load();
  // Before every row has appeared the take button does nothing.
  Open({Message(1), Message(2), Message(3)}, false);
  ASSERT_EQ(RowIds().size(), 3u);
  EXPECT_TRUE(view->IsLockLocal());
  // The rows are already in the list but have not finished appearing, so this click must be
  // swallowed: a claim sent here would also upset the counts below.
  view->Content()->RightBlock()->OnGetClick();
  Frames(2);
  EXPECT_EQ(Sent("/userdata/mailconfirm"), 0);
  Frames(60);
  EXPECT_FALSE(view->IsLockLocal());
  ui->CloseWindow(Menu::ViewType::Mail, false);
  Frames(30);

  struct Case {
    const char* name;
    Json answer;
    bool taken;
  } cases[] = {
      {"ok", {{"Result", "ok"}}, true},
      {"another result", {{"Result", "error"}}, false},
      {"the server's error", {{"error", "no such mail"}}, false},
  };
  // Runs on across the cases because web->sent is not cleared between them; each case may add one
  // claim.
  int sent = 0;
  for (const auto& c : cases) {
    claimAnswer = c.answer;
    Open({Message(1), Message(2)});
    // The id is read from the screen because it changes between cases. Message 1 became read when
    // the screen closed above, so the first case starts with 2; that is read in turn by the row
    // change below, and the next case starts with 1 again.
    const int first = RowIds().front();
    view->Content()->RightBlock()->OnGetClick();
    // Another row selected while the claim is on its way: the answer is still about the first.
    Row(1)->Select(false);
    Frames(3);
    ++sent;
    ASSERT_EQ(Sent("/userdata/mailconfirm"), sent) << c.name;
    EXPECT_EQ(ClaimField("MailID"), std::to_string(first)) << c.name;
    EXPECT_EQ(ChestPopupOpen(), c.taken) << c.name;
    EXPECT_TRUE(view->IsLockLocal()) << c.name << ": locked until the popup closes, or the screen reopens";
    if (c.taken) {
      EXPECT_EQ(RowIds().size(), 1u) << c.name;
      EXPECT_NE(RowIds().front(), first) << "the claimed message's row goes";
      EXPECT_TRUE(Row(0)->IsSelected());
      EXPECT_EQ(mail->MailInfos()->size(), 1u);
      ui->CloseWindow(Menu::ViewType::PopupChestOpen, false);
      Frames(30);
      EXPECT_FALSE(view->IsLockLocal()) << "the popup's close unlocks the take button";
    } else {
      EXPECT_EQ(RowIds().size(), 2u) << c.name;
      // After a refusal a second click must send nothing, so the count stays where the first click
      // left it.
      view->Content()->RightBlock()->OnGetClick();
      Frames(3);
      EXPECT_EQ(Sent("/userdata/mailconfirm"), sent) << c.name << ": blocked until the screen reopens";
    }
    ui->CloseWindow(Menu::ViewType::Mail, false);
    Frames(30);
  }
}

// A claim answered twice without a result cannot say whether the server paid: no popup opens and
// nothing is granted; the player is told that it is not confirmed, and the money, the stock and
// the letters come again from the server. Here the server paid: its silver holds the reward and
// its letters no longer hold the message, and the take button is usable again over the rest.
TEST_F(MailTest, AClaimAnsweredTwiceWithoutAResultIsNotConfirmedAndTheLettersComeAgain) {
  Load();
  auto* money = dm->GetDataModel<DataMoney>();
  // A known start makes the sum telling: message 1 is worth 100, so the server's 1100 is the
  // reward paid once, and a grant on the device on top would show 1200.
  money->SetSilver(1000);
  // Replaces the responder from SetUp: the claim's result stays null however often it is asked,
  // and the player's resources come as a packed answer.
  web->responder = [this](const WebRequest& r) {
    const std::string path = UrlPath(r.url);
    if (path == "/userdata/mail") return Reply::Ok(mailAnswer.dump());
    if (path == "/userdata/mailconfirm") return Reply::Ok(R"({"Result":null,"Ach":[]})");
    if (path == "/userdata/all_gzip")
      return Reply::Gz(
          R"({"GlobalVersions":{},"Resources":{"Silver":1100,"Gold":0,"Powder":0,"MarathonPoints":0,"XPCurrent":0}})");
    return Reply::Ok("{}");
  };
  Open({Message(1), Message(2)});
  ASSERT_EQ(RowIds(), (std::vector<int>{1, 2}));
  // Changed after the screen has loaded its two rows, so that the second mail request finds
  // message 1 gone, as if the server had paid it.
  mailAnswer = {{"Data", {Message(2)}}};
  view->Content()->RightBlock()->OnGetClick();
  Frames(150);
  EXPECT_EQ(Sent("/userdata/mailconfirm"), 2) << "asked once more, then no more";
  EXPECT_EQ(Sent("/userdata/all_gzip"), 1);
  EXPECT_EQ(Sent("/userdata/mail"), 2) << "the letters again";
  EXPECT_FALSE(ChestPopupOpen()) << "nothing is shown as paid";
  EXPECT_TRUE(overlay->IsErrorShown());
  EXPECT_EQ(overlay->ErrorTitle(), "Reward not confirmed");
  EXPECT_EQ(money->Silver(), 1100) << "the server's silver, the reward paid once";
  // The reloaded row has to finish appearing before the lock goes, as after an ordinary opening.
  Frames(60);
  EXPECT_EQ(RowIds(), (std::vector<int>{2})) << "the server's letters";
  EXPECT_FALSE(view->IsLockLocal()) << "the take button is usable again";
}

TEST_F(MailTest, TakingTheLastMessageShowsTheEmptyContent) {
  Load();
  // Json::array spells out a list of one; a single value in braces could be taken for the message
  // itself.
  Open(Json::array({Message(4)}));
  view->Content()->RightBlock()->OnGetClick();
  Frames(3);
  ASSERT_TRUE(ChestPopupOpen());
  auto* chest = dynamic_cast<PopupChestOpenInfo*>(
      ui->GetViewController(Menu::ViewType::PopupChestOpen)->GetParamAvailable().get());
  ASSERT_NE(chest, nullptr);
  // Message 4 carries 4 * 100 silver, so the popup shows the claimed message's own loot.
  EXPECT_EQ(Silver(*chest->loot), 400);
  EXPECT_EQ(chest->chestType, PopupChestOpenInfo::ChestOpenType::BlueChest);
  EXPECT_TRUE(RowIds().empty());
  EXPECT_TRUE(view->StateJson()["empty"]);
  EXPECT_TRUE(mail->MailInfos()->empty());
}

}  // namespace
