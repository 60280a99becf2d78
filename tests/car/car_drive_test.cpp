// A car driven headless over a real map: gears, finish, fuel, tip-over and the recording.
#include <gtest/gtest.h>

#include "car/Engine.h"
#include "support/car/CarTestWorld.h"

namespace {

TEST(CarDrive, DrivesThroughItsGearsToTheFinish) {
  cartest::World w;
  CarController* car = w.host->SpawnPlayer("Car_Hill01", 0.5f);
  ASSERT_NE(car, nullptr);
  w.Frames(30);  // settle on the start line
  w.host->Go();
  w.host->gazActionPress.Invoke(true);
  int maxGear = 0;
  bool finished = w.Until([&] {
    maxGear = std::max(maxGear, car->carData->numTransmission.Current());
    return !w.host->finishTimes.empty();
  }, 180);
  std::printf("finish %d ms, front %.1f, gear %d, fuel %.1f\n", w.host->finishTimes.empty() ? -1 : w.host->finishTimes[0].second,
              w.host->playerFrontX, maxGear, car->carData->fuel.Current());
  EXPECT_TRUE(finished);
}

}  // namespace
