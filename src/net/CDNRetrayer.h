#pragma once
// Downloads from the content server: a GET through the transport's single queue under a policy
// that behaves like the regular one (overlays, back-off of 1, 2, 4 and 8 s) but takes only status
// 200 as an answer. A file that is missing (404, 410), or that still fails once the back-off has
// run out, is given up: the caller hears at once with no bytes, and the queue goes on.
#include <functional>
#include <memory>
#include <string>

#include "net/Retrayer.h"

class CDNRetrayer : public RegularRetrayer {
 public:
  static std::shared_ptr<CDNRetrayer> Create(INetwork* network);
  std::shared_ptr<WebRequest> CreateRequest() override;
  void Success() override;
  void FinishRetry() override;

 private:
  explicit CDNRetrayer(INetwork* network) : RegularRetrayer(network, false) {}
  /// Hands the caller no bytes and releases the queue.
  void GiveUp();
};

/// Queues a GET of "<scheme>://" + content prefix + content host + "/" + path; the callback
/// gets the body bytes as they came.
void SendCDN(const std::string& path, std::function<void(const std::string& bytes)> callback);
