/*
 * Registers the level-up and invitation-reward popups as components, each under its qualified
 * class name.
 */
#include "social/rewards/RewardsModule.h"

#include "core/GameFeatures.h"
#include "social/rewards/PendingRewardPopups.h"

void RegisterRewardsFeature(GameFeatures& f) {
  f.Component<PopupLevelUpView>("PopupLevelUpView");
  f.Component<Menu::PopupShare::PopupShareRewardView>("Menu::PopupShare::PopupShareRewardView");
}
