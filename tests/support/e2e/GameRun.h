#pragma once
// Runs the racing binary headless against a stand-in server, for whole-game tests.
#include <filesystem>
#include <string>

#include "engine/core/Json.h"
#include "support/devserver/DevServerProcess.h"

namespace testsupport {

struct GameRun {
  int exitCode = -1;
  /// The --state file the run wrote (discarded JSON when it wrote none).
  engine::Json state;
};

/// Runs the game with fixed frames (20 ms unless given) for at most `frames` frames, with the script given;
/// the data directory is dir/data and the log goes to dir/game.log.
GameRun RunGame(const DevServerProcess& server, const std::filesystem::path& dir, const std::string& script,
                int frames, double frameSeconds = 0.02);

/// Makes a returning player: consent given on this device and, on the server, a settings record
/// whose first-run tutorial is done. Returns false (with a test failure) when the server refused.
/// aid, when given, gets the player's account id.
bool MakeReturningPlayer(const DevServerProcess& server, const std::filesystem::path& dir, int* aid = nullptr);

/// Posts a control request to the stand-in ({"faults": ...}, {"table": ...}, {"car": ...});
/// false (with a test failure) when it was refused.
bool Control(const DevServerProcess& server, const engine::Json& body);
/// Requests the stand-in has answered, by path.
engine::Json Requests(const DevServerProcess& server);

/// From the lobby: one campaign race on the gas pedal, its finish window, back to the lobby
/// (frames of 0.1 s keep a minute of racing quick under the sanitizers).
extern const char* const kLobbyRaceScript;

}  // namespace testsupport
