/*
 * Keeps the settings as one JSON object in memory, filled from the file named at launch, from the
 * packaged config.json, or whole by Set. Load and Set leave an object there in every case, so Get
 * can look up a key without checking the type first.
 */
#include "core/GameConfig.h"

#include <fstream>
#include <sstream>

#include "core/Logger.h"
#include "engine/core/Json.h"
#include "engine/core/Templates.h"
#include "engine/io/JsonAccess.h"
#include "engine/platform/LaunchOptions.h"

namespace {
engine::Json& Values() {
  // Built on first use, so it is ready even for a caller that runs during static initialisation.
  static engine::Json v = engine::Json::object();
  return v;
}
bool gLoaded = false;
}  // namespace

void GameConfig::Load() {
  if (gLoaded) return;
  // Set before the read, so a failed read is not tried and logged again.
  gLoaded = true;
  const std::string& file = engine::LaunchOptions::Current().configFile;
  if (file.empty()) {
    if (auto doc = engine::Templates::LoadJson("config.json"); doc && doc->is_object()) Values() = *doc;
    else Logger::LogError("assets/config.json is missing or not an object; default settings are used");
    return;
  }
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // The capped reader: a file nested too deep is refused like one that is not JSON at all.
  auto doc = in ? engine::json::Parse(text.str(), file) : std::nullopt;
  if (!doc || !doc->is_object()) {
    Logger::LogError("Settings file ", file, " is missing or not a JSON object; default settings are used");
    return;
  }
  Values() = std::move(*doc);
}

void GameConfig::Set(engine::Json values) {
  // Counts as loaded, so a later Load does not overwrite these values.
  gLoaded = true;
  Values() = values.is_object() ? std::move(values) : engine::Json::object();
}

std::string GameConfig::Get(const std::string& key, const std::string& def) {
  auto& v = Values();
  auto it = v.find(key);
  return it != v.end() && it->is_string() ? it->get<std::string>() : def;
}

const engine::Json& GameConfig::All() { return Values(); }
