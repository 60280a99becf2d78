#pragma once
// Runs the racing binary headless against a stand-in server, for whole-game tests.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Json.h"
#include "support/devserver/DevServerProcess.h"

namespace testsupport {

struct GameRun {
  int exitCode = -1;
  /// The --state file the run wrote (discarded JSON when it wrote none).
  engine::Json state;
};

/// Runs the game with fixed frames (20 ms unless given) for at most `frames` frames, with the script given;
/// the data directory is dir/data and the log goes to dir/game.log. `locale` is the system
/// language the game sees (LANG); extraArgs go on the runner's command line as they are.
GameRun RunGame(const DevServerProcess& server, const std::filesystem::path& dir, const std::string& script, int frames,
                double frameSeconds = 0.02, const std::string& locale = "en_US.UTF-8",
                const std::string& extraArgs = "");

/// A script of the given commands, one a line.
std::string ScriptLines(const std::vector<std::string>& lines);
/// The script line that writes a screenshot to file.
std::string Shot(const std::filesystem::path& file);
/// The script lines that wait until the tutorial's arrow stands on that control (up to seconds),
/// then until it can be tapped, and tap it: a player following the arrow.
std::string TapUnderArrow(const std::string& target, int seconds = 30);

/// A text file the run wrote (its log, say); empty when unreadable.
std::string ReadTextFile(const std::filesystem::path& file);
/// A JSON file the run wrote (a `state` command's report); discarded JSON when unreadable.
engine::Json ReadJsonFile(const std::filesystem::path& file);
/// The progress of daily quest id in a state report; -1 when the report lists no such quest.
int QuestProgress(const engine::Json& state, int id);

/// What the stand-in reports of itself (GET /__control): "requests" by path, "analytics" (event
/// ids received, in order), "reports"; an empty object when it does not answer.
engine::Json ServerControl(const DevServerProcess& server);
/// The settings record the stand-in keeps for a client id (its "extra" text), empty when none.
std::string StoredSettings(const DevServerProcess& server, const std::string& clientId);

/// A pixel's colour: {r, g, b} in 0..255.
using Pixel = std::array<int, 3>;

/// A rectangle from the top left: x0 and y0 inside it, x1 and y1 just past it. In the units of the
/// 1280 x 720 canvas where a check gives a place on the screen, in a picture's pixels where it
/// measures what it found.
struct Box {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  int Width() const { return x1 - x0; }
  int Height() const { return y1 - y0; }
};

/// A screenshot the game wrote, read back for pixel checks (every whole-game test reads its
/// pictures through this one reader).
struct Screenshot {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // top row first
  bool Read(const std::filesystem::path& file);
  /// The pixel at x right and y down from the upper-left corner; {-1, -1, -1} outside the picture.
  Pixel At(int x, int y) const;
  /// The share of x in [x0, x1) on row y whose pixel passes the test.
  template <class P>
  double RowShare(int y, int x0, int x1, P test) const {
    int n = 0;
    for (int x = x0; x < x1; ++x) n += test(At(x, y)) ? 1 : 0;
    return x1 > x0 ? static_cast<double>(n) / (x1 - x0) : 0;
  }
  /// Calls f(x, y) for each pixel of the picture that lies in a box of canvas units.
  template <class F>
  void ForEachIn(Box canvas, F f) const {
    const double sx = width / 1280.0, sy = height / 720.0;
    for (int y = static_cast<int>(canvas.y0 * sy); y < static_cast<int>(canvas.y1 * sy); ++y)
      for (int x = static_cast<int>(canvas.x0 * sx); x < static_cast<int>(canvas.x1 * sx); ++x) f(x, y);
  }
  /// The pixels in a box of canvas units that pass the test.
  template <class P>
  int CountIn(Box canvas, P test) const {
    int n = 0;
    ForEachIn(canvas, [&](int x, int y) { n += test(At(x, y)) ? 1 : 0; });
    return n;
  }
  /// The share of the pixels in a box of canvas units that pass the test (0 for an empty box).
  template <class P>
  double ShareIn(Box canvas, P test) const {
    int all = 0, passed = 0;
    ForEachIn(canvas, [&](int x, int y) {
      ++all;
      passed += test(At(x, y)) ? 1 : 0;
    });
    return all ? static_cast<double>(passed) / all : 0;
  }
};

/// Whether each channel of p lies less than `tolerance` from c's.
inline bool Near(const Pixel& p, const Pixel& c, int tolerance = 14) {
  return std::abs(p[0] - c[0]) < tolerance && std::abs(p[1] - c[1]) < tolerance && std::abs(p[2] - c[2]) < tolerance;
}
/// How far apart two colours are: their channels' differences summed (0 to 765).
inline int Difference(const Pixel& p, const Pixel& q) {
  return std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]);
}
/// A pixel's brightness, 0 to 1.
inline double Luminance(const Pixel& p) { return (0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2]) / 255.0; }

