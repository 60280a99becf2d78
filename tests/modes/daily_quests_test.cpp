// The daily quests over the game's own registry and a scripted transport: the progress hook's
// local count and the absolute value it reports, the lists the answers bring, the take request,
// and what a bad or empty answer leaves alone.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "data/DataUserData.h"
#include "engine/core/Json.h"
#include "engine/platform/LaunchOptions.h"
#include "modes/DataTextQuest.h"
#include "net/WebRequest.h"
#include "support/app/GameModelsFixture.h"
#include "support/data/QuestEntries.h"
#include "support/io/LogCapture.h"

namespace {

using engine::Json;
using testnet::FakeWebClient;
using testnet::Reply;

using testdata::Quest;

Json Entries(const std::vector<Quest>& quests) { return testdata::QuestEntries(quests); }

class DailyQuestsTest : public GameModelsFixture {
 protected:
  void SetUp() override {
    GameModelsFixture::SetUp();
    // A fatal assertion inside the base's SetUp only returns from that function, so without this
    // check the lines below would go on with models that may not be there.
    if (HasFatalFailure()) return;
    quests = dm->GetDataModel<DataTextQuest>();
    ASSERT_NE(quests, nullptr);
    // Counts the raises of the list-change event, so that a test can tell a rebuilt list from one
    // that was left alone.
    onChange = engine::Action<>([this] { ++changes; });
    quests->onTQuestDataChange += onChange;
  }
  void TearDown() override {
    // Some tests turn logging on; it is put back here and not at their end, so that a test that
    // stops early at a fatal assertion resets it too.
    engine::LaunchOptions::Current().log = false;
    GameModelsFixture::TearDown();
  }
  // Wraps the quests as the user data carries them, with a fixed reset time that the tests compare
  // with endQuestsTime.
  void Load(const std::vector<Quest>& list) {
    quests->ParseJson(Json{{"Quests", {{"ResetTime", 1700086400}, {"QuestData", Entries(list)}}}});
  }
  /// (quest, progress) of every progress report sent so far.
  std::vector<std::pair<std::string, std::string>> Reports() {
    // The requests go out as the game runs, so half a second passes before the sent list is read.
    RunFor(0.5);
    std::vector<std::pair<std::string, std::string>> out;
    for (auto& r : web->sent)
      if (UrlPath(r->url) == "/quest/complete")
        out.emplace_back(FakeWebClient::Field(*r, "QuestID"), FakeWebClient::Field(*r, "Progress"));
    return out;
  }
  // The values come in list order, so one comparison checks the number of quests and their order
  // as well.
  std::vector<int> Progress() const {
    std::vector<int> p;
    for (auto& q : quests->tQuests) p.push_back(q->Progress());
    return p;
  }

