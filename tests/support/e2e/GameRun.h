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
bool MakeReturningPlayer(const DevServerProcess& server, const std::filesystem::path& dir);

}  // namespace testsupport
