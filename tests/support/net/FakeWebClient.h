#pragma once
// A scripted web client: records every request the transport sends and answers it the way the
// test says, at once or later.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/Gzip.h"
#include "net/WebRequest.h"

namespace testnet {

struct Reply {
  enum class Kind { Status, NetworkError, Hang } kind = Kind::Status;
  int status = 200;
  std::string body;
  static Reply Ok(std::string body) { return {Kind::Status, 200, std::move(body)}; }
  static Reply Code(int status, std::string body = "") { return {Kind::Status, status, std::move(body)}; }
  /// A 200 answer with the body gzip-compressed, as "_gzip" paths answer.
  static Reply Gz(const std::string& body) {
    auto bytes = engine::Gzip::Compress(body);
    return {Kind::Status, 200, std::string(bytes.begin(), bytes.end())};
  }
  static Reply Down() { return {Kind::NetworkError, 0, ""}; }
  static Reply Never() { return {Kind::Hang, 0, ""}; }
};

class FakeWebClient : public IWebClient {
 public:
  /// Requests in sending order.
  std::vector<std::shared_ptr<WebRequest>> sent;
  /// Replies used in order; when they run out, fallback answers.
  std::deque<Reply> script;
  Reply fallback = Reply::Ok("{}");
  /// When set, decides the reply for each request (after the script runs out).
  std::function<Reply(const WebRequest&)> responder;

  void Send(const std::shared_ptr<WebRequest>& r) override {
    sent.push_back(r);
    Reply reply = fallback;
    if (!script.empty()) {
      reply = script.front();
      script.pop_front();
    } else if (responder) {
      reply = responder(*r);
    }
    switch (reply.kind) {
      case Reply::Kind::Status:
        r->CompleteWith(reply.status, reply.body);
        break;
      case Reply::Kind::NetworkError:
        r->FailWith("Cannot connect to destination host");
        break;
      case Reply::Kind::Hang:
        break;
    }
  }

  /// The value of a form field of a sent request ("" when absent).
  static std::string Field(const WebRequest& r, const std::string& name) {
    for (auto& s : r.form)
      if (s.name == name) return s.value;
    return {};
  }
  static std::vector<std::string> FieldNames(const WebRequest& r) {
    std::vector<std::string> out;
    for (auto& s : r.form) out.push_back(s.name);
    return out;
  }
};

}  // namespace testnet
