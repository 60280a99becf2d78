#pragma once
// What the marathon screen opens with: the lobby button, the top panel's marathon item and the
// empty-currency popup open it with a plain one; after a marathon race the race's mission writes
// its result into the one of the screen's back-chain link.
#include <cstdint>

#include "ui/FromRaceOpenInfo.h"

namespace Menu::Marathon {

class MarathonOpenInfo : public FromRaceOpenInfo {
 public:
  MarathonOpenInfo() = default;
  /// The race won its level (two stars).
  bool isWin = false;
  /// The level raced.
  int32_t level = 0;
  /// Kept for the openers; the screen reads the reset state from the model.
  bool isResetAvailable = false;
  /// The car raced.
  int32_t carId = 0;
};

}  // namespace Menu::Marathon
