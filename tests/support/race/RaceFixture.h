#pragma once
// A race world on the virtual clock: the transport on a scripted web client, the data-model
// registry, the car catalogue, the game's assets and the three scenes, so a mission can start a
// race, scene 2 can run it and a stand-in for the menu can send the result.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/GameBoot.h"
#include "data/DataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Templates.h"
#include "engine/io/Base64.h"
#include "engine/io/Gzip.h"
#include "race/missions/CrossSceneData.h"
#include "race/missions/GaragePrepareMissionBase.h"
#include "race/missions/RaceRequests.h"
#include "race/sandbox/DevRaceHost.h"
#include "support/net/TransportFixture.h"

namespace racetest {

inline constexpr double kFrame = 1.0 / 50.0;

/// The body a content server sends for a track file.
inline std::string TrackFile(int id, int mapId, const std::string& trackBase64) {
  engine::Json j{{"ID", id}, {"MapID", mapId}, {"Track", trackBase64}};
  auto bytes = engine::Gzip::Compress(j.dump());
  return std::string(bytes.begin(), bytes.end());
}

/// A straight track of n samples 0.1 s apart along x from x0, at height y.
inline std::string StraightTrack(int n, float x0 = 0, float y = 1, float speed = 10) {
  std::vector<CarStampBehaviur> b;
  for (int i = 0; i < n; ++i)
    b.emplace_back(0.1f * i, engine::Vector2{x0 + speed * 0.1f * i, y}, TrackQuaternion::FromZDegrees(0));
  std::vector<CarStampControl> c{{0.f, true, false}};
  return CrossSceneData::SerializeCarStampClassToBase64(b, c);
}

/// One opponent of a start answer.
inline engine::Json Bot(int id, int carId, int timeMs, const std::string& file) {
  return engine::Json{
      {"ID", id},
      {"CarPower", 100},
      {"BotInfo", {{"Fn", file}, {"Nickname", "Rival_" + std::to_string(id)}, {"Country", "de"}, {"TimerSec", timeMs}}},
      {"Car", {{"ID", carId}, {"Level", 2}, {"Set", 1}, {"Stars", 1}}}};
}

class RaceFixture : public testnet::TransportFixture {
 protected:
  void SetUp() override {
    TransportFixture::SetUp();
    static bool registered = [] {
      RegisterGameComponents();
      return true;
    }();
    (void)registered;
    engine::Templates::SetAssetsRoot(RACING_ASSETS_DIR);
    LogIn();
    engine::GameObject::DontDestroyOnLoad(net->GetGameObject());
    engine::GameObject::DontDestroyOnLoad(overlay->GetGameObject());
    auto* dmObj = engine::GameObject::Create("Data");
    engine::GameObject::DontDestroyOnLoad(dmObj);
    DataManager::SetModelRegistration(RegisterGameDataModels);
    dm = dmObj->AddComponent<DataManager>();
    dm->Init();
    catalogue = &Gameplay::DevRaceHost::Catalogue();
    CarDatabase::SetCurrent(catalogue);
    GaragePrepareMissionBase::Hooks().coin = [] { return 1; };
    rt->Scenes().SetBuildList({"Loader", "Menu", "Race"});
    // The test stands in for the menu: scene 1 is empty, so no menu root sends the result.
    rt->Scenes().RegisterBuilder("Menu", [] {});
  }
  void TearDown() override { TransportFixture::TearDown(); }
  void Frames(int n) { rt->RunFrames(n, kFrame); }
  template <class P>
  bool Until(P pred, double seconds) {
    return rt->RunUntil(pred, static_cast<int>(seconds / kFrame) + 1, kFrame);
  }
  /// The id of the first catalogue car that has settings.
  int FirstCarId() const {
    for (auto& c : catalogue->carInfos)
      if (c.carSetting) return c.Id();
    return 0;
  }
  /// Requests sent to a path (the URL ends with it).
  std::vector<std::shared_ptr<WebRequest>> SentTo(const std::string& suffix) const {
    std::vector<std::shared_ptr<WebRequest>> out;
    for (auto& r : web->sent)
      if (r->url.size() >= suffix.size() && r->url.compare(r->url.size() - suffix.size(), suffix.size(), suffix) == 0)
        out.push_back(r);
    return out;
  }

  DataManager* dm = nullptr;
  CarDatabase* catalogue = nullptr;
};

}  // namespace racetest
