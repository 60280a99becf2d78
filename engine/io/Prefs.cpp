#include "engine/io/Prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <system_error>
#include <thread>
#include <variant>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/OutsideWait.h"
#include "engine/core/Runtime.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/io/Base64.h"
#include "engine/io/JsonAccess.h"

namespace engine {
namespace {

// Column "kind": what the value was written as, so that a getter of another kind gives its
// default instead of a reinterpretation.
enum Kind : int { kInt = 0, kFloat = 1, kString = 2 };

// A value as written: its kind and its payload.
struct Value {
  Kind kind = kInt;
  std::variant<int64_t, double, std::string> v;
};

// Writes the file store could not take yet, newest last: a key's latest value, or nullopt for a
// deleted key; `cleared` stands for a DeleteAll before them.
struct Pending {
  bool cleared = false;
  std::vector<std::pair<std::string, std::optional<Value>>> writes;
  bool Empty() const { return !cleared && writes.empty(); }
  const std::pair<std::string, std::optional<Value>>* Find(const std::string& key) const {
    for (auto& w : writes)
      if (w.first == key) return &w;
    return nullptr;
  }
  void Put(const std::string& key, std::optional<Value> value) {
    auto it = std::find_if(writes.begin(), writes.end(), [&](auto& w) { return w.first == key; });
    if (it != writes.end()) writes.erase(it);
    writes.emplace_back(key, std::move(value));
  }
};

void EnsureRetries();

// The kept writes as a side file holds them: {"cleared": bool, "writes": [[key, kind, value]
// or [key, null] for a deleted key]}, keys and texts in Base64 (a text may hold any bytes),
// floats as the bits of their double, so that every value comes back exactly.
Json PendingToJson(const Pending& pending) {
  Json writes = Json::array();
  for (const auto& [key, value] : pending.writes) {
    Json w = Json::array({Base64::Encode(std::string_view(key))});
    if (!value) {
      w.push_back(nullptr);
    } else {
      w.push_back(static_cast<int>(value->kind));
      if (auto* i = std::get_if<int64_t>(&value->v)) w.push_back(*i);
      else if (auto* d = std::get_if<double>(&value->v)) w.push_back(std::bit_cast<int64_t>(*d));
      else w.push_back(Base64::Encode(std::string_view(std::get<std::string>(value->v))));
    }
    writes.push_back(std::move(w));
  }
  return Json{{"cleared", pending.cleared}, {"writes", std::move(writes)}};
}

std::optional<std::string> TextOf(const Json& v) {
  if (!v.is_string()) return std::nullopt;
  auto bytes = Base64::Decode(v.get_ref<const std::string&>());
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

// The side file's writes; nullopt when it is not one.
std::optional<Pending> PendingFromJson(const Json& doc) {
  auto cleared = doc.is_object() ? doc.find("cleared") : doc.end();
  auto writes = doc.is_object() ? doc.find("writes") : doc.end();
  if (!doc.is_object() || cleared == doc.end() || !cleared->is_boolean() || writes == doc.end() ||
      !writes->is_array())
    return std::nullopt;
  Pending out;
  out.cleared = cleared->get<bool>();
  for (const auto& w : *writes) {
    if (!w.is_array() || w.size() < 2) return std::nullopt;
    auto key = TextOf(w[0]);
    if (!key) return std::nullopt;
    if (w[1].is_null()) {
      out.Put(*key, std::nullopt);
      continue;
    }
    const auto kind = json::AsInt64(w[1]);
    if (w.size() != 3 || !kind || *kind < kInt || *kind > kString) return std::nullopt;
    Value value{static_cast<Kind>(*kind), int64_t{0}};
    if (*kind == kString) {
      auto text = TextOf(w[2]);
      if (!text) return std::nullopt;
      value.v = std::move(*text);
    } else {
      auto bits = json::AsInt64(w[2]);
      if (!bits) return std::nullopt;
      if (*kind == kInt) value.v = *bits;
      else value.v = std::bit_cast<double>(*bits);
    }
    out.Put(*key, std::move(value));
  }
  return out;
}

// Writes text to path whole or not at all: a temporary file, synced, then renamed over it.
bool WriteWhole(const std::filesystem::path& path, const std::string& text, std::string& why) {
  const std::string tmp = path.string() + ".tmp";
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    why = std::error_code(errno, std::generic_category()).message();
    return false;
  }
  bool ok = true;
  for (size_t done = 0; ok && done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<size_t>(n);
  }
  if (ok) ok = ::fsync(fd) == 0;
  if (!ok) why = std::error_code(errno, std::generic_category()).message();
  ::close(fd);
  if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) {
    why = std::error_code(errno, std::generic_category()).message();
    ok = false;
  }
  if (!ok) {
    std::error_code ec;
    std::filesystem::remove(tmp, ec);
    return false;
  }
  // The rename itself is durable once the folder is synced.
  if (const int dirFd = ::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  return true;
}

class Store {
 public:
  ~Store() { Close(); }

