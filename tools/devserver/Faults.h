#pragma once
// Fault switches for tests: per path pattern, what to break in the answer.
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace devserver {

enum class FaultKind { Drop, Delay, Status, Truncate, Malformed };

struct Fault {
  std::string path;  ///< a path or a shell pattern ("*", "/stat/*", "*.gzip")
  FaultKind kind = FaultKind::Status;
  int status = 500;  ///< for Status
  int ms = 0;        ///< for Delay, in milliseconds
  int count = -1;    ///< answers left to break; -1 means every answer
  bool after = false;  ///< Drop and Status: handle the request first, then break the answer
};

class Faults {
 public:
  /// Reads one switch from JSON {"path","kind","status","ms","count","after"}; nullopt when malformed.
  static std::optional<Fault> FromJson(const nlohmann::json& j, std::string& error);
  /// Reads "PATH=KIND[:ARG][,count=N][,after]" (the command-line form).
  static std::optional<Fault> FromText(const std::string& text, std::string& error);
  static nlohmann::json ToJson(const Fault& f);

  void Add(Fault f);
  void Clear();
  /// Takes the first switch matching the path (using up one of its count), if any.
  std::optional<Fault> Take(const std::string& path);
  nlohmann::json List() const;

 private:
  mutable std::mutex m;
  std::vector<Fault> faults;
};

}  // namespace devserver
