// The first-run tutorial's skins and swamp-car stages through the racing binary against the
// stand-in, on the shipped tables with the story on, as a new player meets them off the arrows'
// order: the skins list left by the back key and opened again, the old look equipped before the
// new one, a quit once the new skin is on, and a quit on the win screen of the race that opens the
// swamp car.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Picture.h"
#include "engine/core/Json.h"
#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

const std::string kStory = "autotap Story(Clone)/Window/ClickZone\n";
const std::string kSkinsItem = "Workspace/UI/TopRightPanel/SkinsItem";
const std::string kNewSkin = "Workspace/UI/Skins/List/Viewport/Content/Skin1";
const std::string kEquip = "Workspace/UI/Skins/EquipButton";
const std::string kQuickStart = "Workspace/UI/Content/CarUpgrade/QuickStart";
const std::string kSkinPopupOpen = "PopupOpenNewContent/Panel/Buttons/OpenButton";
const std::string kNewCarTake = "PopupNewcarOpen/Panel/TakeButton";
const std::string kWinTake = "WinReward/Panel/TakeButton";

/// A picture a case takes and where it must show the arrow, or must not.
struct Spot {
  std::string shot;
  float x, y;
  bool arrow;
  const char* what;
};

/// A case: a player at a stage, the starts of the game he makes (one script each), and what the
/// last start must leave.
struct Case {
  const char* name;
  int lastStageDone, campaignLevel;
  std::vector<std::string> starts;
  std::vector<Spot> spots;
  std::function<void(const fs::path& dir, const GameRun& last, const engine::Json& requests)> check;
};

// Where the arrows of the skins list stand: below the skins item pointing up at it, right of the new
// skin's tile (the list's second), above the list's equip button.
constexpr float kSkinsItemX = 810, kSkinsItemY = 142, kTileX = 1238, kTileY = 305, kEquipX = 1030, kEquipY = 529;

