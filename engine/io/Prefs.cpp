#include "engine/io/Prefs.h"

#include <sqlite3.h>

#include <mutex>
#include <system_error>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"

namespace engine {
namespace {

// Column "kind": what the value was written as, so that a getter of another kind gives its
// default instead of a reinterpretation.
enum Kind : int { kInt = 0, kFloat = 1, kString = 2 };

class Store {
 public:
  ~Store() { Close(); }

  bool OpenFile(const std::filesystem::path& dir) {
    Close();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
      Log::Error("prefs: cannot create ", dir.string(), ": ", ec.message(), "; keeping the store in memory");
      OpenMemory();
      return false;
    }
    path_ = dir / "prefs.sqlite";
    // Another process (a second copy of the game, a backup tool) may hold the file for a while:
    // wait a bounded time for it, and never take a locked store for a damaged one.
    Opened opened = OpenAt(path_.string());
    for (int attempt = 1; opened.result == OpenResult::Busy && attempt < kOpenAttempts; ++attempt) {
      Close();
      opened = OpenAt(path_.string());
    }
    if (opened.result == OpenResult::Ok) return true;
    Close();
    if (opened.result != OpenResult::Corrupt) {
      // Locked, or not openable for another reason (rights, disk): the file and whatever it holds
      // (consent, the client id) stay as they are for the next run.
      Log::Error("prefs: ", path_.string(),
                 opened.result == OpenResult::Busy ? " is locked by another process (" : " cannot be opened (",
                 opened.message, "); this run keeps its settings in memory and leaves the file untouched");
      OpenMemory();
      return false;
    }

    // Damaged: keep the file for inspection, start an empty store in its place.
    auto suffix = ".corrupt-" + std::to_string(Clock::Current().UtcMilliseconds());
    Log::Error("prefs: ", path_.string(), " is damaged (", opened.message, "); moved aside as ",
               path_.filename().string(), suffix, " and replaced by an empty store");
    for (const char* extra : {"", "-wal", "-shm", "-journal"}) {
      std::filesystem::path p = path_.string() + extra;
      if (!std::filesystem::exists(p, ec)) continue;
      std::filesystem::rename(p, p.string() + suffix, ec);
      if (ec) std::filesystem::remove(p, ec);
    }
    if (OpenAt(path_.string()).result == OpenResult::Ok) return true;
    Close();
    Log::Error("prefs: cannot open ", path_.string(), "; keeping the store in memory");
    path_.clear();
    OpenMemory();
    return false;
  }

  void OpenMemory() {
    Close();
    path_.clear();
    if (OpenAt(":memory:").result != OpenResult::Ok) Log::Error("prefs: cannot open an in-memory store");
  }

  void Close() {
    for (auto* s : {&get_, &set_, &has_, &del_, &delAll_})
      if (*s) {
        sqlite3_finalize(*s);
        *s = nullptr;
      }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
  }

  bool OnDisk() const { return db_ && !path_.empty(); }
  const std::filesystem::path& Path() const { return path_; }

  void Ensure() {
    if (!db_) OpenMemory();
  }

