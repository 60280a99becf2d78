#pragma once
// One field of a request form: a key and its text value.
#include <string>
#include <utility>

struct Parametr {
  std::string Key;
  std::string Value;
  Parametr() = default;
  Parametr(std::string key, std::string value) : Key(std::move(key)), Value(std::move(value)) {}
  bool operator==(const Parametr&) const = default;
};
