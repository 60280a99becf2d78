// New cars and skins through the racing binary against the stand-in: two cars whose shards reach
// their opening price are offered by two popups in turn at start-up, and taking each opens it on
// the server; the workspace's skins list shows the default look, the owned skin and the locked
// one greyed, a tap on the owned skin shows it on the stand, a tap on the locked one selects
// nothing, equipping shows the check mark at once and the server keeps the skin. Screenshots of
// the popup and of the list are checked by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/core/Json.h"
#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

const std::string kPopup = "PopupNewcarOpen/Panel/";
const std::string kList = "Workspace/UI/Skins/List/Viewport/Content/";

// A pixel of some colour, not a shade of grey.
bool Coloured(const std::array<int, 3>& p) { return std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]}) > 40; }

}  // namespace

TEST(SkinsAndNewCarsE2E, TwoCarsOpenFromTheirPopupsAndAnOwnedSkinIsEquipped) {
  fs::path dir = DevServerProcess::MakeTempDir();
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  int aid = 0;
  // Car 5 opens at 2 stars (10 + 20 shards), car 6 at 3 (10 + 20 + 40); car 6 has its shards
  // already, car 5 gets them at the stand-in below. Car 1 owns its first skin (unique id 1).
  ASSERT_TRUE(MakePlayer(server, dir,
                         {.level = 10,
                          .silver = 5000,
                          .cars = std::vector<PresetCar>{{.id = 1, .power = 120},
                                                         {.id = 5, .level = 0, .stars = 0, .shards = 4},
                                                         {.id = 6, .level = 0, .stars = 0, .shards = 70}},
                          .language = 1},
                         &aid));
  ASSERT_TRUE(Control(server, {{"car", {{"aid", aid}, {"ID", 5}, {"Shards", 30}}}}));
  ASSERT_TRUE(Control(server, {{"skins", {{"aid", aid}, {"skins", {1}}}}}));

  const fs::path popupShot = dir / "popup.png", listShot = dir / "skins.png";
  const std::string script =
      // The first popup: car 5, of the sand class, two stars of five.
      "waittappable " + kPopup + "TakeButton 30\n" + "wait 1\n" + "expect text " + kPopup + "Class \"Sand\"\n" +
      "expect text " + kPopup + "Stars/Count \"2/5\"\n" + "screenshot " + popupShot.string() + "\n" + "tap " + kPopup +
      "TakeButton\n"
      // The second: car 6, of the swamp class.
      "wait 1.5\n"
      "waittappable " +
      kPopup + "TakeButton 10\n" + "expect text " + kPopup + "Class \"Swamp\"\n" + "tap " + kPopup +
      "TakeButton\n" RACING_LOBBY_TO_SKINS "waittappable " + kList + "Skin1 10\n" + "expect active " + kList +
      "Skin0/Checkmark\n" + "expect active " + kList + "Skin2/Lock\n" + "expect inactive " + kList + "Skin1/Lock\n" +
      "tap " + kList + "Skin1\n" + "tap " + kList + "Skin2\n" + "wait 1\n" + "screenshot " + listShot.string() + "\n" +
      "tap Workspace/UI/Skins/EquipButton\n"
      "wait 0.5\n"
      "expect active Workspace/UI/Content\n"
      "tap Workspace/UI/TopRightPanel/SkinsItem\n"
      "waittappable " +
      kList + "Skin1 10\n" + "expect active " + kList + "Skin1/Checkmark\n" + "expect inactive " + kList +
      "Skin0/Checkmark\n"
      // Home and back: the workspace takes the car's skin from the server's answer.
      "tap Workspace/UI/HomeButton\n" RACING_LOBBY_TO_SKINS "waittappable " +
      kList + "Skin1 10\n";
  GameRun run = RunGame(server, dir, script, 6000, 0.05);
  ASSERT_EQ(run.exitCode, 0) << "see " << (dir / "game.log").string();

  // Both cars are the player's, at their opening stars.
  std::map<int, int> stars;
  for (auto& c : run.state["workshop"]["cars"]) stars[c["id"].get<int>()] = c["stars"].get<int>();
  EXPECT_EQ(stars[5], 2) << run.state["workshop"].dump();
  EXPECT_EQ(stars[6], 3);
  EXPECT_EQ(Requests(server)["/user/car/starsup"], 2);
  EXPECT_EQ(Requests(server)["/user/car/setskin"], 1);
  // The list again after the trip home: skin 1 equipped (from the server's answer) and selected.
  const engine::Json& skins = run.state["workshop"]["skins"];
  ASSERT_TRUE(skins.is_object()) << run.state["workshop"].dump();
  EXPECT_EQ(skins["equipped"], 1);
  EXPECT_EQ(skins["selected"], 1);
  EXPECT_EQ(skins["stand"], 1);
  ASSERT_EQ(skins["items"].size(), 3u);
  EXPECT_EQ(skins["items"][2]["skin"], 2);
  EXPECT_EQ(skins["items"][2]["locked"], true);

  // The popup: five star frames centred under the class, two gold stars, the third frame a
  // slate star, and the panel beside the fifth.
  Screenshot popup;
  ASSERT_TRUE(popup.Read(popupShot));
  EXPECT_TRUE(Near(popup.At(760, 400), {0xF1, 0xBD, 0x22}, 16)) << "the second star is filled";
  EXPECT_TRUE(Near(popup.At(790, 401), {0x61, 0x76, 0x80}, 16)) << "the third frame is empty";
  EXPECT_TRUE(Near(popup.At(850, 401), {0x61, 0x76, 0x80}, 16)) << "the fifth frame";
  EXPECT_TRUE(Near(popup.At(880, 400), {0x00, 0x69, 0x5C}, 16)) << "no sixth frame";
  // The list: the owned skin in colour, the locked one grey with its lock.
  Screenshot list;
  ASSERT_TRUE(list.Read(listShot));
  EXPECT_GT(list.RowShare(306, 920, 1060, Coloured), 0.2) << "skin 1 in colour";
  EXPECT_EQ(list.RowShare(424, 920, 1060, Coloured), 0.0) << "the locked skin is grey";
  EXPECT_GT(list.RowShare(424, 920, 1060, [](const std::array<int, 3>& c) { return c[0] > 120; }), 0.2)
      << "the locked skin's picture is there";
}
