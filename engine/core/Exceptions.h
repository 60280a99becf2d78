#pragma once
// The one place where a boundary (a routine, an answer handler) stops an exception: it is caught
// and described for the log line and the crash report, and the caller goes on.
#include <exception>
#include <optional>
#include <string>

namespace engine {

/// Runs f; nullopt when it returned, else the text of what it threw.
template <class F>
std::optional<std::string> CatchAll(F&& f) noexcept {
  try {
    f();
    return std::nullopt;
  } catch (const std::exception& e) {
    return std::string(e.what());
  } catch (...) {
    return std::string("an exception that is not a std::exception");
  }
}

}  // namespace engine
