// The workspace's skins list follows the car on the stand, through the racing binary against the
// stand-in, on the shipped tables with the story on: a new player in the tutorial's skins stage,
// who owns the Rhino and the Yeti (skin 1 of each), opens the list on the Rhino, selects the new
// skin, and steps with `<` and `>` while the list is shown, to a car he does not own, back, to the
// Yeti and back. At each car the list holds that car's looks, locks and check mark, the stand
// wears that car's skin, the tutorial's arrow never stands on the equip button (nor on a tile) of
// another car's list, and no equip of another car's skin is sent; back on the Rhino the stage ends
// as it does without the detour.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Picture.h"
#include "engine/core/Json.h"
#include "support/e2e/GameRun.h"

namespace fs = std::filesystem;
using namespace testsupport;

namespace {

const std::string kStory = "autotap Story(Clone)/Window/ClickZone\n";
const std::string kSkinPopupOpen = "PopupOpenNewContent/Panel/Buttons/OpenButton";
const std::string kSkinsItem = "Workspace/UI/TopRightPanel/SkinsItem";
const std::string kList = "Workspace/UI/Skins/List/Viewport/Content/";
const std::string kNewSkin = kList + "Skin1";
const std::string kEquip = "Workspace/UI/Skins/EquipButton";
const std::string kLeft = "Workspace/UI/LeftArrow", kRight = "Workspace/UI/RightArrow";
const std::string kQuickStart = "Workspace/UI/Content/CarUpgrade/QuickStart";

// The cars: the Rhino (the stage's car), the Yeti, and the Ibex, which the player does not own.
constexpr int kRhino = 1, kYeti = 2, kIbex = 3;

// Where the list's arrows stand: right of the new skin's tile (the list's second), above the
// equip button; and below the skins item.
constexpr float kTileX = 1238, kTileY = 305, kEquipX = 1030, kEquipY = 529, kSkinsItemX = 810, kSkinsItemY = 142;

/// The colour a region of a picture mostly shows, leaving out the dark (the screen, the tiles'
/// inner face, the tyres): one of 4 x 4 x 4 boxes of the colour cube, as r * 16 + g * 4 + b.
int MainColour(const Picture& p, float x0, float y0, float x1, float y1) {
  std::vector<int> boxes(64, 0);
  const float s = p.width / 1280.f;
  for (int y = static_cast<int>(y0 * s); y < static_cast<int>(y1 * s) && y < p.height; ++y)
    for (int x = static_cast<int>(x0 * s); x < static_cast<int>(x1 * s) && x < p.width; ++x) {
      const Rgb& c = p.At(x, y);
      if (0.3f * c.r + 0.59f * c.g + 0.11f * c.b < 0.35f) continue;
      auto box = [](float v) { return std::min(3, static_cast<int>(v * 4)); };
      ++boxes[static_cast<size_t>(box(c.r) * 16 + box(c.g) * 4 + box(c.b))];
    }
  return static_cast<int>(std::max_element(boxes.begin(), boxes.end()) - boxes.begin());
}
/// The car on the stand, left of the list; the picture of the list's tile i (0 the top).
int StandColour(const Picture& p) { return MainColour(p, 560, 230, 830, 390); }
int TileColour(const Picture& p, int i) {
  return MainColour(p, 890, 137 + 118.f * static_cast<float>(i), 1090, 237 + 118.f * static_cast<float>(i));
}
/// Whether the list's tile i shows its padlock (gold, right of the picture).
bool TileLock(const Picture& p, int i) {
  const float s = p.width / 1280.f;
  int n = 0;
  const float cy = 187 + 118.f * static_cast<float>(i);
  for (int y = static_cast<int>((cy - 22) * s); y < static_cast<int>((cy + 22) * s); ++y)
    for (int x = static_cast<int>(1128 * s); x < static_cast<int>(1172 * s); ++x) {
      const Rgb& c = p.At(x, y);
      n += c.r > 0.6f && c.g > 0.4f && c.g < 0.85f && c.b < 0.45f;
    }
  return n > 40;
}

/// The shipped catalogue's pictures of a car: its default look and its skins, in order.
struct CarLooks {
  std::string setting, largeIcon;
  std::vector<std::string> skins;
};
CarLooks LooksOf(int carId) {
  const fs::path cars = fs::path(RACING_SOURCE_DIR) / "assets/cars";
  std::ifstream in(cars / "catalogue.json");
  const engine::Json cat = engine::Json::parse(in, nullptr, false);
  CarLooks looks;
  if (cat.is_discarded()) return looks;
  for (auto& c : cat.value("carInfos", engine::Json::array())) {
    // A car's id is its setting's.
    std::ifstream settingIn(cars / (c.value("carSetting", "") + ".json"));
    const engine::Json setting = engine::Json::parse(settingIn, nullptr, false);
    if (setting.is_discarded() || setting.value("m_id", -1) != carId) continue;
    looks.setting = c.value("carSetting", "");
    looks.largeIcon = c.value("largeIcon", "");
    for (auto& s : c.value("skinsIcons", engine::Json::array())) looks.skins.push_back(s.get<std::string>());
  }
  return looks;
}

/// The skin numbers of a car in the shipped skin table, with their unique ids.
std::vector<std::pair<int, int>> SkinRows(int carId) {
  std::vector<std::pair<int, int>> rows;
  engine::Json table = BuiltInTable("SkinsDatabase");
  for (auto& r : table["Data"])
    if (r["CarID"] == carId) rows.emplace_back(r["CarSkin"].get<int>(), r["SkinUqID"].get<int>());
  return rows;
}

/// Checks a state report taken with the list shown on a car: the list, the stand and the
/// tutorial all follow that car. owned: the car's skin numbers the player owns; worn: its
/// equipped skin; selected: the skin shown.
void ExpectListOf(engine::Json state, int carId, const std::vector<int>& owned, int worn, int selected,
                  const std::string& arrow) {
  engine::Json view = state["workshop"]["view"];
  engine::Json list = state["workshop"]["skins"];
  ASSERT_EQ(view["car"], carId) << view.dump();
  ASSERT_TRUE(list.is_object()) << "the list is shown: " << state["workshop"].dump();
  const CarLooks looks = LooksOf(carId);
  ASSERT_FALSE(looks.setting.empty()) << "car " << carId << " in the catalogue";
  EXPECT_EQ(list["car"], carId) << "the list is built for the car on the stand";
  EXPECT_EQ(list["standCar"], looks.setting + "(Clone)") << "the stand holds the shown car";
  // The default look, then the owned skins, then the locked ones, each with that car's picture.
  std::vector<std::pair<int, bool>> expected{{0, false}};
  for (auto& [skin, unique] : SkinRows(carId))
    if (std::find(owned.begin(), owned.end(), skin) != owned.end()) expected.emplace_back(skin, false);
  for (auto& [skin, unique] : SkinRows(carId))
    if (std::find(owned.begin(), owned.end(), skin) == owned.end()) expected.emplace_back(skin, true);
  ASSERT_EQ(list["items"].size(), expected.size()) << list.dump();
  for (size_t i = 0; i < expected.size(); ++i) {
    engine::Json item = list["items"][i];
    const auto [skin, locked] = expected[i];
    SCOPED_TRACE("item " + std::to_string(i) + ": " + item.dump());
    EXPECT_EQ(item["skin"], skin);
    EXPECT_EQ(item["locked"], locked);
    const std::string picture = skin == 0 ? looks.largeIcon : looks.skins.at(static_cast<size_t>(skin - 1));
    EXPECT_EQ(item["picture"], picture + (locked ? "_grey" : "")) << "the car's own picture";
    EXPECT_EQ(item["equipped"], skin == worn) << "the check mark on the car's own skin";
    EXPECT_EQ(item["selected"], skin == selected);
  }
  EXPECT_EQ(list["equipped"], worn);
  EXPECT_EQ(list["selected"], selected);
  EXPECT_EQ(list["stand"], selected) << "the stand wears the selected skin";
  EXPECT_EQ(list["equipButton"], carId != kIbex) << "equip only on a car the player owns";
  EXPECT_EQ(list["scrollLocked"], true) << "the tutorial step's scroll lock stays";
  EXPECT_EQ(list["scroll"], 1.0) << "at the top, as the lock has it";
  EXPECT_EQ(state["tutorial"]["stage"], 6);
  EXPECT_EQ(state["tutorial"]["step"], 3) << "the stage waits to equip the Rhino's new skin";
  EXPECT_EQ(state["tutorial"]["arrowTarget"], arrow);
  if (carId != kRhino) {
    EXPECT_NE(state["tutorial"]["arrowTarget"], kEquip) << "never on the equip button of another car's list";
  }
}

TEST(SkinsFollowTheCarE2E, ArrowsWithTheListShownBuildItForEachCarAndTheTutorialKeepsToTheRhino) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  const fs::path dir = DevServerProcess::MakeTempDir();
  // The player of the skins stage, in Polish, with the Rhino and a stronger Yeti (which comes
  // first in the workspace's power order: `<` from the Rhino); of the cars he does not own, the
  // Ibex has the most shards (the first after the owned ones: `>` from the Rhino).
  PlayerPreset preset = FirstRunPlayer(5, 1);
  preset.language = 10;
  preset.cars = std::vector<PresetCar>{
      {.id = kRhino, .power = 100}, {.id = kYeti, .power = 400}, {.id = kIbex, .level = 0, .stars = 0, .shards = 5}};
  int aid = 0;
  ASSERT_TRUE(MakePlayer(server, dir, preset, &aid));
  // Skin 1 of each owned car (unique ids 1 and 201).
  ASSERT_TRUE(Control(server, {{"skins", {{"aid", aid}, {"skins", {1, 201}}}}}));

