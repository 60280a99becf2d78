#include "ui/StarsUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "garage/CarInfo.h"

namespace Menu::Star {

// A slot's pictures and the row's slots are found on first use, also beside the component.
const WidgetTable StarUI::kWidgets{"Menu::Star::StarUI",
                                   {
                                       {"possibleStar", &StarUI::possibleStar, "", WidgetFlags::Relative},
                                       {"emptyStar", &StarUI::emptyStar, "", WidgetFlags::Relative},
                                       {"readyStar", &StarUI::readyStar, "", WidgetFlags::Relative},
                                   }};

void StarUI::Configure(const engine::Json& v) { widgets_.Read(v); }

void StarUI::Set(StarState state) {
  starState = state;
  widgets_.ResolveOnce(*this);
  if (auto* g = possibleStar.Get()) g->SetActive(state == StarState::possible);
  if (auto* g = emptyStar.Get()) g->SetActive(state == StarState::empty);
  if (auto* g = readyStar.Get()) g->SetActive(state == StarState::ready);
}

const WidgetTable StarsUI::kWidgets{"Menu::Star::StarsUI", {{"starsList", &StarsUI::starsList, "", WidgetFlags::Relative}}};

void StarsUI::Configure(const engine::Json& v) { widgets_.Read(v); }

std::vector<StarUI*> StarsUI::Slots() {
  widgets_.ResolveOnce(*this);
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
