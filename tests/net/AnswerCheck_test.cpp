// The shape of the server's answers: a key read without asking must be there and not null, a key
// read when present (or allowed as null) may be absent or null, and a key that is there has its
// type; a request that reads the server's refusal takes {"error": text} as it is.
#include "net/AnswerCheck.h"

#include <gtest/gtest.h>

#include "engine/core/Json.h"

using R = RequestController::Request;
using engine::Json;

namespace {

// The answers of the stand-in, as the game gets them.
const char* kLevelUp = R"({"Car":{"ID":1,"Level":2,"Power":140,"Bonus":[0,0]},"Silver":900,"Power":140})";
const char* kUserData =
    R"({"GlobalVersions":{"stat_cars":1},
        "Main":{"Myself":{"Aid":1,"Nickname":"Racer1","Level":1,"AvatarID":1,"Power":120,"Country":"GB","InviteCode":"R1"},
                "AvailableAvatars":[1,2],
                "Options":{"BenzinRestoreSeconds":300,"CampaignHeroicMaxTries":5,"ServerDT":1797655766,"MaxFriends":50,
                           "AutoRaceGoldPrice":10,"AutoRaceVideoHoursShift":1,"ShowI":3,"InterP":120,
                           "ShowInviteFriend":1,"ShowUpdate":0},
                "PrivacyPolicy":"p","Terms":"t","Y":"y","I":"i","W":"w"},
        "Resources":{"Silver":1500,"Gold":20,"Powder":0,"MarathonPoints":0,"XPCurrent":0,"AvailableSkins":{}},
        "Energy":{"BenzCur":30,"BenzMax":30,"BenzNextTick":1797656066},
        "Ingredients":[{"ID":1,"Count":3}],
        "Cars":[{"ID":1,"SlotMask":0,"Bonus":[],"Shards":0,"Level":1,"Stars":1,"Power":120,"Starts":0,"SkinUqID":0,"Set":0}],
        "Campaigns":[{"ID":8,"Levels":[{"Lev":1,"Stars":2}]}],
        "Chests":[{"Type":"ChestVar_Benzin","CurrentStatus":0}]})";
const char* kRaceStart =
    R"({"CampaignID":8,"Level":2,"Energy":{"BenzCur":26,"BenzMax":30,"BenzNextTick":1797656066},
        "Bots":[{"ID":4,"CarPower":120,"BotInfo":{"Fn":"t4","Nickname":"Racer2","Country":"GB","TimerSec":31000},
                 "Car":{"ID":1,"Level":1,"Set":0,"Stars":1}}]})";
const char* kRaceFinish = R"({"CampaignID":8,"Level":2,"Stars":2,"Loot":[{"ID":2,"Count":80}],"LootChest":null,
                               "HeroicData":{"TriesLeft":5,"BuysToday":0,"ResetTime":1797724800}})";

struct Case {
  R request;
  const char* answer;
  bool passes;
  /// A piece of the problem line when it does not pass.
  const char* problem = "";
};

template <size_t N>
void ExpectVerdicts(const Case (&cases)[N]) {
  for (const auto& c : cases) {
    std::string problem;
    const Json answer = Json::parse(c.answer);
    EXPECT_EQ(AnswerCheck::Passes(c.request, answer, problem), c.passes) << c.answer << "\n" << problem;
    if (!c.passes) {
      EXPECT_NE(problem.find(c.problem), std::string::npos) << c.answer << "\n" << problem;
    }
  }
}

