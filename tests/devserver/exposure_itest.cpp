// What the stand-in exposes on this machine: its control path takes JSON from loopback peers
// only and nothing a web page could send, it listens with the backlog it says, it prints an IPv6
// address as a URL takes it, and it keeps client ids as hashes like the tokens.
#include <gtest/gtest.h>
#include <httplib.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "engine/core/Json.h"
#include "support/devserver/DevServerProcess.h"

using testsupport::DevServerProcess;

namespace {

// The backlog of the loopback socket listening on port, as the kernel keeps it (-1 when none).
int ListenBacklog(int port) {
  // Asks the kernel over a sock_diag netlink socket for the IPv4 TCP sockets in the listening
  // state and picks out the one on this port. The filter by port is done here, not in the request.
  // If the socket cannot be opened, the send falls short or no listener matches, the result stays
  // -1.
  int nl = socket(AF_NETLINK, SOCK_DGRAM, NETLINK_SOCK_DIAG);
  if (nl < 0) return -1;
  struct {
    nlmsghdr header;
    inet_diag_req_v2 request;
  } ask{};
  ask.header.nlmsg_len = sizeof ask;
  ask.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
  // NLM_F_DUMP makes the kernel answer with all matching sockets, possibly over several datagrams
  // closed by NLMSG_DONE. That is why the reply is read in a loop.
  ask.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
  ask.request.sdiag_family = AF_INET;
  ask.request.sdiag_protocol = IPPROTO_TCP;
  ask.request.idiag_states = 1u << 10;  // TCP_LISTEN
  sockaddr_nl kernel{};
  kernel.nl_family = AF_NETLINK;
  int backlog = -1;
  if (sendto(nl, &ask, sizeof ask, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel) == sizeof ask) {
    // The buffer is read through nlmsghdr pointers, so it needs that type's alignment.
    alignas(nlmsghdr) char buf[16384];
    for (bool done = false; !done;) {
      const ssize_t n = recv(nl, buf, sizeof buf, 0);
      if (n <= 0) break;
      const size_t got = static_cast<size_t>(n);
      for (size_t at = 0; at + sizeof(nlmsghdr) <= got;) {
        const auto* h = reinterpret_cast<const nlmsghdr*>(buf + at);
        // A length below the header size could leave the offset standing still, and one beyond the
        // received bytes would read stale buffer. Either ends the walk through this datagram.
        if (h->nlmsg_len < sizeof(nlmsghdr) || at + h->nlmsg_len > got) break;
        if (h->nlmsg_type == NLMSG_DONE || h->nlmsg_type == NLMSG_ERROR) {
          done = true;
          break;
        }
        const auto* msg = reinterpret_cast<const inet_diag_msg*>(buf + at + NLMSG_HDRLEN);
        // For a listening socket the kernel reports its backlog as the write queue.
        if (ntohs(msg->id.idiag_sport) == port) backlog = static_cast<int>(msg->idiag_wqueue);
        // Messages in one datagram start on 4-byte boundaries, so a length of 74 moves the offset
        // by 76.
        at += NLMSG_ALIGN(h->nlmsg_len);
      }
    }
  }
  close(nl);
  return backlog;
}

TEST(StandInExposure, ListensWithTheBacklogItSays) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  // Linux caps a listen backlog at net.core.somaxconn, so this value also needs that setting to be
  // at least 512 on the test machine.
  EXPECT_EQ(ListenBacklog(server.Port()), 512) << "the library's own build listens with 5";
}

TEST(StandInExposure, ControlTakesJsonFromLoopbackWithoutAnOrigin) {
  DevServerProcess server;
  ASSERT_TRUE(server.Start());
  httplib::Client c("127.0.0.1", server.Port());
  const std::string body = R"({"resetCounts": true})";
  struct Case {
    const char* what;
    httplib::Headers headers;
    std::string type;
    int status;
  } cases[] = {
      {"JSON from a test", {}, "application/json", 200},
      {"JSON with its charset", {}, "application/json; charset=utf-8", 200},
      // what a web page may send without asking first
      {"plain text", {}, "text/plain", 415},
      {"a form", {}, "application/x-www-form-urlencoded", 415},
      {"JSON from a page", {{"Origin", "http://example.invalid"}}, "application/json", 403},
      {"JSON from a local page", {{"Origin", "null"}}, "application/json", 403},
  };
  // All cases send the same body to one server, so only the content type and the Origin header can
  // account for a different status.
  for (const auto& k : cases) {
    auto r = c.Post("/__control", k.headers, body, k.type);
    ASSERT_TRUE(r) << k.what;
    EXPECT_EQ(r->status, k.status) << k.what << ": " << r->body;
  }
  auto get = c.Get("/__control", httplib::Headers{{"Origin", "http://example.invalid"}});
  ASSERT_TRUE(get);
  EXPECT_EQ(get->status, 403) << "nor does a page read its counters";
  // The same GET without an Origin succeeds, which ties the 403 above to the header and not to the
  // method or path.
  EXPECT_EQ(c.Get("/__control")->status, 200);
}

