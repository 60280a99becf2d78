#include "tutorial/TutorialModule.h"

#include "core/GameFeatures.h"
#include "tutorial/RaceStartRadudera.h"
#include "tutorial/TutorialSteps.h"

void RegisterTutorialFeature(GameFeatures& f) {
  namespace T = Menu::Tutorial;
  f.Component<T::Radudera::RaceStartRadudera>("Menu::Tutorial::Radudera::RaceStartRadudera");
  f.Component<T::Radudera::RaduderaEmptyStep>("Menu::Tutorial::Radudera::RaduderaEmptyStep");
  f.Component<T::Radudera::LobbyCompanyStep>("Menu::Tutorial::Radudera::LobbyCompanyStep");
  f.Component<T::JustwaitStep>("Menu::Tutorial::JustwaitStep");
  f.Component<T::CloseBuildStep>("Menu::Tutorial::CloseBuildStep");
  f.Component<T::Tamok::WinRewardStep>("Menu::Tutorial::Tamok::WinRewardStep");
  f.Component<T::NewSkinStep>("Menu::Tutorial::NewSkinStep");
  f.Component<T::NewSwampCompanyStep>("Menu::Tutorial::NewSwampCompanyStep");
  f.Component<T::ToGarageStep>("Menu::Tutorial::ToGarageStep");
  f.Component<T::ToQuestStep>("Menu::Tutorial::ToQuestStep");
  f.Component<T::SelectSkinStep>("Menu::Tutorial::SelectSkinStep");
  f.Component<T::WorkspaceOpenRestoreStep>("WorkspaceOpenRestoreStep");
  f.Component<T::SkiperStageStep>("Menu::Tutorial::SkiperStageStep");
  f.Component<T::PointerOnView>("Menu::Tutorial::PointerOnView");
  f.Component<T::TutorialRaceRules>("Menu::Tutorial::TutorialRaceRules");
  f.Component<WinStepRestore>("WinStepRestore");
  f.Component<LearnNewCompanyStepRestore>("LearnNewCompanyStepRestore");
}
