/*
 * Loads a lookup document by name, "items" from "lookup/items.json", and answers null with a
 * logged error unless its root is an object.
 */
#include "data/AuthoredAsset.h"

#include <string>

#include "core/Logger.h"
#include "engine/core/Json.h"
#include "engine/core/Templates.h"

namespace AuthoredAsset {

std::shared_ptr<const engine::Json> Load(std::string_view name) {
  auto doc = engine::Templates::LoadJson("lookup/" + std::string(name) + ".json");
  if (!doc || !doc->is_object()) {
    Logger::LogError("Package table ", name, " could not be read; it has no rows");
    return nullptr;
  }
  return doc;
}

}  // namespace AuthoredAsset
