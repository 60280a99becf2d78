// Start-up hot spots: building the localisation tables, looking texts up, and formatting the
// countdown texts that every timer label redraws once a second.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "core/CSVReader.h"
#include "core/Localizer.h"
#include "core/Timer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace {

// A table the size of a shipped one: 3000 keys in nine languages.
std::string BigTable() {
  std::ostringstream s;
  s << "KEY^EN^RU^GR^DE^FR^BR^IT^ES^PL^comment\r\n";
  for (int i = 0; i < 3000; ++i) {
    s << "key_" << i;
    // Nine texts between the key and the note give each row the 11 fields of the header. The
    // doubled quotes are how CSV writes a quote inside a field.
    for (int l = 0; l < 9; ++l) s << "^Text number " << i << " in language " << l << " with \"\"quotes\"\"";
    s << "^note\r\n";
  }
  return s.str();
}

void BM_BuildTables(benchmark::State& state) {
  std::string text = BigTable();
  for (auto _ : state) {
    // The reset sits inside the timed loop, so its cost is part of the result.
    Localizer::Reset();
    Localizer::InitFromText(text, {});
    benchmark::DoNotOptimize(Localizer::Count());
  }
  // Reports throughput in bytes per second. Both factors are widened to 64 bits before they are
  // multiplied.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_BuildTables)->Unit(benchmark::kMillisecond);

void BM_Lookup(benchmark::State& state) {
  engine::Runtime rt;
  engine::GameObject::Create("Core")->AddComponent<CSVReader>()->SetTexts(BigTable(), std::nullopt);
  engine::GameObject::Find("Core")->GetComponent<CSVReader>()->Init();
  Localizer::Reset();
  Localizer::InitFromText(BigTable(), {});
  int i = 0;
  for (auto _ : state) {
    // Walks key_0 to key_2999 and starts again, so each lookup asks for a key that BigTable wrote.
    // Building the key string is part of the measured time.
    std::string key = "key_" + std::to_string(i++ % 3000);
    benchmark::DoNotOptimize(Localizer::GetTextLocalize(key, Localizer::Lang::RU));
  }
}
BENCHMARK(BM_Lookup);

void BM_TimerFormat(benchmark::State& state) {
  Timer::daysLocalized = std::string(1, 'd');
  Timer::hoursLocalized = std::string(1, 'h');
  Timer::minutesLocalized = std::string(1, 'm');
  Timer::secondsLocalized = std::string(1, 's');
  int t = 0;
  // Steps of 37 seconds, wrapped at 200000, spread the inputs from under a minute to 199999
  // seconds, which is 2 days 7 h 33 min 19 s.
  for (auto _ : state) benchmark::DoNotOptimize(Timer::GetTimerFormat((t += 37) % 200000));
}
BENCHMARK(BM_TimerFormat);

}  // namespace
