// Start-up from scene 0 with the scripted server side.
#include "flow/Loader.h"

#include <gtest/gtest.h>

#include "core/GameCore.h"
#include "core/GameSettings.h"
#include "core/Localizer.h"
#include "core/ScreenLoader.h"
#include "core/SplashScreen.h"
#include "core/SystemLanguage.h"
#include "engine/core/GameObject.h"
#include "engine/io/Prefs.h"
#include "engine/platform/Application.h"
#include "publisher/DarvAds.h"
#include "publisher/DarvExtra.h"
#include "support/core/StartupFixture.h"
#include "ui/LanguageLoaderPopup.h"
#include "ui/TermsPolicyView.h"

using testsupport::StartupFixture;

namespace {

// Gives null both when scene 0 has no such object and when the object lacks the component, so a
// caller that goes straight through the pointer needs a booted loader.
Loader* FindLoader() {
  auto* g = engine::GameObject::Find("Loader");
  return g ? g->GetComponent<Loader>() : nullptr;
}

// The clone suffix is part of the name searched for, so null means that no terms view has been
// instantiated. The stored-consent test uses that as its proof that the terms were skipped.
Menu::TermsPolicyView* FindTerms() {
  auto* g = engine::GameObject::Find("TermsOfUse(Clone)");
  return g ? g->GetComponent<Menu::TermsPolicyView>() : nullptr;
}

Menu::LanguageLoaderPopup* FindPopup() {
  auto* g = engine::GameObject::Find("LanguagePopup(Clone)");
  return g ? g->GetComponent<Menu::LanguageLoaderPopup>() : nullptr;
}

class LoaderTest : public StartupFixture {
 protected:
  // Without a loading screen this gives -1, so a test that expects a value such as 10 fails on the
  // comparison and does not crash on a null pointer.
  int Target() { return ScreenLoader::Instance() ? ScreenLoader::Instance()->Target() : -1; }
  /// Consent stored, boot, and run until the login has been sent.
  void BootToLogin() {
    // Consent has to be stored before the boot, because a boot without it stops at the terms view
    // and the wait below would run out.
    engine::Prefs::SetInt(kTermsOfUseKey, 1);
    BootLoader();
    // The wait ends as soon as any login is recorded. A test that boots twice must therefore clear
    // the list first or wait for a higher count itself. A failed assertion here leaves only this
    // helper, and the calling test carries on.
    ASSERT_TRUE(Until([&] { return !backend->playerInitValues.empty(); }, 30));
  }
};

TEST_F(LoaderTest, StoredConsentSkipsTheTermsAndLogsInWithTheDeviceRecord) {
  BootToLogin();
  // The terms view's events share this prefix, so one check covers showing, both links and the
  // button.
  EXPECT_FALSE(HasEventWithPrefix("loader0_"));
  EXPECT_EQ(FindTerms(), nullptr);
  EXPECT_EQ(Target(), 10);
  EXPECT_EQ(backend->reinits, 1);

  // The dummy extras client's device data, in the record's key order.
  const auto& values = backend->playerInitValues.at(0);
  ASSERT_EQ(values.size(), 3u);
  EXPECT_EQ(values[0], "clien id DUMMY");
  // This is second 1700000000 of the Unix epoch written with a zero offset, in the form that the
  // time text test at the end of the file checks.
  EXPECT_EQ(values[1], "2023-11-14 22:13:20 +0000");
  // The record is compared as text, so a change in key order, spelling or number format fails here
  // even if the JSON would still mean the same.
  EXPECT_EQ(values[2],
            "{\"Bundle\":\"" + engine::Application::Identifier() + "\",\"ApkVerion\":\"" +
                engine::Application::Version() +
                "\",\"OS\":\"_DUMMY_999\",\"DeviceType\":0,\"Brand\":\"KadroDeviceDUMMY\",\"Model\":\"DUMMY\","
                "\"Language\":10,\"EStoreType\":0,\"SDKVersionFull\":\"_DUMMY_1.0.1\",\"InstallReferer\":\"Dummy test "
                "installRefferer\",\"IsGaidRND\":0,\"StoreId\":\"packageDUMMY\"}");
  EXPECT_EQ(engine::Prefs::GetString(Loader::kClientIdKey), "clien id DUMMY");

  std::vector<std::string> expected = {"loader1_darvinit", "loader2_darvlaunchok", "loader3_androidlogin",
                                       "loader4_darvinitok"};
  // The whole list is compared, so an additional, missing or reordered event fails too. The
  // consent test compares only the first five, because start-up goes on logging after them.
  EXPECT_EQ(Events(), expected);
}

TEST_F(LoaderTest, WithoutConsentTheTermsViewHoldsStartUpUntilOk) {
  BootLoader();
  auto* terms = FindTerms();
  ASSERT_NE(terms, nullptr);
  EXPECT_TRUE(terms->IsOpen());
  // Frames pass with no answer to show that neither time nor frame count lets start-up past the
  // terms: no login is sent and the ads kit does not exist yet.
  runtime->RunFrames(120);
  EXPECT_TRUE(backend->playerInitValues.empty());
  EXPECT_FALSE(DarvAds::get());

  terms->PrivacyPolicyClick();
  terms->TermsOfUseClick();
  terms->OnOkClick();
  terms->OnOkClick();  // a second press starts nothing twice
  EXPECT_FALSE(terms->IsOpen());
  EXPECT_EQ(engine::Prefs::GetInt(kTermsOfUseKey), 1);
  ASSERT_TRUE(Until([&] { return !backend->playerInitValues.empty(); }, 30));
  // The wait stops at the first login, so these frames give a second one, caused by the repeated
  // press, time to appear before the count is checked.
  runtime->RunFrames(5);
  EXPECT_EQ(backend->playerInitValues.size(), 1u);
  ASSERT_EQ(openedUrls.size(), 2u);
  auto events = Events();
  // Checked before the copy below, since taking five elements from a shorter list would read past
  // its end.
  ASSERT_GE(events.size(), 5u);
  std::vector<std::string> head(events.begin(), events.begin() + 5);
  std::vector<std::string> expected = {"loader0_terms_show", "loader0_terms_clickprivacyurl",
                                       "loader0_clickterms_termsurl", "loader0_terms_ok", "loader1_darvinit"};
  EXPECT_EQ(head, expected);
}

// Follows the target through 10 at the login, 40 once the login is answered, 51 once the user data
// is in, and at least 55 when scene 1 is active. The last check is a lower bound because progress
// may already have moved on.
TEST_F(LoaderTest, ProgressRunsThroughItsStartUpValuesToTheMenu) {
  BootToLogin();
  EXPECT_EQ(Target(), 10);
  backend->AnswerPlayerInit();
  EXPECT_EQ(Target(), 40);
  EXPECT_EQ(backend->userDataRequests, 1);
  // An English device needs no language popup; the first-run tutorial starts.
  EXPECT_EQ(FindPopup(), nullptr);
  ASSERT_NE(GameCore::Instance()->GetTutorial(), nullptr);
  // Past stage 0 the tutorial does not take over the next scene.
  GameCore::Instance()->GetTutorial()->stageIterator = 1;
  backend->AnswerUserData();  // data and tables in: loading ends at once
  EXPECT_EQ(Target(), 51);
  EXPECT_TRUE(HasEvent("loaderD_end"));
  ASSERT_TRUE(Until([&] { return runtime->Scenes().ActiveSceneIndex() == 1; }, 600));
  EXPECT_GE(Target(), 55);
  EXPECT_TRUE(ScreenLoader::Instance()->StartScreen()->SceneChangeTriggered());
}

TEST_F(LoaderTest, FirstRunRaceTutorialAtStageZeroKeepsProgressAndSendsTheGameToTheRace) {
  BootToLogin();
  backend->AnswerPlayerInit();
  auto* tutorial = GameCore::Instance()->GetTutorial();
  ASSERT_NE(tutorial, nullptr);
  ASSERT_EQ(tutorial->Stage(), 0);
  // Start-up holds at the hand-off; the tutorial's race start names the race scene and fills
  // the bar to 51 itself, so the race scene, not the menu, is the first to load.
  std::vector<int> loaded;
  // The order of loads is recorded because looking only at the active scene at the end would miss
  // a menu that loaded first and was then replaced by the race.
  runtime->Scenes().sceneLoaded.Add([&](int index) { loaded.push_back(index); });
  backend->AnswerUserData();
  ASSERT_TRUE(Until([&] { return !loaded.empty(); }, 600));
  EXPECT_EQ(loaded.front(), 2);
  EXPECT_TRUE(HasEventWithPrefix("loader6_hardtutorcar_"));
}

// The system language, the saved record and the migrated flag are the inputs. The popup and
// tutorial flags are the expected results once the login is answered.
struct LanguageCase {
  // Becomes the suffix of the generated test name, so it may hold only letters, digits and
  // underscores and must be unique among the cases.
  const char* name;
  SystemLanguage system;
  const char* savedExtra;  // settings record the server holds ("" for none)
  bool migrated;
  bool popup;
  bool tutorial;
};

class LoaderLanguageTest : public LoaderTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(LoaderLanguageTest, PopupAndTutorialFollowTheStartUpConditions) {
  const auto& c = GetParam();
  OverrideSystemLanguage(c.system);
  BootToLogin();
  // Read after the login is sent but before it is answered, because the answer is what makes
  // start-up decide on the popup and the tutorial.
  GameSettings::ReadServerRecord(c.savedExtra);
  PlayerInitResult r;
  r.isMigrateUser = c.migrated;
  backend->AnswerPlayerInit(r);
  EXPECT_EQ(FindPopup() != nullptr, c.popup);
  EXPECT_EQ(HasEvent("loader7_langpopup_Non"), c.popup);
  EXPECT_EQ(GameCore::Instance()->GetTutorial() != nullptr, c.tutorial);
  // The loading event does not depend on the popup. In the unmapped language case it is expected
  // although no tutorial exists yet, since the open popup holds the tutorial back. The search for
  // "true" picks out the one record that marks the tutorial complete.
  EXPECT_EQ(HasEvent("loader6_hardtutor_loading"),
            !c.migrated && std::string(c.savedExtra).find("true") == std::string::npos);
}

// The popup needs four things together: a system language without a mapping, no saved language, an
// unfinished tutorial and a player who was not migrated. The second case meets them all, and each
// of the others breaks one.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoaderLanguageTest,
    ::testing::Values(LanguageCase{"mapped_system_language", SystemLanguage::Russian, "", false, false, true},
                      LanguageCase{"unmapped_system_language", SystemLanguage::Japanese, "", false, true, false},
                      LanguageCase{"tutorial_done_no_language", SystemLanguage::Japanese,
                                   "{\"language\":-1,\"isHardTutorialComplete\":true}", false, false, false},
                      LanguageCase{"migrated_player", SystemLanguage::Japanese, "", true, false, false},
                      LanguageCase{"saved_language", SystemLanguage::Japanese, "{\"language\":2}", false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoaderTest, UserDataThatArrivesWhileThePopupIsOpenWaitsForTheLanguage) {
  OverrideSystemLanguage(SystemLanguage::Japanese);
  BootToLogin();
  backend->AnswerPlayerInit();
  auto* popup = FindPopup();
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->IsOpen());
  backend->AnswerUserData();
  runtime->RunFrames(60);
  // The answer has arrived, yet progress stays at its value from before the user data, because the
  // end of loading also waits for the language.
  EXPECT_EQ(Target(), 40);
  EXPECT_FALSE(HasEvent("loaderD_end"));

  popup->Close();  // cannot be dismissed without a choice
  EXPECT_TRUE(popup->IsOpen());
  popup->SelectLanguageClick(Localizer::Lang::RU);
  popup->ApplayChangedClick();
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_EQ(GameSettings::gameSettingSaves.language, Localizer::Lang::RU);
  EXPECT_EQ(Localizer::currentLanguageType, Localizer::Lang::RU);
  EXPECT_EQ(engine::Prefs::GetInt(kLanguageChosenKey), 1);
  EXPECT_TRUE(HasEvent("loader7_changelang_RU"));
  ASSERT_NE(GameCore::Instance()->GetTutorial(), nullptr);
  // The end that was held back comes on the next frame, so the tutorial has to be past stage 0
  // before that frame runs.
  GameCore::Instance()->GetTutorial()->stageIterator = 1;
  runtime->RunFrames(1);
  EXPECT_TRUE(HasEvent("loaderD_end"));
  EXPECT_GE(Target(), 51);
}

// A server error (412, 417) at start-up still calls back and start-up goes on, but nothing would
// ever move it on again: the error message's button begins again with the login, once for each
// error, and neither the user data nor the first tutorial is asked for twice.
TEST_F(LoaderTest, AServerErrorAtStartUpOffersToBeginAgainWithTheLogin) {
  BootToLogin();
  ASSERT_EQ(backend->playerInitValues.size(), 1u);
  PlayerInitResult refused;
  refused.loggedIn = false;
  backend->AnswerPlayerInit(refused);
  EXPECT_EQ(backend->restartOffers, 1);
  EXPECT_EQ(backend->userDataRequests, 1) << "start-up goes on; the user data waits for a login";
  EXPECT_EQ(GameCore::Instance()->GetTutorial(), nullptr) << "no tutorial before the settings record has come";

  backend->restartButton();
  ASSERT_EQ(backend->playerInitValues.size(), 2u);
  // The client id and the device record are compared, but not the element between them: it is the
  // local time text, which may differ from one login to the next.
  EXPECT_EQ(backend->playerInitValues[1][0], backend->playerInitValues[0][0]) << "the same client id";
  EXPECT_EQ(backend->playerInitValues[1][2], backend->playerInitValues[0][2]) << "the same device record";
  backend->AnswerPlayerInit();
  EXPECT_EQ(backend->restartOffers, 1);
  EXPECT_EQ(backend->userDataRequests, 1) << "the waiting request goes out now";
  TutorialBase* tutorial = GameCore::Instance()->GetTutorial();
  ASSERT_NE(tutorial, nullptr) << "a new player's first tutorial, once the login worked";

  // The user data is refused in turn: its message's button begins again too.
  backend->AnswerUserData(false);
  EXPECT_EQ(backend->restartOffers, 2);
  // Refused user data must not count as loaded, so frames are run to show that no later update
  // ends the loading.
  runtime->RunFrames(30);
  EXPECT_FALSE(HasEvent("loaderD_end"));
  backend->restartButton();
  ASSERT_EQ(backend->playerInitValues.size(), 3u);
  backend->AnswerPlayerInit();
  EXPECT_EQ(backend->userDataRequests, 2);
  EXPECT_EQ(GameCore::Instance()->GetTutorial(), tutorial) << "the first tutorial is not started twice";
  GameCore::Instance()->GetTutorial()->stageIterator = 1;
  backend->AnswerUserData();
  EXPECT_TRUE(HasEvent("loaderD_end"));
  EXPECT_EQ(Target(), 51);
}

TEST_F(LoaderTest, OutdatedBuildStopsWithTheStorePage) {
  BootToLogin();
  PlayerInitResult r;
  r.isVersionInvalid = true;
  backend->AnswerPlayerInit(r);
  EXPECT_EQ(backend->newVersionMessages, 1);
  EXPECT_EQ(backend->userDataRequests, 0);
  EXPECT_TRUE(HasEvent("loader5_oldversiondetected"));
  EXPECT_EQ(FindLoader()->CurrentState(), Loader::State::Stopped);
  backend->storeButton();
  ASSERT_EQ(openedUrls.size(), 1u);
  EXPECT_EQ(openedUrls[0], "market://details?id=" + engine::Application::Identifier());
  // Opening the store page does not set start-up going again: after more frames the target is
  // still the 10 of the login.
  runtime->RunFrames(60);
  EXPECT_EQ(Target(), 10);
}

TEST_F(LoaderTest, ReloadingSceneZeroReplacesThePersistentManagersAndKeepsTheKit) {
  BootToLogin();
  // These references turn false when their object is destroyed, which a raw pointer cannot show.
  engine::Ref<GameCore> oldCore(GameCore::Instance());
  engine::Ref<ScreenLoader> oldScreen(ScreenLoader::Instance());
  auto* kit = DarvAds::get();
  // Consent is still stored from the first boot. The helper that waits for a login is not used
  // here, as the first login is still in the list and it would return at once.
  BootLoader();
  ASSERT_TRUE(Until([&] { return backend->playerInitValues.size() == 2; }, 30));
  EXPECT_FALSE(oldCore);
  EXPECT_FALSE(oldScreen);
  EXPECT_NE(GameCore::Instance(), nullptr);
  EXPECT_NE(ScreenLoader::Instance(), nullptr);
  EXPECT_EQ(DarvAds::get(), kit);
  // One of each persistent manager: loading screen, transport, game core and overlay.
  EXPECT_EQ(engine::GameObject::FindObjectsWithTag("Initgame").size(), 4u);
  int launches = 0;
  for (auto& e : Events()) launches += e == "loader2_darvlaunchok";
  // The event log spans both boots, so a single launch event shows that the second boot reused the
  // kit and did not start it again.
  EXPECT_EQ(launches, 1);
}

TEST_F(LoaderTest, ClientIdIsStoredOnlyWhenTheStoredTextLacksIt) {
  struct Case {
    const char* stored;  // nullptr: absent
    const char* expected;
  } cases[] = {{nullptr, "clien id DUMMY"},
               {"old id", "clien id DUMMY"},
               {"[clien id DUMMY, older]", "[clien id DUMMY, older]"}};
  for (auto& c : cases) {
    engine::Prefs::DeleteKey(Loader::kClientIdKey);
    if (c.stored) engine::Prefs::SetString(Loader::kClientIdKey, c.stored);
    BootToLogin();
    EXPECT_EQ(engine::Prefs::GetString(Loader::kClientIdKey), c.expected) << (c.stored ? c.stored : "absent");
    // Without this the next round's boot helper would see the old login and return before the new
    // boot had stored anything.
    backend->playerInitValues.clear();
  }
}

TEST(LoaderTime, LocalTimeTextCarriesTheSignedOffset) {
  // The first time is 14:07:09 UTC. With an offset of -19800 seconds it becomes 08:37:09 and
  // "-0530", so hours and minutes are written without their own signs. The offset of -60 has zero
  // whole hours and still needs the minus, so the sign cannot be taken from the hour part. It also
  // moves the date back a day.
  struct Case {
    int64_t utcMs;
    int32_t offsetSeconds;
    const char* text;
  } cases[] = {
      {1709647629000, 3 * 3600, "2024-03-05 17:07:09 +0300"},
      {1709647629000, 0, "2024-03-05 14:07:09 +0000"},
      {1709647629000, -(5 * 3600 + 30 * 60), "2024-03-05 08:37:09 -0530"},
      {1709596800000, -60, "2024-03-04 23:59:00 -0001"},
      {0, 14 * 3600, "1970-01-01 14:00:00 +1400"},
  };
  for (auto& c : cases) {
    engine::Clock::Set(std::make_shared<engine::ManualClock>(c.utcMs, c.offsetSeconds));
    EXPECT_EQ(Loader::TimeZoneUtc(), c.text);
  }
  // The clock is global, so the last case's time must not stay in force for the tests that follow.
  engine::Clock::Set(nullptr);
}

}  // namespace
