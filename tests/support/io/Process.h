/*
 * Forks, runs the program with its stdout and stderr sent into two pipes, and drains both in the
 * parent until they end. Only then does it wait for the child and fill in the exit code, so a
 * large output cannot leave the child blocked on a full pipe while the parent waits.
 */
#pragma once
// Runs a helper program for a test (no shell involved) and collects its output.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace testio {

struct ProcessResult {
  // Stays -1 when the pipes or the fork fail, and is also -1 when a signal ended the program.
  int exitCode = -1;
  std::string out, err;
};

inline ProcessResult RunProcess(const std::vector<std::string>& argv) {
  ProcessResult r;
  int outPipe[2], errPipe[2];
  if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return r;
  pid_t pid = fork();
  if (pid < 0) return r;
  if (pid == 0) {
    dup2(outPipe[1], 1);
    dup2(errPipe[1], 2);
    close(outPipe[0]);
    close(errPipe[0]);
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    // execv does not search PATH, so argv[0] must be a path to the program. It returns only on
    // failure, and _exit then reports 127 without flushing stdio buffers copied from the parent.
    execv(args[0], args.data());
    _exit(127);
  }
  // The parent must drop its write ends, or the reads below would never see the end of the output.
  close(outPipe[1]);
  close(errPipe[1]);
  // Read both pipes without letting either fill up.
  fcntl(outPipe[0], F_SETFL, O_NONBLOCK);
  fcntl(errPipe[0], F_SETFL, O_NONBLOCK);
  bool outOpen = true, errOpen = true;
  char buf[65536];
  while (outOpen || errOpen) {
    fd_set fds;
    FD_ZERO(&fds);
    if (outOpen) FD_SET(outPipe[0], &fds);
    if (errOpen) FD_SET(errPipe[0], &fds);
    // The first argument is the highest descriptor plus one, as select requires.
    if (select(std::max(outPipe[0], errPipe[0]) + 1, &fds, nullptr, nullptr, nullptr) < 0) break;
    for (auto [fd, open, dst] : {std::tuple{outPipe[0], &outOpen, &r.out}, std::tuple{errPipe[0], &errOpen, &r.err}}) {
      if (!*open || !FD_ISSET(fd, &fds)) continue;
      ssize_t n = read(fd, buf, sizeof buf);
      if (n > 0) dst->append(buf, static_cast<size_t>(n));
      else *open = false;
    }
  }
  close(outPipe[0]);
  close(errPipe[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

}  // namespace testio
