#pragma once
// Small helpers the social screens share: showing an optional part, setting an optional label,
// and reaching a data model of the one registry.
#include <string>

#include "data/DataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Menu::Social {

/// Shows or hides a part that the template may lack.
inline void Show(const engine::Ref<engine::GameObject>& part, bool shown) {
  if (auto* g = part.Get()) g->SetActive(shown);
}

/// Sets a label that the template may lack.
inline void SetText(const engine::Ref<engine::Text>& label, const std::string& value) {
  if (auto* t = label.Get()) t->SetText(value);
}

/// The registry's model of that type, or null without a registry.
template <class T>
T* Model() {
  auto* dm = DataManager::Instance();
  return dm ? dm->GetDataModel<T>() : nullptr;
}

}  // namespace Menu::Social
