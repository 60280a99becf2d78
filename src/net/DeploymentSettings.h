#pragma once
// Where the game server lives: the URL scheme, the base domain and the init host. They come from
// the deployment settings file; tests may replace them.
#include <optional>
#include <string>

class DeploymentSettings {
 public:
  /// "https" unless configured otherwise; a run that sends every host to a stand-in server
  /// (--server) uses that server's scheme.
  static std::string Scheme();
  /// Base domain of ordinary requests, the content server and the analytics endpoint.
  static std::string Domain();
  /// The init host (login and the account requests).
  static std::string InitHost();

  struct Values {
    std::optional<std::string> scheme, domain, initHost;
  };
  /// Replaces the configured values (tests); an empty Values restores the configured ones.
  static void Override(Values values);
};
