#pragma once
// A small SQLite wrapper: one connection, prepared statements with bound parameters only.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace devserver {

class DbError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Statement {
 public:
  Statement(sqlite3* db, std::string_view sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& Bind(int index, int64_t value);
  Statement& Bind(int index, std::string_view text);
  Statement& BindBlob(int index, std::string_view bytes);
  /// Steps once; true while a row is available.
  bool Step();
  /// Runs to completion (for statements without rows).
  void Run();
  int64_t Int(int column) const;
  std::string Text(int column) const;
  bool IsNull(int column) const;

 private:
  sqlite3* db;
  sqlite3_stmt* stmt = nullptr;
};

class Db {
 public:
  /// Opens (creating when missing) the database file; ":memory:" keeps it in memory.
  explicit Db(const std::string& path);
  ~Db();
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;

  void Exec(std::string_view sql);
  Statement Prepare(std::string_view sql) { return Statement(db, sql); }
  int64_t LastInsertId() const;
  /// Number of rows the last statement changed.
  int Changes() const;

  void Begin() { Exec("BEGIN IMMEDIATE"); }
  void Commit() { Exec("COMMIT"); }
  void Rollback();

 private:
  sqlite3* db = nullptr;
};

}  // namespace devserver
