/*
 * Default bodies for the start-up operations: each logs an error and drops any callback it was
 * given, so a caller waiting for an answer hears nothing until an implementation overrides them.
 */
#include "core/StartupBackend.h"

#include "core/Logger.h"

void IStartupBackend::ReinitGame() { Logger::LogError("No transport to start a request numbering"); }

void IStartupBackend::PlayerInit(const std::vector<std::string>&, std::function<void(const PlayerInitResult&)>) {
  Logger::LogError("No game server connection: the login waits");
}

void IStartupBackend::LoadUserData(std::function<void(bool)>) {
  Logger::LogError("No game server connection: the user data waits");
}

void IStartupBackend::OpenNewVersionMessage(std::function<void()>) {
  Logger::LogError("No overlay for the new-version message");
}

bool IStartupBackend::OfferRestartOnServerError(std::function<void()>) {
  Logger::LogError("No overlay: a server error at start-up offers no way on");
  // Tells the caller that restart was not attached to any button.
  return false;
}
