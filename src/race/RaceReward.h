#pragma once
// Where a race's reward goes once the finish answer has come. The server has already applied it;
// the client mirrors it into the local state exactly once. The win screen takes the reward and
// grants it when the player takes it; a build without a win screen grants it on arrival.
#include <functional>

#include "data/Loot.h"

namespace Menu::Race {

class RaceReward {
 public:
  /// Takes a race's reward and its chest reward (either may be none) and grants each once.
  using Taker = std::function<void(const LootPtr& loot, const LootPtr& chestLoot)>;

  /// Installs the screen that takes race rewards (none: they are granted on arrival).
  static void SetTaker(Taker taker);
  /// Hands a finished race's reward over: to the taker, or granted at once with a log line.
  static void Hand(const LootPtr& loot, const LootPtr& chestLoot);
};

}  // namespace Menu::Race
