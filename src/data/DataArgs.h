#pragma once
// Turning a LoadData argument into the text of a form field.
#include <any>
#include <cstddef>
#include <string>
#include <vector>

/// Text of a string, number or bool argument; empty (and a log line) for any other type.
std::string ArgText(const std::any& arg);

/// Argument i when it holds a T, else def.
template <class T>
T ArgOr(const std::vector<std::any>& args, size_t i, T def) {
  if (i < args.size())
    if (auto* p = std::any_cast<T>(&args[i])) return *p;
  return def;
}
