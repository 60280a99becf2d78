#pragma once
// Runs the stand-in server binary as a child process on a free loopback port, for tests.
#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

class DevServerProcess {
 public:
  struct Options {
    std::string dbPath;                  ///< empty: a fresh file in a new temporary folder
    std::string dataDir;                 ///< empty: the source tree's tools/devserver/data
    std::vector<std::string> extraArgs;  ///< more flags, e.g. {"--fault", "/user/init=status:500"}
    std::string stdoutFile;              ///< where the server's standard output goes; empty: the test's own
  };

  DevServerProcess() = default;
  ~DevServerProcess();
  DevServerProcess(const DevServerProcess&) = delete;
  DevServerProcess& operator=(const DevServerProcess&) = delete;

  /// Starts the server and waits (at most 10 s) for its port file; false when it did not come up.
  bool Start(const Options& options);
  bool Start() { return Start(Options{}); }
  /// SIGTERM, then waits (at most 5 s, then SIGKILL); returns the exit status, or -1 when it was killed.
  int Stop();
  bool Running() const { return pid > 0; }

  int Port() const { return port; }
  /// "http://127.0.0.1:PORT", the value the game's --server option takes.
  std::string Url() const;
  const std::string& DbPath() const { return dbPath; }
  /// A fresh temporary folder under the test build's tmp folder.
  static std::string MakeTempDir();

 private:
  pid_t pid = -1;
  int port = 0;
  std::string dbPath;
};

}  // namespace testsupport
