// The game's guides take turns, through the racing binary against the stand-in, as a returning
// player meets them: a story line talks alone (the part tutorial, its skip button and the hint
// badges wait), then the part tutorial, then the hints; a part tutorial's frame and arrow stand on
// the control its words name (the quest's take button, the first invitation's accept) and its
// bubble leaves that control in view; a part tutorial skipped at once never comes back; the
// skip-hints button stands only over its own screen; and the delayed arrow nudges a new player
// who waits in the lobby, but not while a story line talks.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Picture.h"
#include "engine/core/Json.h"
#include "engine/io/Prefs.h"
#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

const std::vector<std::string> kPartTutorialKeys = {
    "shop_marathonetab_part_tutor", "quest_part_tutor",       "friend_part_tutor", "lobby_hero_part_tutor",
    "marathone_part_tutor",         "newopenhero_part_tutor", "heroic_part_tutor", "tournament_part_tutor"};

/// Every part tutorial seen but the one named (none: all seen).
std::vector<std::string> SeenBut(const std::string& unseen = "") {
  std::vector<std::string> seen;
  for (const auto& k : kPartTutorialKeys)
    if (k != unseen) seen.push_back(k);
  return seen;
}

/// A returning player in English at level 10 (the delayed arrow is for new players), the
/// first-run tutorial done.
PlayerPreset Player(int campaignLevel, const std::string& unseenPartTutorial, bool storyDone = true) {
  PlayerPreset p;
  p.campaignLevel = campaignLevel;
  p.level = 10;
  p.language = 1;
  p.storyDone = storyDone;
  p.partTutorialsSeen = SeenBut(unseenPartTutorial);
  return p;
}

/// A screen rectangle of a report: x, y (down from the top), width, height.
struct ReportRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool ok = false;
  explicit ReportRect(const engine::Json& j) {
    if (!j.is_array() || j.size() != 4) return;
    x = j[0].get<float>(), y = j[1].get<float>(), w = j[2].get<float>(), h = j[3].get<float>();
    ok = w > 0 && h > 0;
  }
  bool Intersects(const ReportRect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
  bool Contains(const ReportRect& o) const { return x <= o.x && y <= o.y && x + w >= o.x + o.w && y + h >= o.y + o.h; }
};

/// The story's first episode, line by line: each typed out, then a tap moves on.
std::string TapThroughFirstEpisode() {
  std::string s;
  for (int line = 0; line < 3; ++line) s += "wait 4\ntap Story(Clone)/Window/ClickZone\n";
  return s + "wait 1.5\n";
}

const Rgb kFrameYellow = {1.f, 0xD6 / 255.f, 0};

TEST(GuidesE2E, AStoryLineTalksAloneThenThePartTutorialThenTheHints) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  // Past level 8 the lobby's heroic button is open, and its part tutorial is due.
  ASSERT_TRUE(MakePlayer(server, dir, Player(10, "lobby_hero_part_tutor", false)));
  const std::string canvas = "LobbyHeroPartTutorialCanv(Clone)";
  const fs::path storyShot = dir / "story.png", partShot = dir / "part.png";
  const std::string script =
      ScriptLines({"waitactive Story(Clone)/Window/Body 30", "wait 2", "state " + (dir / "story.json").string(),
             "screenshot " + storyShot.string(), "expect inactive " + canvas + "/SkipButton",
             "expect inactive Lobby/CampaignButton/HintWindow/Badge", "expect inactive UIManager/HelperSkipCanv"}) +
      TapThroughFirstEpisode() +
      ScriptLines({"expect inactive Story(Clone)/Window/Body", "waitactive " + canvas + "/SkipButton 5", "wait 0.5",
             "state " + (dir / "part.json").string(), "screenshot " + partShot.string(),
             "expect inactive Lobby/CampaignButton/HintWindow/Badge", "expect inactive UIManager/HelperSkipCanv",
             "tap " + canvas + "/SkipButton", "wait 1", "expect active Lobby/CampaignButton/HintWindow/Badge",
             "expect active UIManager/HelperSkipCanv"});
  GameRun run = RunGame(server, dir, script, 3000, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");

  const engine::Json story = ReadJsonFile(dir / "story.json");
  EXPECT_EQ(story["story"]["isActiveDialogue"], true);
  EXPECT_EQ(story["partTutorial"]["present"], true) << "it is there, waiting its turn";
  EXPECT_EQ(story["partTutorial"]["showing"], false);
  const Picture talking = Picture::Load(storyShot.string());
  ASSERT_TRUE(talking.Ok());
  EXPECT_EQ(talking.CountIn(kFrameYellow, 0, 250, 440, 460), 0) << "no frame on the heroic button under the story";

  const engine::Json part = ReadJsonFile(dir / "part.json")["partTutorial"];
  EXPECT_EQ(part["showing"], true) << part.dump();
  EXPECT_EQ(part["pointer"]["target"], "Lobby/HeroicButton") << part.dump();
  const ReportRect target(part["pointer"]["targetRect"]), frame(part["pointer"]["frame"]),
      arrow(part["pointer"]["arrow"]);
  ASSERT_TRUE(target.ok && frame.ok && arrow.ok) << part.dump();
  EXPECT_TRUE(frame.Contains(target)) << part.dump();
  EXPECT_FALSE(arrow.Intersects(target)) << "the arrow beside the button, its tip on the edge";
  EXPECT_NEAR(arrow.x, target.x + target.w, 20) << part.dump();
  const Picture framed = Picture::Load(partShot.string());
  ASSERT_TRUE(framed.Ok());
  EXPECT_GT(framed.CountIn(kFrameYellow, target.x - 12, target.y - 12, target.x + target.w + 12,
                           target.y + target.h + 12),
            1500);
  // The campaign button above the heroic one carries no block of the pointer's yellow.
  EXPECT_EQ(framed.CountIn(kFrameYellow, target.x, target.y - 90, target.x + target.w, target.y - 20), 0);
}

