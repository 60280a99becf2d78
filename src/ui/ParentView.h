#pragma once
// One link of the menu's back chain: which view to reopen, with which open-info, and the link
// that was current when that view was opened. Links never change after they are made and are
// shared freely between views and open-infos.
#include <memory>

#include "ui/IOpenInfo.h"
#include "ui/ViewType.h"

class ParentView;
using ParentViewPtr = std::shared_ptr<const ParentView>;

class ParentView {
 public:
  explicit ParentView(ParentViewPtr previousLink) : previous(std::move(previousLink)) {}
  ParentView(ParentViewPtr previousLink, Menu::ViewType type, OpenInfoPtr info)
      : previous(std::move(previousLink)), viewType(type), openInfo(std::move(info)) {}

  /// The link that was current when this view was opened; null for a root view.
  ParentViewPtr previous;
  /// The view this link reopens.
  Menu::ViewType viewType = Menu::ViewType::Lobby;
  /// The open-info that view was opened with (may be null).
  OpenInfoPtr openInfo;
};
