// The entry of every benchmark program: Google Benchmark's own main (flags, output formats, the
// result file), except for its exit code. The library's main returns 0 even when a benchmark
// called SkipWithError, so a broken benchmark would read as a good one; here every run that
// reported an error makes the program exit 1, unless the error says the case cannot run on this
// machine (bench/CannotRunHere.h); so does a filter that matches no benchmark. The decision rests on the runs' own error state, not on the
// program's output.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/CannotRunHere.h"

namespace {

/// Passes everything on to the display reporter the flags chose, noting the runs that failed.
class FailureNotingReporter : public benchmark::BenchmarkReporter {
 public:
  explicit FailureNotingReporter(benchmark::BenchmarkReporter& display) : display_(display) {}

  bool ReportContext(const Context& context) override { return display_.ReportContext(context); }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.error_occurred && !benchrun::CannotRunHere(run.error_message))
        failures_.push_back(run.benchmark_name() + ": " + run.error_message);
    display_.ReportRuns(runs);
  }
  void Finalize() override { display_.Finalize(); }

  const std::vector<std::string>& Failures() const { return failures_; }

 private:
  benchmark::BenchmarkReporter& display_;
  std::vector<std::string> failures_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // The library keeps the default display reporter itself; it is not ours to delete.
  FailureNotingReporter reporter(*benchmark::CreateDefaultDisplayReporter());
  const size_t matched = benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  // A filter that matches nothing measured nothing (the library has said so).
  if (matched == 0) return 1;
  if (reporter.Failures().empty()) return 0;
  std::fprintf(stderr, "%zu benchmark run(s) reported an error:\n", reporter.Failures().size());
  for (const std::string& f : reporter.Failures()) std::fprintf(stderr, "  %s\n", f.c_str());
  return 1;
}
