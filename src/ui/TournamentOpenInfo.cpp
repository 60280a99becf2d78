/*
 * Builds a new back link instead of changing the given one, taking over its view type and previous
 * link, or Tournament and no previous link when parent is null.
 */
#include "ui/TournamentOpenInfo.h"

namespace Menu::Tournament {

std::shared_ptr<ParentView> LinkAfterRace(const std::shared_ptr<ParentView>& parent,
                                          std::shared_ptr<GaragePrepareMissionBase> mission) {
  auto info = std::make_shared<TournamentOpenInfo>();
  info->isFromRace = true;
  const auto type = parent ? parent->viewType : ViewType::Tournament;
  if (type == ViewType::Tournament) info->GPM = std::move(mission);
  return std::make_shared<ParentView>(parent ? parent->previous : nullptr, type, std::move(info));
}

}  // namespace Menu::Tournament
