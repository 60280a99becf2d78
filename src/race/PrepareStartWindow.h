#pragma once
// The preparation window before a race: the level title, a row for every racer, the start
// button and the button that leaves the race.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "race/CarStatus.h"

namespace engine {
class Text;
}

namespace Gameplay {

class GameplayManagerBase;
class RaceWItem;

class PrepareStartWindow : public engine::Component {
 public:
  /// {"numRace": path of the title, "listItems": [row paths], "raceBtn", "exitBtn": button paths}
  void Configure(const engine::Json& values) override;

  void Init(GameplayManagerBase* manager);
  /// Fills a row for every racer (the player's in row 0) and shows the window.
  void Open(const CarsLiderboard& leaderboard);
  void Close();
  void ClickNext();
  void ToMenu();

  std::vector<engine::Ref<RaceWItem>> listItems;

 protected:
  void Awake() override;
  /// Finds the parts by their paths (once).
  void Bind();

 private:
  bool bound_ = false;
  std::string numRacePath_ = "Panel/Title", raceBtnPath_ = "Panel/StartButton", exitBtnPath_ = "Panel/ExitButton";
  std::vector<std::string> rowPaths_;
  engine::Ref<engine::Text> numRace;
  engine::Ref<GameplayManagerBase> gameplayManager;
  bool isLock = false;
};

}  // namespace Gameplay