/// A car of a preset garage: owned, at level 1 with one star, unless it says otherwise.
struct PresetCar {
  int id = 0;
  int level = 1, stars = 1, set = 0, shards = 0, power = 0, slotMask = 0;
  std::vector<int> bonus{};  ///< the part bonuses in thousandths, slot by slot
};

/// The state MakePlayer puts a player in. What is left unset stays as a new player has it; the
/// defaults make a returning player (the first-run tutorial and the story done, playing in Polish).
struct PlayerPreset {
  /// Main campaign levels 1 to L passed, each with `stars` stars; level L + 1 is the open one.
  std::optional<int> campaignLevel{};
  std::optional<int> stars{};                            ///< 1 or 2; 2 when unset
  std::optional<int> level{}, silver{}, gold{}, fuel{};  ///< the player's level (sets the tank size), money, fuel
  std::optional<std::vector<PresetCar>> cars{};          ///< the whole garage
  std::optional<std::vector<std::pair<int, int>>> ingredients{};  ///< (id, count): the whole stock
  std::optional<int> powder{};
  /// The player's whole event list: [{"Location", "ID", "StartsIn", "Lasts", "TriesLeft", "Stars"}]
  /// with times in seconds from now and one star count per level.
  std::optional<engine::Json> events{};
  /// The marathon run: {"Completed": levels cleared, "ResetIn": seconds from now to its reset}.
  std::optional<engine::Json> marathon{};
  /// Today's daily quests' progress: {"<quest id>": progress}.
  std::optional<engine::Json> quests{};
  /// The seven-day quest: {"Week": week, "Taken": gifts taken before today}.
  std::optional<engine::Json> weekQuest{};
  /// The settings record on the server.
  bool tutorialDone = true, storyDone = true;
  int language = 10;  ///< Polish
  /// The last completed stage of the first-run tutorial, kept on the device ("tutorial_stages");
  /// give tutorialDone = false with it.
  std::optional<int> tutorialStage{};
  /// The device keys of the one-time part tutorials already seen on this device; unset means
  /// all eight, so that a run meets only the part tutorial it asks for.
  std::optional<std::vector<std::string>> partTutorialsSeen{};
  std::string clientId = "5f0c7a52-8a43-4c1e-9d4e-0d6d2b7c1a11";
};

/// Makes a player on this device and the stand-in: consent given and the client id in the device
/// store (with the tutorial stage when the preset names one), the player made and put in the
/// preset's state through the stand-in's "preset" control call. False (with a test failure) when
/// the device store or the server refused; aid, when given, gets the player's account id.
bool MakePlayer(const DevServerProcess& server, const std::filesystem::path& dir, const PlayerPreset& preset = {},
                int* aid = nullptr);
