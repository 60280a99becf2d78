#pragma once
// A runtime with a live transport, an overlay and a scripted web client on a virtual clock.
#include <gtest/gtest.h>

#include <memory>

#include "app/GameBoot.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "net/DeploymentSettings.h"
#include "net/RequestController.h"
#include "support/net/FakeWebClient.h"
#include "ui/NotificationCanv.h"

namespace testnet {

class TransportFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    clock = std::make_shared<engine::ManualClock>(1'700'000'000'000LL, 3600);
    engine::Clock::Set(clock);
    engine::Application::SetVersion("1.2.3");
    DeploymentSettings::Override({std::string("https"), std::string("game.test"), std::string("init.test")});
    web = std::make_shared<FakeWebClient>();
    WebClient::Set(web);
    rt = std::make_unique<engine::Runtime>();
    net = engine::GameObject::Create("Network")->AddComponent<RequestController>();
    overlay = engine::GameObject::Create("Overlay")->AddComponent<Menu::NotificationCanv>();
    net->ReinitGame();
    InstallGameServices();
    // Every request but the login waits for a login; most tests are about what comes after it.
    LogIn();
  }
  void TearDown() override {
    rt.reset();
    engine::Statics::ResetAll();
  }
  /// Logs the transport in as the player-init answer would.
  void LogIn(int aid = 42, const std::string& token = "tok") {
    net->SetAid(aid);
    net->SetToken(token);
    net->SetHostPrefixRegular("s1.");
    net->SetHostPrefixMarket("m1.");
    net->SetHostPrefixCDN("d1.");
    net->SetHostPrefixAnalitic("e1.");
  }
  /// Runs frames of dt seconds for the given time.
  void RunFor(double seconds, double dt = 0.05) { rt->RunFrames(static_cast<int>(seconds / dt + 0.5), dt); }

  std::shared_ptr<engine::ManualClock> clock;
  std::shared_ptr<FakeWebClient> web;
  std::unique_ptr<engine::Runtime> rt;
  RequestController* net = nullptr;
  Menu::NotificationCanv* overlay = nullptr;
};

}  // namespace testnet