  // The last chance of kept writes before the file store closes: the store is tried again for a
  // while (the other program may be about to let go), and what it still does not take goes to
  // the side file, which the next start writes into the store before anything reads it.
  void FlushBeforeClose() {
    if (!NeedsRetry() || path_.empty()) return;
    const auto deadline = std::chrono::steady_clock::now() + kCloseRetry;
    while (!RetryPending() && !pending_.Empty() && std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(kCloseRetryPause);
    if (pending_.Empty()) return;
    std::string why;
    if (WriteWhole(SidePath(), PendingToJson(pending_).dump(), why))
      Log::Error("prefs: ", PendingCount(), " kept setting(s) could not be written to ", path_.string(),
                 " before it closed; they wait in ", SidePath().filename().string(), " for the next start");
    else
      Log::Error("prefs: ", PendingCount(), " kept setting(s) could not be written to ", path_.string(),
                 " nor to ", SidePath().string(), " (", why, "); they are lost");
  }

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
    if (opened.result == OpenResult::Ok) return OpenedFile();
    Close();
    if (opened.result == OpenResult::Busy) {
      // Locked: what it holds (consent, the client id) cannot be read now and must not be taken
      // for absent. Writes are kept and the file is tried again until it frees.
      Log::Error("prefs: ", path_.string(), " is locked by another process (", opened.message,
                 "); settings written meanwhile are kept in memory and written when it frees");
      locked_ = true;
      TakeSideFile();
      EnsureRetries();
      return false;
    }
    if (opened.result != OpenResult::Corrupt) {
      // Not openable for another reason (rights, disk): the file and whatever it holds stay as
      // they are for the next run.
      Log::Error("prefs: ", path_.string(), " cannot be opened (", opened.message,
                 "); this run keeps its settings in memory and leaves the file untouched");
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
    if (OpenAt(path_.string()).result == OpenResult::Ok) return OpenedFile();
    Close();
    Log::Error("prefs: cannot open ", path_.string(), "; keeping the store in memory");
    path_.clear();
    OpenMemory();
    return false;
  }

  void OpenMemory() {
    Close();
    path_.clear();
    locked_ = unreadable_ = sideTaken_ = false;
    pending_ = {};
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
  bool Readable() const { return !locked_ && !unreadable_; }
  size_t PendingCount() const { return pending_.writes.size() + (pending_.cleared ? 1 : 0); }
  bool NeedsRetry() const { return locked_ || unreadable_ || !pending_.Empty(); }

  void Ensure() {
    if (!db_ && !locked_) OpenMemory();
  }

  // The value of key as the kept writes have it: nullopt when they say nothing of it, else the
  // value (or none, for a deleted key).
  std::optional<const Value*> FromPending(const std::string& key) const {
    if (auto* w = pending_.Find(key)) return w->second ? &*w->second : nullptr;
    if (pending_.cleared) return nullptr;
    return std::nullopt;
  }

  // Reads key; false when absent or of another kind.
  template <class F, class P>
  bool Read(const std::string& key, Kind kind, F&& take, P&& takePending) {
    if (auto kept = FromPending(key)) {
      if (!*kept || (*kept)->kind != kind) return false;
      takePending(**kept);
      return true;
    }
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
      ReadFailed(rc, key);
    }
    sqlite3_reset(get_);
    sqlite3_clear_bindings(get_);
    return found;
  }

  void Write(const std::string& key, Value value) {
    // Kept writes go first, so that a later write never lands in the file before an earlier one.
    if (!pending_.Empty() || locked_) {
      pending_.Put(key, std::move(value));
      return;
    }
    Ensure();
    if (!set_) return;
    const int rc = Upsert(key, value);
    if (rc == SQLITE_DONE) return;
    Report("write", key);
    Keep(key, std::move(value));
  }

  bool Has(const std::string& key) {
    if (auto kept = FromPending(key)) return *kept != nullptr;
    Ensure();
    if (!has_) return false;
    sqlite3_reset(has_);
    sqlite3_bind_text(has_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    int rc = sqlite3_step(has_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) ReadFailed(rc, key);
    sqlite3_reset(has_);
    sqlite3_clear_bindings(has_);
    return rc == SQLITE_ROW;
  }

  void Delete(const std::string& key) {
    if (!pending_.Empty() || locked_) {
      pending_.Put(key, std::nullopt);
      return;
    }
    Ensure();
    if (!del_) return;
    if (DeleteRow(key) == SQLITE_DONE) return;
    Report("delete", key);
    Keep(key, std::nullopt);
  }

  void DeleteAll() {
    if (!pending_.Empty() || locked_) {
      pending_ = {};
      pending_.cleared = true;
      return;
    }
    Ensure();
    if (!delAll_) return;
    sqlite3_reset(delAll_);
    const int rc = sqlite3_step(delAll_);
    sqlite3_reset(delAll_);
    if (rc == SQLITE_DONE) return;
    Report("delete", "every key");
    pending_ = {};
    pending_.cleared = true;
    EnsureRetries();
  }

  // Tries the file again: opens it when it was locked at the start, checks that it reads, and
  // writes what was kept, all without waiting long for another process. True when nothing is
  // kept any more and the store reads.
  bool RetryPending() {
    if (locked_) {
      if (OpenAt(path_.string(), kRetryBusyMs).result != OpenResult::Ok) {
        Close();
        return false;
      }
      locked_ = false;
      Log::Info("prefs: ", path_.string(), " is free again");
    }
    if (!db_) return pending_.Empty();
    sqlite3_busy_timeout(db_, kRetryBusyMs);
    const bool ok = Probe() && Flush();
    sqlite3_busy_timeout(db_, kWriteBusyMs);
    return ok;
  }

  std::filesystem::path SidePath() const { return path_.string() + ".kept"; }

  void Checkpoint() {
    if (OnDisk()) sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  }

 private:
  int Upsert(const std::string& key, const Value& value) {
    sqlite3_reset(set_);
    sqlite3_bind_text(set_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(set_, 2, value.kind);
    if (auto* i = std::get_if<int64_t>(&value.v)) sqlite3_bind_int64(set_, 3, *i);
    else if (auto* d = std::get_if<double>(&value.v)) sqlite3_bind_double(set_, 3, *d);
    else {
      const auto& t = std::get<std::string>(value.v);
      sqlite3_bind_text(set_, 3, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    }
    const int rc = sqlite3_step(set_);
    sqlite3_reset(set_);
    sqlite3_clear_bindings(set_);
    return rc;
  }

  int DeleteRow(const std::string& key) {
    sqlite3_reset(del_);
    sqlite3_bind_text(del_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(del_);
    sqlite3_reset(del_);
    sqlite3_clear_bindings(del_);
    return rc;
  }

  // A write the file did not take: kept in memory, read from there, and written again later.
  void Keep(const std::string& key, std::optional<Value> value) {
    Log::Error("prefs: \"", key, "\" is kept in memory and written again when the store frees");
    pending_.Put(key, std::move(value));
    EnsureRetries();
  }

  // A read the file refused because another process holds it: what it holds is unknown until a
  // retry reads again, so nothing may take the key for absent meanwhile.
  void ReadFailed(int rc, std::string_view key) {
    Report("read", key);
    const int primary = rc & 0xff;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
      unreadable_ = true;
      EnsureRetries();
    }
  }

  // Whether the file reads again.
  bool Probe() {
    if (!unreadable_) return true;
    sqlite3_stmt* probe = nullptr;
    int rc = sqlite3_prepare_v2(db_, "SELECT count(*) FROM prefs", -1, &probe, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(probe);
    sqlite3_finalize(probe);
    if (rc != SQLITE_ROW) return false;
    unreadable_ = false;
    Log::Info("prefs: ", path_.string(), " reads again");
    return true;
  }

  // Writes the kept writes in one transaction; on any failure they stay kept.
  bool Flush() {
    if (pending_.Empty()) {
      RemoveSideFile();
      return true;
    }
    if (Exec("BEGIN IMMEDIATE") != SQLITE_OK) return false;
    bool ok = !pending_.cleared || (sqlite3_reset(delAll_), sqlite3_step(delAll_) == SQLITE_DONE);
    sqlite3_reset(delAll_);
    for (auto& [key, value] : pending_.writes) {
      if (!ok) break;
      ok = (value ? Upsert(key, *value) : DeleteRow(key)) == SQLITE_DONE;
    }
    if (!ok || Exec("COMMIT") != SQLITE_OK) {
      Exec("ROLLBACK");
      return false;
    }
    Log::Info("prefs: ", PendingCount(), " kept setting(s) written to ", path_.string());
    pending_ = {};
    RemoveSideFile();
    return true;
  }

  // What the side file held is in the store now (or gave way to newer writes there).
  void RemoveSideFile() {
    if (!sideTaken_) return;
    sideTaken_ = false;
    std::error_code ec;
    std::filesystem::remove(SidePath(), ec);
    if (ec) Log::Error("prefs: cannot remove ", SidePath().string(), ": ", ec.message());
  }

  // The writes an earlier run could not put in the store: newer than what the store holds, so
  // they go in before anything reads it. A store that takes them now gets them at once, one that
  // is locked keeps them in memory like any write, and the file goes once they are in the store.
  void TakeSideFile() {
    const std::filesystem::path side = SidePath();
    std::error_code ec;
    if (sideTaken_ || !std::filesystem::exists(side, ec)) return;
    std::ifstream in(side, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    auto doc = in ? json::Parse(text.str(), side.string()) : std::nullopt;
    auto kept = doc ? PendingFromJson(*doc) : std::nullopt;
    if (!kept) {
      Log::Error("prefs: ", side.string(), " is not a list of kept settings; it is removed and the store keeps its own");
      std::filesystem::remove(side, ec);
      return;
    }
    Log::Info("prefs: ", kept->writes.size() + (kept->cleared ? 1 : 0), " setting(s) kept by the last run go into ",
              path_.string());
    // This run's own kept writes, if any, came after the last run's.
    if (!pending_.cleared) {
      for (auto& [key, value] : pending_.writes) kept->Put(key, std::move(value));
      pending_ = std::move(*kept);
    }
    sideTaken_ = true;
  }

  // The file is open: what the last run and this one kept goes in now, with a short look only (a
  // store another program holds takes it later, from the retries).
  bool OpenedFile() {
    locked_ = false;
    TakeSideFile();
    if (pending_.Empty()) {
      RemoveSideFile();  // one that held nothing
      return true;
    }
    sqlite3_busy_timeout(db_, kRetryBusyMs);
    Flush();
    sqlite3_busy_timeout(db_, kWriteBusyMs);
    if (!pending_.Empty()) EnsureRetries();
    return true;
  }

  enum class OpenResult { Ok, Corrupt, Busy, Failed };
  struct Opened {
    OpenResult result = OpenResult::Ok;
    std::string message;
  };
  /// Attempts at opening a locked file; each waits up to the busy time-out below.
  static constexpr int kOpenAttempts = 4;
  static constexpr int kOpenBusyMs = 500;
  /// How long a write waits for another connection's lock before it fails (and is kept).
  static constexpr int kWriteBusyMs = 1000;
  /// How long a retry waits: it runs on the game's frame, so it only looks.
  static constexpr int kRetryBusyMs = 20;
  /// How long the store is tried again at exit before its kept writes go to the side file.
  static constexpr std::chrono::milliseconds kCloseRetry{2000}, kCloseRetryPause{50};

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

  Opened OpenAt(const std::string& where, int busyMs = kOpenBusyMs) {
    int rc =
        sqlite3_open_v2(where.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) return Verdict(rc);
    sqlite3_busy_timeout(db_, busyMs);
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
  /// The file was locked by another process when it was opened: nothing of it is open yet.
  bool locked_ = false;
  /// A read found the file locked by another process.
  bool unreadable_ = false;
  /// The side file's writes are among the kept ones: it goes once they are in the store.
  bool sideTaken_ = false;
  Pending pending_;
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
  TheStore().FlushBeforeClose();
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
  TheStore().Read(
      key, kInt, [&](sqlite3_stmt* s) { out = static_cast<int32_t>(sqlite3_column_int64(s, 1)); },
      [&](const Value& v) { out = static_cast<int32_t>(std::get<int64_t>(v.v)); });
  return out;
}

void Prefs::SetInt(const std::string& key, int32_t value) {
  std::lock_guard lock(gMutex);
  TheStore().Write(key, Value{kInt, int64_t{value}});
}

float Prefs::GetFloat(const std::string& key, float def) {
  std::lock_guard lock(gMutex);
  float out = def;
  TheStore().Read(
      key, kFloat, [&](sqlite3_stmt* s) { out = static_cast<float>(sqlite3_column_double(s, 1)); },
      [&](const Value& v) { out = static_cast<float>(std::get<double>(v.v)); });
  return out;
}

void Prefs::SetFloat(const std::string& key, float value) {
  std::lock_guard lock(gMutex);
  TheStore().Write(key, Value{kFloat, double{value}});
}

std::string Prefs::GetString(const std::string& key, const std::string& def) {
  std::lock_guard lock(gMutex);
  std::string out = def;
  TheStore().Read(
      key, kString,
      [&](sqlite3_stmt* s) {
        // Read as a blob so that a string holding a zero byte comes back whole.
        const void* p = sqlite3_column_blob(s, 1);
        int n = sqlite3_column_bytes(s, 1);
        out.assign(p ? static_cast<const char*>(p) : "", p ? static_cast<size_t>(n) : 0);
      },
      [&](const Value& v) { out = std::get<std::string>(v.v); });
  return out;
}

void Prefs::SetString(const std::string& key, const std::string& value) {
  std::lock_guard lock(gMutex);
  TheStore().Write(key, Value{kString, value});
}

bool Prefs::IsReadable() {
  std::lock_guard lock(gMutex);
  return TheStore().Readable();
}

size_t Prefs::KeptWrites() {
  std::lock_guard lock(gMutex);
  return TheStore().PendingCount();
}

bool Prefs::RetryPending() {
  std::lock_guard lock(gMutex);
  return TheStore().RetryPending();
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

namespace {

// Tries a store that could not take its writes (or could not be read) again once a second.
// Until it takes them, the game awaits another program: fixed frames are held to their length
// meanwhile, so that a retry a second of game time later is a second later on the wall clock too.
class PrefsRetry : public Subsystem {
 public:
  void FrameBegin() override {
    const double now = Time::RealtimeSinceStartup();
    if (now >= next_) {
      next_ = now + 1.0;
      if (NeedsRetry()) Prefs::RetryPending();
    }
    if (!NeedsRetry()) awaited_.reset();
    else if (!awaited_) awaited_.emplace();
  }

 private:
  static bool NeedsRetry() {
    std::lock_guard lock(gMutex);
    return TheStore().NeedsRetry();
  }
  double next_ = 0;
  std::optional<OutsideWait> awaited_;
};

void EnsureRetries() {
  if (auto* rt = Runtime::Current()) rt->EnsureSubsystem<PrefsRetry>();
}

}  // namespace

}  // namespace engine

namespace {
// Back to the start state (tests run every reset before each case).
[[maybe_unused]] const bool kStaticsReset = engine::Statics::OnReset([] {
  engine::Prefs::Close();
  engine::Prefs::DeleteAll();
});
}  // namespace
