#pragma once
// The game's own transport (the engine's HTTP client, the retry policies, the login and user-data
// models) against the stand-in server on loopback. Frames run on the virtual clock and wait for
// real answers, so the back-off takes no wall time.
#include <gtest/gtest.h>
#include <httplib.h>

#include <functional>
#include <memory>
#include <string>

#include "app/GameBoot.h"
#include "data/DataManager.h"
#include "data/DataPlayerInit.h"
#include "data/DataUserData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Runtime.h"
#include "engine/core/Statics.h"
#include "engine/io/Http.h"
#include "engine/platform/Application.h"
#include "engine/platform/LaunchOptions.h"
#include "net/DeploymentSettings.h"
#include "net/RequestController.h"
#include "support/devserver/DevServerProcess.h"
#include "ui/NotificationCanv.h"

namespace testnet {

class StandInTransport : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.Start()) << "devserver did not start";
    engine::LaunchOptions::Current().server = server.Url();
    engine::Application::SetVersion("1.2.3");
    DeploymentSettings::Override({std::string("http"), std::string("game.test"), std::string("init.game.test")});
    WebClient::Set(nullptr);
    rt = std::make_unique<engine::Runtime>();
    net = engine::GameObject::Create("Network")->AddComponent<RequestController>();
    overlay = engine::GameObject::Create("Overlay")->AddComponent<Menu::NotificationCanv>();
    // The game's own wiring: its services and its models.
    InstallGameServices();
    DataManager::SetModelRegistration(RegisterGameDataModels);
    dm = engine::GameObject::Create("Core")->AddComponent<DataManager>();
    dm->Init();
    net->ReinitGame();
  }
  void TearDown() override {
    rt.reset();
    engine::Statics::ResetAll();
  }

  /// Runs 20 ms frames until done() or the virtual time limit; a frame with a request in flight
  /// first waits (briefly) for the network.
  bool Pump(const std::function<bool()>& done, double seconds = 40) {
    for (int i = 0; i < static_cast<int>(seconds / 0.02); ++i) {
      if (done()) return true;
      auto& http = engine::Http::Current();
      if (http.InFlight() > 0) http.Wait(20);
      rt->Step(0.02);
    }
    return done();
  }
  void PumpFor(double seconds) {
    Pump([] { return false; }, seconds);
  }

  /// Logs in through the player-init model, as the loader does.
  void SendLogin(const std::string& gaid = "device-1") {
    auto* init = dm->GetDataModel<DataPlayerInit>();
    init->LoadData([this](IData*) { ++loginCalls; },
                   {gaid, std::string("2024-01-01 10:00:00 +0100"), std::string("{}")});
  }
  bool LogIn(const std::string& gaid = "device-1") {
    SendLogin(gaid);
    return Pump([this] { return net->IsLoggedIn(); });
  }

  /// Sets the stand-in's fault switches (replacing any before).
  void Faults(const engine::Json& list) { Control({{"faults", list}}); }
  /// Requests the stand-in has answered, by path.
  engine::Json Counts() { return Control(engine::Json::object())["requests"]; }
  engine::Json Control(const engine::Json& body) {
    httplib::Client c("127.0.0.1", server.Port());
    auto r = c.Post("/__control", body.dump(), "application/json");
    EXPECT_TRUE(r && r->status == 200);
    return r ? engine::Json::parse(r->body, nullptr, false) : engine::Json::object();
  }
  int Count(const std::string& path) {
    auto c = Counts();
    return c.contains(path) ? c[path].get<int>() : 0;
  }

  testsupport::DevServerProcess server;
  std::unique_ptr<engine::Runtime> rt;
  RequestController* net = nullptr;
  Menu::NotificationCanv* overlay = nullptr;
  DataManager* dm = nullptr;
  int loginCalls = 0;
};

}  // namespace testnet
