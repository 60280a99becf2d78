/*
 * Registers the win and lose views and the win contents as components, each under its full type
 * name, the same string its widget table carries.
 */
#include "modes/results/ResultsModule.h"

#include "core/GameFeatures.h"
#include "modes/results/LooseRewardView.h"
#include "modes/results/WinRewardView.h"

void RegisterResultsFeature(GameFeatures& f) {
  f.Component<Menu::Reward::WinRewardView>("Menu::Reward::WinRewardView");
  f.Component<Menu::Reward::WinRewardContent>("Menu::Reward::WinRewardContent");
  f.Component<Menu::Reward::WinRewardRankContent>("Menu::Reward::WinRewardRankContent");
  f.Component<Menu::Reward::LooseRewardView>("Menu::Reward::LooseRewardView");
}
