// The story's trigger events find the quests view's reward take and the new-content popup's
// heroic content on the shipped menu, through the adapter the game installs.
#include <gtest/gtest.h>

#include <memory>

#include "app/ServiceAdapters.h"
#include "core/GameFeatures.h"
#include "engine/core/Hook.h"
#include "engine/io/Prefs.h"
#include "modes/quests/TextQuestView.h"
#include "modes/seasonal/PopupOpenNewContent.h"
#include "support/menu/GameMenuFixture.h"
#include "tutorial/story/StoryEvents.h"

namespace {

using Menu::ViewType;
using Menu::Story::ScreenEvent;

class StoryAdaptersTest : public menutest::GameMenuFixture {
 protected:
  void SetUp() override {
    GameMenuFixture::SetUp();
    // Cleared before the menu loads, so that it starts without values stored earlier.
    engine::Prefs::DeleteAll();
    SetProfile(30, "Tester", "de");
    LoadMenu();
    GameFeatures f;
    // Registering only collects install functions in f. The hook that Screens() reads is filled
    // when the loop below calls them.
    RegisterStoryScreenHooks(f);
    for (const auto& install : f.Hooks()) install();
  }
  Menu::Story::StoryScreens& Screens() { return engine::Hook<Menu::Story::StoryScreens>::Get(); }
  // Builds a one-time loot row of type GameProgress, where subId selects the content, and opens
  // the popup with it. The frames let the window open before a test asks about it.
  void OpenNewContent(int32_t subId) {
    Menu::Static::CompaignLootOnce row(8, 5, nullptr);
    row.resType = Menu::ResType::GameProgress;
    row.subId = subId;
    auto open = std::make_shared<Menu::NewContent::PopupOpenNewContentOpenInfo>();
    open->openContentData = row;
    ui->OpenWindow(ViewType::PopupOpenNewContent, open);
    Frames(2);
  }
};

TEST_F(StoryAdaptersTest, TheQuestTriggerListensToTheQuestsViewsRewardTake) {
  auto* view = dynamic_cast<Menu::TextQuest::TextQuestView*>(ui->GetViewController(ViewType::TextQuest));
  ASSERT_NE(view, nullptr) << "the menu holds the quests view";
  const Menu::Story::ScreenEventRef ref = Screens().Find(ViewType::TextQuest, ScreenEvent::QuestRewardTaken);
  // Compares addresses: the trigger must be given the view's own event, since a listener added to
  // a copy would never hear it.
  EXPECT_EQ(ref.safe, &view->OnTakeQuestReward);
  EXPECT_FALSE(Screens().Find(ViewType::Lobby, ScreenEvent::QuestRewardTaken)) << "the lobby is no quests view";
}

// Walks through three states: popup closed, open with other content, open with the heroic one.
// Only the last may answer true, so being open is not enough.
TEST_F(StoryAdaptersTest, TheNewHeroTriggerSeesOnlyAnOpenPopupShowingTheHeroicContent) {
  EXPECT_FALSE(Screens().NewContentShowsHeroic()) << "the popup is closed";
  OpenNewContent(12);  // friends
  EXPECT_FALSE(Screens().NewContentShowsHeroic());
  ui->CloseWindow(ViewType::PopupOpenNewContent, false);
  Frames(60);          // the closing animation
  OpenNewContent(11);  // the heroic campaign
  EXPECT_TRUE(Screens().NewContentShowsHeroic());
}

}  // namespace
