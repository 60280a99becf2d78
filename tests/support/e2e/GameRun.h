#pragma once
// Runs the racing binary headless against a stand-in server, for whole-game tests.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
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
GameRun RunGame(const DevServerProcess& server, const std::filesystem::path& dir, const std::string& script,
                int frames, double frameSeconds = 0.02, const std::string& locale = "en_US.UTF-8",
                const std::string& extraArgs = "");

/// What the stand-in reports of itself (GET /__control): "requests" by path, "analytics" (event
/// ids received, in order), "reports"; an empty object when it does not answer.
engine::Json ServerControl(const DevServerProcess& server);
/// The settings record the stand-in keeps for a client id (its "extra" text), empty when none.
std::string StoredSettings(const DevServerProcess& server, const std::string& clientId);

/// A screenshot the game wrote, read back for pixel checks.
struct Screenshot {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // top row first
  bool Read(const std::filesystem::path& file);
  /// The pixel at x right and y down from the upper-left corner; {r, g, b} in 0..255.
  std::array<int, 3> At(int x, int y) const;
  /// The share of x in [x0, x1) on row y whose pixel passes the test.
  template <class P>
  double RowShare(int y, int x0, int x1, P test) const {
    int n = 0;
    for (int x = x0; x < x1; ++x) n += test(At(x, y)) ? 1 : 0;
    return x1 > x0 ? static_cast<double>(n) / (x1 - x0) : 0;
  }
};

/// Makes a returning player: consent given on this device and, on the server, a settings record
/// whose first-run tutorial is done. Returns false (with a test failure) when the server refused.
/// aid, when given, gets the player's account id.
bool MakeReturningPlayer(const DevServerProcess& server, const std::filesystem::path& dir, int* aid = nullptr);

/// Posts a control request to the stand-in ({"faults": ...}, {"table": ...}, {"car": ...});
/// false (with a test failure) when it was refused.
bool Control(const DevServerProcess& server, const engine::Json& body);
/// A table as the game ships it (assets/tables/<asset>.json); discarded JSON when unreadable.
engine::Json BuiltInTable(const std::string& asset);
/// Requests the stand-in has answered, by path.
engine::Json Requests(const DevServerProcess& server);
/// A copy of the stand-in's data folder (dir/server-data) whose player settings (player.json)
/// the edit has changed; give it to the stand-in as its data folder.
std::filesystem::path ServerDataWith(const std::filesystem::path& dir, const std::function<void(engine::Json&)>& edit);

/// After a race's finish window: the lobby again, with the result screen over it taken care of
/// (the reward taken, third place's lose screen after it, or the lose screen closed).
#define RACING_BACK_TO_LOBBY                        \
  "waitactive Lobby/RaceButton 30\n"               \
  "tapif WinReward/Panel/TakeButton 3\n"           \
  "tapif LooseReward/Panel/CloseButton 3\n"        \
  "waittappable Lobby/RaceButton 30\n"

/// From the lobby: one campaign race on the gas pedal, up to its finish window's next.
#define RACING_LOBBY_RACE                                                  \
  "waittappable Lobby/RaceButton 30\n"                                    \
  "tap Lobby/RaceButton\n"                                                \
  "waittappable CompaignPrepareStartCanv(Clone)/Panel/StartButton 30\n"   \
  "tap CompaignPrepareStartCanv(Clone)/Panel/StartButton\n"               \
  "hold gas 75\n"                                                         \
  "waittappable CompaignRaceFinishCanv(Clone)/Panel/Second/NextButton 30\n" \
  "tap CompaignRaceFinishCanv(Clone)/Panel/Second/NextButton\n"

/// From the lobby: one campaign race on the gas pedal, its finish window, back to the lobby
/// (frames of 0.1 s keep a minute of racing quick under the sanitizers).
extern const char* const kLobbyRaceScript;

}  // namespace testsupport
