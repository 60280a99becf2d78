#pragma once
// The device key-value store: typed values under string keys, kept in SQLite in the data
// directory, each write durable when the call returns.
#include <cstddef>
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
  /// process is waited for about 2 s; a file still locked is left untouched and tried again
  /// once a second (see IsReadable); one that cannot be opened for another reason is left
  /// untouched and logged, and the store keeps working in memory for this run. False when no file
  /// store could be opened now.
  ///
  /// A write that finds the file locked waits 1 s, then is kept in memory (and logged with its
  /// key): reads see it at once, later writes queue behind it without waiting, and the kept writes
  /// go to the file, in one transaction, as soon as a retry finds it free.
  ///
  /// Writes an earlier run could not put in the file wait in dir/prefs.sqlite.kept (see Close):
  /// Open takes them first, as newer than the file's values, writes them into the file (or keeps
  /// them in memory while it is locked) and removes the side file once the file holds them.
  static bool Open(const std::filesystem::path& dir);
  /// Closes the file store. Kept writes are tried for up to 2 s more; what the file still does not
  /// take is written whole (a temporary file, then renamed) to the side file for the next Open.
  /// Until Open (and after Close) the store is an empty one in memory, so unit tests need no file.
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

  /// False while another process's lock keeps the file store from being read (it was locked when
  /// opened, or a read found it locked): a key that reads as absent may be in the file, so
  /// nothing that would be made anew for an absent key (an identity) may be made meanwhile.
  static bool IsReadable();
  /// Writes kept in memory because the file did not take them.
  static size_t KeptWrites();
  /// Tries the file again without waiting for another process: opens it when it was locked,
  /// reads it, writes the kept writes. True when it reads and nothing is kept. A running game
  /// does this once a second by itself while needed.
  static bool RetryPending();
};

}  // namespace engine
