/*
 * Loads a static table from its built-in text or its device-store copy and writes it back to the
 * store. Both sources end in ParseJson, which checks the shape of the rows before it changes
 * anything, then updates the cached document, the version and finally the rows through the derived
 * table's hooks. SaveDB stores that cached document, not the live rows, so a change made directly
 * to the rows is not saved.
 */
#include "data/DB.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/Logger.h"
#include "engine/core/Json.h"
#include "engine/core/Templates.h"
#include "engine/io/JsonAccess.h"
#include "engine/io/Prefs.h"
#include "engine/platform/LaunchOptions.h"

namespace {

std::optional<std::string> ReadBuiltIn(const std::string& name) {
  auto path = engine::Templates::AssetPath("tables/" + name + ".json");
  if (path.empty()) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

// originalDB is declared before name_, so members initialise in that order and ReadBuiltIn sees
// the name before it is moved from.
DB::DB(std::string name, RowsShape shape, std::string dataKey)
    : originalDB(ReadBuiltIn(name)), name_(std::move(name)), shape_(shape), dataKey_(std::move(dataKey)) {}

bool DB::IsUsableDocument(const engine::Json& doc) const {
  if (!doc.is_object()) return false;
  auto it = doc.find(dataKey_);
  if (it == doc.end() || it->is_null()) return false;
  return shape_ == RowsShape::Array ? it->is_array() : it->is_object();
}

void DB::ParseJson(const engine::Json& doc) {
  if (!doc.is_object()) {
    Logger::LogError("Static table ", name_, ": the document is not an object; the rows stay");
    return;
  }
  auto rows = doc.find(dataKey_);
  // Missing or null rows are allowed: {"Version": 5} updates the version and the cached document
  // but leaves the rows alone. For an Array table, {"Version": 5, "Data": {}} is refused whole.
  const bool hasRows = rows != doc.end() && !rows->is_null();
  if (hasRows && !IsUsableDocument(doc)) {
    Logger::LogError("Static table ", name_, ": \"", dataKey_, "\" is not ",
                     shape_ == RowsShape::Array ? "an array" : "an object", "; the rows and the version stay");
    return;
  }
  jsonDBCache = doc;
  if (auto v = doc.find("Version"); v != doc.end() && !v->is_null()) {
    // The range is checked before narrowing, so 2147483648 is refused rather than wrapped. A bad
    // version does not stop the rows from loading.
    if (auto n = engine::json::AsInt64(*v); n && *n >= INT32_MIN && *n <= INT32_MAX) version = static_cast<int32_t>(*n);
    else Logger::LogError("Static table ", name_, ": \"Version\" is not a whole number; the version stays");
  }
  if (!hasRows) return;
  // Comes last, so ClearDB and ParseData already see the new version and cached document.
  ReplaceRows(*rows);
}

void DB::LoadOriginalDB() {
  if (!originalDB) {
    Logger::LogWarning("Original DB is missing: ", name_);
    // Only the version is reset; rows loaded earlier stay.
    version = -1;
    return;
  }
  auto doc = engine::json::Parse(*originalDB, name_);
  if (!doc || !doc->is_object()) {
    // A package text that does not read is as good as none.
    Logger::LogWarning("Original DB is missing: ", name_);
    version = -1;
    return;
  }
  ParseJson(*doc);
}

void DB::LoadDB(bool isCache) {
  if (!isCache) {
    LoadOriginalDB();
    return;
  }
  // Without a stored copy the rows and version stay as they are, so a built-in copy loaded
  // beforehand remains in use.
  if (!engine::Prefs::HasKey(name_)) return;
  auto doc = engine::json::Parse(engine::Prefs::GetString(name_), name_);
  if (!doc || !doc->is_object()) {
    Logger::LogError("Stored copy of ", name_, " is not a JSON object; it counts as absent");
    return;
  }
  ParseJson(*doc);
}

void DB::SaveDB() {
  engine::Prefs::SetString(name_, jsonDBCache.dump());
  engine::Prefs::Save();
  Logger::Log("SaveDB ", name_);
}

void DB::SaveOriginalDB() const {
  Logger::Log("Save original DB: ", name_);
  namespace fs = std::filesystem;
  fs::path dir = fs::path(engine::LaunchOptions::Current().dataDir) / "_Game" / "StaticFiles";
  std::error_code ec;
  // The error_code overload keeps a failed directory creation from throwing.
  fs::create_directories(dir, ec);
  std::ofstream(dir / (name_ + ".txt"), std::ios::binary | std::ios::trunc) << jsonDBCache.dump();
}

bool DB::IsPresentDataInCach() const { return !engine::Prefs::GetString(name_).empty(); }

void DB::LogDocument(const engine::Json& doc) const {
  // The check avoids serialising a whole table when logging is off.
  if (Logger::Enabled()) Logger::LogJSON(doc.dump());
}

std::optional<int32_t> DB::DecimalName(std::string_view name) {
  int32_t v = 0;
  auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), v);
  // The whole name must be consumed: "-4" gives -4, while "4x", "+4", " 4" and numbers beyond 32
  // bits give nothing.
  if (ec != std::errc() || end != name.data() + name.size() || name.empty()) return std::nullopt;
  return v;
}