TEST(AnswerCheck, EachRequestsAnswerIsCheckedAgainstTheKeysItsReaderTakes) {
  const Case cases[] = {
      // what the stand-in answers passes
      {R::UserData, kUserData, true},
      {R::RaceStart, kRaceStart, true},
      {R::RaceFinish, kRaceFinish, true},
      {R::LevelUp, kLevelUp, true},
      {R::BuildPart, R"({"Car":{"ID":1,"SlotMask":1,"Bonus":[0],"Power":135},"Power":135})", true},
      {R::PlayerInit,
       R"({"aid":1,"t":"x","s":"api","ms":"market","ds":"cdn","es":"events","m":false,"ab":"07_01","apk":0,"extra":""})",
       true},
      // an empty answer lacks what is read without asking
      {R::UserData, "{}", false, "\"GlobalVersions\" is missing"},
      {R::RaceStart, "{}", false, "\"CampaignID\" is missing"},
      {R::RaceFinish, "{}", false, "\"Stars\" is missing"},
      {R::LevelUp, "{}", false, "\"Car\" is missing"},
      {R::Main, "{}", false, "\"Main\" is missing"},
      // null where a value is read: the money of the whole session read as 0 before
      {R::UserData,
       R"({"GlobalVersions":{},"Resources":{"Silver":null,"Gold":1,"Powder":0,"MarathonPoints":0,"XPCurrent":0}})",
       false, "\"Resources.Silver\" is null"},
      {R::UserData, R"({"GlobalVersions":{},"Energy":{"BenzCur":"30","BenzMax":30,"BenzNextTick":0}})", false,
       "\"Energy.BenzCur\" is \"30\", not a whole number"},
      {R::UserData,
       R"({"GlobalVersions":{},"Cars":[{"ID":1,"SlotMask":0,"Shards":0,"Level":1.5,"Stars":1,"Power":1,"Starts":0,"SkinUqID":0,"Set":0}]})",
       false, "\"Cars[0].Level\" is 1.5"},
      {R::UserData, R"({"GlobalVersions":{},"Energy":{"BenzCur":3000000000,"BenzMax":30,"BenzNextTick":0}})", false,
       "\"Energy.BenzCur\""},
      // "Options" may be null, the sections and the bonuses absent
      {R::UserData,
       R"({"GlobalVersions":{},"Main":{"Myself":{"Aid":1,"Nickname":"n","Level":1,"AvatarID":1,"Power":0,"Country":"GB","InviteCode":"c"},
                        "Options":null,"PrivacyPolicy":"p","Terms":"t","Y":"y","I":"i","W":"w"}})",
       true},
      {R::UserData, R"({"GlobalVersions":{},"Main":{"Myself":{"Aid":1},"Options":null}})", false,
       "\"Main.Myself.Level\" is missing"},
      {R::UserData,
       R"({"GlobalVersions":{},"Main":{"Myself":{"Aid":1,"Nickname":"n","Level":1,"AvatarID":1,"Power":0,"Country":"GB","InviteCode":"c"},
                        "Options":{"ShowI":1},"PrivacyPolicy":"p","Terms":"t","Y":"y","I":"i","W":"w"}})",
       false, "\"Main.Options.BenzinRestoreSeconds\" is missing"},
      {R::LevelUp, R"({"Car":{"ID":1,"Level":2,"Power":140},"Silver":900,"Power":140})", true},
      {R::RaceStart, R"({"CampaignID":8,"Level":2})", true},
      // a mistyped key inside a list of opponents or a reward list
      {R::RaceStart,
       R"({"CampaignID":8,"Level":2,"Bots":[{"ID":4,"CarPower":1,"BotInfo":{"Fn":7,"Nickname":"n","Country":"GB","TimerSec":1},"Car":{"ID":1,"Level":1,"Set":0,"Stars":1}}]})",
       false, "\"Bots[0].BotInfo.Fn\" is 7, not a text"},
      {R::RaceStart, R"({"CampaignID":8,"Level":2,"Bots":{}})", false, "\"Bots\" is {}, not a list"},
      {R::RaceFinish, R"({"Stars":2,"Loot":"lots"})", false, "\"Loot\""},
      {R::LevelUp, R"({"Car":{"ID":1,"Level":null,"Power":140},"Silver":900,"Power":140})", false,
       "\"Car.Level\" is null"},
      {R::LevelUp, R"({"Car":"yes","Silver":900,"Power":140})", false, "\"Car\" is \"yes\", not an object"},
      {R::PlayerInit, R"({"aid":1,"t":"x","s":"api","ms":"market","ds":"cdn","es":"events","m":"no"})", false, "\"m\""},
      // the server's refusal, where its reader takes one; elsewhere it is no answer
      {R::LevelUp, R"({"error":"level out of range"})", true},
      {R::RaceFinish, R"({"error":"no started race"})", true},
      {R::UserData, R"({"error":"no such player"})", false, "\"GlobalVersions\" is missing"},
      // the achievements of any answer are a list
      {R::Energy, R"({"Energy":{"BenzCur":1,"BenzMax":30,"BenzNextTick":5},"Ach":7})", false, "\"Ach\""},
  };
  ExpectVerdicts(cases);
}

