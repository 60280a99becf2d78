#pragma once
// What the new-content popup opens with: the one-time reward row whose first pass unlocked a car
// skin or a feature, and the back-chain entry to open it under (none: the popup stands alone).
#include <optional>

#include "data/CampaignTables.h"
#include "ui/IOpenInfo.h"
#include "ui/ParentView.h"

namespace Menu::NewContent {

class PopupOpenNewContentOpenInfo : public IOpenInfo {
 public:
  std::optional<Menu::Static::CompaignLootOnce> openContentData;
  ParentViewPtr parentView;
};

}  // namespace Menu::NewContent
