#pragma once
// The seasonal lobby button: its week and its seven-day offer popup come with the seasonal
// content; until then it shows nothing and opens nothing.
#include "engine/core/Component.h"

class HalloweenBtnLB : public engine::Component {
 public:
  /// On every lobby opening.
  void Open();
  /// Opens the seasonal offer popup at most once per run (nothing yet).
  static void OpenHalloweenPopup();
};
