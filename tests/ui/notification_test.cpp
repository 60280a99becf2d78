// The system-message overlay and the achievement toast strip.
#include <gtest/gtest.h>

#include "app/GameBoot.h"
#include "core/Localizer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "support/core/StartupFixture.h"
#include "ui/NotificationCanv.h"

using Menu::NotificationCanv;
using Menu::NotificationOpenInfo;
using NT = NotificationCanv::NotifyType;

namespace {

// Runs the overlay by itself, from its template and in a runtime of its own, without the game's
// startup. The helpers look paths up below the overlay's root.
class OverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The assets root and both sets of component types must be in place before the template is
    // instantiated, and the runtime must exist before any object does.
    engine::Templates::SetAssetsRoot(RACING_ASSETS_DIR);
    engine::RegisterEngineComponents();
    RegisterGameComponents();
    rt = std::make_unique<engine::Runtime>();
    root = engine::Templates::Instantiate("overlay/NotificationCanv");
    ASSERT_NE(root, nullptr);
    canv = NotificationCanv::Instance();
    ASSERT_NE(canv, nullptr);
  }
  // Reads the object's own flag, not that of its parents, so a block is judged by what the overlay
  // set on it.
  bool Active(const char* path) {
    auto* t = root->GetTransform().Find(path);
    return t && t->GetGameObject()->ActiveSelf();
  }
  std::string Label(const char* path) {
    auto* t = root->GetTransform().Find(path);
    auto* text = t ? t->GetGameObject()->GetComponent<engine::Text>() : nullptr;
    return text ? text->GetText() : "?";
  }
  engine::Button* Btn(const char* path) {
    auto* t = root->GetTransform().Find(path);
    return t ? t->GetGameObject()->GetComponent<engine::Button>() : nullptr;
  }
  // The two pointers below lead to objects living in this runtime; the fixture holds them without
  // owning them.
  std::unique_ptr<engine::Runtime> rt;
  engine::GameObject* root = nullptr;
  NotificationCanv* canv = nullptr;
};

TEST_F(OverlayTest, EachMessageKindShowsItsBlock) {
  struct Case {
    NT type;
    bool noInternet, newVersion, error, close;
  } cases[] = {
      {NT::ReloadGame, true, false, false, false},         {NT::Reconnect, true, false, false, false},
      {NT::DownloadNewVersion, false, true, false, false}, {NT::DownloadNewVersionSoft, false, true, false, true},
      {NT::TecnicalWorks, true, false, false, false},      {NT::Error, false, false, true, false},
  };
  // Nothing is hidden between the cases, so each message must also switch off the block of the one
  // before. The soft new-version message differs from the hard one by its close button alone.
  for (auto& c : cases) {
    canv->OpenMessage(std::make_shared<NotificationOpenInfo>(c.type, nullptr, "T", "D"));
    EXPECT_TRUE(Active("Message"));
    EXPECT_EQ(Active("Message/Panel/NoInternet"), c.noInternet) << static_cast<int>(c.type);
    EXPECT_EQ(Active("Message/Panel/NewVersion"), c.newVersion) << static_cast<int>(c.type);
    EXPECT_EQ(Active("Message/Panel/Error"), c.error) << static_cast<int>(c.type);
    EXPECT_EQ(Active("Message/Panel/Close"), c.close) << static_cast<int>(c.type);
    EXPECT_EQ(Btn("Message/Panel/Close")->Interactable(), c.close);
    // The texts go into the error labels whatever block shows.
    EXPECT_EQ(Label("Message/Panel/Error/Title"), "T");
    EXPECT_EQ(Label("Message/Panel/Error/Description"), "D");
  }
}