// The menus' requests that pay or charge: what the stand-in answers passes, a key a reader needs
// that is missing, null or of another type does not, and the server's refusal passes as it is.
TEST(AnswerCheck, ThePayingRequestsOfTheMenusAreCheckedAgainstTheirReaders) {
  const Case cases[] = {
      {R::Buy, R"({"Loot":[{"ID":2,"SubID":0,"Count":2500}],"Options":{"Disabled":0,"NextAvailable":0}})", true},
      {R::Buy, R"({"Loot":null})", true},
      {R::Buy, R"({"Options":{}})", true},
      {R::Buy, R"({"Loot":{"ID":2,"Count":5}})", false, "\"Loot\" is"},
      {R::Buy, R"({"Loot":[],"Options":{"Disabled":"1"}})", false, "\"Options.Disabled\""},
      {R::Buy, R"({"error":"Not enough gold"})", true},
      {R::TextQuestComplete, R"({"DailyQuest":{"ID":2,"IsFinished":true}})", true},
      {R::TextQuestComplete, R"({"DailyQuest":null})", false, "\"DailyQuest\" is null"},
      {R::TextQuestComplete, R"({"DailyQuest":{"ID":"2"}})", false, "\"DailyQuest.ID\""},
      {R::Quest7WeekTake,
       R"({"WeekQuest":{"Day":2,"Week":1,"NextTime":1797724800,"CompleteTime":1797638400,"IsComplete":0},
           "Loot":{"ID":2,"SubID":0,"Count":100},"BonusLoot":null})",
       true},
      {R::Quest7WeekTake,
       R"({"WeekQuest":{"Day":2,"Week":1,"NextTime":1797724800,"CompleteTime":0,"IsComplete":0},"Loot":{"ID":2,"Count":1}})",
       false, "\"BonusLoot\" is missing"},
      {R::Quest7WeekTake,
       R"({"WeekQuest":{"Day":null,"Week":1,"NextTime":0,"CompleteTime":0,"IsComplete":0},"Loot":{},"BonusLoot":null})",
       false, "\"WeekQuest.Day\" is null"},
      {R::FuelChestReward, R"({"EnergyChest":{"Opens":1797681600,"Close":1797688800},"Loot":[{"ID":5,"Count":10}]})",
       true},
      {R::FuelChestReward, R"({"EnergyChest":{"Opens":1},"Loot":[]})", false, "\"EnergyChest.Close\" is missing"},
      {R::ChestOpen, R"({"Gold":10,"Status":[{"Type":"ChestVar_Benzin","CurrentStatus":1}],"Loot":[{"ID":5,"Count":10}]})",
       true},
      {R::ChestOpen, R"({"Loot":[]})", true},
      {R::ChestOpen, R"({"Gold":"10","Loot":[]})", false, "\"Gold\""},
      {R::ChestOpen, R"({"Status":[{"Type":"ChestVar_Benzin","CurrentStatus":null}],"Loot":[]})", false,
       "\"Status[0].CurrentStatus\" is null"},
      {R::MailGet, R"({"Result":"ok"})", true},
      {R::MailGet, R"({"Result":"error","error":"No such message"})", true},
      {R::MailGet, R"({"Result":1})", false, "\"Result\""},
      {R::FriendSendReceiveGifts,
       R"({"Friends":[{"Friend":{"Aid":900001,"Nickname":"Dune Runner","Power":1450,"AvatarID":2,"Country":"DE","LastActive":5},
                       "Gifts":{"S":1,"W":2}}],"Options":{"ValidTill":1797724800},"Loot":[{"ID":2,"Count":50}]})",
       true},
      {R::FriendSendReceiveGifts, R"({"Friends":null,"Options":null,"Loot":null})", true},
      {R::FriendSendReceiveGifts, R"({"Friends":[],"Options":{"ValidTill":1}})", false, "\"Loot\" is missing"},
      {R::FriendSendReceiveGifts, R"({"Friends":[{"Friend":{"Aid":"x"},"Gifts":{}}],"Options":null,"Loot":null})", false,
       "\"Friends[0].Friend.Aid\""},
      {R::NikChange, R"({"User":{"n":"Zed"}})", true},
      {R::NikChange, R"({"User":{"avid":2}})", false, "\"User.n\" is missing"},
      {R::AvatarChange, R"({"User":{"avid":2}})", true},
      {R::AvatarChange, R"({"User":{"avid":"2"}})", false, "\"User.avid\""},
      {R::Giftcode, R"({"Loot":[{"ID":3,"Count":50}],"Error":0})", true},
      {R::Giftcode, R"({"Loot":null,"Error":2})", true},
      {R::Giftcode, R"({"Error":0})", false, "\"Loot\" is missing"},
      {R::Giftcode, R"({"Loot":null,"Error":null})", false, "\"Error\" is null"},
      {R::AdsReward, R"({"NextAvailable":1797670000,"Loot":[{"ID":2,"Count":500},{"ID":3,"Count":5}]})", true},
      {R::AdsReward, R"({"error":"the ad chest is not open yet"})", true},
      {R::AdsReward, R"({"NextAvailable":1797670000,"Loot":null})", false, "\"Loot\" is null"},
      {R::CompainRaceAutoFinish,
       R"({"Energy":{"BenzCur":26,"BenzMax":30,"BenzNextTick":1797656066},"Powder":4,
           "HeroicData":{"BuysToday":0,"TriesLeft":0,"ResetTime":0},"Loot":[{"ID":2,"Count":60}]})",
       true},
      {R::CompainRaceAutoFinish, R"({"Energy":{"BenzCur":26,"BenzMax":30,"BenzNextTick":1},"Powder":4,"Loot":[]})", true},
      {R::CompainRaceAutoFinish,
       R"({"Energy":{"BenzCur":26,"BenzMax":30,"BenzNextTick":1},"Powder":4,"HeroicData":{},"Loot":[]})", true},
      {R::CompainRaceAutoFinish,
       R"({"Energy":{"BenzCur":26,"BenzMax":30,"BenzNextTick":1},"Powder":4,"HeroicData":{"TriesLeft":"1"},"Loot":[]})",
       false, "\"HeroicData.TriesLeft\""},
      {R::CompainRaceAutoFinish, R"({"Powder":4,"Loot":[]})", false, "\"Energy\" is missing"},
      {R::CompainRaceAutoFinish, R"({"Energy":{"BenzCur":26,"BenzMax":30,"BenzNextTick":1},"Powder":4.5,"Loot":[]})",
       false, "\"Powder\""},
  };
  ExpectVerdicts(cases);
}

