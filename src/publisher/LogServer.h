#pragma once
// The two report senders of the publisher's report service: error reports (unexpected answers
// of the game server and the content server) and the player's star rating. Each report is an
// independent background request that the caller never waits for; nothing reads the answers.
#include <functional>
#include <string>
#include <vector>

#include "engine/io/Http.h"

/// Error reports to the crash-report endpoint.
class LogServer {
 public:
  /// Sends "Report" = title and "Details" = details ("empty" when empty) and returns at once.
  static void Message(const std::string& title, const std::string& details);
  /// The seven device fields every report starts with, in sending order.
  static std::vector<engine::HttpFormField> GetLogParams();
  /// The request address of an endpoint setting: its base address, "/report?id=51&token=" and
  /// the report access token; empty (and a log line) when the endpoint is not configured.
  static std::string ReportAddress(const std::string& endpointSetting);
  /// Seconds a report may take.
  static constexpr double kTimeoutSeconds = 5;
};

/// Star ratings to the usage-report endpoint.
class RateServer {
 public:
  /// Sends "Report" = title ("empty" when empty) and "Stars" = stars and returns at once.
  static void Message(int stars, const std::string& title);
  static std::vector<engine::HttpFormField> GetLogParams() { return LogServer::GetLogParams(); }
};
