/*
 * Forks and execs the server binary on loopback and learns its port for the test. The child is
 * told port 0 and a port file in a temporary folder; Start polls that file while watching for the
 * child's exit, so an early death ends the wait at once. The pid holds the state: above zero there
 * is a child to end, and Stop, which the destructor also calls, signals it, reaps it and puts -1
 * back, after which Start works again.
 */
#include "support/devserver/DevServerProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace testsupport {

namespace {
// Fails while the file is missing or still empty, which keeps the caller polling.
bool ReadPort(const std::string& file, int& port) {
  std::ifstream in(file);
  return static_cast<bool>(in >> port) && port > 0;
}

// Polls with a short pause; the wait stops as soon as the condition holds.
template <class F>
bool PollFor(std::chrono::milliseconds limit, F done) {
  auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}
}  // namespace

std::string DevServerProcess::MakeTempDir() {
  const char* base = std::getenv("RACING_TEST_TMP");
  std::string root = base && *base ? base : "/tmp";
  ::mkdir(root.c_str(), 0755);
  std::string templ = root + "/devserver-XXXXXX";
  // mkdtemp overwrites the six X's in place, so it needs the string's own writable buffer.
  if (!::mkdtemp(templ.data())) return root;
  return templ;
}

DevServerProcess::~DevServerProcess() { Stop(); }

bool DevServerProcess::Start(const Options& options) {
  if (pid > 0) return false;
  std::string dir = MakeTempDir();
  dbPath = options.dbPath.empty() ? dir + "/devserver.sqlite" : options.dbPath;
  std::string data =
      options.dataDir.empty() ? std::string(RACING_SOURCE_DIR) + "/tools/devserver/data" : options.dataDir;
  std::string portFile = dir + "/port";
  ::unlink(portFile.c_str());
  std::vector<std::string> args = {std::string(RACING_BIN_DIR) + "/devserver",
                                   "--host",
                                   "127.0.0.1",
                                   "--port",
                                   "0",
                                   "--db",
                                   dbPath,
                                   "--data",
                                   data,
                                   "--port-file",
                                   portFile};
  args.insert(args.end(), options.extraArgs.begin(), options.extraArgs.end());
  std::vector<char*> argv;
  // These pointers reach into the strings of args, which must not change before execv.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    if (!options.stdoutFile.empty())
      if (int fd = ::open(options.stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644); fd >= 0) ::dup2(fd, 1);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  bool up = PollFor(std::chrono::seconds(10), [&] {
    int status = 0;
    // A match means the child is already reaped, so pid is cleared and Stop cannot signal a number
    // the system may have given to another process.
    if (::waitpid(pid, &status, WNOHANG) == pid) {
      pid = -1;
      return true;  // exited early
    }
    return ReadPort(portFile, port);
  });
  if (!up || pid < 0) {
    Stop();
    return false;
  }
  return true;
}

int DevServerProcess::Stop() {
  if (pid <= 0) return -1;
  ::kill(pid, SIGTERM);
  int status = 0;
  bool exited = PollFor(std::chrono::seconds(5), [&] { return ::waitpid(pid, &status, WNOHANG) == pid; });
  if (!exited) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  }
  pid = -1;
  // A server ended by a signal, even by the SIGTERM itself, has no exit status and gives -1 too.
  return exited && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string DevServerProcess::Url() const { return "http://127.0.0.1:" + std::to_string(port); }

}  // namespace testsupport
