#pragma once
// The finish window of the campaign, event, tournament and tutorial races: it fills with the
// racers as they cross the line, listed by place, and opens with the player's time when the
// race manager ends the player's race.
#include <string>
#include <vector>

#include "core/WidgetBinding.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "race/missions/CarStatus.h"

namespace engine {
class Text;
}

namespace Gameplay {
class GameplayManagerBase;
class RaceWItem;
}  // namespace Gameplay

class FinishWindow : public engine::Component {
 public:
  /// {"userTimeTx", "firstOpenGroupAnim", "secondOpenGroupAnim", "continueBtn", "restartBtn":
  ///  paths below the window's object; "listItems": [row paths]}
  void Configure(const engine::Json& values) override;

  std::vector<engine::Ref<Gameplay::RaceWItem>> listItems;

  void Init(Gameplay::GameplayManagerBase* manager);
  /// A car's race is over: the first free row takes it, and the rows are ordered by place.
  void AddCarToFinish(const Gameplay::CarStatus& status);
  void Open(const Gameplay::CarStatus& player);
  void Close();
  void ClickNext();
  void Restart();
  void NextBtnAnimation() {}
  void SaveRaceTrack(bool) {}

  /// Rows by place; rows without a racer after all others.
  static bool FinishCarsSort(const Gameplay::RaceWItem* a, const Gameplay::RaceWItem* b);
  std::string UserTimeText() const;
  int CarsAdded() const { return iteratorFinish; }
  bool IsNextOpenSlow() const { return isNextOpenSlow; }

  /// Seconds of game time before the window's second part shows.
  static constexpr double kSecondGroupDelay = 1.25;
  static constexpr double kNextButtonDelay = 1.5;

 protected:
  void Awake() override;
  /// Finds the parts by their paths (once): the window may sit in one that is authored hidden,
  /// so they are found before the first use rather than when the object first shows.
  void Bind() { widgets_.ResolveOnce(*this); }

 private:
  engine::Routine OpenSteps();
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  engine::Ref<engine::Text> userTimeTx;
  engine::Ref<engine::GameObject> firstOpenGroupAnim, secondOpenGroupAnim;
  engine::Ref<Gameplay::GameplayManagerBase> gameplayManager;
  bool isUserFinished = false;
  int iteratorFinish = 0;
  bool isNextOpenSlow = false;
  bool isLock = false;
};

