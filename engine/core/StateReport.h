#pragma once
// What the runner writes to --state at exit: each part of the game adds a provider under a key.
#include <functional>
#include <string>

#include "engine/core/JsonFwd.h"

namespace engine {

class StateReport {
 public:
  /// Adds or replaces the provider of a key.
  static void Set(const std::string& key, std::function<Json()> provider);
  static void Remove(const std::string& key);
  /// Every provider's value, in the order the keys were first set.
  static Json Collect();
  /// One provider's value; discarded JSON when no provider has that key.
  static Json Get(const std::string& key);
  static void Clear();
};

}  // namespace engine
