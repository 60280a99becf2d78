#pragma once
// Fault switches for tests: per path pattern, what to break in the answer.
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace devserver {

enum class FaultKind { Drop, Delay, Status, Truncate, Malformed, Deep, Huge, Body, Nulls };

struct Fault {
  std::string path;  ///< a path or a shell pattern ("*", "/stat/*", "*.gzip")
  FaultKind kind = FaultKind::Status;
  int status = 500;    ///< for Status; for Body, the status of the replaced answer (200 unless given)
  int ms = 0;          ///< for Delay, in milliseconds
  int size = 0;        ///< for Deep, nesting levels (1 to 1,000,000); for Huge, bytes (1 to 256 MiB)
  std::string body;    ///< for Body: the answer text sent instead of the handled one
  int count = -1;      ///< answers left to break; -1 means every answer
  bool after = false;  ///< Drop, Status and Body: handle the request first, then break the answer
  bool plain = false;  ///< on a "_gzip" path, the broken answer goes out uncompressed
};

class Faults {
 public:
  /// Reads one switch from JSON {"path","kind","status","ms","size","body","count","after","plain"};
  /// nullopt when malformed.
  static std::optional<Fault> FromJson(const nlohmann::json& j, std::string& error);
  /// Reads "PATH=KIND[:ARG][,status=N][,count=N][,after][,plain]" (the command-line form; a
  /// Body's text there cannot hold a comma).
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