/// A new player of this device at a stage of the first-run tutorial (the last one done), in
/// English, with the story not yet told.
PlayerPreset FirstRunPlayer(int lastStageDone, int campaignLevel);
/// A player past level 20, where the marathon opens, with cars 1 to 3 and two marathon levels
/// cleared: level 3 (the snow class on map 3, with a chest) is the open one.
PlayerPreset MarathonPlayer();
/// Script lines: from the lobby, the Game tab's marathon button, up to the ladder on screen.
std::string LobbyToMarathon();
/// Script lines: from the ladder, its open level through the select-car screen up to the race's
/// line-up, whose start button takes taps.
std::string MarathonToLineUp();
/// Script lines: from the ladder, its open level through the select-car screen, raced on the gas
/// up to the win screen's Take.
std::string RaceMarathonLevel();
/// Script lines: a campaign race from the select-car start (on screen) to the finish window's
/// next, on the gas.
std::string WinCampaignRace();
/// Script lines: from the lobby, the select-car screen of the campaign's level 1 and a tap on its
/// instant race (which opens the instant-race popup, or the buy-fuel popup first while powder is
/// short).
std::string LobbyToInstantRace();
/// A returning player, as a new player is apart from the finished first-run tutorial.
inline bool MakeReturningPlayer(const DevServerProcess& server, const std::filesystem::path& dir, int* aid = nullptr) {
  return MakePlayer(server, dir, PlayerPreset{}, aid);
}

/// The nickname the stand-in keeps for a name player aid chose (or "Racer" for the name it gave
/// a new player): the name and the account's four-character suffix, "_" and three digits.
std::string StandInNickname(const std::string& chosen, int aid);

/// Posts a control request to the stand-in ({"faults": ...}, {"table": ...}, {"car": ...});
/// false (with a test failure) when it was refused.
bool Control(const DevServerProcess& server, const engine::Json& body);
/// A table as the game ships it (assets/tables/<asset>.json); discarded JSON when unreadable.
engine::Json BuiltInTable(const std::string& asset);
/// Requests the stand-in has answered, by path.
engine::Json Requests(const DevServerProcess& server);
/// The shipped deployment settings (assets/config.json) with the given keys set (the scripted
/// ads client's "developerAds", say), written to dir/config.json for the runner's --config.
std::filesystem::path WriteConfig(const std::filesystem::path& dir, const engine::Json& changes);

/// After a race's finish window: the lobby again, with the result screen over it taken care of
/// (the reward taken, third place's lose screen after it, or the lose screen closed).
#define RACING_BACK_TO_LOBBY                \
  "waitactive Lobby/RaceButton 30\n"        \
  "tapif WinReward/Panel/TakeButton 3\n"    \
  "tapif LooseReward/Panel/CloseButton 3\n" \
  "waittappable Lobby/RaceButton 30\n"

/// From the line-up window of a campaign race: its start, the gas pedal, up to the finish window's next.
#define RACING_LINEUP_RACE                                                  \
  "waittappable CompaignPrepareStartCanv(Clone)/Panel/StartButton 30\n"     \
  "tap CompaignPrepareStartCanv(Clone)/Panel/StartButton\n"                 \
  "hold gas 75\n"                                                           \
  "waittappable CompaignRaceFinishCanv(Clone)/Panel/Second/NextButton 30\n" \
  "tap CompaignRaceFinishCanv(Clone)/Panel/Second/NextButton\n"

/// From the lobby: one campaign race on the gas pedal, up to its finish window's next.
#define RACING_LOBBY_RACE              \
  "waittappable Lobby/RaceButton 30\n" \
  "tap Lobby/RaceButton\n" RACING_LINEUP_RACE

/// From the lobby: the garage, car 1's tile (once the garage has revealed its tiles and takes taps),
/// which opens the workspace on it.
#define RACING_LOBBY_TO_CAR1                            \
  "waittappable Lobby/GarageButton 30\n"                \
  "tap Lobby/GarageButton\n"                            \
  "waittappable Garage/Cars/Viewport/Content/Car1 10\n" \
  "wait 1\n"                                            \
  "tap Garage/Cars/Viewport/Content/Car1\n"

/// From the lobby: car 1's workspace, its skins item.
#define RACING_LOBBY_TO_SKINS                              \
  RACING_LOBBY_TO_CAR1                                     \
  "waittappable Workspace/UI/TopRightPanel/SkinsItem 10\n" \
  "tap Workspace/UI/TopRightPanel/SkinsItem\n"

/// From the lobby: one campaign race on the gas pedal, its finish window, back to the lobby
/// (frames of 0.1 s keep a minute of racing quick under the sanitizers).
extern const char* const kLobbyRaceScript;

}  // namespace testsupport