TEST(GuidesE2E, APartTutorialFramesTheControlItsWordsName) {
  struct Case {
    const char* name;
    PlayerPreset player;
    std::vector<std::string> open;
    std::string canvas, target;
  } cases[] = {
      {"quests", Player(10, "quest_part_tutor"),
       {"waittappable Lobby/TopLeftPanel/QuestItem 30", "tap Lobby/TopLeftPanel/QuestItem"},
       "QuestPartTutorialCanv(Clone)",
       "TextQuest/Panel/Daily/Info/TakeButton"},
      {"friends", Player(20, "friend_part_tutor"),
       {"waittappable Lobby/Tabs/PVPTab 30", "tap Lobby/Tabs/PVPTab", "waittappable Lobby/Pages/PVP/FriendsButton 10",
        "tap Lobby/Pages/PVP/FriendsButton"},
       "FriendPartTutorialCanv(Clone)",
       // The first invitation's accept: the stand-in's first inviting player.
       "Friends/Panel/InviteTab/Items/List/Viewport/Content/Player900001/ConfirmButton"},
  };
  // Quest 4 (two two-star wins) is done today.
  cases[0].player.quests = engine::Json{{"4", 2}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    DevServerProcess server;
    ASSERT_TRUE(server.Start());
    fs::path dir = DevServerProcess::MakeTempDir();
    ASSERT_TRUE(MakePlayer(server, dir, c.player));
    const fs::path shot = dir / "pointer.png";
    std::vector<std::string> lines = c.open;
    for (const std::string& l : std::vector<std::string>{
             "waitactive " + c.canvas + "/Dialogue/Body 10", "wait 4", "state " + (dir / "talk.json").string(),
          "tap " + c.canvas + "/Dialogue/ClickZone", "waitactive " + c.canvas + "/Steps/PointStep(Clone)/Activator 5",
          "wait 0.5", "state " + (dir / "point.json").string(), "screenshot " + shot.string()})
      lines.push_back(l);
    GameRun run = RunGame(server, dir, ScriptLines(lines), 3000, 0.05);
    ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");

    const engine::Json point = ReadJsonFile(dir / "point.json")["partTutorial"];
    EXPECT_EQ(point["pointer"]["target"], c.target) << point.dump();
    const ReportRect target(point["pointer"]["targetRect"]), frame(point["pointer"]["frame"]),
        arrow(point["pointer"]["arrow"]);
    ASSERT_TRUE(target.ok && frame.ok && arrow.ok) << point.dump();
    EXPECT_TRUE(frame.Contains(target)) << point.dump();
    EXPECT_LT(frame.h, target.h + 30) << "the frame holds one control, not two rows";
    EXPECT_LE(arrow.y + arrow.h, target.y) << "the arrow above the control, pointing down at it";
    EXPECT_NEAR(arrow.x + arrow.w / 2, target.x + target.w / 2, 2);
    // While it talked, its bubble left that control in view.
    const ReportRect bubble(ReadJsonFile(dir / "talk.json")["partTutorial"]["bubble"]);
    ASSERT_TRUE(bubble.ok);
    EXPECT_FALSE(bubble.Intersects(target)) << "the bubble covers the control it names";
    const ReportRect skip(point["skip"]);
    ASSERT_TRUE(skip.ok);
    EXPECT_FALSE(skip.Intersects(target));
    const Picture picture = Picture::Load(shot.string());
    ASSERT_TRUE(picture.Ok());
    // The frame is drawn: at least a line of its colour all the way round.
    EXPECT_GT(picture.CountIn(kFrameYellow, frame.x, frame.y, frame.x + frame.w, frame.y + frame.h),
              2 * (frame.w + frame.h));
  }
}