  auto shot = [&](const std::string& name) { return "wait 1\nscreenshot " + (dir / name).string() + "\n"; };
  auto state = [&](const std::string& name) { return "state " + (dir / name).string() + "\n"; };
  // The taps on the list's tiles and the equip button are "tapif", so that a build whose list
  // stays behind (or closes) runs on and the checks below say what it showed.
  const std::string script =
      kStory + "waittappable " + kSkinPopupOpen + " 30\nwait 1.5\ntap " + kSkinPopupOpen + "\n" + TapUnderArrow(kSkinsItem) +
      // The Rhino's new skin selected: the arrow goes to the equip button.
      TapUnderArrow(kNewSkin) + "waitstate tutorial.arrowTarget " + kEquip + " 5\n" + shot("rhino.png") + state("rhino.json") +
      // `>`: the Ibex, not the player's. Its locked skin 1 tapped says how the Ibex's is got; it
      // has no equip button to tap.
      "waittappable " + kRight + " 5\ntap " + kRight + "\n" + shot("ibex.png") + state("ibex.json") + "tapif " +
      kNewSkin + " 1\nwait 0.5\n" + state("ibex_locked.json") + "tapif " + kEquip + " 1\nwait 0.5\n" +
      state("ibex_equip.json") +
      // `<`: the Rhino again, its equipped default look on.
      "tap " + kLeft + "\n" + shot("rhino_again.png") + state("rhino_again.json") +
      // `<`: the Yeti, the player's, with its own skin 1 owned: selected, its glow shows.
      "tap " + kLeft + "\n" + shot("yeti.png") + state("yeti.json") + "tapif " + kNewSkin + " 1\n" +
      shot("yeti_selected.png") + state("yeti_selected.json") +
      // `>`: the Rhino; its new skin and the equip end the stage's list steps.
      "tap " + kRight + "\n" + TapUnderArrow(kNewSkin) + TapUnderArrow(kEquip) + "waitstate tutorial.arrowTarget " + kQuickStart +
      " 10\nwaitstate tutorial.step 4 0\nwaitframes 20\n";
  GameRun run = RunGame(server, dir, script, 20000, 0.05);
  EXPECT_EQ(run.exitCode, 0) << "see " << (dir / "game.log");

