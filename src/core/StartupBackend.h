#pragma once
// What start-up needs of the game server's side: the transport's login state and the two
// data models of the login (player init and user data). The transport registers its
// implementation with SetStartupBackend; until then start-up waits before logging in.
#include <functional>
#include <memory>
#include <string>
#include <vector>

/// The player-init answer's fields that start-up reads.
struct PlayerInitResult {
  /// The build is too old: start-up stops with the new-version message.
  bool isVersionInvalid = false;
  std::string abTestId;
  /// The player was moved from an older account: the hard tutorial counts as complete.
  bool isMigrateUser = false;
};

class IStartupBackend {
 public:
  virtual ~IStartupBackend() = default;
  /// New request numbering and an empty login state.
  virtual void ReinitGame() = 0;
  /// Sends the player-init request with [client id, local-time text, device record JSON]; the
  /// callback runs on the main thread with the answer's fields (also after a server-error answer).
  virtual void PlayerInit(const std::vector<std::string>& values, std::function<void(const PlayerInitResult&)> callback) = 0;
  /// Sends the user-data request; the callback runs on the main thread once it is parsed.
  virtual void LoadUserData(std::function<void()> callback) = 0;
  /// User data parsed and every static table current.
  virtual bool IsStaticAndUserDataLoaded() = 0;
  /// The server's interstitial period (user options "interPeriod").
  virtual int InterPeriod() = 0;
  /// The player's account id, once logged in ("" before).
  virtual std::string AccountId() = 0;
  /// Shows the new-version message; its button runs openStore.
  virtual void OpenNewVersionMessage(std::function<void()> openStore) = 0;
};

void SetStartupBackend(std::shared_ptr<IStartupBackend> backend);
/// The registered backend, or null.
IStartupBackend* StartupBackend();
