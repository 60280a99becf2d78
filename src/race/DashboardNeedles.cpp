/*
 * Gives the dashboard's needle widgets operations that do nothing but pass their name to one
 * shared log helper.
 */
#include "race/DashboardNeedles.h"

#include "core/Logger.h"


namespace {
void NotDrawn(const char* what) {
  // One flag serves all five operations, so only the first call among them is logged.
  static bool told = false;
  if (told) return;
  told = true;
  Logger::Log("The dashboard's dials are not drawn yet (", what, " does nothing)");
}
}  // namespace

void RPMRotateUi::Init() { NotDrawn("RPMRotateUi::Init"); }
void RPMRotateUi::SetValue(float) { NotDrawn("RPMRotateUi::SetValue"); }
void RPMBoostAnimation::Init(float, float, float, float, engine::Image*) { NotDrawn("RPMBoostAnimation::Init"); }
void RPMBoostAnimation::StartAnimate() { NotDrawn("RPMBoostAnimation::StartAnimate"); }
void RPMBoostAnimation::SetShadowPos(float, int) { NotDrawn("RPMBoostAnimation::SetShadowPos"); }

