/*
 * Forwards the race-return calls to the pending cross-scene record, looking it up on each call so
 * that no pointer outlives a deletion.
 */
#include "flow/MenuRaceReturn.h"

#include "race/missions/CrossSceneData.h"
#include "ui/ParentView.h"

namespace Menu::Race {

bool MenuRaceReturn::HasCrossGameplayData() { return CrossSceneData::GetFromGameplayData() != nullptr; }

// With no record, done runs with false before this returns; an empty done is allowed there.
void MenuRaceReturn::FinishRequestToServer(std::function<void(bool)> done) {
  auto* from = CrossSceneData::GetFromGameplayData();
  if (!from) {
    if (done) done(false);
    return;
  }
  from->FinishRequestToServer(std::move(done));
}

ParentViewPtr MenuRaceReturn::GetParentViewToOpen() {
  auto* from = CrossSceneData::GetFromGameplayData();
  return from ? ParentViewPtr(from->GetParentViewToOpen()) : nullptr;
}

void MenuRaceReturn::DeleteCrossGameplayData() { CrossSceneData::DeleteCrossGameplayData(); }

}  // namespace Menu::Race
