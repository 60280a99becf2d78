/*
 * Sends requests through Http to small servers on the loopback address and checks the answers, the
 * error kinds and the connection settings. Send only queues a request; its callback runs later,
 * from Wait, Poll or the frame loop. RunToEnd wraps that cycle for tests that need one finished
 * response. Server handlers run beside the test, so what they share with it is locked, gated or
 * read only after the answer has arrived. Any HTTP status counts as an answer, while network
 * errors leave the status at 0.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <optional>

#include "engine/core/Runtime.h"
#include "engine/io/Http.h"
#include "engine/platform/LaunchOptions.h"
#include "support/io/LogCapture.h"
#include "support/io/LoopbackServer.h"

using engine::Http;
using engine::HttpError;
using engine::HttpFormField;
using engine::HttpRequest;
using engine::HttpResponse;
using testio::LoopbackHttpServer;
using testio::RawTcpServer;

namespace {

// Runs one request to its end, waiting on the sockets (not sleeping) for at most ~10 s.
HttpResponse RunToEnd(Http& http, HttpRequest req) {
  std::optional<HttpResponse> got;
  // The callback writes to a local, which works because the loop below keeps this function on the
  // stack until the outcome or the time limit.
  http.Send(std::move(req), [&](const HttpResponse& r) { got = r; });
  for (int i = 0; i < 1000 && !got; ++i) http.Wait(10);
  EXPECT_TRUE(got.has_value()) << "no outcome";
  // An empty response on time-out lets the caller's own checks run on instead of throwing.
  return got.value_or(HttpResponse{});
}

// A gate that a server handler waits at until the test opens it.
struct Gate {
  std::mutex m;
  std::condition_variable cv;
  bool open = false;
  void Wait() {
    std::unique_lock l(m);
    // The condition is checked first, so opening the gate before anyone waits is not lost. The
    // limit lets the handler finish even if the test leaves without opening it.
    cv.wait_for(l, std::chrono::seconds(10), [&] { return open; });
  }
  void Open() {
    std::lock_guard l(m);
    open = true;
    cv.notify_all();
  }
};

}  // namespace

TEST(Http, GetAnswersWithStatusBodyAndHeaders) {
  LoopbackHttpServer s;
  s.server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("X-Answer", "42");
    // The explicit length keeps the zero byte and what follows it; a plain literal would end at
    // "bin".
    res.set_content(std::string("bin\0ary", 7), "application/octet-stream");
  });
  s.server.Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
  s.server.Get("/fail", [](const httplib::Request&, httplib::Response& res) {
    res.status = 500;
    res.set_content("boom", "text/plain");
  });
  s.server.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
  s.Start();
  Http http;

  auto ok = RunToEnd(http, Http::Get(s.Url("/hello")));
  EXPECT_FALSE(ok.IsNetworkError());
  EXPECT_EQ(ok.status, 200);
  EXPECT_EQ(ok.body, std::string("bin\0ary", 7));
  // Asked for in lower case although the server sent X-Answer: header names are matched without
  // regard to case.
  EXPECT_EQ(ok.Header("x-answer"), "42");
  EXPECT_EQ(ok.Header("content-type"), "application/octet-stream");

  // Error codes and redirects are answers, not network errors, and redirects are not followed.
  struct Case {
    const char* path;
    int status;
    std::string body;
  };
  for (const auto& c : {Case{"/missing", 404, ""}, Case{"/fail", 500, "boom"}, Case{"/moved", 302, ""}}) {
    auto r = RunToEnd(http, Http::Get(s.Url(c.path)));
    EXPECT_EQ(r.error, HttpError::None) << c.path;
    EXPECT_EQ(r.status, c.status) << c.path;
    EXPECT_EQ(r.body, c.body) << c.path;
  }
}

TEST(Http, PostSendsMultipartSectionsInOrder) {
  // A raw server, so the test sees the body exactly as sent.
  std::mutex m;
  // Written by the server's handler and read by the test, both under m.
  std::string head, body;
  RawTcpServer s([&](int fd) {
    std::string got = RawTcpServer::ReadRequestHead(fd);
    size_t end = got.find("\r\n\r\n");
    std::string h = got.substr(0, end);
    // The head is read in chunks that may already hold the start of the body, so the rest is kept
    // and counted.
    std::string b = got.substr(end + 4);
    size_t cl = h.find("Content-Length: ");
    // 16 is the length of "Content-Length: ". Without that header no body is expected.
    size_t want = cl == std::string::npos ? 0 : std::stoul(h.substr(cl + 16));
    char buf[4096];
    // One read may return just a part of the body, so go on until the announced length is there or
    // the peer closes.
    while (b.size() < want) {
      ssize_t n = ::read(fd, buf, sizeof buf);
      if (n <= 0) break;
      b.append(buf, static_cast<size_t>(n));
    }
    {
      // Stored before the answer is written, so both strings are complete by the time the client
      // sees its response.
      std::lock_guard l(m);
      head = h;
      body = b;
    }
    RawTcpServer::WriteAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 8\r\nConnection: close\r\n\r\n{\"ok\":1}");
  });
  Http http;
  // Includes an empty value, non-ASCII text and a value with a quote and a line break; values must
  // arrive byte for byte.
  std::vector<HttpFormField> form = {{"Token", "t0k"},        {"nick", "Ёжик 🚗"}, {"empty", ""},
                                     {"quoted", "a\"b\r\nc"}, {"Aid", "17"},      {"RequestID", "123_4"}};
  auto r = RunToEnd(http, Http::Post(s.Url("/form"), form));
  ASSERT_EQ(r.status, 200) << r.errorMessage;
  EXPECT_EQ(r.body, "{\"ok\":1}");
  std::lock_guard l(m);
  EXPECT_TRUE(head.starts_with("POST /form HTTP/1.1")) << head;
  size_t bpos = head.find("multipart/form-data; boundary=");
  ASSERT_NE(bpos, std::string::npos) << head;
  // 30 is the length of the searched text, and the boundary runs from there to the line's end. In
  // the body it is preceded by two dashes.
  std::string boundary = "--" + head.substr(bpos + 30, head.find("\r\n", bpos) - bpos - 30);
  // Split the body at the boundary: each section is its headers, a blank line, the value.
  std::vector<std::pair<std::string, std::string>> sections;
  size_t at = body.find(boundary);
  while (at != std::string::npos) {
    size_t start = at + boundary.size();
    // Two dashes after the boundary mark the end of the last section.
    if (body.compare(start, 2, "--") == 0) break;
    // The line break before a boundary belongs to the delimiter, so it is searched for together
    // with it and stays out of the value.
    size_t next = body.find("\r\n" + boundary, start);
    ASSERT_NE(next, std::string::npos);
    // Skips the line break that follows the boundary.
    std::string part = body.substr(start + 2, next - start - 2);
    size_t sep = part.find("\r\n\r\n");
    std::string headers = part.substr(0, sep);
    size_t n = headers.find("name=\"");
    std::string name = headers.substr(n + 6, headers.find('"', n + 6) - n - 6);
    sections.emplace_back(name, part.substr(sep + 4));
    // Steps over the line break to land on the next boundary itself.
    at = next + 2;
  }
  std::vector<std::pair<std::string, std::string>> want;
  for (auto& f : form) want.emplace_back(f.name, f.value);
  // Comparing lists of pairs also checks the order of the sections.
  EXPECT_EQ(sections, want);
}

TEST(Http, PostWithoutFieldsIsStillAForm) {
  LoopbackHttpServer s;
  std::string type;
  s.server.Post("/empty", [&](const httplib::Request& req, httplib::Response& res) {
    type = req.get_header_value("Content-Type");
    res.set_content("ok", "text/plain");
  });
  s.Start();
  Http http;
  auto r = RunToEnd(http, Http::Post(s.Url("/empty"), {}));
  EXPECT_EQ(r.status, 200) << r.errorMessage;
  EXPECT_EQ(r.body, "ok");
  // With no fields there is no section to send, so the type is the URL-encoded one and not
  // multipart.
  EXPECT_EQ(type, "application/x-www-form-urlencoded");
}

TEST(Http, ConnectToSendsEveryHostToOneAddress) {
  LoopbackHttpServer s;
  std::string host;
  s.server.Get("/ping", [&](const httplib::Request& req, httplib::Response& res) {
    host = req.get_header_value("Host");
    res.set_content("pong", "text/plain");
  });
  s.Start();
  Http http;
  ASSERT_TRUE(http.SetConnectTo(s.Url()));
  EXPECT_EQ(http.ConnectTo(), "127.0.0.1:" + std::to_string(s.port));
  // Names under .invalid never resolve, so a 200 shows that no lookup of the host was needed. The
  // port 8443 is replaced for the connection too.
  for (std::string url : {"http://eu1.game.example.invalid/ping", "http://init.other.invalid:8443/ping"}) {
    auto r = RunToEnd(http, Http::Get(url));
    EXPECT_EQ(r.status, 200) << url << ": " << r.errorMessage;
    EXPECT_EQ(r.body, "pong");
  }
  EXPECT_EQ(host, "init.other.invalid:8443");  // the name the game built is what the server sees
}

TEST(Http, ConnectToSettingIsValidated) {
  testio::LogCapture log;
  Http http;
  struct Case {
    const char* in;
    const char* want;
  };
  // The scheme and a final slash are dropped and only host and port are kept; an IPv6 address
  // keeps its brackets.
  for (auto c : {Case{"http://127.0.0.1:8080", "127.0.0.1:8080"}, Case{"127.0.0.1:9", "127.0.0.1:9"},
                 Case{"http://localhost:80/", "localhost:80"}, Case{"[::1]:8080", "[::1]:8080"}}) {
    EXPECT_TRUE(http.SetConnectTo(c.in)) << c.in;
    EXPECT_EQ(http.ConnectTo(), c.want) << c.in;
  }
  // The port must be present, from 1 to 65535 and all digits; a path, another scheme, an empty
  // host or a line break is refused.
  for (auto bad : {"127.0.0.1", "127.0.0.1:0", "127.0.0.1:70000", "a b:80", "host:80x", "evil\r\n:80", ":80",
                   "ftp://127.0.0.1:80", "http://127.0.0.1:8080/x", "http:/127.0.0.1:80"}) {
    EXPECT_FALSE(http.SetConnectTo(bad)) << bad;
    EXPECT_EQ(http.ConnectTo(), "[::1]:8080") << bad;  // the last good setting stays
  }
  // Empty text is valid and switches the redirection off.
  EXPECT_TRUE(http.SetConnectTo(""));
  EXPECT_EQ(http.ConnectTo(), "");

  // The launch options are shared by the whole process, so they are set back at the end; otherwise
  // later Http objects would connect to this address.
  engine::LaunchOptions::Current().server = "http://127.0.0.1:1234";
  Http fromOptions;
  EXPECT_EQ(fromOptions.ConnectTo(), "127.0.0.1:1234");
  engine::LaunchOptions::Current().server.clear();
}

TEST(Http, ServerAddressGivesTheSchemeOnlyWhenItIsWellFormed) {
  // An address without a scheme is well formed and gives an empty one. The scheme must be in lower
  // case, and the port is required.
  struct Case {
    const char* in;
    bool ok;
    const char* scheme;
  } cases[] = {{"http://127.0.0.1:8080", true, "http"},
               {"https://[::1]:8443/", true, "https"},
               {"127.0.0.1:8080", true, ""},
               {"http://127.0.0.1", false, ""},
               {"http://bad host:80", false, ""},
               {"gopher://127.0.0.1:70", false, ""},
               {"HTTP://127.0.0.1:80", false, ""},
               {"", false, ""}};
  for (auto& c : cases) {
    auto a = Http::ParseServerAddress(c.in);
    // An assertion, so that a->scheme is read only when the result agrees with the table.
    ASSERT_EQ(a.has_value(), c.ok) << c.in;
    if (a) {
      EXPECT_EQ(a->scheme, c.scheme) << c.in;
    }
  }
}

TEST(Http, NetworkErrorsAreToldApartFromAnswers) {
  // Declared before the server whose handler waits on it, so it is destroyed after the server.
  Gate gate;
  LoopbackHttpServer slow;
  slow.server.Get("/slow", [&](const httplib::Request&, httplib::Response& res) {
    gate.Wait();
    res.set_content("late", "text/plain");
  });
  slow.Start();
  RawTcpServer hangUp([](int fd) { RawTcpServer::ReadRequestHead(fd); });  // closes without a word
  RawTcpServer cutShort([](int fd) {
    RawTcpServer::ReadRequestHead(fd);
    // Promises 100 bytes and sends 10 before the connection closes.
    RawTcpServer::WriteAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nonly ten b");
  });
  RawTcpServer slam([](int) {});  // closes at once, before any TLS greeting
  RawTcpServer garbage([](int fd) {
    RawTcpServer::ReadRequestHead(fd);
    RawTcpServer::WriteAll(fd, "SSH-2.0-not http at all\r\n\r\n");
  });
  // A port that nothing listens on: bind, note the port, close.
  int refusedPort;
  {
    RawTcpServer tmp([](int) {});
    // The port is free again once tmp leaves this block, so a connection to it is refused.
    refusedPort = tmp.port;
  }
  Http http;

  struct Case {
    const char* name;
    HttpRequest req;
    HttpError want;
  };
  // 0.3 s runs out long before the gate's own limit of 10 s.
  HttpRequest timeout = Http::Get(slow.Url("/slow"), 0.3);
  Case cases[] = {
      {"time-out", timeout, HttpError::Timeout},
      {"closed without answer", Http::Get(hangUp.Url()), HttpError::Network},
      {"body cut short", Http::Get(cutShort.Url()), HttpError::Network},
      {"not http", Http::Get(garbage.Url()), HttpError::Network},
      {"refused", Http::Get("http://127.0.0.1:" + std::to_string(refusedPort) + "/"), HttpError::Connect},
      {"tls to a plain server", Http::Get("https://127.0.0.1:" + std::to_string(slam.port) + "/"), HttpError::Tls},
  };
  for (auto& c : cases) {
    auto r = RunToEnd(http, c.req);
    EXPECT_EQ(r.error, c.want) << c.name << ": " << r.errorMessage;
    EXPECT_TRUE(r.IsNetworkError()) << c.name;
    // Holds for the cut-short answer as well: although its 200 line did arrive, the status and the
    // partial body are dropped.
    EXPECT_EQ(r.status, 0) << c.name;
    EXPECT_TRUE(r.body.empty()) << c.name;
    EXPECT_FALSE(r.errorMessage.empty()) << c.name;
  }
  // Lets the waiting handler return now and not only when its limit runs out.
  gate.Open();
}

TEST(Http, BodyCapStopsLargeAnswers) {
  LoopbackHttpServer s;
  const std::string big(2u << 20, 'x');
  s.server.Get("/big", [&](const httplib::Request&, httplib::Response& res) { res.set_content(big, "text/plain"); });
  // A chunked answer announces no length, so the cap can only work by counting bytes as they
  // arrive.
  s.server.Get("/chunked", [&](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("text/plain", [&](size_t offset, httplib::DataSink& sink) {
      if (offset >= big.size()) {
        sink.done();
        return true;
      }
      // 2 MiB is exactly 32 pieces of 65536 bytes, so the last write ends at the end of the text.
      sink.write(big.data() + offset, 65536);
      return true;
    });
  });
  s.Start();
  Http http;
  for (const char* path : {"/big", "/chunked"}) {
    auto req = Http::Get(s.Url(path));
    req.maxBodyBytes = 1u << 20;
    auto r = RunToEnd(http, req);
    EXPECT_EQ(r.error, HttpError::TooLarge) << path << ": " << r.errorMessage;
    EXPECT_TRUE(r.body.empty());
    // The same request passes with a cap above the body's size, so the cap alone caused the
    // refusal.
    req.maxBodyBytes = 4u << 20;
    auto ok = RunToEnd(http, req);
    EXPECT_EQ(ok.status, 200) << path;
    EXPECT_EQ(ok.body.size(), big.size()) << path;
  }
}

TEST(Http, BadRequestsAreRefusedWithoutNetwork) {
  testio::LogCapture log;
  Http http;
  bool called = false;
  HttpRequest withHeader = Http::Get("http://127.0.0.1:1/");
  // The URL is fine here; the line break in the value would otherwise start a header line of its
  // own.
  withHeader.headers = {{"X-Bad", "a\r\nInjected: 1"}};
  for (HttpRequest req :
       {Http::Get("file:///etc/passwd"), Http::Get("ftp://127.0.0.1/"), Http::Get("http://a b/"), withHeader}) {
    called = false;
    http.Send(req, [&](const HttpResponse& r) {
      called = true;
      EXPECT_EQ(r.error, HttpError::BadRequest);
    });
    EXPECT_FALSE(called) << "the callback never runs inside Send";
    // A refusal is reported at the next Poll, like any other outcome, so callers need not handle a
    // callback that runs before Send has returned.
    http.Poll();
    EXPECT_TRUE(called) << req.url;
  }
}

TEST(Http, CancelledRequestsReportNothing) {
  LoopbackHttpServer s;
  s.server.Get("/x", [](const httplib::Request&, httplib::Response& res) { res.set_content("x", "text/plain"); });
  s.Start();
  Http http;
  // The callbacks add 1, 10 and 100, so the sum tells which of them ran.
  int calls = 0;
  auto a = http.Send(Http::Get(s.Url("/x")), [&](const HttpResponse&) { ++calls; });
  auto b = http.Send(Http::Get(s.Url("/x")), [&](const HttpResponse&) { calls += 10; });
  auto bad = http.Send(Http::Get("gopher://x/"), [&](const HttpResponse&) { calls += 100; });
  // The refused request is not counted, as it never reached the network.
  EXPECT_EQ(http.InFlight(), 2u);
  EXPECT_TRUE(http.Cancel(a));
  // Its outcome is still waiting to be reported, so it can be cancelled like a running one.
  EXPECT_TRUE(http.Cancel(bad));
  // A handle can be cancelled once; after that, as after its callback has run, Cancel returns
  // false.
  EXPECT_FALSE(http.Cancel(a));
  for (int i = 0; i < 1000 && calls == 0; ++i) http.Wait(10);
  EXPECT_EQ(calls, 10);
  EXPECT_FALSE(http.Cancel(b));
  EXPECT_EQ(http.InFlight(), 0u);
}

TEST(Http, PolledByTheFrameLoop) {
  LoopbackHttpServer s;
  s.server.Get("/x", [](const httplib::Request&, httplib::Response& res) { res.set_content("framed", "text/plain"); });
  s.Start();
  engine::Runtime rt;
  // The current Http is the runtime's own subsystem, so its frames do the polling and the test
  // calls neither Poll nor Wait.
  Http& http = Http::Current();
  EXPECT_EQ(&http, rt.FindSubsystem<Http>());
  std::string got;
  // Callbacks may send again from inside a callback.
  http.Send(Http::Get(s.Url("/x")), [&](const HttpResponse& r) {
    // The first body is taken by value, because the second callback runs in a later frame, after r
    // is gone.
    http.Send(Http::Get(s.Url("/x")), [&, first = r.body](const HttpResponse& r2) { got = first + "+" + r2.body; });
  });
  // Loopback answers take real time; the frames themselves never block.
  EXPECT_TRUE(rt.RunUntil([&] { return !got.empty(); }, 5'000'000));
  EXPECT_EQ(got, "framed+framed");
}