  // Reads key; false when absent or of another kind.
  template <class F>
  bool Read(const std::string& key, Kind kind, F&& take) {
    Ensure();
    if (!get_) return false;
    sqlite3_reset(get_);
    sqlite3_bind_text(get_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    bool found = false;
    int rc = sqlite3_step(get_);
    if (rc == SQLITE_ROW) {
      if (sqlite3_column_int(get_, 0) == kind) {
        take(get_);
        found = true;
      }
    } else if (rc != SQLITE_DONE) {
      Report("read", key);
    }
    sqlite3_reset(get_);
    sqlite3_clear_bindings(get_);
    return found;
  }

  template <class B>
  void Write(const std::string& key, Kind kind, B&& bindValue) {
    Ensure();
    if (!set_) return;
    sqlite3_reset(set_);
    sqlite3_bind_text(set_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(set_, 2, kind);
    bindValue(set_, 3);
    if (sqlite3_step(set_) != SQLITE_DONE) Report("write", key);
    sqlite3_reset(set_);
    sqlite3_clear_bindings(set_);
  }

  bool Has(const std::string& key) {
    Ensure();
    if (!has_) return false;
    sqlite3_reset(has_);
    sqlite3_bind_text(has_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(has_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) Report("read", key);
    sqlite3_reset(has_);
    sqlite3_clear_bindings(has_);
    return rc == SQLITE_ROW;
  }

  void Delete(const std::string& key) {
    Ensure();
    if (!del_) return;
    sqlite3_reset(del_);
    sqlite3_bind_text(del_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(del_) != SQLITE_DONE) Report("delete", key);
    sqlite3_reset(del_);
    sqlite3_clear_bindings(del_);
  }

  void DeleteAll() {
    Ensure();
    if (!delAll_) return;
    sqlite3_reset(delAll_);
    if (sqlite3_step(delAll_) != SQLITE_DONE) Report("delete", "every key");
    sqlite3_reset(delAll_);
  }

  void Checkpoint() {
    if (OnDisk()) sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  }

 private:
  enum class OpenResult { Ok, Corrupt, Busy, Failed };
  struct Opened {
    OpenResult result = OpenResult::Ok;
    std::string message;
  };
  /// Attempts at opening a locked file; each waits up to the busy time-out below.
  static constexpr int kOpenAttempts = 4;
  static constexpr int kOpenBusyMs = 500;
  /// How long a write waits for another connection's lock before it fails (and is logged).
  static constexpr int kWriteBusyMs = 1000;

  // SQLite's verdict, sorted into what the store does about it: only corruption moves a file aside.
  Opened Verdict(int rc) const {
    Opened o;
    o.message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    switch (rc & 0xff) {
      case SQLITE_OK:
        o.result = OpenResult::Ok;
        break;
      case SQLITE_CORRUPT:
      case SQLITE_NOTADB:
        o.result = OpenResult::Corrupt;
        break;
      case SQLITE_BUSY:
      case SQLITE_LOCKED:
        o.result = OpenResult::Busy;
        break;
      default:
        o.result = OpenResult::Failed;
        break;
    }
    return o;
  }

  int Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

  Opened OpenAt(const std::string& where) {
    int rc =
        sqlite3_open_v2(where.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return Verdict(rc);
    sqlite3_busy_timeout(db_, kOpenBusyMs);
    // WAL with full sync: a commit is on disk when the call returns, with one sync per write.
    if ((rc = Exec("PRAGMA journal_mode=WAL")) != SQLITE_OK || (rc = Exec("PRAGMA synchronous=FULL")) != SQLITE_OK)
      return Verdict(rc);
    rc = Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)");
    if (rc != SQLITE_OK) return Verdict(rc);
    // A damaged page may not show until it is read; check the whole file once at start.
    sqlite3_stmt* check = nullptr;
    if ((rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr)) != SQLITE_OK) return Verdict(rc);
    rc = sqlite3_step(check);
    std::string verdict;
    if (rc == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(check, 0);
      verdict = text ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return Verdict(rc);
    if (verdict != "ok") return {OpenResult::Corrupt, "quick check: " + verdict.substr(0, 200)};
    for (auto [stmt, sql] :
         {std::pair{&get_, "SELECT kind, value FROM prefs WHERE key = ?1"},
          std::pair{&set_,
                    "INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
          std::pair{&has_, "SELECT 1 FROM prefs WHERE key = ?1"}, std::pair{&del_, "DELETE FROM prefs WHERE key = ?1"},
          std::pair{&delAll_, "DELETE FROM prefs"}})
      if ((rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr)) != SQLITE_OK)
        return Verdict(rc);
    sqlite3_busy_timeout(db_, kWriteBusyMs);
    return {};
  }

  void Report(const char* what, std::string_view key) {
    Log::Error("prefs: cannot ", what, " \"", key, "\": ", db_ ? sqlite3_errmsg(db_) : "no store");
  }

  sqlite3* db_ = nullptr;
  sqlite3_stmt *get_ = nullptr, *set_ = nullptr, *has_ = nullptr, *del_ = nullptr, *delAll_ = nullptr;
  std::filesystem::path path_;
};

std::mutex gMutex;
Store& TheStore() {
  static Store store;
  return store;
}

}  // namespace

bool Prefs::Open(const std::filesystem::path& dir) {
  std::lock_guard lock(gMutex);
  return TheStore().OpenFile(dir);
}

void Prefs::Close() {
  std::lock_guard lock(gMutex);
  TheStore().OpenMemory();
}

bool Prefs::IsOpenOnDisk() {
  std::lock_guard lock(gMutex);
  return TheStore().OnDisk();
}

std::filesystem::path Prefs::FilePath() {
  std::lock_guard lock(gMutex);
  return TheStore().Path();
}

int32_t Prefs::GetInt(const std::string& key, int32_t def) {
  std::lock_guard lock(gMutex);
  int32_t out = def;
  TheStore().Read(key, kInt, [&](sqlite3_stmt* s) { out = static_cast<int32_t>(sqlite3_column_int64(s, 1)); });
  return out;
}

void Prefs::SetInt(const std::string& key, int32_t value) {
  std::lock_guard lock(gMutex);
  TheStore().Write(key, kInt, [&](sqlite3_stmt* s, int i) { sqlite3_bind_int64(s, i, value); });
}

float Prefs::GetFloat(const std::string& key, float def) {
  std::lock_guard lock(gMutex);
  float out = def;
  TheStore().Read(key, kFloat, [&](sqlite3_stmt* s) { out = static_cast<float>(sqlite3_column_double(s, 1)); });
  return out;
}

void Prefs::SetFloat(const std::string& key, float value) {
  std::lock_guard lock(gMutex);
  TheStore().Write(key, kFloat, [&](sqlite3_stmt* s, int i) { sqlite3_bind_double(s, i, value); });
}

std::string Prefs::GetString(const std::string& key, const std::string& def) {
  std::lock_guard lock(gMutex);
  std::string out = def;
  TheStore().Read(key, kString, [&](sqlite3_stmt* s) {
    // Read as a blob so that a string holding a zero byte comes back whole.
    const void* p = sqlite3_column_blob(s, 1);
    int n = sqlite3_column_bytes(s, 1);
    out.assign(p ? static_cast<const char*>(p) : "", p ? static_cast<size_t>(n) : 0);
  });
  return out;
}

void Prefs::SetString(const std::string& key, const std::string& value) {
  std::lock_guard lock(gMutex);
  TheStore().Write(key, kString, [&](sqlite3_stmt* s, int i) {
    sqlite3_bind_text(s, i, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
  });
}

bool Prefs::HasKey(const std::string& key) {
  std::lock_guard lock(gMutex);
  return TheStore().Has(key);
}

void Prefs::DeleteKey(const std::string& key) {
  std::lock_guard lock(gMutex);
  TheStore().Delete(key);
}

void Prefs::DeleteAll() {
  std::lock_guard lock(gMutex);
  TheStore().DeleteAll();
}

void Prefs::Save() {
  std::lock_guard lock(gMutex);
  TheStore().Checkpoint();
}

}  // namespace engine

namespace {
// Back to the start state (tests run every reset before each case).
[[maybe_unused]] const bool kStaticsReset = engine::Statics::OnReset([] {
  engine::Prefs::Close();
  engine::Prefs::DeleteAll();
});
}  // namespace
