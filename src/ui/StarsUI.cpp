/*
 * Paints a row of star slots from a car's numbers. SetStars works out how many stars count as
 * possible, walks the slots in list order, hides those past the maximum and gives the others a
 * state. Each slot turns that state into one visible picture and two animator flags.
 */
#include "ui/StarsUI.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "garage/CarInfo.h"
#include "garage/CarRules.h"

namespace Menu::Star {

// A slot's pictures and the row's slots are found on first use, also beside the component.
const WidgetTable StarUI::kWidgets{"Menu::Star::StarUI",
                                   {
                                       {"possibleStar", &StarUI::possibleStar, "", WidgetFlags::Relative},
                                       {"emptyStar", &StarUI::emptyStar, "", WidgetFlags::Relative},
                                       {"readyStar", &StarUI::readyStar, "", WidgetFlags::Relative},
                                       {"animator", &StarUI::animator, "", WidgetFlags::Relative},
                                   }};

void StarUI::Configure(const engine::Json& v) { widgets_.Read(v); }

void StarUI::Set(StarState state) {
  starState = state;
  widgets_.ResolveOnce(*this);
  if (auto* g = possibleStar.Get()) g->SetActive(state == StarState::possible);
  if (auto* g = emptyStar.Get()) g->SetActive(state == StarState::empty);
  if (auto* g = readyStar.Get()) g->SetActive(state == StarState::ready);
  SetAnimator();
}

// Before the first Set the slot has found nothing yet and has no state to tell.
void StarUI::OnEnable() { SetAnimator(); }

void StarUI::SetAnimator() {
  auto* a = animator.Get();
  // An inactive slot skips the animator here; the state is stored, and OnEnable passes it on
  // later.
  if (!a || !a->GetGameObject()->ActiveInHierarchy() || !a->Enabled()) return;
  a->SetBool("ShowStar", starState == StarState::ready);
  a->SetBool("ShowEmpty", starState == StarState::possible);
}

const WidgetTable StarsUI::kWidgets{"Menu::Star::StarsUI",
                                    {{"starsList", &StarsUI::starsList, "", WidgetFlags::Relative}}};

void StarsUI::Configure(const engine::Json& v) {
  engine::json::Reader(v, "Menu::Star::StarsUI").Read("isStarsCounting", isStarsCounting);
  widgets_.Read(v);
}

std::vector<StarUI*> StarsUI::Slots() {
  widgets_.ResolveOnce(*this);
  std::vector<StarUI*> out;
  // Slots that were not found are dropped, so the later ones move up and SetStars numbers them
  // without a gap.
  for (auto& s : starsList)
    if (auto* p = s.Get()) out.push_back(p);
  return out;
}

void StarsUI::SetStars(const CarInfo& car) {
  const int maxStars = car.MaxStars();
  const int possible = isStarsCounting ? Menu::StarsUp::CountAvailableUpStars(car, kCountingAllowance) : 1;
  int i = 0;
  for (auto* slot : Slots()) {
    const bool shown = i < maxStars;
    // Activated before Set, since SetAnimator ignores a slot that is not active in the hierarchy.
    slot->GetGameObject()->SetActive(shown);
    if (shown) {
      // With 5 maximum stars, 2 owned and 1 possible, slots 0 and 1 are ready, 2 is possible, 3
      // and 4 are empty.
      slot->Set(i < car.stars ? StarState::ready : i < car.stars + possible ? StarState::possible : StarState::empty);
    }
    ++i;
  }
}

}  // namespace Menu::Star
