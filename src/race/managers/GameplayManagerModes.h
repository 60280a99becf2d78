#pragma once
// The race manager of each game mode: which race display it builds, which windows open in which
// stage, how the countdown is wired and what a car's finish writes into the race result. The
// race service adds the one of the pending race's mode.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "race/managers/GameplayManagerBase.h"

class EventGPM;
class TournamentGPM;
namespace Menu::Race {
class CompainGPM;
}
namespace Menu::Garage {
class MarathonGPM;
}
namespace Menu::Tutorial::Radudera {
class RaduderaGPM;
}

namespace Gameplay {

class BalancingTutorial;
class UIGameplayManagerStandard;
class UIGameplayManagerCompaign;
class UIGameplayManagerEvent;
class UIGameplayManagerTournament;
class UIManagerMarathone;
class UIManagerTutorial;

/// The standard race of the campaign, event and tournament: preparation window, countdown, race,
/// finish window (filled with every car as it crosses the line), back to the menu.
class GameplayManagerStandard : public GameplayManagerBase {
 public:
  void CarFinish(CarStatus& entry) override;
  void Stage1PrepareStart() override;
  void Stage2ToGo(bool showBanner) override;
  void Stage3FinishRace() override;
  void Stage4FinalGame() override;

 protected:
  UIGameplayManagerStandard* StandardUi() const;
};

/// Campaign, heroic and loot-search races (also the race of a record whose mode has no manager
/// of its own).
class GameplayManagerCompain : public GameplayManagerStandard {
 public:
  /// The record's mission as the campaign's (none when it is another kind).
  std::shared_ptr<Menu::Race::CompainGPM> compainGPM;
  engine::Ref<UIGameplayManagerCompaign> uIGMCompaign;

  void InitGame() override;
  UIGameplayManagerBase* InstanceUiManager() override;
};

class GameplayManagerEvent : public GameplayManagerStandard {
 public:
  engine::Ref<UIGameplayManagerEvent> uIGMEvent;
  std::shared_ptr<EventGPM> eventGPM;

  GaragePrepareMissionBase* GetGPM() const override;
  /// Requires an event mission (the race is called off otherwise).
  void InitGame() override;
  UIGameplayManagerBase* InstanceUiManager() override;
};

class GameplayManagerTournament : public GameplayManagerStandard {
 public:
  engine::Ref<UIGameplayManagerTournament> uIGMTournament;
  std::shared_ptr<TournamentGPM> tournamentGPM;

  GaragePrepareMissionBase* GetGPM() const override;
  /// Requires a tournament mission (the race is called off otherwise).
  void InitGame() override;
  UIGameplayManagerBase* InstanceUiManager() override;
};

/// A marathon level against its required time: the marathon window before and after the run,
/// and a finish over the required time counts as place 2.
class GameplayManagerMarathone : public GameplayManagerBase {
 public:
  engine::Ref<UIManagerMarathone> uIGMMarathone;
  std::shared_ptr<Menu::Garage::MarathonGPM> maraphoneGPM;

  /// Requires a marathon mission (the race is called off otherwise).
  void InitGame() override;
  UIGameplayManagerBase* InstanceUiManager() override;
  void Stage1PrepareStart() override;
  void Stage2ToGo(bool showBanner) override;
  void Stage3FinishRace() override;
  void CarFinish(CarStatus& entry) override;
};

/// The first tutorial race: its own preparation window, the balancing tutorial, always the win
/// effect, no pause.
class GameplayManagerTutorial : public GameplayManagerBase {
 public:
  engine::Ref<UIManagerTutorial> uIGMTutor;
  std::shared_ptr<Menu::Tutorial::Radudera::RaduderaGPM> raduderaGPM;
  engine::Ref<BalancingTutorial> balancingTutorial;

  GaragePrepareMissionBase* GetGPM() const override;
  void InitGame() override;
  UIGameplayManagerBase* InstanceUiManager() override;
  void Stage1PrepareStart() override;
  void Stage2ToGo(bool showBanner) override;
  void Stage3FinishRace() override;
  void Stage4FinalGame() override;
  void OnGo() override;
  void CarFinish(CarStatus& entry) override;

  /// Where the balancing tutorial and its preview come from.
  static constexpr const char* kBalancingTutorial = "tutorial/BalancingTutorial";
  static constexpr const char* kBalanceTutorAnimation = "tutorial/BalanceTutorAnimation";
};

/// Replays recorded tracks (the playback mode): the camera follows the first car, the race goes
/// at once, nothing is sent.
class GameplayManagerBotsPlayback : public GameplayManagerBase {
 public:
  engine::Ref<UIGameplayManagerCompaign> uIGMCompaign;

  void InitGame() override;
  UIGameplayManagerBase* InstanceUiManager() override;
  void Stage1PrepareStart() override;
  void Stage2ToGo(bool showBanner) override;
  void CarFinish(CarStatus&) override {}

  /// The camera's zoom while it follows a replayed car.
  static constexpr float kPlaybackZoom = -13;
};

/// A developer sandbox placed by hand in a scene: its own authored cars on its own map, racing
/// at once; its buttons run the countdown, restart the props or reload.
class GameplayManagerVurel : public GameplayManagerBase {
 public:
  /// {"carsTmp": [car setting names], "nameMapTmp": map template name}.
  void Configure(const engine::Json& values) override;

  std::vector<std::string> carsTmp;
  std::string nameMapTmp;

  void InitGame() override;
  UIGameplayManagerBase* InstanceUiManager() override;
  void OnGo() override { GameplayManagerBase::OnGo(); }
  void CarFinish(CarStatus&) override {}

  /// Shows the dashboard and runs the countdown (4 s, with its sounds, then the go signal).
  void Stage2PrepareToGo();
  /// Start time 0, every leaderboard entry unfinished, the map's props back in place.
  void Restart();
  void ClickREloadScene();
  void ChangeSceneMenu();

 private:
  engine::Routine CountdownToGo();
};

}  // namespace Gameplay
