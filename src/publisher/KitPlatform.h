#pragma once
// What the ads platform and the extras platform share: one instance for the run that holds the
// kit's client, built by a factory that can be replaced (tests and developer builds install
// their own clients), and a reset that forgets the client and the pending callbacks. The
// registry of statics puts both back to their defaults between tests.
#include <functional>
#include <memory>

#include "engine/core/Statics.h"

namespace Darv {

template <class Derived, class OnPlatform, class Client, class... BuildArgs>
class KitPlatform : public OnPlatform {
 public:
  using ClientFactory = std::function<std::unique_ptr<Client>(OnPlatform& onPlatform, const BuildArgs&... args)>;

  /// How the client is built; an empty factory builds the platform's default client.
  static void SetClientFactory(ClientFactory factory) { Factory() = std::move(factory); }
  /// Forgets the client and pending callbacks (tests).
  static void Reset() {
    auto& p = Derived::Instance();
    p.mi_client.reset();
    p.ForgetPending();
  }

 protected:
  KitPlatform() { (void)kStaticsReset; }  // a use makes the reset's registration part of the program

  /// The factory's client, or the platform's own (made by makeDefault) when none is installed or
  /// it builds none.
  template <class MakeDefault>
  void BuildClient(MakeDefault makeDefault, const BuildArgs&... args) {
    if (Factory()) mi_client = Factory()(*this, args...);
    if (!mi_client) mi_client = makeDefault();
  }

  std::unique_ptr<Client> mi_client;

 private:
  static ClientFactory& Factory() {
    static ClientFactory factory;
    return factory;
  }
  [[maybe_unused]] static inline const bool kStaticsReset = engine::Statics::OnReset([] {
    SetClientFactory(nullptr);
    Reset();
  });
};

}  // namespace Darv