TEST(TutorialSkinsSwampE2E, TheSkinsAndSwampStagesFollowThePlayersOwnWayAndRestarts) {
  auto shot = [](const std::string& name) { return "wait 1\nscreenshot {dir}/" + name + "\n"; };
  auto state = [](const std::string& name) { return "state {dir}/" + name + "\n"; };
  const Case cases[] = {
      {"the skins list left by the back key, the old look equipped, then the new skin",
       5,
       1,
       {kStory + "waittappable " + kSkinPopupOpen + " 30\nwait 1.5\ntap " + kSkinPopupOpen + "\n" + TapUnderArrow(kSkinsItem) +
        "waitstate tutorial.arrowTarget " + kNewSkin + " 10\n" + shot("list.png") +
        // The back key closes the list: the arrow goes to the skins item, which opens it again.
        "key escape\nwaitstate workshop.view.skins false 5\nwaitstate tutorial.arrowTarget " + kSkinsItem + " 5\n" +
        shot("closed.png") + "tap " + kSkinsItem + "\nwaitstate tutorial.arrowTarget " + kNewSkin + " 5\n" +
        state("reopened.json") + shot("reopened.png") +
        // The old look equipped: the list closes and the step still waits for the new skin.
        "tap " + kEquip + "\nwaitstate tutorial.arrowTarget " + kSkinsItem + " 5\n" + state("old_equipped.json") +
        "tap " + kSkinsItem + "\n" + TapUnderArrow(kNewSkin) + "waitstate tutorial.arrowTarget " + kEquip + " 5\n" +
        shot("selected.png") + "tap " + kEquip + "\nwaitstate tutorial.arrowTarget " + kQuickStart + " 10\n" +
        "waitstate tutorial.step 4 0\nwaitframes 10\n" + state("equipped.json") + TapUnderArrow(kQuickStart) +
        "waitstate tutorial.stage 7 10\n"},
       {{"list.png", kTileX, kTileY, true, "the arrow on the new skin"},
        {"closed.png", kSkinsItemX, kSkinsItemY, true, "the closed list: the arrow on the skins item"},
        {"closed.png", kTileX, kTileY, false, "the closed list: no arrow where the tile was"},
        {"reopened.png", kTileX, kTileY, true, "opened again: the arrow on the new skin"},
        {"reopened.png", kEquipX, kEquipY, false, "opened again: not on the equip button"},
        {"selected.png", kEquipX, kEquipY, true, "the new skin selected: the arrow on the equip button"}},
       [](const fs::path& dir, const GameRun& last, const engine::Json& requests) {
         const engine::Json reopened = ReadJsonFile(dir / "reopened.json");
         EXPECT_EQ(reopened["tutorial"]["step"], 2) << reopened["tutorial"].dump();
         EXPECT_EQ(reopened["workshop"]["skins"]["selected"], 0) << "the old look is selected";
         const engine::Json old = ReadJsonFile(dir / "old_equipped.json");
         EXPECT_EQ(old["tutorial"]["stage"], 6) << old["tutorial"].dump();
         EXPECT_EQ(old["tutorial"]["step"], 2) << "the old look equipped is not the step's skin";
         const engine::Json equipped = ReadJsonFile(dir / "equipped.json");
         bool worn = false;
         for (const auto& car : equipped["workshop"]["cars"]) worn = worn || (car["id"] == 1 && car["skin"] == 1);
         EXPECT_TRUE(worn) << "car 1 wears the new skin: " << equipped["workshop"]["cars"].dump();
         EXPECT_EQ(requests.value("/user/car/setskin", 0), 2) << "the old look, then the new skin";
         EXPECT_EQ(last.state["tutorial"]["saved"], 6) << last.state["tutorial"].dump();
       }},
      {"a quit once the new skin is on: the next start goes on to the swamp car's stage",
       5,
       1,
       {kStory + "waittappable " + kSkinPopupOpen + " 30\nwait 1.5\ntap " + kSkinPopupOpen + "\n" + TapUnderArrow(kSkinsItem) +
            TapUnderArrow(kNewSkin) + TapUnderArrow(kEquip) + "waitstate tutorial.arrowTarget " + kQuickStart + " 10\nwaitframes 20\n",
        kStory + "waitstate tutorial.stage 7 30\nwaitstate tutorial.arrowTarget Lobby/CampaignButton 30\nwait 3\n" +
            "expect inactive PopupOpenNewContent\nexpect inactive Workspace\n" + shot("restarted.png")},
       {{"restarted.png", 395, 300, true, "the arrow on the lobby's campaign button"}},
       [](const fs::path&, const GameRun& last, const engine::Json& requests) {
         EXPECT_EQ(last.state["tutorial"]["saved"], 6) << last.state["tutorial"].dump();
         EXPECT_EQ(last.state["tutorial"]["step"], 0);
         EXPECT_EQ(requests.value("/user/car/setskin", 0), 1) << "nothing asks for the skin again";
       }},
      {"a quit on the win screen of the race that opens the swamp car",
       6,
       1,
       {kStory + "follow tutorial.arrowTarget SelectCar/StartButton 60\n" + WinCampaignRace() +
            "waitstate tutorial.arrowTarget " + kWinTake + " 30\n",
        // The reward is the server's: the swamp car's popup comes at the next start.
        kStory + TapUnderArrow(kNewCarTake) +
            "waitstate tutorial.arrowTarget Compaingns/Title 30\nwaitstate tutorial.step 2 0\n" + shot("choice.png") +
            TapUnderArrow("Compaingns/Title") + "waitstate tutorial.stage 8 10\n"},
       {{"choice.png", 640, 182, true, "the arrow below the swamp campaign's choice"}},
       [](const fs::path&, const GameRun& last, const engine::Json&) {
         EXPECT_EQ(last.state["tutorial"]["saved"], 7) << last.state["tutorial"].dump();
         bool swamp = false;
         for (const auto& car : last.state["workshop"]["cars"]) swamp = swamp || car["id"] == 6;
         EXPECT_TRUE(swamp) << "the swamp car is the player's";
       }},
  };
  // Each case in its own call, so that a case whose start fails leaves the others to run.
  auto play = [](const Case& c) {
    DevServerProcess server;
    ASSERT_TRUE(server.Start());
    fs::path dir = DevServerProcess::MakeTempDir();
    ASSERT_TRUE(MakePlayer(server, dir, FirstRunPlayer(c.lastStageDone, c.campaignLevel)));
    GameRun last;
    for (size_t i = 0; i < c.starts.size(); ++i) {
      std::string script = c.starts[i];
      for (size_t at = script.find("{dir}"); at != std::string::npos; at = script.find("{dir}"))
        script.replace(at, 5, dir.string());
      last = RunGame(server, dir, script, 20000, 0.05);
      ASSERT_EQ(last.exitCode, 0) << "start " << i + 1 << ": see " << (dir / "game.log");
    }
    c.check(dir, last, Requests(server));
    for (const Spot& s : c.spots) {
      const Picture p = Picture::Load((dir / s.shot).string());
      ASSERT_TRUE(p.Ok()) << s.shot;
      EXPECT_EQ(p.TutorialArrowAt(s.x, s.y), s.arrow) << s.shot << ": " << s.what;
    }
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    play(c);
  }
}

}  // namespace
