#pragma once
// The base of every static table that the server keeps current: the rows now held, the version
// they carry, the built-in copy that ships with the package and the copy kept in the device store
// under the table's asset name. Each table reads its own rows from a document
// {"Version": n, "Data": rows} ("Cars" in place of "Data" for the car statics).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Json.h"

class DB {
 public:
  enum class RowsShape { Array, Object };

  /// name: the asset name, unique per table, the key of its device-store copy and of its
  /// built-in text (assets/tables/<name>.json).
  explicit DB(std::string name, RowsShape shape, std::string dataKey = "Data");
  virtual ~DB() = default;
  DB(const DB&) = delete;
  DB& operator=(const DB&) = delete;

  /// The version of the rows held; -1 when nothing is loaded.
  int32_t Version() const { return version; }
  void SetVersion(int32_t v) { version = v; }
  const std::string& Name() const { return name_; }
  /// The member that holds the rows.
  const std::string& DataKey() const { return dataKey_; }
  /// The cache's last parsed document (built-in, stored or downloaded).
  const engine::Json& JsonDBCache() const { return jsonDBCache; }

  /// Rebuilds the key index from the row list (tables without an index do nothing).
  virtual void Init() {}
  /// Takes a table document: keeps it, reads "Version" when present and not null, and, when the
  /// rows member is present and not null, replaces every row with those of the document. Rows
  /// of the wrong shape are refused whole: neither the rows nor the version change.
  virtual void ParseJson(const engine::Json& doc);
  /// Parses the built-in text; without one, logs "Original DB is missing: " and version -1.
  virtual void LoadOriginalDB();
  /// false: the built-in copy; true: the device-store copy, when the store has one (a copy that
  /// does not parse as an object counts as absent).
  virtual void LoadDB(bool isCache);
  /// Empties every row.
  virtual void ClearDB() = 0;

  /// Stores the last parsed document, compact, under the asset name, and flushes the store.
  void SaveDB();
  /// Development aid: writes the last parsed document to <data dir>/_Game/StaticFiles/<name>.txt.
  void SaveOriginalDB() const;
  bool IsPresentDataInCach() const;

  /// Whether a document carries rows this table can read: an object whose rows member is
  /// present, not null and of the table's shape.
  bool IsUsableDocument(const engine::Json& doc) const;

  /// A member name read as a decimal number ("3" -> 3); nothing for anything else.
  static std::optional<int32_t> DecimalName(std::string_view name);

  /// Replaces the built-in text (tests; the package's text is read at construction).
  void SetOriginalText(std::optional<std::string> text) { originalDB = std::move(text); }

 protected:
  /// Builds the rows from the rows member (of the right shape); the table is already empty.
  virtual void ParseData(const engine::Json& rows) = 0;
  /// Replaces the rows by those of a document: ClearDB, then ParseData.
  virtual void ReplaceRows(const engine::Json& rows) {
    ClearDB();
    ParseData(rows);
  }
  /// Logs the whole document on one line before parsing (tables that do so).
  void LogDocument(const engine::Json& doc) const;

  int32_t version = -1;
  std::optional<std::string> originalDB;
  engine::Json jsonDBCache;

 private:
  std::string name_;
  RowsShape shape_;
  std::string dataKey_;
};
