// The stand-in server under the load the tests and local play put on it: one client reusing its
// connection, and a hundred clients at once that keep their connections open between requests.
// Reports the median and the 99th percentile of a request's round trip, in milliseconds.
//
// The server is the built devserver binary, started as a child process; DEVSERVER_BIN names
// another one (an older build, say) to compare against.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench/GameProcess.h"
#include "engine/core/Json.h"

namespace {

using Clock = std::chrono::steady_clock;

benchrun::StandIn& Server() {
  static benchrun::TempDir dir;
  static benchrun::StandIn server(dir.path, ":memory:");
  return server;
}

struct Login {
  std::string token, aid;
};

Login LogIn(httplib::Client& c, const std::string& gaid) {
  auto r = c.Post("/user/init?apk=123", httplib::MultipartFormDataItems{{"Gaid", gaid, "", ""}});
  if (!r || r->status != 200) return {};
  auto j = nlohmann::json::parse(r->body, nullptr, false);
  if (!j.is_object()) return {};
  return {j.value("t", std::string()), std::to_string(j.value("aid", 0))};
}

// One game request on the client's kept-alive connection; milliseconds, or -1 when it failed.
double Request(httplib::Client& c, const Login& login) {
  const auto begin = Clock::now();
  auto r = c.Post("/userdata/energy",
                  httplib::MultipartFormDataItems{{"Token", login.token, "", ""}, {"Aid", login.aid, "", ""}});
  if (!r || r->status != 200) {
    return -1;
  }
  return std::chrono::duration<double, std::milli>(Clock::now() - begin).count();
}

httplib::Client MakeClient() {
  httplib::Client c("127.0.0.1", Server().Port());
  c.set_keep_alive(true);
  c.set_tcp_nodelay(true);  // as the game's HTTP client does
  c.set_connection_timeout(30, 0);
  c.set_read_timeout(30, 0);
  return c;
}

void Report(benchmark::State& state, std::vector<double> ms, int failed) {
  std::sort(ms.begin(), ms.end());
  auto at = [&](double q) {
    return ms.empty() ? 0.0 : ms[std::min(ms.size() - 1, static_cast<size_t>(q * ms.size()))];
  };
  state.counters["p50_ms"] = at(0.50);
  state.counters["p99_ms"] = at(0.99);
  state.counters["max_ms"] = ms.empty() ? 0.0 : ms.back();
  state.counters["failed"] = failed;
}

// Sequential requests on one reused connection, as one game run sends them.
void BM_OneClientReusingItsConnection(benchmark::State& state) {
  if (Server().Port() == 0) {
    state.SkipWithError("devserver did not start");
    return;
  }
  auto c = MakeClient();
  const Login login = LogIn(c, "bench-single");
  std::vector<double> ms;
  int failed = 0;
  for (auto _ : state) {
    const double t = Request(c, login);
    if (t < 0) ++failed;
    else ms.push_back(t);
  }
  Report(state, std::move(ms), failed);
}
BENCHMARK(BM_OneClientReusingItsConnection)->Iterations(200)->Unit(benchmark::kMillisecond);

// A hundred clients at once, each opening its connection with a login and keeping it open, idle
// for 20 to 200 ms between requests, as a game does between its requests.
void BM_HundredClients(benchmark::State& state) {
  if (Server().Port() == 0) {
    state.SkipWithError("devserver did not start");
    return;
  }
  constexpr int kClients = 100, kRequests = 10;
  std::vector<double> all;
  int failed = 0;
  for (auto _ : state) {
    std::mutex m;
    std::vector<std::thread> threads;
    for (int i = 0; i < kClients; ++i)
      threads.emplace_back([&, i] {
        auto c = MakeClient();
        // The first round trip opens the connection: it waits for a worker like any other.
        const auto begin = Clock::now();
        const Login login = LogIn(c, "bench-" + std::to_string(i));
        std::vector<double> mine{std::chrono::duration<double, std::milli>(Clock::now() - begin).count()};
        int bad = login.token.empty() ? 1 : 0;
        std::mt19937 rng(static_cast<unsigned>(i));
        for (int k = 0; k < kRequests; ++k) {
          const double t = Request(c, login);
          if (t < 0) ++bad;
          else mine.push_back(t);
          std::this_thread::sleep_for(std::chrono::milliseconds(20 + rng() % 180));
        }
        std::lock_guard lock(m);
        all.insert(all.end(), mine.begin(), mine.end());
        failed += bad;
      });
    for (auto& t : threads) t.join();
  }
  Report(state, std::move(all), failed);
}
BENCHMARK(BM_HundredClients)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
