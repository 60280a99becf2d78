#pragma once
// Small helpers the social screens share: showing an optional part, setting an optional label,
// reaching a data model of the one registry and the player's profile, finding an open view and
// closing a view.
#include <string>

#include "data/DataManager.h"
#include "data/DataUserData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "ui/BaseView.h"
#include "ui/UIManager.h"

namespace Menu::Social {

/// Shows or hides a part that the template may lack.
inline void Show(const engine::Ref<engine::GameObject>& part, bool shown) {
  if (auto* g = part.Get()) g->SetActive(shown);
}

/// Sets a label that the template may lack.
inline void SetText(const engine::Ref<engine::Text>& label, const std::string& value) {
  if (auto* t = label.Get()) t->SetText(value);
}

/// The player's own profile, or null before the user data exists.
inline Menu::User::User* Myself() {
  auto* user = DataModel<DataUserData>();
  return user ? user->Myself() : nullptr;
}

/// The menu's view of that type while it is open, or null.
template <class T>
T* OpenView(Menu::ViewType type) {
  auto* ui = Menu::UIManager::Instance();
  if (!ui) return nullptr;
  for (auto* v : ui->Views())
    if (v->GetViewType() == type) return v->IsOpened() ? dynamic_cast<T*>(v) : nullptr;
  return nullptr;
}

/// Closes a view through the menu (so the menu's bookkeeping follows), or by itself without one.
inline void CloseView(BaseView& view, bool isPreviousOpen) {
  if (auto* m = view.GetUIManager()) m->CloseWindow(view.GetViewType(), isPreviousOpen);
  else view.Close(isPreviousOpen);
}

}  // namespace Menu::Social
