#include <gtest/gtest.h>

#include "car/CameraController.h"
#include "car/CarController.h"
#include "car/CarsWheeledVisualize.h"
#include "car/Engine.h"
#include "car/MapInteraction.h"
#include "core/SoundController.h"
#include "engine/anim/ParticleEmitter.h"
#include "engine/core/Json.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "race/hud/SkillBtn.h"
#include "race/hud/UIGameplayManager.h"
#include "race/managers/GameplayManagerBase.h"
#include "race/missions/CompainGPM.h"
#include "race/missions/LastRace.h"
#include "race/windows/FinishWindow.h"
#include "race/windows/PauseWindow.h"
#include "race/windows/PrepareStartWindow.h"
#include "support/race/RaceCancelledNotice.h"
#include "support/race/RaceFixture.h"
#include "track/MapsManager.h"
#include "track/Parallax.h"

namespace {

using racetest::Bot;
using racetest::TrackFile;
using testnet::Reply;

class RaceFlow : public racetest::RaceFixture {
 protected:
  void SetUp() override {
    RaceFixture::SetUp();
    car = FirstCarId();
    ASSERT_NE(car, 0);
    // The ghost drives the first metres of the map along its start line; its recorded time is
    // short, so it counts as ahead of the player from the start.
    std::vector<CarStampBehaviur> samples;
    for (int i = 0; i < 30; ++i)
      samples.emplace_back(0.1f * i, engine::Vector2{-5.f + 0.5f * i, 1.5f}, TrackQuaternion::FromZDegrees(0));
    ghostTrack = CrossSceneData::SerializeCarStampClassToBase64(samples, {{0.f, true, false}});
    start = {{"CampaignID", 1}, {"Level", 2}, {"Bots", {Bot(41, car, 1000, "t41")}}};
    web->responder = [this](const WebRequest& r) {
      if (r.url.ends_with("/mission/init")) return Reply::Ok(start.dump());
      if (r.url.ends_with("/t41.gzip")) return Reply::Ok(TrackFile(41, 1, ghostTrack));
      if (r.url.ends_with("/mission/finish")) return Reply::Ok(R"({"Stars":1,"Loot":[{"ID":2,"SubID":0,"Count":10}]})");
      return Reply::Code(404);
    };
    mission = std::make_shared<Menu::Race::CompainGPM>();
    mission->compaignId = 1;
    mission->compaignLevel = 2;
    Menu::Garage::MissionInfo info;
    info.mapID = 1;
    info.userCarID = car;
    mission->AddMisson(info);
  }
  void TearDown() override {
    engine::Input::Reset();
    RaceFixture::TearDown();
  }

  Gameplay::GameplayManagerBase* Manager() const {
    for (auto* root : rt->Scenes().ActiveScene().RootObjects())
      if (auto* s = root->GetComponent<GameplayService>()) return s->manager.Get();
    return nullptr;
  }
  Gameplay::UIGameplayManagerCompaign* Ui() const {
    return Manager() ? dynamic_cast<Gameplay::UIGameplayManagerCompaign*>(Manager()->UIManagerBase()) : nullptr;
  }

  /// Starts the race and runs until the prepare window waits for the player.
  void StartToPrepareWindow() {
    bool unlocked = false;
    mission->StartRace([&] { unlocked = true; });
    ASSERT_TRUE(Until([&] { return rt->Scenes().ActiveSceneIndex() == 2 && Ui(); }, 20));
    Frames(2);
    EXPECT_FALSE(unlocked);
    ASSERT_EQ(Manager()->listCarControllers.size(), 2u);
  }
  /// What the menu root does back in scene 1: sends the result; the sent result JSON.
  engine::Json SendResult(bool* ok) {
    auto* from = CrossSceneData::GetFromGameplayData();
    EXPECT_NE(from, nullptr);
    if (!from) return {};
    int calls = 0;
    from->FinishRequestToServer([&](bool success) {
      ++calls;
      *ok = success;
    });
    Until([&] { return calls > 0; }, 10);
    EXPECT_EQ(calls, 1);
    CrossSceneData::DeleteCrossGameplayData();
    auto sent = SentTo("/mission/finish");
    EXPECT_EQ(sent.size(), 1u);
    return sent.empty() ? engine::Json{} : engine::Json::parse(testnet::FakeWebClient::Field(*sent[0], "Data"));
  }

