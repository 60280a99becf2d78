/*
 * Registers the tutorial's and the story's component types with GameFeatures under text names, and
 * connects the story to the game core. RegisterTutorialFeature is the one entry point: it adds
 * steps, pointers, restores and story types, calls the helper for part tutorials and hints, and
 * then passes on a hook and two state reports. StoryHost lets the core drive the story as a plain
 * engine::Component, without knowing its class.
 */
#include "tutorial/TutorialModule.h"

#include <memory>

#include "core/GameCore.h"
#include "core/GameFeatures.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hook.h"
#include "tutorial/PointAt.h"
#include "tutorial/RaceStartRadudera.h"
#include "tutorial/TutorialSteps.h"
#include "tutorial/hints/HelperWindow.h"
#include "tutorial/parts/InteractiveService.h"
#include "tutorial/parts/StepTutorialBase.h"
#include "tutorial/story/StepStoryEpisode.h"
#include "tutorial/story/Story.h"
#include "tutorial/story/StoryEvents.h"

namespace {
/// Finds and starts the story on its template's root for the game core.
class StoryHost : public IStoryHost {
 public:
  // Null when root has no Story. The methods below static_cast their argument without a runtime
  // check, so they must be given a component that really is a Story, such as the one returned
  // here.
  engine::Component* Find(engine::GameObject& root) override { return root.GetComponent<Menu::Story::Story>(); }
  int Campaign(engine::Component& story) override { return static_cast<Menu::Story::Story&>(story).campaign; }
  void Init(engine::Component& story) override { static_cast<Menu::Story::Story&>(story).Init(); }
  bool IsLineOnScreen(engine::Component& story) override {
    // A line counts as on screen exactly while the story reports an active dialogue.
    return static_cast<Menu::Story::Story&>(story).IsActiveDialogue();
  }
};

/// The one-time part tutorials, their steps, and the menu's hint widgets.
void RegisterPartTutorialsAndHints(GameFeatures& f) {
  namespace I = Menu::Interactive;
  // The text repeats the full type name although the code uses the alias I. The compiler can't
  // compare the two, so a renamed type needs a decision about its text as well.
  f.Component<I::ShopMarathonePartTutorial>("Menu::Interactive::ShopMarathonePartTutorial");
  f.Component<I::QuestPartTutorial>("Menu::Interactive::QuestPartTutorial");
  f.Component<I::FriendPartTutorial>("Menu::Interactive::FriendPartTutorial");
  f.Component<I::LobbyHeroPartTutorial>("Menu::Interactive::LobbyHeroPartTutorial");
  f.Component<I::MarathonePartTutorial>("Menu::Interactive::MarathonePartTutorial");
  f.Component<I::HeroOpenedPartTutorial>("Menu::Interactive::HeroOpenedPartTutorial");
  f.Component<I::HeroicPartTutorial>("Menu::Interactive::HeroicPartTutorial");
  f.Component<I::TournamentPartTutor>("Menu::Interactive::TournamentPartTutor");
  // This step lives in Menu::PartTutorial, outside the alias I, and is therefore written in full.
  f.Component<Menu::PartTutorial::SimpleTutorialStep>("Menu::PartTutorial::SimpleTutorialStep");
  f.Component<Menu::Story::StepStoryEpisode>("Menu::Story::StepStoryEpisode");
  namespace T = Menu::Tutorial;
  f.Component<T::HelperWindow>("Menu::Tutorial::HelperWindow");
  f.Component<T::CRHComp1Mission1>("Menu::Tutorial::CRHComp1Mission1");
  f.Component<T::CRHComp1Mission2>("Menu::Tutorial::CRHComp1Mission2");
  f.Component<T::CRHComp1Mission3>("Menu::Tutorial::CRHComp1Mission3");
  // HelperSkipCanv and SleepHelper are global types, so their names have no prefix.
  f.Component<HelperSkipCanv>("HelperSkipCanv");
  f.Component<T::Teacher>("Menu::Tutorial::Teacher");
  f.Component<SleepHelper>("SleepHelper");
}
}  // namespace

