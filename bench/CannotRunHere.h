#pragma once
// The one error a benchmark may report without failing its run: the case cannot run on this
// machine at all (no display and no way to make one). The wording starts the error message;
// every other error a benchmark reports fails the program (bench/main/Main.cpp).
#include <string_view>

namespace benchrun {

inline constexpr std::string_view kCannotRunHere = "cannot run here: ";

/// Whether an error message reported by a benchmark is the "cannot run here" kind.
inline bool CannotRunHere(std::string_view error) { return error.substr(0, kCannotRunHere.size()) == kCannotRunHere; }

}  // namespace benchrun
