/*
 * Makes the race known to the rest of the game by registering its components, data models and
 * state reports under fixed text names. One of the reports is built here: it starts from the
 * current race display and follows its links to the start light and, through the race manager and
 * the player's car, to the name label.
 */
#include "race/RaceModule.h"

#include "car/CarController.h"
#include "core/GameFeatures.h"
#include "core/UIWidgets.h"
#include "data/CdnBase.h"
#include "data/FeatureModels.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "race/hud/BPMUiManager.h"
#include "race/hud/CarTitle.h"
#include "race/hud/Dashboard.h"
#include "race/hud/DashboardNeedles.h"
#include "race/hud/MapProgress.h"
#include "race/hud/SkillBtn.h"
#include "race/hud/TrafficLight.h"
#include "race/hud/UIGameplayManager.h"
#include "race/managers/Achivments.h"
#include "race/managers/BalancingTutorial.h"
#include "race/managers/GameplayManagerBase.h"
#include "race/managers/GameplayManagerModes.h"
#include "race/managers/SoundEmitter.h"
#include "race/missions/LastRace.h"
#include "race/missions/RaceRequests.h"
#include "race/sandbox/DevRaceHost.h"
#include "race/windows/FinishWindow.h"
#include "race/windows/MarathoneWindow.h"
#include "race/windows/PauseWindow.h"
#include "race/windows/PrepareStartWindow.h"
#include "race/windows/RaceWItem.h"
#include "race/windows/ToggleButton.h"
#include "race/windows/TutorPrepareStartWindow.h"
#if RACING_DEVELOPER
#include "race/dev/DevRaceLaunchers.h"
#endif

namespace {
/// Where the race display stands on screen: whether a race window is up, the start light's
/// number and the player's name label over the car (each null while it does not show).
engine::Json RaceScreenReport() {
  auto* ui = Gameplay::UIGameplayManagerBase::Current();
  engine::Json j = {{"present", ui != nullptr}};
  // Without a display the report holds only "present" as false; the other keys are left out, not
  // null.
  if (!ui) return j;
  j["window"] = ui->IsWindowOnScreen();
  auto* light = ui->trafficLight.Get();
  // A default Json is null, so the key stays in the report while the light is missing.
  j["startLight"] = light ? ScreenBoxReport(light->NumberObject()) : engine::Json();
  auto* race = ui->gameplayManager.Get();
  // Each link may be empty, for instance while no player car is set, and the chain then ends in a
  // null title.
  auto* car = race ? race->carControllerUser.Get() : nullptr;
  // A title of another class than CarTitle fails the cast and counts as absent.
  auto* title = car ? dynamic_cast<Gameplay::CarTitle*>(car->carTitle.Get()) : nullptr;
  // A fully faded label has alpha 0 and counts as hidden, while 0.2 already counts as shown.
  const bool shown = title && title->Alpha() > 0 && title->Label();
  j["playerTitle"] = shown ? ScreenBoxReport(title->Label()->GetGameObject()) : engine::Json();
  return j;
}
}  // namespace

void RegisterRaceFeature(GameFeatures& f) {
  // The text is written out by hand, not derived from the type, so renaming a class leaves its
  // registered name alone. The two can differ: Gameplay::DevRaceHost is registered as DevRaceHost.
  f.Component<GameplayService>("GameplayService");
  f.Component<Gameplay::UIGameplayManagerCompaign>("Gameplay::UIGameplayManagerCompaign");
  f.Component<Gameplay::UIGameplayManagerEvent>("Gameplay::UIGameplayManagerEvent");
  f.Component<Gameplay::UIGameplayManagerTournament>("Gameplay::UIGameplayManagerTournament");
  f.Component<Gameplay::UIManagerMarathone>("Gameplay::UIManagerMarathone");
  f.Component<Gameplay::UIManagerTutorial>("Gameplay::UIManagerTutorial");
  f.Component<BPMUiManager>("BPMUiManager");
  f.Component<Gameplay::SkillBtn>("Gameplay::SkillBtn");
  f.Component<Gameplay::SoundEmitter>("Gameplay::SoundEmitter");
  f.Component<Gameplay::BottomPanel>("Gameplay::BottomPanel");
  f.Component<TrafficLight>("TrafficLight");
  f.Component<Gameplay::RaceWItem>("Gameplay::RaceWItem");
  f.Component<PrepareStartWindow>("PrepareStartWindow");
  f.Component<TutorPrepareStartWindow>("TutorPrepareStartWindow");
  f.Component<FinishWindow>("FinishWindow");
  f.Component<Gameplay::PauseWindow>("Gameplay::PauseWindow");
  f.Component<Gameplay::ToggleButton>("Gameplay::ToggleButton");
  f.Component<MarathoneWindow>("MarathoneWindow");
  f.Component<Gameplay::TimerOut>("Gameplay::TimerOut");
  f.Component<Gameplay::MapProgress>("Gameplay::MapProgress");
  f.Component<NameLiderbord>("NameLiderbord");
  f.Component<Gameplay::LevelAndRaceStatus>("Gameplay::LevelAndRaceStatus");
  f.Component<RPMRotateUi>("RPMRotateUi");
  f.Component<RPMBoostAnimation>("RPMBoostAnimation");
  f.Component<FuelRotateUi>("FuelRotateUi");
  f.Component<Gameplay::AchiveTitle>("Gameplay::AchiveTitle");
  f.Component<Gameplay::CarTitle>("Gameplay::CarTitle");
  f.Component<Gameplay::DevRaceHost>("DevRaceHost");
  f.Component<Gameplay::BalancingTutorial>("Gameplay::BalancingTutorial");
  // The sandbox race manager of a developer scene (the race service adds the others itself).
  f.Component<Gameplay::GameplayManagerVurel>("Gameplay::GameplayManagerVurel");
#if RACING_DEVELOPER
  // the developer launcher scenes
  f.Component<Racing::Menu>("Racing::Menu");
  // Both launchers are registered only when RACING_DEVELOPER is non-zero; an undefined macro
  // counts as 0. Their header is included under the same condition, so the two guards must match.
  f.Component<Racing::MenuBotsPlayback>("Racing::MenuBotsPlayback");
#endif

  f.Model<CDNDataCompaignBotTracks>("CDNDataCompaignBotTracks");
  // CompainGPM casts the start answer to this model and the finish answer to DataRaceFinish.
  f.Model<DataRaceStart>("DataRaceStart");
  f.Model<DataRaceFinish>("DataRaceFinish");
  f.Model<DataMissionRating>("DataMissionRating");
  f.Model<CDNDataMarathonLoadBotsTrack>("CDNDataMarathonLoadBotsTrack");

  // Reports are passed as functions, so they read the state at the time they are called.
  f.Report("lastRace", [] { return LastRace::Report(); });
  f.Report("raceScreen", &RaceScreenReport);
}
