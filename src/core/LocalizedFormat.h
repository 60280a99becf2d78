#pragma once
// Localised texts with numbered places ("{0}", "{1}", ...) filled in.
#include <cstdint>
#include <initializer_list>
#include <string>

namespace Menu {

/// The localised text of key with "{0}", "{1}", ... replaced by the numbers in order.
std::string Localized(const std::string& key, std::initializer_list<int32_t> args = {});

}  // namespace Menu