TEST(GuidesE2E, APartTutorialSkippedAtOnceDoesNotComeBack) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  // Past level 120 the tournament is open.
  ASSERT_TRUE(MakePlayer(server, dir, Player(125, "tournament_part_tutor")));
  const std::string canvas = "TournamentPartTutorialCanv(Clone)";
  const std::string open =
      "waittappable Lobby/Tabs/PVPTab 30\ntap Lobby/Tabs/PVPTab\n"
      "waittappable Lobby/Pages/PVP/TournamentButton 10\ntap Lobby/Pages/PVP/TournamentButton\n"
      "waitactive Tournament 10\n";
  const std::string script = open + "waittappable " + canvas + "/SkipButton 10\n" + "tap " + canvas +
                             "/SkipButton\n"
                             "wait 1\n"
                             "expect inactive " +
                             canvas +
                             "\n"
                             "tap Tournament/TopLeftPanel/BackItem\n"
                             "waittappable Lobby/Pages/PVP/TournamentButton 10\n"
                             "tap Lobby/Pages/PVP/TournamentButton\n"
                             "waitactive Tournament 10\n"
                             "wait 2\n"
                             "expect inactive " +
                             canvas + "\n";
  GameRun run = RunGame(server, dir, script, 2000, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  ASSERT_TRUE(engine::Prefs::Open(dir / "data"));
  EXPECT_EQ(engine::Prefs::GetInt("tournament_part_tutor", 0), 1);
  engine::Prefs::Close();
  // Nor after a restart.
  GameRun again = RunGame(server, dir, open + "wait 2\nexpect inactive " + canvas + "\n", 1500, 0.05);
  EXPECT_EQ(again.exitCode, 0) << "see " << (dir / "game.log");
}

TEST(GuidesE2E, TheSkipHintsButtonStandsOnlyOverItsOwnScreen) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  fs::path dir = DevServerProcess::MakeTempDir();
  ASSERT_TRUE(MakePlayer(server, dir, Player(10, "")));
  const std::string script = ScriptLines({
      "waittappable Lobby/TopLeftPanel/SettingsItem 30",
      "wait 0.5",
      "expect active Lobby/CampaignButton/HintWindow/Badge",
      "expect active UIManager/HelperSkipCanv",
      // The settings screen over the lobby: its avatar chooser takes its taps.
      "tap Lobby/TopLeftPanel/SettingsItem",
      "waitactive Settings/Content 10",
      "wait 0.5",
      "expect inactive UIManager/HelperSkipCanv",
      "tap Settings/Content/Profile/AvatarButton",
      "waittappable Settings/Avatars/ChoseButton 5",
      "expect inactive UIManager/HelperSkipCanv",
      "tap Settings/Avatars/ChoseButton",
      "wait 0.5",
      "waittappable Settings/Content/CloseButton 5",
      "tap Settings/Content/CloseButton",
      "waittappable Lobby/ChestsBlock/InviteButton 10",
      "wait 0.5",
      "expect active UIManager/HelperSkipCanv",
      // A popup over the lobby.
      "tap Lobby/ChestsBlock/InviteButton",
      "waittappable PopupInviteFriend/Panel/CloseButton 10",
      "expect inactive UIManager/HelperSkipCanv",
      "expect inactive Lobby/CampaignButton/HintWindow/Badge",
      "tap PopupInviteFriend/Panel/CloseButton",
      "wait 1",
      "expect active UIManager/HelperSkipCanv",
  });
  GameRun run = RunGame(server, dir, script, 2000, 0.05);
  EXPECT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
}

TEST(GuidesE2E, TheDelayedArrowNudgesANewPlayerWhoWaitsButNotWhileAStoryLineTalks) {
  const std::string arrow = "Lobby/CampaignButton/SleepHelper/Arrow";
  {
    SCOPED_TRACE("a level 2 player waits in the lobby");
    DevServerProcess server;
    ASSERT_TRUE(server.Start());
    fs::path dir = DevServerProcess::MakeTempDir();
    PlayerPreset p = Player(2, "");
    p.level = 2;
    ASSERT_TRUE(MakePlayer(server, dir, p));
    const fs::path shot = dir / "nudge.png";
    GameRun run = RunGame(server, dir,
                          ScriptLines({"waittappable Lobby/CampaignButton 30", "wait 8", "expect active " + arrow,
                                 // One guide on the button: the hint's badge steps aside meanwhile.
                                 "expect inactive Lobby/CampaignButton/HintWindow/Badge",
                                 "expect inactive UIManager/HelperSkipCanv", "screenshot " + shot.string()}),
                          1500, 0.05);
    ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
    const Picture picture = Picture::Load(shot.string());
    ASSERT_TRUE(picture.Ok());
    // Beside the campaign button's right edge (the button spans 20 to 430 across, its middle at
    // 321 down), pointing at it.
    EXPECT_GT(picture.CountIn(kTutorialArrow, 436, 290, 504, 352, 0.14f), 300);
  }
  {
    SCOPED_TRACE("the story talks first");
    DevServerProcess server;
    ASSERT_TRUE(server.Start());
    fs::path dir = DevServerProcess::MakeTempDir();
    PlayerPreset p = Player(2, "", false);
    p.level = 2;
    ASSERT_TRUE(MakePlayer(server, dir, p));
    GameRun run = RunGame(server, dir,
                          "waitactive Story(Clone)/Window/Body 30\nwait 9\nexpect inactive " + arrow + "\n" +
                              TapThroughFirstEpisode() + "wait 0.5\nexpect active " + arrow + "\n",
                          2000, 0.05);
    EXPECT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");
  }
}

}  // namespace
