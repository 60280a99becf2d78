#pragma once
// Loopback servers for transport tests: an HTTP server on a free port, and a raw TCP server
// whose connection handler the test writes (to misbehave in ways HTTP servers do not).
#include <httplib.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace testio {

class LoopbackHttpServer {
 public:
  httplib::Server server;
  int port = 0;

  /// Routes must be added before Start.
  void Start();
  ~LoopbackHttpServer();
  std::string Url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(port) + path; }

 private:
  std::thread thread_;
};

class RawTcpServer {
 public:
  /// handler(fd) runs for each accepted connection on the server thread; it closes nothing
  /// itself, the server closes the socket when the handler returns.
  explicit RawTcpServer(std::function<void(int fd)> handler);
  ~RawTcpServer();
  int port = 0;
  std::string Url(const std::string& path = "/") const { return "http://127.0.0.1:" + std::to_string(port) + path; }
  /// Reads until the end of the request headers (or the peer closes).
  static std::string ReadRequestHead(int fd);
  static void WriteAll(int fd, std::string_view data);

 private:
  int listenFd_ = -1;
  std::atomic<bool> stop_{false};
  std::function<void(int)> handler_;
  std::thread thread_;
};

}  // namespace testio