TEST(StandInExposure, PrintsAnIpv6AddressInBrackets) {
  const std::string out = DevServerProcess::MakeTempDir() + "/out.txt";
  DevServerProcess server;
  if (!server.Start({"", "", {"--host", "::1"}, out})) GTEST_SKIP() << "no IPv6 loopback here";
  // The output is read only after the process has stopped. The whole file is compared, so an extra
  // line would fail the test too.
  server.Stop();
  std::ifstream in(out);
  std::stringstream s;
  s << in.rdbuf();
  EXPECT_EQ(s.str(), "devserver listening on http://[::1]:" + std::to_string(server.Port()) + "\n");
}

// Returns the ids in order of aid. A database that does not open or a query that does not compile
// gives an empty list, which the caller's size check catches.
std::vector<std::string> StoredClientIds(const std::string& db) {
  std::vector<std::string> ids;
  sqlite3* h = nullptr;
  if (sqlite3_open_v2(db.c_str(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(h, "SELECT gaid_hash FROM players ORDER BY aid", -1, &q, nullptr) == SQLITE_OK)
      while (sqlite3_step(q) == SQLITE_ROW) ids.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
    sqlite3_finalize(q);
  }
  // SQLite can hand back a handle even when opening fails, so the close stands outside the success
  // branch.
  sqlite3_close(h);
  return ids;
}

// Returns the player's aid, or 0 when the request fails, the status is not 200 or the reply has no
// aid. The tests expect 1 and 2, so 0 cannot pass for a login.
int64_t LogIn(const DevServerProcess& server, const std::string& gaid) {
  httplib::Client c("127.0.0.1", server.Port());
  auto r = c.Post("/user/init?apk=123", httplib::MultipartFormDataItems{{"Gaid", gaid, "", ""}});
  if (!r || r->status != 200) return 0;
  return engine::Json::parse(r->body).value("aid", int64_t{0});
}

TEST(StandInExposure, ClientIdsAreKeptAsHashesAndOldClearOnesAreHashedOnce) {
  const std::string dir = DevServerProcess::MakeTempDir(), db = dir + "/old.sqlite";
  {
    // A database of an earlier stand-in, with a client id in clear.
    DevServerProcess first;
    ASSERT_TRUE(first.Start({db, "", {}, ""}));
    ASSERT_EQ(LogIn(first, "device-kept"), 1);
    first.Stop();
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &h), SQLITE_OK);
    // sqlite3_exec compiles each statement after running the one before, so the UPDATE already
    // sees the column as gaid. It has no WHERE because the single login above left one player.
    ASSERT_EQ(
        sqlite3_exec(h, "ALTER TABLE players RENAME COLUMN gaid_hash TO gaid; UPDATE players SET gaid='device-kept';",
                     nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(h);
  }
  DevServerProcess server;
  ASSERT_TRUE(server.Start({db, "", {}, ""}));
  EXPECT_EQ(LogIn(server, "device-kept"), 1) << "the same player after the change";
  // The first login with a new id adds player 2, and the repeat must find that row again instead
  // of adding a third.
  EXPECT_EQ(LogIn(server, "device-new"), 2);
  EXPECT_EQ(LogIn(server, "device-new"), 2);
  server.Stop();
  const auto ids = StoredClientIds(db);
  ASSERT_EQ(ids.size(), 2u);
  for (const auto& id : ids) {
    // The clear id "device-kept" has 11 characters, so a row left unconverted fails on length as
    // well as on the text search below.
    EXPECT_EQ(id.size(), 64u) << id;
    EXPECT_EQ(id.find("device"), std::string::npos) << "no client id in clear";
  }
}

}  // namespace
