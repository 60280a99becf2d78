#pragma once
// A crash reporter that hands each report of the transport (title, masked details) to the test.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Hook.h"
#include "net/Retrayer.h"

namespace testnet {

inline void CatchCrashReports(std::function<void(const std::string& title, const std::string& details)> onReport) {
  struct Reporter : ICrashReporter {
    std::function<void(const std::string&, const std::string&)> onReport;
    void Report(const std::string& title, const std::string& details) override { onReport(title, details); }
  };
  auto r = std::make_shared<Reporter>();
  r->onReport = std::move(onReport);
  engine::Hook<ICrashReporter>::Install(std::move(r));
}

inline void StopCatchingCrashReports() { engine::Hook<ICrashReporter>::Install(nullptr); }

}  // namespace testnet