  int car = 0;
  std::string ghostTrack;
  engine::Json start;
  std::shared_ptr<Menu::Race::CompainGPM> mission;
};

TEST_F(RaceFlow, AWholeRaceFromStartRequestToSentResult) {
  StartToPrepareWindow();
  auto* m = Manager();
  // Player on the start line, the ghost on its first sample.
  auto* user = m->carControllerUser.Get();
  ASSERT_NE(user, nullptr);
  EXPECT_NEAR(user->GetTransform().Position().x, m->mapsManager->GetLineStartPont().x, 0.01);
  // At the start point itself: its tyres stand on the ground there, so it does not drop.
  EXPECT_NEAR(user->GetTransform().Position().y, m->mapsManager->GetLineStartPont().y, 0.05);
  for (auto& c : m->listCarControllers) {
    if (c.Get() != user) {
      EXPECT_NEAR(c->GetTransform().Position().x, -5.f, 0.01);
    }
  }
  EXPECT_EQ(m->Entry(user->idCar)->timeFinish, 0);

  Ui()->prepareStartWindow->ClickNext();
  // One second, then three lights one second apart: the race goes after four seconds.
  Frames(static_cast<int>(3.9 / racetest::kFrame));
  EXPECT_FALSE(m->isRaceActive);
  ASSERT_TRUE(Until([&] { return m->isRaceActive; }, 0.3));

  engine::Input::Press(engine::KeyCode::Right);
  ASSERT_TRUE(Until([&] { return m->UserEntry() && m->UserEntry()->isFinish; }, 150));
  engine::Input::Release(engine::KeyCode::Right);
  const int timeMs = m->UserEntry()->timeFinish;
  EXPECT_GT(timeMs, 1000);
  EXPECT_EQ(m->UserEntry()->finishRank, 2);  // the ghost's recorded second beats the player

  // The finish window opens two seconds later; its next button leaves for the menu.
  Frames(static_cast<int>(1.9 / racetest::kFrame));
  EXPECT_FALSE(Ui()->finishWindow->GetGameObject()->ActiveSelf());
  ASSERT_TRUE(Until([&] { return Ui()->finishWindow->GetGameObject()->ActiveSelf(); }, 0.3));
  Ui()->finishWindow->ClickNext();
  ASSERT_TRUE(Until([&] { return rt->Scenes().ActiveSceneIndex() == 1; }, 5));
  EXPECT_EQ(CrossSceneData::GetFromGameplayData()->GetRaceFinish().carStatuses.size(), 2u);

  bool ok = false;
  auto result = SendResult(&ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(result["MapID"], 1);
  EXPECT_EQ(result["CarID"], car);
  EXPECT_EQ(result["Time"], timeMs);
  EXPECT_EQ(result["Place"], 2);
  EXPECT_EQ(result["FailStatus"], 0);
  EXPECT_EQ(result["Bots"], engine::Json::array({41}));
  auto track = CrossSceneData::DeserializeCarStampBase64ToClass(result["Track"].get<std::string>());
  ASSERT_NE(track, nullptr);
  // A sample every 0.1 s of the race, at least up to the finish line.
  EXPECT_GE(static_cast<double>(track->carBehaviur->size()), timeMs / 100.0 - 2);
  EXPECT_LE(static_cast<double>(track->carBehaviur->size()), timeMs / 100.0 + 40);
  EXPECT_FALSE(track->carControl->empty());
}

TEST_F(RaceFlow, LeavingFromThePrepareWindowStillSendsALostResult) {
  StartToPrepareWindow();
  Ui()->prepareStartWindow->ToMenu();
  ASSERT_TRUE(Until([&] { return rt->Scenes().ActiveSceneIndex() == 1; }, 5));
  bool ok = false;
  auto result = SendResult(&ok);
  EXPECT_EQ(result["Place"], 4);
  EXPECT_EQ(result["FailStatus"], 3);
  EXPECT_EQ(result["Time"], 0);
}

TEST_F(RaceFlow, LeavingFromThePauseWindowSendsNothing) {
  StartToPrepareWindow();
  Ui()->prepareStartWindow->ClickNext();
  ASSERT_TRUE(Until([&] { return Manager()->isRaceActive; }, 6));
  Ui()->PauseOpen(0);
  ASSERT_TRUE(Until([&] { return engine::Time::TimeScale() == 0.f; }, 1));
  Ui()->pausePanel->ExitClick();
  ASSERT_TRUE(Until([&] { return rt->Scenes().ActiveSceneIndex() == 1; }, 5));
  EXPECT_EQ(engine::Time::TimeScale(), 1.f);
  EXPECT_EQ(CrossSceneData::GetFromGameplayData(), nullptr);
  EXPECT_TRUE(SentTo("/mission/finish").empty());
}

TEST_F(RaceFlow, AFailedStartOnlyUnlocks) {
  start = {{"error", "no fuel"}};
  // The start sound plays as the player presses start, before the server has answered.
  struct SoundLog : Menu::ISoundPlayer {
    std::vector<Menu::SoundClipType> played;
    void PlaySingle(Menu::SoundClipType type) override { played.push_back(type); }
  };
  auto sounds = std::make_shared<SoundLog>();
  Menu::SoundController::SetPlayer(sounds);
  bool unlocked = false;
  mission->StartRace([&] { unlocked = true; });
  EXPECT_EQ(sounds->played, std::vector<Menu::SoundClipType>{Menu::SoundClipType::StartRace});
  Menu::SoundController::SetPlayer(nullptr);
  Until([&] { return unlocked; }, 10);
  EXPECT_TRUE(unlocked);
  EXPECT_EQ(CrossSceneData::GetToGameplayData(), nullptr);
  Frames(10);
  EXPECT_NE(rt->Scenes().ActiveSceneIndex(), 2);
  EXPECT_FALSE(rt->Scenes().LoadPending());
}

// An opponent whose recorded track has no samples still races: it stands at the start, and the
// finish time the server gave it counts in the ranking.
TEST_F(RaceFlow, AnOpponentWithoutSamplesStandsAtTheStartAndItsTimeCounts) {
  ghostTrack = racetest::StraightTrack(0);
  StartToPrepareWindow();
  auto* m = Manager();
  auto* user = m->carControllerUser.Get();
  ASSERT_NE(user, nullptr);
  CarController* ghost = nullptr;
  for (auto& c : m->listCarControllers)
    if (c.Get() != user) ghost = c.Get();
  ASSERT_NE(ghost, nullptr);
  EXPECT_NEAR(ghost->GetTransform().Position().x, m->mapsManager->GetLineStartPont().x, 0.01);
  EXPECT_NEAR(ghost->GetTransform().Position().y, m->mapsManager->GetLineStartPont().y, 0.01);
  ASSERT_NE(m->Entry(ghost->idCar), nullptr);
  EXPECT_EQ(m->Entry(ghost->idCar)->timeFinish, 1000);
  Gameplay::CarStatus finished = *m->UserEntry();
  finished.timeFinish = 5000;
  EXPECT_EQ(m->CalcFinishPosition(finished, user->idCar), 2) << "the opponent's recorded second is ahead";
  Ui()->prepareStartWindow->ClickNext();
  ASSERT_TRUE(Until([&] { return m->isRaceActive; }, 6));
  Frames(50);
  EXPECT_NEAR(ghost->GetTransform().Position().x, m->mapsManager->GetLineStartPont().x, 0.01) << "nothing to replay";
}

struct UnstartableRace {
  const char* name;
  std::string mapName;
};

class RaceThatCannotStart : public RaceFlow, public ::testing::WithParamInterface<UnstartableRace> {};

// Without its map, or on a map without a finish point, every car would "finish" on its first
// frame with place 1: the race does not start, the player is told, the menu comes back and no
// result is sent.
TEST_P(RaceThatCannotStart, TellsThePlayerReturnsToTheMenuAndSendsNothing) {
  const std::string realMap = GaragePrepareMissionBase::Hooks().mapName(1).value_or("");
  ASSERT_FALSE(realMap.empty());
  engine::Templates::RegisterBuilder("maps/NoFinish", [realMap](engine::Transform* parent) {
    auto* g = engine::Templates::Instantiate("maps/" + realMap, parent);
    if (auto* points = g ? g->GetTransform().Find("FinishPoints") : nullptr)
      engine::GameObject::DestroyImmediate(points->GetGameObject());
    return g;
  });
  const std::string mapName = GetParam().mapName;
  GaragePrepareMissionBase::Hooks().mapName = [mapName](int) { return std::optional<std::string>(mapName); };
  int notices = 0;
  // The player is told while the race scene is still up: nothing was set racing on it.
  racetest::CatchRaceCancelled([&] {
    ++notices;
    auto* m = Manager();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->IsRaceCancelled());
    EXPECT_TRUE(m->listCarControllers.empty());
    EXPECT_TRUE(m->mapCarsLiderboard.empty());
  });

  mission->StartRace([] {});
  ASSERT_TRUE(Until([&] { return notices > 0; }, 20));
  EXPECT_EQ(rt->Scenes().ActiveSceneIndex(), 2);
  ASSERT_TRUE(Until([&] { return rt->Scenes().ActiveSceneIndex() == 1; }, 10));
  EXPECT_EQ(notices, 1);
  Frames(50);
  racetest::CatchRaceCancelled(nullptr);
  EXPECT_EQ(CrossSceneData::GetFromGameplayData(), nullptr);
  EXPECT_TRUE(SentTo("/mission/finish").empty());
  EXPECT_TRUE(LastRace::Report().is_null());
}

INSTANTIATE_TEST_SUITE_P(Maps, RaceThatCannotStart,
                         ::testing::Values(UnstartableRace{"MissingMap", "NoSuchMap"},
                                           UnstartableRace{"NoFinishPoint", "NoFinish"}),
                         [](const ::testing::TestParamInfo<UnstartableRace>& i) { return std::string(i.param.name); });

TEST_F(RaceFlow, TheRaceSceneFollowsThePlayerAndDrawsTheGhostBehind) {
  StartToPrepareWindow();
  auto* m = Manager();
  CarController* user = m->carControllerUser.Get();
  ASSERT_NE(user, nullptr);
  auto* cam = engine::Camera::Main();
  ASSERT_NE(cam, nullptr) << "the race scene has its camera";
  auto* follow = cam->GetGameObject()->GetComponent<CameraController>();
  ASSERT_NE(follow, nullptr);
  EXPECT_EQ(follow->targetFollow.Get(), user->GetGameObject());
  EXPECT_TRUE(follow->isInit);
  // The map type's background hangs under the camera, 30 in front of it.
  ASSERT_TRUE(m->mapsManager->background);
  EXPECT_EQ(m->mapsManager->background->GetTransform().Parent(), &cam->GetTransform());
  EXPECT_FLOAT_EQ(m->mapsManager->background->GetTransform().LocalPosition().z, 30);
  EXPECT_EQ(cam->BackgroundColor(), m->mapsManager->background->GetComponent<ParallaxController>()->bgCameraColor);
  Frames(60);
  EXPECT_NEAR(cam->GetTransform().Position().x, user->GetTransform().Position().x + follow->offset.x, 0.5);

  // The ghost is a car too, drawn below the player's car, without effects of its own.
  CarController* ghost = nullptr;
  for (auto& c : m->listCarControllers)
    if (c.Get() != user) ghost = c.Get();
  ASSERT_NE(ghost, nullptr);
  auto* mine = user->GetGameObject()->GetComponent<CarsWheeledVisualize>();
  auto* theirs = ghost->GetGameObject()->GetComponent<CarsWheeledVisualize>();
  int lowest = 1 << 30;
  for (auto& d : mine->lSprCar) lowest = std::min(lowest, d->SortingOrder());
  EXPECT_GT(lowest, theirs->GetMaxOrder());
  EXPECT_FALSE(theirs->fx_smoke);
  EXPECT_TRUE(mine->fx_smoke);
  EXPECT_FALSE(mine->listFx_wheelGround.empty());
  // The player's interaction trigger watches the map's decorations.
  auto* interaction = user->GetGameObject()->GetComponentInChildren<Gameplay::Interaction>();
  ASSERT_NE(interaction, nullptr);
  EXPECT_EQ(interaction->itemInteractionBases.size(), m->mapsManager->GetInteractionItems().size());
  EXPECT_FALSE(interaction->itemInteractionBases.empty());
}

TEST_F(RaceFlow, TheSkillButtonFiresTheSpeedUpOnceItHasRefilled) {
  StartToPrepareWindow();
  auto* m = Manager();
  auto* button = Ui()->skillBtn.Get();
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->GetGameObject()->ActiveSelf()) << "hidden while the player gets ready";
  Ui()->prepareStartWindow->ClickNext();
  Frames(1);
  EXPECT_TRUE(button->GetGameObject()->ActiveSelf()) << "shown with the countdown, which starts its refill";
  Engine* engine = m->carControllerUser->engine.Get();
  button->Click();
  EXPECT_EQ(engine->RmpSpeedupSkill(), 0) << "a click while refilling does nothing";
  // Ready 11 s after the countdown began (7 s after the go).
  Frames(static_cast<int>(10.8 / racetest::kFrame));
  EXPECT_TRUE(button->IsRefilling());
  ASSERT_TRUE(Until([&] { return !button->IsRefilling(); }, 0.5));
  button->Click();
  EXPECT_GT(engine->RmpSpeedupSkill(), 0);
  EXPECT_TRUE(button->IsRefilling());
  auto* vis = m->carControllerUser->GetGameObject()->GetComponent<CarsWheeledVisualize>();
  EXPECT_TRUE(vis->fx_boost->IsPlaying()) << "the boost flame shows";
  ASSERT_TRUE(Until([&] { return engine->RmpSpeedupSkill() == 0; }, 2.2));
  EXPECT_FALSE(vis->fx_boost->IsPlaying());
  // After the player's race the button stays inert.
  button->Stop();
  Frames(static_cast<int>(12 / racetest::kFrame));
  button->Click();
  EXPECT_EQ(engine->RmpSpeedupSkill(), 0);
}

}  // namespace