  {
    SCOPED_TRACE("the Rhino, its new skin selected");
    ExpectListOf(ReadJsonFile(dir / "rhino.json"), kRhino, {1}, 0, 1, kEquip);
  }
  {
    SCOPED_TRACE("`>`: the Ibex, not the player's");
    ExpectListOf(ReadJsonFile(dir / "ibex.json"), kIbex, {}, 0, 0, kSkinsItem);
    engine::Json locked = ReadJsonFile(dir / "ibex_locked.json");
    ExpectListOf(locked, kIbex, {}, 0, 0, kSkinsItem);
    EXPECT_NE(locked["workshop"]["skins"]["lockedNote"], "") << "the Ibex's skin 1 is locked";
    engine::Json equip = ReadJsonFile(dir / "ibex_equip.json");
    EXPECT_EQ(equip["workshop"]["view"]["skins"], true) << "no equip on the Ibex";
  }
  {
    SCOPED_TRACE("`<`: the Rhino again");
    ExpectListOf(ReadJsonFile(dir / "rhino_again.json"), kRhino, {1}, 0, 0, kNewSkin);
  }
  {
    SCOPED_TRACE("`<`: the Yeti, the player's");
    ExpectListOf(ReadJsonFile(dir / "yeti.json"), kYeti, {1}, 0, 0, kSkinsItem);
    ExpectListOf(ReadJsonFile(dir / "yeti_selected.json"), kYeti, {1}, 0, 1, kSkinsItem);
  }
  // Only the Rhino's skin was sent, and it is on; the Yeti wears its default look.
  EXPECT_EQ(Requests(server).value("/user/car/setskin", 0), 1);
  EXPECT_EQ(run.state["tutorial"]["stage"], 6);
  EXPECT_EQ(run.state["tutorial"]["step"], 4);
  for (auto& car : run.state["workshop"]["cars"]) {
    if (car["id"] == kRhino) {
      EXPECT_EQ(car["skin"], 1) << "the Rhino wears its new skin";
    } else if (car["id"] == kYeti) {
      EXPECT_EQ(car["skin"], 0) << "the Yeti is as it was";
    }
  }

