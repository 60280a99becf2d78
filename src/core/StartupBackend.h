#pragma once
// What start-up and the scene switches need of the layers above the core: the transport's login
// state, the two data models of the login (player init and user data), the new-version message
// and whether the menu has come up. Installed once through engine::Hook<IStartupBackend>; until
// then every operation is a logged no-op, so start-up waits before logging in.
#include <functional>
#include <string>
#include <vector>

/// The player-init answer's fields that start-up reads.
struct PlayerInitResult {
  /// The build is too old: start-up stops with the new-version message.
  bool isVersionInvalid = false;
  std::string abTestId;
  /// The player was moved from an older account: the hard tutorial counts as complete.
  bool isMigrateUser = false;
  /// The answer logged the device in (false after a server-error answer).
  bool loggedIn = true;
};

class IStartupBackend {
 public:
  virtual ~IStartupBackend() = default;
  /// New request numbering and an empty login state.
  virtual void ReinitGame();
  /// Sends the player-init request with [client id, local-time text, device record JSON]; the
  /// callback runs on the main thread with the answer's fields (also after a server-error answer).
  virtual void PlayerInit(const std::vector<std::string>& values,
                          std::function<void(const PlayerInitResult&)> callback);
  /// Sends the user-data request; the callback runs on the main thread once it is parsed, with
  /// whether the answer held the player's data (false after a server-error answer).
  virtual void LoadUserData(std::function<void(bool hasData)> callback);
  /// User data parsed and every static table current.
  virtual bool IsStaticAndUserDataLoaded() { return false; }
  /// The server's interstitial period (user options "interPeriod").
  virtual int InterPeriod() { return 0; }
  /// The player's account id, once logged in ("" before).
  virtual std::string AccountId() { return {}; }
  /// Shows the new-version message; its button runs openStore.
  virtual void OpenNewVersionMessage(std::function<void()> openStore);
  /// When the server-error message is on screen, its button runs restart from now on (it has no
  /// action of its own); false when no such message shows.
  virtual bool OfferRestartOnServerError(std::function<void()> restart);
  /// Whether the menu has come up (the splash after a race tells its listeners).
  virtual bool IsMenuPresent() { return false; }
};
