#pragma once
// What the tournament screen opens with: after a tournament race the race's mission puts a new
// one, marked as coming from the race, into the screen's back-chain link.
#include <memory>

#include "ui/FromRaceOpenInfo.h"
#include "ui/ParentView.h"

namespace Menu::Tournament {

class TournamentOpenInfo : public FromRaceOpenInfo {
 public:
  TournamentOpenInfo() = default;
};

/// The link a tournament race reopens: the parent's view, before the same link, with a new
/// open-info from the race (no stars, no reward). The mission goes into it only for the
/// tournament screen, which lets go of it when it opens, since the mission holds the link.
std::shared_ptr<ParentView> LinkAfterRace(const std::shared_ptr<ParentView>& parent,
                                          std::shared_ptr<GaragePrepareMissionBase> mission);

}  // namespace Menu::Tournament
