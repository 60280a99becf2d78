/*
 * Makes the race scene's component types known to the template system, so templates can create
 * them by name. The car components are registered along with them, and the menu's race return is
 * installed in the same call.
 */
#include "race/RegisterRaceComponents.h"

#include "car/RegisterCarComponents.h"
#include "engine/core/StateReport.h"
#include "engine/core/Templates.h"
#include "race/CampaignQuickStart.h"
#include "race/GameplayManagerBase.h"
#include "race/MenuRaceReturn.h"
#include "race/SkillBtn.h"
#include "race/UIGameplayManager.h"

void RegisterRaceComponents() {
  using engine::Templates;
  RegisterCarComponents();
  Templates::RegisterComponent<GameplayService>("GameplayService");
  Templates::RegisterComponent<Gameplay::UIGameplayManagerCompaign>("Gameplay::UIGameplayManagerCompaign");
  Templates::RegisterComponent<Menu::Race::CampaignQuickStart>("Menu::Race::CampaignQuickStart");
  Templates::RegisterComponent<Gameplay::SkillBtn>("Gameplay::SkillBtn");
  Menu::Race::MenuRaceReturn::Install();
  // Passed as a function, so the report can ask for the last race's current state instead of a
  // copy taken here.
  engine::StateReport::Set("lastRace", [] { return LastRace::Report(); });
}
