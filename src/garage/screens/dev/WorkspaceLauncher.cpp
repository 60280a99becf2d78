/*
 * One click handler switches screens: the first click builds an open-info with a starting car, and
 * a click then closes the view holding the button, unless that view is locked, and opens the
 * workspace with the same shared object.
 */
#include "garage/screens/dev/WorkspaceLauncher.h"

#include "garage/CarDatabase.h"
#include "ui/BaseView.h"
#include "ui/UIManager.h"

using Menu::Workspace::WorkspaceOpenInfo;

const Menu::WidgetTable WorkspaceLauncher::kWidgets{
    "WorkspaceLauncher",
    {
        {"button", &WorkspaceLauncher::button_, ".", Menu::WidgetFlags::IfPresent},
        Menu::OnClick("button", &WorkspaceLauncher::OpenWorkspace, ".", Menu::WidgetFlags::Required),
    }};

void WorkspaceLauncher::Configure(const engine::Json& values) { widgets_.Read(values); }

void WorkspaceLauncher::Awake() { widgets_.Resolve(*this); }

void WorkspaceLauncher::OpenWorkspace() {
  auto* ui = Menu::UIManager::Instance();
  if (!ui) return;
  if (!openInfo_) {
    openInfo_ = std::make_shared<WorkspaceOpenInfo>();
    auto* db = CarDatabase::Current();
    const auto ids = db ? db->GetCarIdsByPowerSort() : std::vector<int32_t>{};
    openInfo_->clickCarId = ids.empty() ? -1 : ids.front();
  }
  BaseView* owner = GetGameObject()->GetComponentInParent<BaseView>();
  if (owner && owner->IsViewLock()) return;
  // The parent is read before the owner is closed, so the workspace gets the owner's parent and
  // not the closed owner. Without an owner nothing is closed and the parent is null.
  ParentViewPtr parent = owner ? owner->GetParentView() : nullptr;
  if (owner) ui->CloseWindow(owner->GetViewType(), false);
  ui->OpenWindow(Menu::ViewType::Workspace, openInfo_, parent);
}
