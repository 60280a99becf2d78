#pragma once
// The deployment settings: server addresses, report endpoints, the privacy and terms pages and
// the application identifier, from assets/config.json or the file given with --config.
#include <string>

#include "engine/core/JsonFwd.h"

class GameConfig {
 public:
  /// Reads the settings file once (later calls keep what was read); a missing or malformed file
  /// is logged and leaves every setting at its default.
  static void Load();
  /// Replaces the settings (tests).
  static void Set(engine::Json values);
  /// A setting as text; def when absent or not a string.
  static std::string Get(const std::string& key, const std::string& def = {});
  static const engine::Json& All();
};
