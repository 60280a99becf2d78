#pragma once
// Temporary stand-in for the localiser until the start-up branch lands (same interface).
#include <string>

class Localizer {
 public:
  static std::string GetTextLocalize(const std::string& key) { return key; }
};
