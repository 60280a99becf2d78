#pragma once
// A static table whose rows are also found by a text key: the rows in document order and an
// index from key to row, rebuilt from the list whenever the rows may have been replaced.
#include <string>
#include <utility>
#include <vector>

#include "data/DB.h"

/// The key of a row: its key field, unless the row type has an overload of its own.
template <class Row>
const std::string& RowKey(const Row& row) {
  return row.key;
}

/// A row list with a key index beside it (the index is rebuilt from the list by Init and LoadDB).
template <class Row>
struct KeyedRows {
  std::vector<Row> rows;
  std::vector<std::pair<std::string, size_t>> index;

  void Add(Row row) {
    rows.push_back(std::move(row));
    index.emplace_back(RowKey(rows.back()), rows.size() - 1);
  }
  const Row* Find(const std::string& key) const {
    for (const auto& [k, i] : index)
      if (k == key && i < rows.size()) return &rows[i];
    return nullptr;
  }
  void Rebuild() {
    index.clear();
    for (size_t i = 0; i < rows.size(); ++i) index.emplace_back(RowKey(rows[i]), i);
  }
  void Clear() {
    rows.clear();
    index.clear();
  }
};

/// A table whose rows are also found by key.
template <class Row>
class KeyedDB : public DB {
 public:
  using DB::DB;
  void Init() override { keyed.Rebuild(); }
  void LoadDB(bool isCache) override {
    DB::LoadDB(isCache);
    keyed.Rebuild();
  }
  void ClearDB() override { keyed.Clear(); }
  const std::vector<Row>& Rows() const { return keyed.rows; }

 protected:
  KeyedRows<Row> keyed;
};
