#pragma once
// A menu view's own part of the runner's state report, for the feature modules that register it.
#include "engine/core/Json.h"
#include "ui/UIManager.h"
#include "ui/ViewType.h"

namespace Menu {

/// The StateJson of the menu's view of type kType as it last stood, open or not; null outside the
/// menu scene.
template <class V, ViewType kType>
engine::Json ViewReport() {
  auto* ui = UIManager::Instance();
  auto* view = ui ? dynamic_cast<V*>(ui->GetViewController(kType)) : nullptr;
  return view ? view->StateJson() : engine::Json(nullptr);
}

}  // namespace Menu
