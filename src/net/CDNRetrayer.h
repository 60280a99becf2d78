#pragma once
// Downloads from the content server: a GET through the transport's single queue under a policy
// that behaves like the regular one (overlays, back-off of 1, 2, 4 and 8 s, reconnect message)
// but takes only status 200 as an answer.
#include <functional>
#include <memory>
#include <string>

#include "net/Retrayer.h"

class CDNRetrayer : public RegularRetrayer {
 public:
  static std::shared_ptr<CDNRetrayer> Create(INetwork* network);
  std::shared_ptr<WebRequest> CreateRequest() override;
  void Success() override;

 private:
  explicit CDNRetrayer(INetwork* network) : RegularRetrayer(network, false) {}
};

/// Queues a GET of "<scheme>://" + content prefix + content host + "/" + path; the callback
/// gets the body bytes as they came.
void SendCDN(const std::string& path, std::function<void(const std::string& bytes)> callback);
