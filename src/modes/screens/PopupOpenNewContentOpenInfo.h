#pragma once
// What the new-content popup opens with: the one-time reward row whose first pass unlocked a car
// skin or a feature.
#include <optional>

#include "data/CampaignTables.h"
#include "ui/IOpenInfo.h"

namespace Menu::NewContent {

class PopupOpenNewContentOpenInfo : public IOpenInfo {
 public:
  std::optional<Menu::Static::CompaignLootOnce> openContentData;
};

}  // namespace Menu::NewContent