  // The pictures: the arrow on the equip button only on the Rhino's list with its new skin
  // selected; on the other cars' lists neither on the equip button nor on a tile, but on the
  // skins item. The stand shows the colour of the list's selected tile (the shown car in the
  // skin shown), and the list's second tile has its padlock only on the Ibex.
  struct Spot {
    const char* shot;
    bool equip, tile, item;
    int selectedTile;
    bool secondLocked;
  } spots[] = {{"rhino.png", true, false, false, 1, false},
               {"ibex.png", false, false, true, 0, true},
               {"rhino_again.png", false, true, false, 0, false},
               {"yeti.png", false, false, true, 0, false},
               {"yeti_selected.png", false, false, true, 1, false}};
  for (const Spot& s : spots) {
    SCOPED_TRACE(s.shot);
    const Picture p = Picture::Load((dir / s.shot).string());
    ASSERT_TRUE(p.Ok());
    EXPECT_EQ(p.TutorialArrowAt(kEquipX, kEquipY), s.equip) << "the arrow on the equip button";
    EXPECT_EQ(p.TutorialArrowAt(kTileX, kTileY), s.tile) << "the arrow on the new skin's tile";
    EXPECT_EQ(p.TutorialArrowAt(kSkinsItemX, kSkinsItemY), s.item) << "the arrow on the skins item";
    EXPECT_EQ(StandColour(p), TileColour(p, s.selectedTile)) << "the stand wears the selected tile's look";
    EXPECT_EQ(TileLock(p, 1), s.secondLocked) << "the second tile's padlock";
    EXPECT_FALSE(TileLock(p, 0)) << "the default look is never locked";
  }
}

}  // namespace