  DataTextQuest* quests = nullptr;
  engine::Action<> onChange;
  int changes = 0;
};

// A report carries the new total and not the amount of the raise. In the first case 4 + 3 = 7 is
// cut to the target 5 and "5" is sent; the second raise then finds no open quest with id 7 and
// sends nothing.
TEST_F(DailyQuestsTest, TheHookRaisesTheFirstOpenQuestAndReportsItsAbsoluteProgress) {
  struct Case {
    const char* what;
    std::vector<Quest> list;  // empty: the user data has not arrived
    std::vector<std::pair<int, int>> raises;
    std::vector<int> progress;
    std::vector<std::pair<std::string, std::string>> reports;
  } cases[] = {
      {"4 of 5 raised by 3 stops at the target; a further raise sends nothing",
       {{7, 4, 5}},
       {{7, 3}, {7, 1}},
       {5},
       {{"7", "5"}}},
      {"two quests with one id: the first that is not complete",
       {{8, 3, 3}, {8, 0, 2}},
       {{8, 1}},
       {3, 1},
       {{"8", "1"}}},
      {"an id not offered today", {{7, 0, 5}}, {{9, 1}}, {0}, {}},
      {"before the user data", {}, {{7, 1}}, {}, {}},
      {"an amount of 0 reports the unchanged value", {{15, 2, 20}}, {{15, 0}}, {2}, {{"15", "2"}}},
      {"a negative amount counts as 0", {{15, 2, 20}}, {{15, -5}}, {2}, {{"15", "2"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    web->sent.clear();
    // A case with an empty list skips Load, so the quests of the case before have to be removed by
    // hand.
    quests->tQuests.clear();
    if (!c.list.empty()) Load(c.list);
    // The raises follow each other without running the game, so the second one has to work from
    // the local count, before an answer can come in.
    for (auto [id, amount] : c.raises) quests->SetTextQuestProgress(id, amount);
    EXPECT_EQ(Progress(), c.progress);
    EXPECT_EQ(Reports(), c.reports);
  }
  // The one-argument form adds one.
  web->sent.clear();
  Load({{2, 0, 3}});
  quests->SetTextQuestProgress(2);
  // The raised quest is the list's own entry, and the model still points at it after the call.
  EXPECT_EQ(quests->questToSetProgress, quests->tQuests[0]);
  EXPECT_EQ(Reports(), (std::vector<std::pair<std::string, std::string>>{{"2", "1"}}));
}

TEST_F(DailyQuestsTest, AnswersRebuildTheListInTheirOrderAndCapTheProgress) {
  // Quest 3 stands before quest 1, so sorting by id would show, and its 9 completed parts lie
  // above its target of 4.
  Load({{3, 9, 4}, {1, 0, 2, true}});
  ASSERT_EQ(quests->tQuests.size(), 2u);
  EXPECT_EQ(quests->tQuests[0]->id, 3);
  EXPECT_EQ(quests->tQuests[0]->Progress(), 4) << "\"PartsCompleted\" above \"PartsAll\" is the target";
  EXPECT_TRUE(quests->tQuests[1]->isFinish);
  EXPECT_EQ(quests->tQuests[1]->loot->resOnTypes.at(0)->elCount, 100);
  EXPECT_EQ(quests->endQuestsTime, 1700086400);
  EXPECT_EQ(changes, 1);

  // What leaves the list alone, and raises no change: no list at all, or an answer without one.
  engine::LaunchOptions::Current().log = true;
  testio::LogCapture log;
  quests->ParseQuestsJson(nullptr);
  const Json notAList = Json{{"ID", 1}};
  quests->ParseQuestsJson(&notAList);
  quests->ParseJson(Json{{"error", "nope"}});
  EXPECT_EQ(quests->tQuests.size(), 2u);
  EXPECT_EQ(changes, 1);
  // Three bad inputs were read, but only the one given to ParseJson may log this: the other two
  // calls start below the "Quests" object.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, {"without a \"Quests\" object"}), 1);
}

// The field names are compared as a list, so their order counts. The list request is handed two
// arguments and sends no field for them; the two requests that change a quest also carry a
// RequestID.
TEST_F(DailyQuestsTest, EachRequestSendsItsFormInOrder) {
  struct Case {
    std::function<void()> send;
    std::string path;
    std::vector<std::string> fields;
  } cases[] = {
      {[&] {
         quests->LoadData(DataCallback{}, {5, 6});
       },
       "/userdata/quest",
       {"Token", "Aid"}},
      {[&] {
         dm->GetDataModel<DataTextQuestProgress>()->LoadData(DataCallback{}, {4, 2});
       },
       "/quest/complete",
       {"QuestID", "Progress", "Token", "Aid", "RequestID"}},
      {[&] { dm->GetDataModel<DataTextQuestComplete>()->LoadData(DataCallback{}, {4}); },
       "/quest/getloot",
       {"QuestID", "Token", "Aid", "RequestID"}},
  };
  for (auto& c : cases) {
    web->sent.clear();
    c.send();
    RunFor(0.2);
    ASSERT_EQ(web->sent.size(), 1u) << c.path;
    EXPECT_EQ(UrlPath(web->sent[0]->url), c.path);
    EXPECT_EQ(FakeWebClient::FieldNames(*web->sent[0]), c.fields) << c.path;
  }
  // The sent list is cleared at the start of each pass, so what is left here is the last case's
  // reward request, made for quest 4.
  EXPECT_EQ(FakeWebClient::Field(*web->sent[0], "QuestID"), "4");
}

TEST_F(DailyQuestsTest, AProgressAnswerReplacesTheListAndOneWithoutItChangesNothing) {
  Load({{2, 0, 1}, {4, 0, 2}});
  changes = 0;
  auto* progress = dm->GetDataModel<DataTextQuestProgress>();
  int calls = 0;
  struct Case {
    std::string answer;
    bool success;
    std::vector<int> progress;
    int resetTime;
  } cases[] = {
      {"{}", false, {1, 0}, 1700086400},
      {R"({"ResetTime":5,"Ach":[]})", false, {1, 0}, 1700086400},
      {R"({"ResetTime":1700090000,"QuestData":[{"ID":4,"IsFinished":false,"PartsAll":2,"PartsCompleted":2,"Loot":[]}]})",
       true,
       {2},
       1700090000},
  };
  quests->SetTextQuestProgress(2);  // the local value goes up at once: 1 of 1
  // The raise above sends a report of its own. It has to be out before the first scripted reply is
  // queued, or it could take the reply meant for the first case.
  RunFor(0.3);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    const int before = changes;
    web->script.push_back(Reply::Ok(c.answer));
    progress->LoadData(DataCallback([&](IData*) { ++calls; }), {4, 2});
    RunFor(0.3);
    EXPECT_EQ(progress->IsSuccess(), c.success);
    // The first two answers keep the local 1 of quest 2. The third lists quest 4 alone at 2 of 2,
    // so quest 2 drops out and the list reads {2}.
    EXPECT_EQ(Progress(), c.progress);
    // The second answer has a ResetTime of 5 but no list, and even that time must not be taken
    // over.
    EXPECT_EQ(quests->endQuestsTime, c.resetTime);
    EXPECT_EQ(changes - before, c.success ? 1 : 0);
  }
  EXPECT_EQ(calls, 3) << "every answer calls back";
}

TEST_F(DailyQuestsTest, TheTakeAnswerMarksItsQuestAndHandsOutItsReward) {
  Load({{6, 3, 3}, {9, 1, 1}});
  engine::LaunchOptions::Current().log = true;
  testio::LogCapture log;
  auto* take = dm->GetDataModel<DataTextQuestComplete>();
  struct Case {
    std::string answer;
    bool success;
    int id;
    int rewardCount;  // -1: no element
  } cases[] = {
      {"{}", false, 0, -1},
      {R"({"error":"not done"})", false, 0, -1},
      {R"({"Ach":[]})", false, 0, -1},
      {R"({"DailyQuest":{"ID":6,"IsFinished":true}})", true, 6, 600},
      {R"({"DailyQuest":{"ID":42,"IsFinished":true}})", true, 42, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    // Reward and id are reset before each answer, so a failed case shows 0 and an empty reward
    // instead of what the case before left.
    take->lootReward = std::make_shared<Menu::Loot>();
    take->idQst = 0;
    take->ParseJson(Json::parse(c.answer));
    EXPECT_EQ(take->IsSuccess(), c.success);
    EXPECT_EQ(take->idQst, c.id);
    if (c.rewardCount < 0) EXPECT_TRUE(take->lootReward->resOnTypes.empty());
    else EXPECT_EQ(take->lootReward->resOnTypes.at(0)->elCount, c.rewardCount);
  }
  // Both quests have reached their target, yet only the one the answer names is marked finished.
  EXPECT_TRUE(quests->FindQuest(6)->isFinish);
  EXPECT_FALSE(quests->FindQuest(9)->isFinish);
  // An answer for quest 42 still counts as a success and keeps its id, but with no such quest in
  // the list there is no reward to hand out, only this warning.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, {"quest 42", "not in today's list"}), 1);
}

TEST_F(DailyQuestsTest, TheUserDataSectionFillsTheList) {
  const Json answer = {{"GlobalVersions", Json::object()},
                       {"Quests", {{"ResetTime", 1700086400}, {"QuestData", Entries({{2, 0, 1}, {4, 1, 2}})}}}};
  web->script = {Reply::Gz(answer.dump())};
  auto* user = dm->GetDataModel<DataUserData>();
  user->LoadData(nullptr);
  RunFor(1);
  ASSERT_TRUE(user->IsStaticAndUserDataLoaded());
  EXPECT_EQ(Progress(), (std::vector<int>{0, 1}));
  EXPECT_EQ(quests->endQuestsTime, 1700086400);
  // One raise for the whole load: the section is read once and subscribers are told once.
  EXPECT_EQ(changes, 1);
}

}  // namespace
