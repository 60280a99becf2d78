#pragma once
// The first step of the hard tutorial: it puts a new player straight into a race on a random
// sand car, without the menu, by redirecting start-up's pending scene switch to the race scene.
#include <functional>
#include <memory>

#include "core/TutorialBase.h"

namespace Menu::Tutorial::Radudera {

class RaduderaGPM;

class RaceStartRadudera : public TStep {
 public:
  static constexpr int kMapId = 5000, kRaceScene = 2, kLoaderHandOff = 51;
  /// The car is n × 1000 + 5 for n drawn from 1 to 6.
  static constexpr int kCarStep = 1000, kCarSuffix = 5, kCarDrawMax = 6;

  /// Draws a whole number in [lo, hi]; the game draws uniformly, tests inject their own.
  using RandomSource = std::function<int(int lo, int hi)>;
  static void SetRandomSource(RandomSource source);

  /// Draws the car and builds the race set-up.
  void Click();
  /// Builds the race record for that car.
  void StartNormalRaceCallback(int carId);
  /// Sends start-up's pending scene switch to the race scene.
  void RaceClick();

  std::shared_ptr<RaduderaGPM> raduderaGPM;

 protected:
  void OnFirstActive() override;
};

}  // namespace Menu::Tutorial::Radudera