void RegisterTutorialFeature(GameFeatures& f) {
  namespace T = Menu::Tutorial;
  // The nested namespace is part of the name here, as it is for the Tamok step below.
  f.Component<T::Radudera::RaceStartRadudera>("Menu::Tutorial::Radudera::RaceStartRadudera");
  f.Component<T::Radudera::RaduderaEmptyStep>("Menu::Tutorial::Radudera::RaduderaEmptyStep");
  f.Component<T::Radudera::LobbyCompanyStep>("Menu::Tutorial::Radudera::LobbyCompanyStep");
  f.Component<T::JustwaitStep>("Menu::Tutorial::JustwaitStep");
  f.Component<T::CloseBuildStep>("Menu::Tutorial::CloseBuildStep");
  f.Component<T::Tamok::WinRewardStep>("Menu::Tutorial::Tamok::WinRewardStep");
  f.Component<T::NewSkinStep>("Menu::Tutorial::NewSkinStep");
  f.Component<T::NewSwampCompanyStep>("Menu::Tutorial::NewSwampCompanyStep");
  f.Component<T::TakeNewCarStep>("Menu::Tutorial::TakeNewCarStep");
  f.Component<T::ToGarageStep>("Menu::Tutorial::ToGarageStep");
  f.Component<T::ToQuestStep>("Menu::Tutorial::ToQuestStep");
  f.Component<T::SelectSkinStep>("Menu::Tutorial::SelectSkinStep");
  // Registered under its bare name although the type is in Menu::Tutorial, unlike the steps around
  // it. Adding the prefix for uniformity would change the name under which it is known.
  f.Component<T::WorkspaceOpenRestoreStep>("WorkspaceOpenRestoreStep");
  f.Component<T::SkiperStageStep>("Menu::Tutorial::SkiperStageStep");
  f.Component<T::PointerOnView>("Menu::Tutorial::PointerOnView");
  // PointerOnView above looks for this component on its child arrows: an arrow whose PointAt finds
  // no target gives way to a later arrow of the same screen.
  f.Component<T::PointAt>("Menu::Tutorial::PointAt");
  f.Component<T::TutorialRaceRules>("Menu::Tutorial::TutorialRaceRules");
  // This restore and LearnNewCompanyStepRestore move the tutorial on directly; the second picks
  // stage 7 once the Swamp class is opened and stage 8 once Snow is.
  f.Component<WinStepRestore>("WinStepRestore");
  f.Component<LearnNewCompanyStepRestore>("LearnNewCompanyStepRestore");
  // This restore and the next two supply an IsStageDone test read from the player's progress: a
  // built part, a worn skin on a car with stars, or a level with at least one star. The stage is
  // passed only if the test holds.
  f.Component<BuiltPartStageRestore>("BuiltPartStageRestore");
  f.Component<WornSkinStageRestore>("WornSkinStageRestore");
  f.Component<PassedLevelStageRestore>("PassedLevelStageRestore");

  namespace S = Menu::Story;
  // StoryHost::Find looks for this type on the root object it is given.
  f.Component<S::Story>("Menu::Story::Story");
  f.Component<S::Episode>("Menu::Story::Episode");
  f.Component<S::Dialogue>("Menu::Story::Dialogue");
  f.Component<S::DPerson>("Menu::Story::DPerson");
  f.Component<S::DSideController>("Menu::Story::DSideController");
  // Another bare name for a namespaced type; the other story types here carry their full path.
  f.Component<S::DialogueAnimation>("DialogueAnimation");
  // From here to NewHeroOpenedEvent come the story's event types. Each is a separate component
  // type, so a new event needs its own line here.
  f.Component<S::SkipEvent>("Menu::Story::SkipEvent");
  f.Component<S::TournamentFirstOpenEvent>("Menu::Story::TournamentFirstOpenEvent");
  f.Component<S::ShopTabOpenedEvent>("Menu::Story::ShopTabOpenedEvent");
  f.Component<S::LobbyLoadedEvent>("Menu::Story::LobbyLoadedEvent");
  f.Component<S::OnRaceFinishEvent>("Menu::Story::OnRaceFinishEvent");
  f.Component<S::ChestClosedEvent>("Menu::Story::ChestClosedEvent");
  f.Component<S::ClickChestTakedBtnEvent>("Menu::Story::ClickChestTakedBtnEvent");
  f.Component<S::ClickContinueBtnEvent>("Menu::Story::ClickContinueBtnEvent");
  f.Component<S::ClickOnCampaignMissionEvent>("Menu::Story::ClickOnCampaignMissionEvent");
  f.Component<S::ClickHeroicBtnEvent>("Menu::Story::ClickHeroicBtnEvent");
  f.Component<S::HeroicOpenedEvent>("Menu::Story::HeroicOpenedEvent");
  f.Component<S::ClickFriendTabBtnFriendEvent>("Menu::Story::ClickFriendTabBtnFriendEvent");
  f.Component<S::ClickGetGiftBtnFriendEvent>("Menu::Story::ClickGetGiftBtnFriendEvent");
  f.Component<S::ClickInviteBtnFriendEvent>("Menu::Story::ClickInviteBtnFriendEvent");
  f.Component<S::ClickStartBtnMarathoneEvent>("Menu::Story::ClickStartBtnMarathoneEvent");
  f.Component<S::ClickShopBtnMarathoneEvent>("Menu::Story::ClickShopBtnMarathoneEvent");
  f.Component<S::MarathoneOpenedEvent>("Menu::Story::MarathoneOpenedEvent");
  f.Component<S::ClickTakeBtnQuestEvent>("Menu::Story::ClickTakeBtnQuestEvent");
  f.Component<S::MarathoneAfterWinEvent>("Menu::Story::MarathoneAfterWinEvent");
  f.Component<S::NewHeroOpenedEvent>("Menu::Story::NewHeroOpenedEvent");
  // The helper works on the same f, so one call of RegisterTutorialFeature covers its types too.
  RegisterPartTutorialsAndHints(f);
  // The host is created when the lambda runs, not when it is passed in. It captures nothing, so it
  // doesn't depend on f or on this function's locals still existing, and the shared pointer hands
  // ownership to the hook.
  f.Hook([] { engine::Hook<IStoryHost>::Install(std::make_shared<StoryHost>()); });
  // The report functions are passed by address and not called here, so registration itself reads
  // no story state.
  f.Report("story", &S::Story::StateReport);
  // InteractiveService is not registered as a component in this module; it takes part only through
  // this report.
  f.Report("partTutorial", &Menu::Interactive::InteractiveService::StateReport);
}
