// A returning player's tour of every mode through the racing binary against the stand-in, on the
// shipped tables: the daily quests, the shop's tabs and a real-money offer, a campaign race won and
// its reward, the heroic track, an event, the marathon's first level on the select-car screen, the
// tournament, friends, the automatic races, mail, achievements, the garage and the settings. The
// log holds no warning or error beyond the publisher kit's two start lines: every line of that
// kind points at a fault.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using namespace testsupport;

// Plays one scripted tour that returns to the lobby after each mode, then reads the finished run's
// log line by line and fails for each line that starts with a warning or error tag and isn't one
// of the two expected start lines. The order is fixed: the server must be up before the player is
// made on it, and the player must exist before the game runs, since the script opens with the
// lobby of an already advanced account.
TEST(CleanLogE2E, AReturningPlayersTourOfEveryModeLogsNoWarningOrError) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  // One directory serves the whole test: the player is prepared in it, the game runs in it, and
  // game.log is read back from it.
  fs::path dir = DevServerProcess::MakeTempDir();
  // Every mode open (the tournament opens after level 120); the marathon not started; a car of
  // each class the campaign gives and the hill car of the shop.
  PlayerPreset preset{.campaignLevel = 120,
                      .gold = 200,
                      .fuel = 60,
                      .cars = std::vector<PresetCar>{{.id = 1}, {.id = 2}, {.id = 6, .stars = 3}, {.id = 3}},
                      .powder = 3};
  // Fatal on failure, because without this preset the modes would be locked and the script would
  // stop at a closed button, far from the real cause.
  ASSERT_TRUE(MakePlayer(server, dir, preset));
  // The stops are chained: each begins with a lobby button and ends with the tap that leads back,
  // so a stop added or removed must leave the lobby in front for the next one. The price tap ends
  // at the NotSold message, so the popup's close button comes next. The first level-up window is
  // required, while the three tapif steps cover further ones, up to four in all. The marathon's
  // select-car screen is left through its back item, so the campaign race stays the only one
  // driven. The last wait keeps the lobby running a little after the settings close.
  const std::string script =
      "waittappable Lobby/Pages/Home/QuestsButton 30\n"
      "wait 1\n"
      "tap Lobby/Pages/Home/QuestsButton\n"
      "waittappable TextQuest/TopLeftPanel/BackItem 10\n"
      "wait 1\n"
      "tap TextQuest/TopLeftPanel/BackItem\n"
      "waittappable Lobby/ShopButton 10\n"
      "wait 0.5\n"
      "tap Lobby/ShopButton\n"
      "waittappable Shop/TabsBar/DailyTab 10\n"
      "wait 1\n"
      "tap Shop/TabsBar/DailyTab\n"
      "wait 1\n"
      "tap Shop/TabsBar/PromoTab\n"
      "wait 1\n"
      "tap Shop/TabsBar/ChestTab\n"
      "wait 1\n"
      "tap Shop/TabsBar/GoldTab\n"
      "waittappable Shop/Pages/GoldPanel/Content/gold_small 10\n"
      "wait 0.5\n"
      "tap Shop/Pages/GoldPanel/Content/gold_small\n"
      "waittappable PopupShopBigBunner/Panel/BannerRoot/OneModBanner(Clone)/BuyButton 10\n"
      "wait 0.7\n"
      "tap PopupShopBigBunner/Panel/BannerRoot/OneModBanner(Clone)/BuyButton\n"
      "waitactive PopupShopBigBunner/Panel/NotSold 10\n"
      "wait 0.7\n"
      "tap PopupShopBigBunner/Panel/CloseButton\n"
      "waittappable Shop/TopLeftPanel/BackItem 10\n"
      "wait 0.5\n"
      "tap Shop/TopLeftPanel/BackItem\n"
      "waittappable Lobby/CampaignButton 10\n"
      "wait 0.5\n"
      "tap Lobby/CampaignButton\n"
      "waittappable Compaingns/ContinueButton 10\n"
      "wait 1\n"
      "tap Compaingns/ContinueButton\n"
      "waittappable SelectCar/StartButton 10\n"
      "wait 0.5\n"
      "tap SelectCar/StartButton\n"
      "waittappable CompaignPrepareStartCanv(Clone)/Panel/StartButton 30\n"
      "tap CompaignPrepareStartCanv(Clone)/Panel/StartButton\n"
      "hold gas 75\n"
      "waittappable CompaignRaceFinishCanv(Clone)/Panel/Second/NextButton 60\n"
      "tap CompaignRaceFinishCanv(Clone)/Panel/Second/NextButton\n"
      "waittappable WinReward/Panel/TakeButton 30\n"
      "wait 3\n"
      "tap WinReward/Panel/TakeButton\n"
      "waittappable PopupLevelUp/Panel/ContinueButton 10\n"
      "wait 1\n"
      "tap PopupLevelUp/Panel/ContinueButton\n"
      "wait 1\n"
      "tapif PopupLevelUp/Panel/ContinueButton 2\n"
      "wait 1\n"
      "tapif PopupLevelUp/Panel/ContinueButton 2\n"
      "wait 1\n"
      "tapif PopupLevelUp/Panel/ContinueButton 2\n"
      "waittappable Compaingns/CloseButton 10\n"
      "wait 1\n"
      "tap Compaingns/CloseButton\n"
      "waittappable Lobby/HeroicButton 10\n"
      "wait 0.5\n"
      "tap Lobby/HeroicButton\n"
      "waittappable Compaingns/CloseButton 10\n"
      "wait 1\n"
      "tap Compaingns/CloseButton\n"
      "waittappable Lobby/Tabs/GameTab 10\n"
      "tap Lobby/Tabs/GameTab\n"
      "wait 0.5\n"
      "tap Lobby/Pages/Game/Event1Button\n"
      "waittappable Events/TopLeftPanel/BackItem 10\n"
      "wait 1\n"
      "tap Events/TopLeftPanel/BackItem\n"
      "waittappable Lobby/Pages/Game/MarathonButton 10\n"
      "wait 0.5\n"
      "tap Lobby/Pages/Game/MarathonButton\n"
      "waittappable Marathon/StartButton 10\n"
      "wait 1\n"
      "tap Marathon/StartButton\n"
      "waittappable SelectCar/StartButton 10\n"
      "wait 1\n"
      "tap SelectCar/TopLeftPanel/BackItem\n"
      "waittappable Marathon/TopLeftPanel/BackItem 10\n"
      "wait 1\n"
      "tap Marathon/TopLeftPanel/BackItem\n"
      "waittappable Lobby/Tabs/PVPTab 10\n"
      "tap Lobby/Tabs/PVPTab\n"
      "wait 0.5\n"
      "tap Lobby/Pages/PVP/TournamentButton\n"
      "waittappable Tournament/TopLeftPanel/BackItem 10\n"
      "wait 1.5\n"
      "tap Tournament/TopLeftPanel/BackItem\n"
      "waittappable Lobby/Pages/PVP/FriendsButton 10\n"
      "wait 0.5\n"
      "tap Lobby/Pages/PVP/FriendsButton\n"
      "waittappable Friends/TopLeftPanel/BackItem 10\n"
      "wait 1\n"
      "tap Friends/TopLeftPanel/BackItem\n"
      "waittappable Lobby/Pages/PVP/AutoraceButton 10\n"
      "wait 0.5\n"
      "tap Lobby/Pages/PVP/AutoraceButton\n"
      "waittappable AutoRace/TopLeftPanel/BackItem 10\n"
      "wait 1\n"
      "tap AutoRace/TopLeftPanel/BackItem\n"
      "waittappable Lobby/MailButton 10\n"
      "wait 0.5\n"
      "tap Lobby/MailButton\n"
      "waittappable Mail/TopLeftPanel/BackItem 10\n"
      "wait 1\n"
      "tap Mail/TopLeftPanel/BackItem\n"
      "waittappable Lobby/AchievementButton 10\n"
      "wait 0.5\n"
      "tap Lobby/AchievementButton\n"
      "waittappable Achievement/TopLeftPanel/BackItem 10\n"
      "wait 1\n"
      "tap Achievement/TopLeftPanel/BackItem\n"
      "waittappable Lobby/GarageButton 10\n"
      "wait 0.5\n"
      "tap Lobby/GarageButton\n"
      "waittappable Garage/TopLeftPanel/BackItem 10\n"
      "wait 1\n"
      "tap Garage/TopLeftPanel/BackItem\n"
      "waittappable Lobby/UserInfo/AvatarButton 10\n"
      "wait 0.5\n"
      "tap Lobby/UserInfo/AvatarButton\n"
      "waittappable Settings/Content/CloseButton 10\n"
      "wait 1\n"
      "tap Settings/Content/CloseButton\n"
      "waittappable Lobby/ShopButton 10\n"
      "wait 2\n";
  // The log is read only after this returns, so it covers the whole tour including the final wait.
  GameRun run = RunGame(server, dir, script, 6000, 0.1);
  // This has to come before the log scan: a run that broke off early could leave a short log
  // without a single warning, and the scan would then pass for modes that were never opened.
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");

  std::istringstream log(ReadTextFile(dir / "game.log"));
  // Whole lines, compared exactly. A changed word or an added suffix in either message makes it
  // count as a fault, and another warning that merely begins the same way isn't excused.
  const std::vector<std::string> kitStart = {"[warning] Create _DarvAds ...", "[warning] Create _DarvExtra ..."};
  std::string line;
  // Counted beside the reported failures so that the closing check can state the total and point
  // to the log.
  int faults = 0;
  while (std::getline(log, line)) {
    // Searching backwards from position 0 can match only at the start of the line, so this is a
    // prefix test. A line such as "[info] retry after [error]" gives no match for either tag and
    // is skipped, as is an empty line; "[error] x" goes on to the next check.
    if (line.rfind("[warning]", 0) != 0 && line.rfind("[error]", 0) != 0) continue;
    // Neither presence nor number is checked: the kit's lines may be absent or repeated without
    // failing the test.
    if (line == kitStart[0] || line == kitStart[1]) continue;
    // Non-fatal, so the loop goes on and one run lists every offending line, not just the first.
    ADD_FAILURE() << line;
    ++faults;
  }
  EXPECT_EQ(faults, 0) << "see " << (dir / "game.log");
}
