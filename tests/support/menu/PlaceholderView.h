#pragma once
// An inactive stand-in for a screen a test does not look at: a view of that type that opens and
// closes and draws nothing, so the screen under test can hand over to it.
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Templates.h"
#include "ui/ViewType.h"

namespace menutest {

inline engine::GameObject* BuildPlaceholderView(Menu::ViewType type) {
  using engine::Json;
  return engine::Templates::Build(Json{
      {"name", Menu::ToString(type)},
      {"active", false},
      {"components",
       Json::array({{{"type", "RectTransform"}},
                    {{"type", "Canvas"}},
                    {{"type", "Menu::PlaceholderView"}, {"viewType", Menu::ToString(type)}, {"canvases", {"."}}}})}});
}

}  // namespace menutest
