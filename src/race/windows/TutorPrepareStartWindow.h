#pragma once
// The tutorial race's preparation window: the line-up, a start button and a leave button. The
// tutorial's own window (with its hints) replaces this plain one when the tutorial comes.
#include <string>
#include <vector>

#include "core/WidgetBinding.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "race/missions/CarStatus.h"

namespace Gameplay {
class GameplayManagerBase;
class RaceWItem;
}  // namespace Gameplay

class TutorPrepareStartWindow : public engine::Component {
 public:
  /// {"listItems": [row paths], "raceBtn", "exitBtn": button paths}
  void Configure(const engine::Json& values) override;

  std::vector<engine::Ref<Gameplay::RaceWItem>> listItems;

  void Init(Gameplay::GameplayManagerBase* manager);
  void Open(const Gameplay::CarsLiderboard& cars);
  void Close();
  void ClickNext();
  void ToMenu();

  /// Every row of the tutorial line-up shows this power.
  static constexpr int kShownPower = 10000;

 protected:
  void Awake() override;
  /// Finds the parts by their paths (once): the window may sit in one that is authored hidden,
  /// so they are found before the first use rather than when the object first shows.
  void Bind() { widgets_.ResolveOnce(*this); }

 private:
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  engine::Ref<Gameplay::GameplayManagerBase> gameplayManager;
  bool isLock = false;
};
