#pragma once
// Reading the lookup lists that ship with the package (assets/lookup/<name>.json): each is an
// object whose members are the asset's lists of rows.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"

namespace AuthoredAsset {

/// The asset's document; null and a log line when it is missing or malformed.
std::shared_ptr<const engine::Json> Load(std::string_view name);

/// Reads the asset into a table through its FromJson; false when the asset is missing.
template <class Table>
bool LoadInto(Table& table, std::string_view name) {
  auto doc = Load(name);
  if (doc) table.FromJson(*doc);
  return doc != nullptr;
}

/// Replaces out with one row per object element of doc[listKey] (other elements are skipped
/// with a log line); nothing changes when the list is missing.
template <class Row, class ReadRow>
void ReadRows(const engine::Json& doc, std::string_view listKey, std::vector<Row>& out, ReadRow readRow) {
  if (!doc.is_object()) return;
  auto it = doc.find(listKey);
  if (it == doc.end() || !it->is_array()) return;
  out.clear();
  for (const auto& row : *it)
    if (row.is_object()) out.push_back(readRow(row));
}

}  // namespace AuthoredAsset
