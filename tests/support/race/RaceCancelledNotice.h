#pragma once
// The menu's notice of a race that could not start, handed to the test.
#include <functional>
#include <memory>
#include <utility>

#include "engine/core/Hook.h"
#include "race/missions/MissionOutcome.h"

namespace racetest {

/// notice runs where the menu would explain that the race could not start (null: the defaults).
inline void CatchRaceCancelled(std::function<void()> notice) {
  struct Menu : ::Menu::Race::MissionMenuHooks {
    std::function<void()> notice;
    void ShowRaceCancelled() override { notice(); }
  };
  if (!notice) return engine::Hook<::Menu::Race::MissionMenuHooks>::Install(nullptr);
  auto m = std::make_shared<Menu>();
  m->notice = std::move(notice);
  engine::Hook<::Menu::Race::MissionMenuHooks>::Install(std::move(m));
}

}  // namespace racetest