// The message's own texts come from the localisation tables in the language of the moment: the
// overlay is made before the player has chosen one.
TEST_F(OverlayTest, MessageTextsAreLocalisedWhenShown) {
  ASSERT_NE(testsupport::LoadPackageLocalisation(), nullptr);
  // The last row asks for the Error kind but checks the NoInternet label: that text is filled in
  // even while the error block is the one on display. Only the action text changes with the kind
  // there.
  struct Case {
    Localizer::Lang lang;
    NT type;
    const char* label;
    const char* key;
    const char* action;
  } cases[] = {
      {Localizer::Lang::EN, NT::Reconnect, "Message/Panel/NoInternet", "sys_recon_desc", "sys_recon_button"},
      {Localizer::Lang::FR, NT::Reconnect, "Message/Panel/NoInternet", "sys_recon_desc", "sys_recon_button"},
      {Localizer::Lang::PL, NT::DownloadNewVersion, "Message/Panel/NewVersion", "sys_newversion_desc",
       "sys_newversion_button"},
      {Localizer::Lang::GR, NT::Error, "Message/Panel/NoInternet", "sys_recon_desc", "sys_msg_ok"},
  };
  for (auto& c : cases) {
    // The language changes after the overlay was made, so texts looked up once at creation would
    // be stale from the second case on.
    Localizer::currentLanguageType = c.lang;
    canv->OpenMessage(std::make_shared<NotificationOpenInfo>(c.type, nullptr, "T", "D"));
    // A key that is not in the tables comes back as itself, so the inequality below rules out two
    // missing texts comparing as equal.
    const std::string expected = Localizer::GetTextLocalize(c.key, c.lang);
    EXPECT_NE(expected, c.key) << "the key is in the tables";
    EXPECT_EQ(Label(c.label), expected) << Localizer::LangName(c.lang);
    EXPECT_EQ(Label("Message/Panel/Action/Text"), Localizer::GetTextLocalize(c.action, c.lang))
        << Localizer::LangName(c.lang);
  }
  // Still the Greek message of the last case. The wording is written out here so that the result
  // does not rest only on the lookup it is compared with.
  EXPECT_EQ(Label("Message/Panel/NoInternet"),
            "Δεν υπάρχει σύνδεση με τον διακομιστή. Ελέγξτε το διαδίκτυο και δοκιμάστε ξανά.");
  // The language and the tables are static and outlive the test, so they are put back for the
  // tests that follow.
  Localizer::currentLanguageType = Localizer::Lang::EN;
  Localizer::Reset();
}

TEST_F(OverlayTest, ActionCallsBackWithItsTypeAndHidesWaiterAndMessage) {
  std::vector<NT> calls;
  // A notice, a waiter and a message are up together, to show which of them the action button
  // takes down.
  canv->OpenNotify("busy");
  canv->OpenWaiter("", engine::Color::White());
  canv->OpenMessage(std::make_shared<NotificationOpenInfo>(
      NT::Reconnect, engine::Action<NT>([&](NT t) { calls.push_back(t); }), "a", "b"));
  Btn("Message/Panel/Action")->Press();
  EXPECT_EQ(calls, std::vector<NT>{NT::Reconnect});
  EXPECT_FALSE(canv->IsMessageShown());
  EXPECT_FALSE(Active("Message"));
  EXPECT_FALSE(canv->IsWaiterShown());
  EXPECT_TRUE(canv->IsNotifyShown());  // the notice is left as it was
  EXPECT_EQ(Label("Notify/Text"), "busy");

  // A message without callback only hides; a null request shows nothing and calls nothing.
  canv->OpenMessage(std::make_shared<NotificationOpenInfo>(NT::Error, nullptr, "x", "y"));
  canv->MessageClick();
  EXPECT_FALSE(canv->IsMessageShown());
  canv->OpenMessage(nullptr);
  EXPECT_FALSE(canv->IsMessageShown());
  // With the null request nothing is shown, so this click must not reach the callback of the first
  // message, which would make two calls.
  canv->MessageClick();
  EXPECT_EQ(calls.size(), 1u);

  // The close button hides without calling back.
  canv->OpenMessage(std::make_shared<NotificationOpenInfo>(
      NT::DownloadNewVersionSoft, engine::Action<NT>([&](NT t) { calls.push_back(t); }), std::nullopt, std::nullopt));
  Btn("Message/Panel/Close")->Press();
  EXPECT_FALSE(canv->IsMessageShown());
  EXPECT_EQ(calls.size(), 1u);
}

// Another instance may be created, but the first stays the one that Instance returns, and making
// the second opens no message on it.
TEST_F(OverlayTest, SecondOverlayDoesNotTakeOver) {
  auto* second = engine::Templates::Instantiate("overlay/NotificationCanv");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(NotificationCanv::Instance(), canv);
  auto state = engine::Json(canv->StateJson());
  EXPECT_EQ(state["message"], nullptr);
}

