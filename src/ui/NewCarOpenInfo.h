#pragma once
// The open-info of the popup that offers a car the player can newly unlock from its shards.
#include "ui/IOpenInfo.h"
#include "ui/ParentView.h"

namespace Menu::NewCar {

class NewCarOpenInfo : public IOpenInfo {
 public:
  int carId = 0;
  /// Stars the car opens with.
  int starsToOpen = 0;
  ParentViewPtr parentView;
  /// The popup leads on to the workspace (set on the last popup of a check).
  bool isOpenWorkspace = false;
};

}  // namespace Menu::NewCar
