/*
 * Runs both servers on a background thread that the destructor stops and joins. The port is known
 * before the thread starts, so Url works as soon as Start or the RawTcpServer constructor returns.
 * RawTcpServer serves one connection at a time, and its handler can use ReadRequestHead and
 * WriteAll on the descriptor it is given.
 */
#include "support/io/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testio {

void LoopbackHttpServer::Start() {
  port = server.bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server.listen_after_bind(); });
  while (!server.is_running()) std::this_thread::yield();
}

LoopbackHttpServer::~LoopbackHttpServer() {
  // Without a Start there is no thread to join, hence the joinable check.
  server.stop();
  if (thread_.joinable()) thread_.join();
}

RawTcpServer::RawTcpServer(std::function<void(int)> handler) : handler_(std::move(handler)) {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
  int one = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port; getsockname then reads back which one it was.
  a.sin_port = 0;
  ::bind(listenFd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
  ::listen(listenFd_, 16);
  socklen_t len = sizeof a;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&a), &len);
  port = ntohs(a.sin_port);
  thread_ = std::thread([this] {
    while (!stop_) {
      pollfd p{listenFd_, POLLIN, 0};
      // The 50 ms limit makes the loop look at stop_ again even when nobody connects.
      if (::poll(&p, 1, 50) <= 0) continue;
      int fd = ::accept(listenFd_, nullptr, nullptr);
      if (fd < 0) continue;
      handler_(fd);
      ::close(fd);
    }
  });
}

RawTcpServer::~RawTcpServer() {
  // The join waits for a running handler to return, and the listening socket is closed only once
  // the thread no longer uses it.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  ::close(listenFd_);
}

std::string RawTcpServer::ReadRequestHead(int fd) {
  std::string got;
  char buf[4096];
  while (got.find("\r\n\r\n") == std::string::npos) {
    pollfd p{fd, POLLIN, 0};
    // Each wait for more data is limited to 2 seconds, so a silent peer yields whatever has
    // arrived so far. The result can also hold body bytes that came in the same read as the blank
    // line.
    if (::poll(&p, 1, 2000) <= 0) break;
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, static_cast<size_t>(n));
  }
  return got;
}

void RawTcpServer::WriteAll(int fd, std::string_view data) {
  while (!data.empty()) {
    // send may take only part of the data, so the rest is retried. MSG_NOSIGNAL turns a closed
    // peer into an error return instead of a SIGPIPE that would end the test process.
    ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (n <= 0) return;
    data.remove_prefix(static_cast<size_t>(n));
  }
}

}  // namespace testio
