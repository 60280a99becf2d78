// The lobby of the shipped menu over the game's data models: a tab given by the open-info, the
// once-a-run and once-a-day update prompt on the device clock, the experience bar and its
// level-up ping, the player card following the profile, and the update popup.
#include <gtest/gtest.h>

#include "core/GameSettings.h"
#include "data/CarTables.h"
#include "data/DataMoney.h"
#include "data/DataUserData.h"
#include "engine/core/GameObject.h"
#include "engine/io/Prefs.h"
#include "engine/platform/Application.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "modes/lobby/LobbyTabs.h"
#include "modes/lobby/LobbyView.h"
#include "support/menu/GameMenuFixture.h"

namespace {

using Menu::Lobby::LobbyTabType;

class LobbyTest : public menutest::GameMenuFixture {
 protected:
  void Load(int showUpdate = 0) {
    SetProfile(2, "Tester", "de", showUpdate);
    LoadMenu();
    lobby = dynamic_cast<Menu::Lobby::LobbyView*>(ui->GetViewController(Menu::ViewType::Lobby));
    ASSERT_NE(lobby, nullptr) << "the menu's lobby is the real one";
  }
  void Reopen(OpenInfoPtr info = nullptr) {
    ui->CloseWindow(Menu::ViewType::Lobby, false);
    Frames(20);
    ui->OpenWindow(Menu::ViewType::Lobby, std::move(info));
    Frames(2);
  }
  std::string Text(const char* path) const {
    auto* t = lobby->GetTransform().Find(path);
    return t ? t->GetGameObject()->GetComponent<engine::Text>()->GetText() : "<none>";
  }
  bool Active(const char* path) const {
    auto* t = lobby->GetTransform().Find(path);
    return t && t->GetGameObject()->ActiveSelf();
  }
  Menu::Lobby::LobbyView* lobby = nullptr;
};

TEST_F(LobbyTest, LobbyOpenOfTheGameTabShowsItsPageWithTheMarkerUnderIt) {
  Load();
  Reopen(std::make_shared<Menu::Lobby::LobbyOpen>(LobbyTabType::Game));
  EXPECT_TRUE(lobby->IsOpened());
  EXPECT_TRUE(Active("Pages/Game"));
  EXPECT_FALSE(Active("Pages/Home"));
  EXPECT_FALSE(Active("Pages/PVP"));
  EXPECT_TRUE(lobby->Tabs()->GetTab(LobbyTabType::Game)->IsSelected());
  EXPECT_FALSE(lobby->Tabs()->GetTab(LobbyTabType::Home)->IsSelected());
  auto* gameTab = lobby->Tabs()->GetTab(LobbyTabType::Game)->GetGameObject()->GetComponent<engine::RectTransform>();
  EXPECT_EQ(lobby->Tabs()->Arrow()->AnchoredPosition().x, gameTab->AnchoredPosition().x);
  EXPECT_EQ(lobby->GetParamAvailable(), nullptr) << "the tab request is not kept for the back chain";
}

TEST_F(LobbyTest, UpdatePromptAtMostOncePerRunAndPerDayOfDeviceTime) {
  Load(1);
  // The menu scene opened the lobby once as it started; that opening used up the run's flag.
  if (!lobby->IsOpened()) Reopen();
  EXPECT_TRUE(Active("UserInfo/NewVersion")) << "the widget shows while the option is 1";
  EXPECT_TRUE(overlay->IsNewVersionShown());
  const int32_t next = engine::Prefs::GetInt(Menu::Lobby::LobbyView::kLastOpenNewVersionSoftKey, 0);
  EXPECT_EQ(next, clock->LocalMillisecondsSince2021() / 1000 + 86400);
  overlay->MessageClick();
  ASSERT_FALSE(openedUrls.empty());
  EXPECT_EQ(openedUrls.back(), "market://details?id=" + engine::Application::Identifier());

  struct Step {
    bool newRun;
    int64_t advanceSeconds;
    bool shown;
  } steps[] = {
      {false, 0, false},               // the second opening of the run
      {true, 3600, false},             // a new run an hour later: not a day yet
      {true, 86400 - 3600 + 1, true},  // just past a day after the prompt
      {false, 86400 * 2, false},       // the same run: once per run
  };
  for (const auto& s : steps) {
    overlay->CloseMessage();
    if (s.newRun) GameSettings::gameSessionData = GameSessionData{};
    clock->Advance(s.advanceSeconds * 1000);
    Reopen();
    EXPECT_EQ(overlay->IsMessageShown() && overlay->IsNewVersionShown(), s.shown)
        << "after " << s.advanceSeconds << " s, new run " << s.newRun;
  }
}

TEST_F(LobbyTest, NoWidgetAndNoPromptWithTheOptionOff) {
  Load(0);
  if (!lobby->IsOpened()) Reopen();
  EXPECT_FALSE(Active("UserInfo/NewVersion"));
  EXPECT_FALSE(overlay->IsNewVersionShown());
  EXPECT_FALSE(engine::Prefs::HasKey(Menu::Lobby::LobbyView::kLastOpenNewVersionSoftKey));
  EXPECT_TRUE(GameSettings::gameSessionData.IsNewVersionPopupOpen()) << "the first opening used the run's flag";
}

TEST_F(LobbyTest, ExperienceBarAndTheLevelUpPing) {
  Load();
  auto* table = dm->userUpDatabase.get();
  auto* money = dm->GetDataModel<DataMoney>();
  auto* me = dm->GetDataModel<DataUserData>()->Myself();
  auto* bar = lobby->GetTransform().Find("UserInfo/XpBar/Fill")->GetGameObject()->GetComponent<engine::Image>();
  table->userUpDataSettings = {{1, 30, 30, 100}, {2, 30, 30, 200}, {3, 30, 30, 0}};
  struct Case {
    int level, xp;
    float fill;
    int pings;
  } cases[] = {
      {2, 100, 0.5f, 0},  // half of the level's 200
      {2, 200, 1, 1},     // exactly the requirement: full and one ping
      {3, 50, 1, 0},      // a requirement of 0: full, no division, no ping
      {4, 50, 1, 0},      // past the table
      {0, 50, 1, 0},      // no level yet
  };
  for (const auto& c : cases) {
    me->SetLevel(c.level);
    money->SetXpCurrent(-1);
    const int before = Sent("/userdata/redalert");
    money->SetXpCurrent(c.xp);  // the card follows the experience
    Frames(2);
    EXPECT_FLOAT_EQ(bar->FillAmount(), c.fill) << "level " << c.level << " xp " << c.xp;
    EXPECT_EQ(Sent("/userdata/redalert") - before, c.pings) << "level " << c.level << " xp " << c.xp;
  }
}

TEST_F(LobbyTest, PlayerCardFollowsTheProfile) {
  Load();
  EXPECT_EQ(Text("UserInfo/Nickname"), "Tester");
  EXPECT_EQ(Text("UserInfo/Level/Value"), "2");
  EXPECT_EQ(Text("UserInfo/Country"), "DE");
  EXPECT_EQ(Text("UserInfo/Power/Value"), "321");
  auto* me = dm->GetDataModel<DataUserData>()->Myself();
  me->SetLevel(5);
  me->SetNickName("Renamed");
  me->SetPower(999);
  EXPECT_EQ(Text("UserInfo/Level/Value"), "5");
  EXPECT_EQ(Text("UserInfo/Nickname"), "Renamed");
  EXPECT_EQ(Text("UserInfo/Power/Value"), "999");
}

TEST_F(LobbyTest, UpdateWidgetOpensItsPopupWhichUnlocksTheCardAndOpensTheStore) {
  Load(1);
  if (!lobby->IsOpened()) Reopen();
  overlay->CloseMessage();
  auto* card = lobby->GetUserInfo();
  card->OpendNewVersionPopup();
  auto* popup =
      dynamic_cast<Menu::PopupNewVersionView*>(ui->GetViewController(Menu::ViewType::PopupSoftDownloadNewVersion));
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->IsOpened());
  EXPECT_TRUE(card->IsLock());
  card->OpendNewVersionPopup();  // ignored while locked
  openedUrls.clear();
  popup->ClickGoMarket();
  EXPECT_FALSE(popup->IsOpened());
  EXPECT_FALSE(card->IsLock());
  ASSERT_EQ(openedUrls.size(), 1u);
  EXPECT_EQ(openedUrls[0].rfind("market://details?id=", 0), 0u);
}

}  // namespace
