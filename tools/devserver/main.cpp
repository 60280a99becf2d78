// devserver: the stand-in game server and content server on a loopback port.
//   devserver --host 127.0.0.1 --port 0 --db FILE --data DIR [--port-file FILE]
//             [--fault PATH=KIND[:ARG][,status=N][,count=N][,after][,plain]]... [--log] [--developer]
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <thread>

#include "GameServer.h"

namespace {

void Usage() {
  std::cerr << "usage: devserver [--host ADDR] [--port N] [--db FILE] [--data DIR] [--port-file FILE] [--developer]\n"
               "                 [--fault PATH=KIND[:ARG][,status=N][,count=N][,after][,plain]]... [--log]\n"
               "  ADDR must be a loopback address; port 0 picks a free port.\n"
               "  --developer also serves the developer builds' \"/test/setcar\" (refused without it).\n"
               "  KIND: drop, delay:MS, status:CODE, truncate, malformed, nulls, deep:LEVELS, huge:BYTES, body:TEXT.\n";
}

// Returns false when the file cannot be opened, written or renamed. In each case a file already at
// the path keeps its old content.
bool WritePortFile(const std::string& path, int port) {
  // Written to a side file and renamed, so a poller never reads half a number.
  std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::trunc);
    if (!out) return false;
    out << port << '\n';
    // Flushing here brings a write error to light before the rename; the end of the block then
    // closes the file.
    if (!out.flush()) return false;
  }
  return std::rename(tmp.c_str(), path.c_str()) == 0;
}

}  // namespace

// Exits with 2 for a bad command line, 1 when the server cannot start and 0 after a normal stop or
// --help.
int main(int argc, char** argv) {
  devserver::Config config;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Takes the argument after the option and moves i past it, so it must be called exactly once
    // for each option that has a value.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::cerr << "devserver: " << a << " needs a value\n";
        std::exit(2);
      }
      return argv[++i];
    };
    // std::stoi throws for text that is no number or does not fit an int; the handler below turns
    // that into a message and exit code 2.
    try {
      if (a == "--host") config.host = value();
      else if (a == "--port") config.port = std::stoi(value());
      else if (a == "--db") config.dbPath = value();
      else if (a == "--data") config.dataDir = value();
      else if (a == "--port-file") config.portFile = value();
      else if (a == "--log") config.verbose = true;
      else if (a == "--developer") config.developer = true;
      else if (a == "--fault") {
        std::string error, text = value();
        auto f = devserver::Faults::FromText(text, error);
        if (!f) {
          std::cerr << "devserver: bad --fault " << text << ": " << error << '\n';
          return 2;
        }
        config.faults.push_back(*f);
      } else if (a == "--help" || a == "-h") {
        Usage();
        return 0;
      } else {
        std::cerr << "devserver: unknown option " << a << '\n';
        Usage();
        return 2;
      }
    } catch (const std::exception&) {
      std::cerr << "devserver: bad value for " << a << '\n';
      return 2;
    }
  }
  if (config.port < 0 || config.port > 65535) {
    std::cerr << "devserver: port out of range\n";
    return 2;
  }
  // Checked after the loop, so the last --host given counts, and before the server object exists,
  // so a refused address opens nothing.
  if (!devserver::IsLoopbackHost(config.host)) {
    std::cerr << "devserver: refusing to listen on " << config.host << ": only loopback addresses are allowed\n";
    return 2;
  }

  // SIGTERM and SIGINT are taken by one waiting thread, so the server stops between requests.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  // Must come before any thread is started, because threads inherit the mask. A thread without it
  // could receive SIGTERM with its default action, which ends the process at once.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // Writing to a connection the client has closed then fails with an error instead of ending the
  // process.
  signal(SIGPIPE, SIG_IGN);

  std::unique_ptr<devserver::GameServer> server;
  try {
    server = std::make_unique<devserver::GameServer>(config);
  } catch (const std::exception& e) {
    std::cerr << "devserver: " << e.what() << '\n';
    return 1;
  }
  // Binding comes before the address is printed and the port file written, because with port 0 the
  // real number is known only afterwards.
  if (!server->Bind()) {
    std::cerr << "devserver: cannot listen on " << config.host << ":" << config.port << '\n';
    return 1;
  }
  // std::endl flushes, so a program reading this through a pipe gets the line at once.
  std::cout << "devserver listening on http://" << devserver::UrlHost(config.host) << ":" << server->Port()
            << std::endl;
  if (!config.portFile.empty() && !WritePortFile(config.portFile, server->Port())) {
    std::cerr << "devserver: cannot write " << config.portFile << '\n';
    return 1;
  }

  std::atomic<bool> signalled{false};
  std::thread waiter([&] {
    int sig = 0;
    sigwait(&stopSignals, &sig);
    // Set before Stop, so that when Stop makes Serve return, the main thread already sees the flag
    // and does not send a second signal.
    signalled = true;
    server->Stop();
  });
  server->Serve();
  // Serve can also end on its own (a listen error); wake the waiter so it can be joined.
  if (!signalled) pthread_kill(waiter.native_handle(), SIGTERM);
  // The waiter uses server and stopSignals by reference, so it has to finish before they are
  // destroyed. Destroying a std::thread that is still joinable would also end the program through
  // std::terminate.
  waiter.join();
  return 0;
}
