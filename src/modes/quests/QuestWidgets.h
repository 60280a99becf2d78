/*
 * Reads and writes widgets through references whose object may be gone: a write to an empty
 * reference does nothing, and a read gives false or an empty string, so callers need no null check
 * of their own.
 */
#pragma once
// Small widget steps the quests screen's parts share.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace Menu::TextQuest::widgets {

inline void Show(const engine::Ref<engine::GameObject>& g, bool on) {
  if (auto* o = g.Get()) o->SetActive(on);
}

inline bool Shown(const engine::Ref<engine::GameObject>& g) {
  auto* o = g.Get();
  return o && o->ActiveSelf();
}

inline void SetText(const engine::Ref<engine::Text>& t, const std::string& s) {
  if (auto* text = t.Get()) text->SetText(s);
}

inline std::string TextOf(const engine::Ref<engine::Text>& t) {
  auto* text = t.Get();
  return text ? text->GetText() : std::string();
}

}  // namespace Menu::TextQuest::widgets
