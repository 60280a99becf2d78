/*
 * Keeps one shared set of menu hooks, which start as defaults that log an outcome instead of
 * showing it and give the parent view back unchanged with no target.
 */
#include "race/MissionOutcome.h"

#include "core/Logger.h"
#include "engine/core/Statics.h"

namespace Menu::Race {

namespace {
MissionMenuHooks Defaults() {
  MissionMenuHooks h;
  h.parentViewType = [](const ParentView&) { return -1; };
  h.deliverOutcome = [](std::shared_ptr<ParentView> parent, const RaceOutcome& o) {
    Logger::Log("Race outcome of mode ", static_cast<int>(o.mode), " (stars ", o.stars,
                ") has no open-info to go into; the parent view opens as it was");
    return std::make_pair(std::move(parent), OutcomeTarget::None);
  };
  h.openWinScreen = [](const RaceOutcome& o, std::shared_ptr<ParentView>) {
    Logger::Log("Win screen (", o.stars, " stars) is not in the menu yet; its reward is not shown");
  };
  return h;
}
}  // namespace

MissionMenuHooks& MissionMenuHooks::Current() {
  static MissionMenuHooks hooks = Defaults();
  return hooks;
}

// Assigns into the same object, so references from Current() stay valid but custom hooks are lost.
void MissionMenuHooks::Reset() { Current() = Defaults(); }

namespace {
[[maybe_unused]] const bool kStaticsReset = engine::Statics::OnReset([] { MissionMenuHooks::Reset(); });
}  // namespace

}  // namespace Menu::Race
