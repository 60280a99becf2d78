/*
 * Runs SQL over one SQLite connection and reports a failed open, prepare, step or Exec as a
 * DbError. A Statement is bound from parameter 1, stepped, and its columns are then read from 0
 * while a row is current. Each class frees its own handle in its destructor, so statements must be
 * gone before their Db closes.
 */
#include "Db.h"

#include <sqlite3.h>

namespace devserver {

// Only the first statement in the text is compiled; scripts with several go through Exec.
Statement::Statement(sqlite3* db_, std::string_view sql) : db(db_) {
  if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK)
    throw DbError(std::string("prepare failed: ") + sqlite3_errmsg(db));
}

Statement::~Statement() { sqlite3_finalize(stmt); }

Statement& Statement::Bind(int index, int64_t value) {
  sqlite3_bind_int64(stmt, index, value);
  return *this;
}

Statement& Statement::Bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so a temporary may die before Step.
  sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  return *this;
}

Statement& Statement::BindBlob(int index, std::string_view bytes) {
  sqlite3_bind_blob(stmt, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
  return *this;
}

bool Statement::Step() {
  int rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  throw DbError(std::string("step failed: ") + sqlite3_errmsg(db));
}

void Statement::Run() {
  while (Step()) {
  }
}

int64_t Statement::Int(int column) const { return sqlite3_column_int64(stmt, column); }

std::string Statement::Text(int column) const {
  // Read by length, so embedded zero bytes survive; NULL gives an empty string.
  const void* p = sqlite3_column_blob(stmt, column);
  int n = sqlite3_column_bytes(stmt, column);
  return p ? std::string(static_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
}

bool Statement::IsNull(int column) const { return sqlite3_column_type(stmt, column) == SQLITE_NULL; }

Db::Db(const std::string& path) {
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) {
    // The message lives in the handle and must be copied before closing it.
    std::string msg = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    throw DbError("cannot open " + path + ": " + msg);
  }
  sqlite3_busy_timeout(db, 2000);
  Exec("PRAGMA journal_mode=WAL");
  Exec("PRAGMA synchronous=NORMAL");
  // SQLite keeps this setting per connection; without it the REFERENCES clauses may go unenforced.
  Exec("PRAGMA foreign_keys=ON");
}

Db::~Db() { sqlite3_close(db); }

void Db::Exec(std::string_view sql) {
  char* err = nullptr;
  std::string s(sql);
  if (sqlite3_exec(db, s.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::string msg = err ? err : "unknown error";
    sqlite3_free(err);
    throw DbError(msg);
  }
}

int64_t Db::LastInsertId() const { return sqlite3_last_insert_rowid(db); }
int Db::Changes() const { return sqlite3_changes(db); }

void Db::Rollback() {
  char* err = nullptr;
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, &err);
  sqlite3_free(err);
}

}  // namespace devserver
