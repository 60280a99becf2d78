#pragma once
// Developer builds: a lobby button that opens the workspace on the player's strongest car.
#include <memory>

#include "core/WidgetBinding.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "garage/screens/WorkspaceView.h"

/// It keeps its open-info, so the workspace reopens on the last car shown.
class WorkspaceLauncher : public engine::Component {
 public:
  /// {"button"}: the button's path below this object ("." for this object).
  void Configure(const engine::Json& values) override;
  void OpenWorkspace();
  const std::shared_ptr<Menu::Workspace::WorkspaceOpenInfo>& OpenInfo() const { return openInfo_; }

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::Button> button_;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  std::shared_ptr<Menu::Workspace::WorkspaceOpenInfo> openInfo_;
};
