#include "tutorial/RaceStartRadudera.h"

#include <random>

#include "car/CarSettingsUpgrade.h"
#include "core/Analytics.h"
#include "core/GameCore.h"
#include "core/Logger.h"
#include "core/ScreenLoader.h"
#include "data/CarType.h"
#include "engine/core/Statics.h"
#include "race/missions/CrossSceneData.h"
#include "race/missions/RaduderaGPM.h"
#include "ui/ParentView.h"

namespace Menu::Tutorial::Radudera {

namespace {
RaceStartRadudera::RandomSource gRandom;

int Draw(int lo, int hi) {
  if (gRandom) return gRandom(lo, hi);
  static std::mt19937 engine{std::random_device{}()};
  return std::uniform_int_distribution<int>(lo, hi)(engine);
}

[[maybe_unused]] const bool kReset = engine::Statics::OnReset([] { gRandom = nullptr; });
}  // namespace

void RaceStartRadudera::SetRandomSource(RandomSource source) { gRandom = std::move(source); }

void RaceStartRadudera::OnFirstActive() {
  ShowAsAllowed();
  Click();
}

void RaceStartRadudera::Click() {
  int n = Draw(1, kCarDrawMax);
  if (n < 1 || n > kCarDrawMax) {
    Logger::LogWarning("Tutorial car draw ", n, " is out of 1..", kCarDrawMax, "; car 1 is taken");
    n = 1;
  }
  StartNormalRaceCallback(n * kCarStep + kCarSuffix);
}

void RaceStartRadudera::StartNormalRaceCallback(int carId) {
  raduderaGPM = std::make_shared<RaduderaGPM>(Menu::GameplayModType::Tutorial);
  raduderaGPM->SetParentView(std::make_shared<ParentView>(nullptr, Menu::ViewType::Lobby, nullptr));
  Menu::Garage::MissionInfo info;
  info.carTypeAccept = Menu::CarType::Sand;
  info.userCarID = carId;
  info.mapID = kMapId;
  info.qualityID = 0;
  raduderaGPM->AddMisson(info);
  // The finish window ends this stage when it opens; a race left from its line-up never shows
  // one, so the race's return to the menu ends it then and the tutorial goes on to the win
  // screen's take (after a finished race the stage has moved on and this does nothing).
  raduderaGPM->callbackToMenu = [] {
    if (auto* core = GameCore::Instance()) core->NextStepTutorial(TutorialBase::TutorType::Radudera, 0, -1);
  };
  Menu::Analytics::Send("loader6_hardtutorcar_" + std::to_string(carId));

  auto record = std::make_shared<CrossGameplayData>();
  record->SetGPM(raduderaGPM);
  CrossSceneData::CreateGameplayData(record);
  // The player's result record, the race set-up and the player's upgrade record.
  raduderaGPM->RaceStart();
  for (auto& up : record->GetRaceInfo().carSettingsUpgrades)
    if (up && up->isUser) up->skinMod = 0;
  RaceClick();
}

void RaceStartRadudera::RaceClick() {
  if (auto* core = GameCore::Instance()) core->InjectAnotherLoadScene(kRaceScene);
  else Logger::LogError("Tutorial race: no game core to switch scenes");
  if (auto* sl = ScreenLoader::Instance()) sl->SetProgress(kLoaderHandOff);
  else Logger::LogError("Tutorial race: no loading screen to hand the race scene to");
}

}  // namespace Menu::Tutorial::Radudera