// A blank answer cannot tell paid from refused: for the four requests that judge it, the first
// goes once more, a second is handed on (its model takes it as not confirmed). The purchase and
// the quest's take count as blank only an answer in which no member holds anything; the mail
// claim and the gift exchange, one in which no key their reader takes does. Anything else is
// judged by the keys as ever, and the other paying requests never hand a blank answer on.
TEST(AnswerCheck, ABlankAnswerGoesOnceMoreAndASecondIsHandedOn) {
  std::string problem;
  const struct {
    R request;
    const char* blank;
  } blanks[] = {
      {R::Buy, R"({"Loot":null,"Options":null,"Ach":null})"},
      {R::Buy, R"({"Extra":null})"},
      {R::TextQuestComplete, R"({"DailyQuest":null,"Ach":null})"},
      {R::MailGet, R"({"Result":null})"},
      {R::MailGet, R"({"Ach":[3],"Extra":1})"},
      {R::FriendSendReceiveGifts, R"({"Friends":null,"Options":null,"Loot":null})"},
      {R::FriendSendReceiveGifts, R"({"Friends":null,"Options":null,"Loot":null,"Ach":[]})"},
  };
  for (const auto& c : blanks)
    for (const Json& blank : {Json::object(), Json::parse(c.blank)}) {
      const int r = static_cast<int>(c.request);
      EXPECT_TRUE(AnswerCheck::IsBlank(c.request, blank)) << r << " " << blank.dump();
      auto test = RequestController::UsableAnswerTest(c.request);
      ASSERT_TRUE(test) << r;
      EXPECT_FALSE(test(blank, problem)) << "the first is asked for again: " << r << " " << blank.dump();
      EXPECT_TRUE(test(blank, problem)) << "the second goes to the model: " << r;
      EXPECT_TRUE(test(blank, problem)) << r;
      EXPECT_FALSE(RequestController::UsableAnswerTest(c.request)(blank, problem))
          << "each request asks again once of its own";
    }
  const struct {
    R request;
    const char* answer;
    bool usable;
  } notBlank[] = {
      // Anything in it: the purchase's own rule, a confirmation with an empty bundle.
      {R::Buy, R"({"Ach":[]})", true},
      {R::Buy, R"({"Loot":[],"Options":null})", true},
      {R::Buy, R"({"Loot":null,"Extra":0})", true},
      {R::Buy, R"({"error":"not enough gold"})", true},
      // The quest's take needs its quest: without one the answer is as lost.
      {R::TextQuestComplete, R"({"Ach":[]})", false},
      {R::TextQuestComplete, R"({"DailyQuest":null,"Extra":""})", false},
      {R::TextQuestComplete, R"({"DailyQuest":{"ID":4}})", true},
      {R::MailGet, R"({"Result":"ok"})", true},
      {R::MailGet, R"({"Result":"no"})", true},
      {R::FriendSendReceiveGifts, R"({"Friends":[],"Options":{"ValidTill":5},"Loot":null})", true},
      {R::FriendSendReceiveGifts, R"({"Friends":null,"Options":null,"Loot":[{"ID":2,"Count":50}]})", true},
  };
  for (const auto& c : notBlank) {
    const Json answer = Json::parse(c.answer);
    EXPECT_FALSE(AnswerCheck::IsBlank(c.request, answer)) << c.answer;
    EXPECT_EQ(RequestController::UsableAnswerTest(c.request)(answer, problem), c.usable) << c.answer << "\n" << problem;
  }
  for (R r : {R::Quest7WeekTake, R::FuelChestReward, R::ChestOpen, R::NikChange, R::AvatarChange, R::Giftcode,
              R::AdsReward, R::CompainRaceAutoFinish}) {
    EXPECT_FALSE(AnswerCheck::IsBlank(r, Json::object())) << static_cast<int>(r);
    auto test = RequestController::UsableAnswerTest(r);
    ASSERT_TRUE(test) << static_cast<int>(r);
    EXPECT_FALSE(test(Json::object(), problem)) << static_cast<int>(r);
    EXPECT_FALSE(test(Json::object(), problem)) << "still lost the second time: " << static_cast<int>(r);
  }
}

