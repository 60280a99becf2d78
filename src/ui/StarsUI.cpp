#include "ui/StarsUI.h"

#include "core/Logger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/ObjectPath.h"
#include "garage/CarInfo.h"

namespace Menu::Star {

void StarUI::Configure(const engine::Json& v) {
  engine::json::Reader(v, "Menu::Star::StarUI")
      .Read("possibleStar", possiblePath_)
      .Read("emptyStar", emptyPath_)
      .Read("readyStar", readyPath_);
}

void StarUI::Set(StarState state) {
  starState = state;
  auto show = [this](const std::string& path, bool on) {
    if (path.empty()) return;
    if (auto* g = engine::FindRelative(*GetGameObject(), path)) g->SetActive(on);
  };
  show(possiblePath_, state == StarState::possible);
  show(emptyPath_, state == StarState::empty);
  show(readyPath_, state == StarState::ready);
}

void StarsUI::Configure(const engine::Json& v) {
  slotPaths_.clear();
  engine::json::Reader(v, "Menu::Star::StarsUI").Read("starsList", slotPaths_);
  bound_ = false;
}

std::vector<StarUI*> StarsUI::Slots() {
  if (!bound_) {
    bound_ = true;
    starsList.clear();
    for (auto& path : slotPaths_) {
      engine::GameObject* g = engine::FindRelative(*GetGameObject(), path);
      auto* slot = g ? g->GetComponent<StarUI>() : nullptr;
      if (slot) starsList.emplace_back(slot);
      else Logger::LogError(GetGameObject()->Name(), " has no star slot at ", path);
    }
  }
  std::vector<StarUI*> out;
  for (auto& s : starsList)
    if (auto* p = s.Get()) out.push_back(p);
  return out;
}

void StarsUI::SetStars(const CarInfo& car) {
  const int maxStars = car.MaxStars();
  int i = 0;
  for (auto* slot : Slots()) {
    const bool shown = i < maxStars;
    slot->GetGameObject()->SetActive(shown);
    if (shown) slot->Set(i < car.stars ? StarState::ready : i < car.stars + 1 ? StarState::possible : StarState::empty);
    ++i;
  }
}

}  // namespace Menu::Star