// Builds a bare strip without a template, with the toast as a child named "Achievement" that is in
// place before the strip component is added. The times give 0.5 s in, 1 s on show and 0.5 s out,
// so one toast takes 2 s.
class ToastTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt = std::make_unique<engine::Runtime>();
    auto* g = engine::GameObject::Create("Strip");
    auto* toastObj = engine::GameObject::Create("Achievement", &g->GetTransform());
    toast = toastObj->AddComponent<Menu::Notifications::NotifyAchievement>();
    strip = g->AddComponent<Menu::Notifications::Notifications>();
    strip->showingTime = 0.5f;
    strip->showTime = 1.f;
    strip->hidingTime = 0.5f;
  }
  // Turns seconds into frames of 0.05 s. Adding 0.5 rounds to the nearest frame, so 0.6 s makes 12
  // frames even if the division lands just below 12.
  void Step(double seconds) { rt->RunFrames(static_cast<int>(seconds / 0.05 + 0.5), 0.05); }
  std::unique_ptr<engine::Runtime> rt;
  Menu::Notifications::Notifications* strip = nullptr;
  Menu::Notifications::NotifyAchievement* toast = nullptr;
};

TEST_F(ToastTest, ToastsShowOneAfterAnotherInTheOrderAdded) {
  for (const char* t : {"one", "two", "three"}) strip->AddNotification({t, NotifyType::Achievement});
  rt->RunFrames(1, 0.05);
  EXPECT_EQ(toast->Title(), "one");
  EXPECT_FALSE(strip->IsFreeBoard());
  // Running time: 0.65 s here, past the slide in; 1.55 s at the next check, with "one" not yet
  // gone; 2.35 s for "two", which began at about 2 s; 4.55 s for "three"; 7.05 s at the end, when
  // all three are done.
  Step(0.6);
  EXPECT_FLOAT_EQ(strip->PositionY(), 0.f);
  Step(0.9);
  EXPECT_EQ(toast->Title(), "one");  // still showing
  Step(0.8);                         // slid out; the next comes in
  EXPECT_EQ(toast->Title(), "two");
  Step(2.2);
  EXPECT_EQ(toast->Title(), "three");
  Step(2.5);
  EXPECT_TRUE(strip->IsFreeBoard());
  EXPECT_EQ(strip->Pending(), 0u);
  // 175 is the resting place out of sight and 0 the shown position, so a slide in runs downwards
  // in value.
  EXPECT_FLOAT_EQ(strip->PositionY(), 175.f);
}

TEST_F(ToastTest, TapWhileSlidingInJumpsToShownAndSlidesOutFaster) {
  strip->AddNotification({"a", NotifyType::Achievement});
  strip->AddNotification({"b", NotifyType::Achievement});
  // Three frames are 0.15 s of the 0.5 s slide in, so the tap lands while the toast is still
  // moving.
  rt->RunFrames(3, 0.05);
  EXPECT_GT(strip->PositionY(), 0.f);
  strip->OnClick();
  rt->RunFrames(1, 0.05);
  // A steady slide covers 175 * 0.05 / 0.25 = 35 in one frame, so 70 leaves room for a second.
  // Without the jump the strip would still be well above that.
  EXPECT_LE(strip->PositionY(), 70.f);  // from the shown position: 0.05 s of a 0.25 s slide
  // Longer than the shortened slide out, so the next toast has taken over.
  Step(0.3);
  EXPECT_EQ(toast->Title(), "b");
}

TEST_F(ToastTest, ForceClosedStripStillShowsLaterToasts) {
  strip->AddNotification({"a", NotifyType::Achievement});
  rt->RunFrames(2, 0.05);
  // Switching the object off in the middle of the slide in puts the strip straight back to its
  // hidden position and frees the board.
  strip->GetGameObject()->SetActive(false);
  EXPECT_FLOAT_EQ(strip->PositionY(), 175.f);
  EXPECT_TRUE(strip->IsFreeBoard());
  strip->GetGameObject()->SetActive(true);  // the interrupted toast comes back
  rt->RunFrames(1, 0.05);
  EXPECT_FALSE(strip->IsFreeBoard());
  // More than the 2 s that a whole toast needs, so the returned one is finished before "b" is
  // added and "b" can come in at once.
  Step(2.5);
  strip->AddNotification({"b", NotifyType::Achievement});
  rt->RunFrames(1, 0.05);
  EXPECT_EQ(toast->Title(), "b");
}

}  // namespace