TEST(AnswerCheck, TheTransportSendsAgainWhatItsModelCannotJudgeAndLeavesTheUpgradesToTheirs) {
  std::string problem;
  // Answers the transport asks for again when they fail: the login, the player's data, the race.
  for (R r :
       {R::PlayerInit, R::UserData, R::RaceStart, R::RaceFinish, R::Main, R::Energy, R::Resource, R::Ingredients}) {
    auto test = RequestController::UsableAnswerTest(r);
    ASSERT_TRUE(test) << static_cast<int>(r);
    EXPECT_FALSE(test(Json::object(), problem)) << "an empty answer is lost for " << static_cast<int>(r);
  }
  // The car upgrades read a bad answer as their failure; the analytics and the reward confirm
  // read nothing but the achievements.
  for (R r : {R::LevelUp, R::StarsUp, R::SetUp, R::BuildPart, R::SetSkin, R::AnalyticServer, R::RewardConfirm})
    EXPECT_FALSE(RequestController::UsableAnswerTest(r)) << static_cast<int>(r);

  const auto& track = AnswerCheck::TrackFile();
  EXPECT_TRUE(AnswerCheck::Passes(track, Json::parse(R"({"ID":4,"MapID":1,"Track":"AAE="})"), problem));
  EXPECT_FALSE(AnswerCheck::Passes(track, Json::parse(R"({"ID":null,"MapID":1,"Track":"AAE="})"), problem));
  EXPECT_FALSE(AnswerCheck::Passes(track, Json::parse(R"({"ID":4,"MapID":1,"Track":5})"), problem));
  EXPECT_FALSE(AnswerCheck::Passes(track, Json::parse(R"({"error":"gone"})"), problem)) << "a file has no refusal";
}

}  // namespace
