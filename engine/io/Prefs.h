#pragma once
// The device key-value store: typed values under string keys, kept in SQLite in the data
// directory, each write durable when the call returns.
#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

// Each key holds one value of one kind (integer, float or string); a getter of another kind
// than the one stored gives its default, as the platform's store does. Main thread only (the
// calls are serialised by a lock, but the game's order of writes is the main thread's).
class Prefs {
 public:
  /// Opens (or creates) dir/prefs.sqlite, creating dir if needed. A file that SQLite finds
  /// damaged or not a database (or that fails its quick check) is logged, moved aside
  /// (prefs.sqlite.corrupt-<ms>) and replaced by an empty store. A file locked by another
  /// process is waited for about 2 s; a file still locked, or one that cannot be opened for any
  /// other reason, is left untouched and logged. False when no file store could be opened; the
  /// store then keeps working in memory for this run. A write that finds the file locked waits
  /// 1 s, then fails with a log line naming the key.
  static bool Open(const std::filesystem::path& dir);
  /// Closes the file store; until Open (and after Close) the store is an empty one in memory,
  /// so unit tests need no file.
  static void Close();
  /// True while a file store is open.
  static bool IsOpenOnDisk();
  static std::filesystem::path FilePath();

  static int32_t GetInt(const std::string& key, int32_t def = 0);
  static void SetInt(const std::string& key, int32_t value);
  static float GetFloat(const std::string& key, float def = 0);
  static void SetFloat(const std::string& key, float value);
  static std::string GetString(const std::string& key, const std::string& def = "");
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();
  /// Every write is already durable; this folds the write-ahead log into the main file.
  static void Save();
};

}  // namespace engine
