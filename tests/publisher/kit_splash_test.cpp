// The kit's splash on its test scene (its fades on the virtual clock, the layout by orientation,
// the kits it starts), the support wrappers, and the two demo panels, whose buttons make the
// kits' calls towards the plugin.
#include <gtest/gtest.h>

#include <clocale>
#include <locale>

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "publisher/DarvAds.h"
#include "publisher/DarvExtra.h"
#include "publisher/DarvPreloader.h"
#include "publisher/DarvSupport.h"
#if RACING_DEVELOPER
#include "publisher/dev/GuiExamples.h"
#endif
#include "support/core/StartupFixture.h"
#include "support/io/LogCapture.h"
#include "support/platform/FakeJavaBridge.h"

namespace {

using Strings = std::vector<std::string>;

// Tests built on this fixture start with build index 0 as the splash and index 1 as an empty
// scene, so reaching index 1 is how a test sees that the splash has left.
class KitSplash : public testsupport::StartupFixture {
 protected:
  void SetUp() override {
    StartupFixture::SetUp();
    // The authored test scene, and a stand-in for the scene it goes to.
    runtime->Scenes().SetBuildList({"KitSplash", "After"});
    runtime->Scenes().RegisterBuilder("After", [] {});
  }
  void TearDown() override {
    // Orientation and platform are static settings that outlive one test's runtime. They are put
    // back here so a portrait case or the Android platform set by DemoPanels does not carry into
    // the next test.
    engine::Screen::SetOrientation(engine::ScreenOrientation::AutoRotation);
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    StartupFixture::TearDown();
  }
  /// Loads the splash scene and runs its first frame.
  DarvPreloader* Show(double dt) {
    // Index 0 is loaded afresh on each call, so a loop can call this again after the previous pass
    // ended in scene 1. The one frame run here already counts as dt of splash time.
    runtime->Scenes().LoadSceneImmediate(0);
    runtime->RunFrames(1, dt);
    return DarvPreloader::Running();
  }
};

// A missing image reads as -100, far below a real alpha, so a check for a minimum alpha fails with
// a readable number instead of dereferencing null.
float Alpha(const engine::Ref<engine::Image>& image) { return image ? image->GetColor().a : -100.f; }

TEST_F(KitSplash, FadesTheLogoInAndOutThenTheBackgroundThenLoadsSceneOneAtAnyFrameRate) {
  engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
  for (double dt : {1.0 / 60.0, 0.02, 0.05}) {
    SCOPED_TRACE(dt);
    DarvPreloader* splash = Show(dt);
    ASSERT_NE(splash, nullptr);
    // The canvas is held by value. Its references turn false once the scene is gone, which the
    // loop relies on, while the splash pointer must not be used after that.
    const auto canvas = splash->LandscapeCanvas();
    ASSERT_TRUE(canvas.mh_logo && canvas.mh_fon);
    // The three phases, measured on the virtual clock.
    double t = dt, logoUp = -1, logoGone = -1, fonGone = -1;
    float peak = 0;
    // The 10 s limit ends the loop if scene 1 never loads; at a dt of 0.02 that is about 500
    // frames. The time starts at dt because Show has already run one frame.
    while (runtime->Scenes().ActiveSceneIndex() == 0 && t < 10) {
      runtime->RunFrames(1, dt);
      t += dt;
      if (!canvas.mh_logo) break;  // the scene went
      const float logo = Alpha(canvas.mh_logo), fon = Alpha(canvas.mh_fon);
      peak = std::max(peak, logo);
      // Each mark is set once, on the first frame that meets its condition, and only after the
      // mark before it. A value of -1 means the phase has not ended yet, so phases out of order
      // leave a mark unset and fail the checks below.
      if (logoUp < 0 && logo >= 1) logoUp = t;
      if (logoUp >= 0 && logoGone < 0 && logo <= 0) logoGone = t;
      if (logoGone >= 0 && fonGone < 0 && fon <= 0) fonGone = t;
      // Until the logo is gone the background must stay at 1 or more. Afterwards the bound drops
      // to -1, which lets the last fade step go slightly below 0 but still catches the -100 of a
      // missing image.
      EXPECT_GE(fon, logoGone < 0 ? 1.f : -1.f) << "the background fades only after the logo";
    }
    // A phase can end only on a frame, so the tolerance grows with the frame time: 0.1 s at a dt
    // of 0.05, about 0.033 s at 60 frames per second.
    EXPECT_NEAR(logoUp, 1.25, 2 * dt);
    EXPECT_NEAR(logoGone - logoUp, 1.12, 2 * dt);
    EXPECT_NEAR(fonGone - logoGone, 0.83, 2 * dt);
    // The logo gains 0.8 per second, so it needs 1 / 0.8 = 1.25 s to reach 1. With a dt of 0.05
    // one step is 0.04, and the highest alpha allowed is about 1.04.
    EXPECT_LE(peak, 1.f + 0.8f * static_cast<float>(dt) + 1e-4f);  // overshoots by one frame at most
    EXPECT_EQ(runtime->Scenes().ActiveSceneIndex(), 1);
    EXPECT_NEAR(fonGone, 1.25 + 1.12 + 0.83, 5 * dt);  // each phase ends on a frame
    // Here t is the time of the last frame run. If the background fade was never seen, fonGone is
    // still -1 and the difference is well above 0.2, so this fails too.
    EXPECT_LT(t - fonGone, 0.2) << "scene 1 follows the last fade";
    runtime->Scenes().SetBuildList({"KitSplash", "After"});
  }
}

TEST_F(KitSplash, OnlyAPortraitScreenShowsThePortraitLayout) {
  // PortraitUpsideDown is expected to give the landscape layout: only the exact value Portrait
  // selects the portrait one.
  const struct {
    engine::ScreenOrientation orientation;
    bool portrait;
  } cases[] = {{engine::ScreenOrientation::Portrait, true},
               {engine::ScreenOrientation::LandscapeLeft, false},
               {engine::ScreenOrientation::LandscapeRight, false},
               {engine::ScreenOrientation::PortraitUpsideDown, false}};
  for (auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.orientation));
    // The orientation is set before the scene loads, and the layout is checked after a single
    // frame, so the splash must have chosen by then.
    engine::Screen::SetOrientation(c.orientation);
    DarvPreloader* splash = Show(0.02);
    ASSERT_NE(splash, nullptr);
    ASSERT_TRUE(splash->PortraitCanvas().mh_obj && splash->LandscapeCanvas().mh_obj);
    EXPECT_EQ(splash->PortraitCanvas().mh_obj->ActiveSelf(), c.portrait);
    EXPECT_EQ(splash->LandscapeCanvas().mh_obj->ActiveSelf(), !c.portrait);
    // Only the shown layout fades.
    runtime->RunFrames(10, 0.02);
    const auto& shown = c.portrait ? splash->PortraitCanvas() : splash->LandscapeCanvas();
    const auto& hidden = c.portrait ? splash->LandscapeCanvas() : splash->PortraitCanvas();
    // Ten or eleven frames of 0.02 s at 0.8 per second bring the logo to about 0.16 to 0.18, clear
    // of the 0.1 limit. The hidden logo still at 1 shows that the splash clears only the logo it
    // is going to fade.
    EXPECT_GT(Alpha(shown.mh_logo), 0.1f);
    EXPECT_EQ(Alpha(hidden.mh_logo), 1.f);  // as authored
  }
}

TEST_F(KitSplash, StartsBothKitsWhenAloneAndNeitherWhenTheAdsKitExists) {
  // A null locale argument only asks for the current name. The answer is copied into a string
  // because a later setlocale call may overwrite the buffer it points to.
  const std::string cLocale = std::setlocale(LC_ALL, nullptr);
  const std::string cppLocale = std::locale().name();
  Show(0.02);
  ASSERT_NE(DarvAds::Kit(), nullptr);
  EXPECT_TRUE(DarvAds::Kit()->IsStarted());
  runtime->RunFrames(2, 0.02);
  EXPECT_NE(DarvExtra::get(), nullptr);
  // The numbers the game writes do not depend on a locale, so none is set.
  EXPECT_EQ(std::setlocale(LC_ALL, nullptr), cLocale);
  EXPECT_EQ(std::locale().name(), cppLocale);
}

TEST_F(KitSplash, WhenTheLoaderMadeTheAdsKitTheSplashStartsNothingYetRunsAndLeaves) {
  // The ads kit is made before the splash loads. It must still be unstarted four frames later, so
  // Init alone does not start it and the splash leaves an existing kit as it is.
  ASSERT_TRUE(DarvAds::Init());
  Show(0.02);
  runtime->RunFrames(3, 0.02);
  EXPECT_FALSE(DarvAds::Kit()->IsStarted());
  EXPECT_EQ(DarvExtra::get(), nullptr);
  // 200 frames of 0.02 s give 4 s, enough for the 3.2 s that the three fades take together.
  EXPECT_TRUE(runtime->RunUntil([&] { return runtime->Scenes().ActiveSceneIndex() == 1; }, 200, 0.02));
  // The result of Find is used without a null check, so _DarvAds has to outlive the change to
  // scene 1 for this line to work.
  EXPECT_EQ(engine::GameObject::Find("_DarvAds")->GetTransform().Find("_DNotifier"), nullptr);
}

TEST_F(KitSplash, TheSupportWrappersAnswerSafelyWithoutAKit) {
  testio::GameLogCapture log;
  EXPECT_TRUE(DarvSupport::BannerShow());
  EXPECT_FALSE(DarvSupport::InterstitialShow({}));
  DarvSupport::RewardShow({}, "k", "v");
  DarvSupport::RewardShowIgnore({}, "k", "v");
  // One warning for each of the four calls above. Without a kit the banner call still answers
  // true, while the interstitial call answers false.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, {"before the ads kit exists"}), 4);
  EXPECT_EQ(DarvSupport::m_sharePictureText, "Look that i drew!");
}

#if RACING_DEVELOPER

/// The demo panels (developer builds) on the phone platform, against the recording bridge.
class DemoPanels : public KitSplash {
 protected:
  // The base SetUp comes first because it prepares the runtime. The client factory is cleared and
  // the extras platform reset after Android is selected, so nothing set by an earlier test is
  // kept. The inherited TearDown puts the platform back.
  void SetUp() override {
    KitSplash::SetUp();
    fake = testsupport::FakeJavaBridge::Install();
    engine::Application::SetPlatform(engine::RuntimePlatform::Android);
    Darv::Extra::Platforms::Platform::SetClientFactory(nullptr);
    Darv::Extra::Platforms::Platform::Reset();
  }
  // The scene name is also the name of its root object. The result is null when either the root or
  // the panel component on it is missing.
  template <class Panel>
  Panel* Open(const char* scene) {
    runtime->Scenes().SetBuildList({scene});
    runtime->Scenes().LoadSceneImmediate(0);
    runtime->RunFrames(1);
    auto* root = engine::GameObject::Find(scene);
    return root ? root->GetComponent<Panel>() : nullptr;
  }
  /// The calls made since the last look, as "Member(arg, arg)", the creation of objects left out.
  Strings Made() {
    Strings out;
    for (auto& c : fake->Calls()) {
      if (c.kind == "new" || c.kind == "field") continue;
      std::string line = c.member + "(";
      for (size_t i = 0; i < c.args.size(); ++i) line += (i ? ", " : "") + c.args[i];
      out.push_back(line + ")");
    }
    // Clearing also drops the skipped entries, so each look starts from an empty list. Calling
    // this and ignoring the result discards whatever was recorded so far.
    fake->ClearCalls();
    return out;
  }
  /// A button and the one plugin call its press makes.
  struct Case {
    const char* caption;
    std::string call;
  };
  // Cases run in order on the same panel, so a button that cycles is listed once per press. The
  // whole list of calls is compared, so an extra call fails as well. A failed ASSERT leaves only
  // this helper, and the calling test goes on.
  void ExpectCalls(Darv::DemoPanel& panel, std::initializer_list<Case> cases) {
    for (auto& c : cases) {
      SCOPED_TRACE(c.caption);
      ASSERT_TRUE(panel.Press(c.caption));
      EXPECT_EQ(Made(), Strings{c.call});
    }
  }

  std::shared_ptr<testsupport::FakeJavaBridge> fake;
};

TEST_F(DemoPanels, TheAdsPanelStartsTheKitWithTheBannerAndEachButtonMakesItsCall) {
  auto* panel = Open<Darv::Ads::GuiExample>("AdsDemo");
  ASSERT_NE(panel, nullptr);
  // This plays the plugin's callback to its listener. The record is cleared after it, so the
  // banner calls expected below must come from the next frame and not from the callback itself.
  fake->Raise("com.darvads.darvplugin.core.IOnClient", "OnStarting", {});
  fake->ClearCalls();
  runtime->RunFrames(1);
  // The start shows the banner on its background strip.
  EXPECT_EQ(Made(), (Strings{"BannerShow()", "BannerSetBackground(boolean true)"}));

  // Set Bg sends true and then false, and six presses of Set Gravity send six different numbers.
  // The two reward buttons share one plugin call and differ only in its boolean.
  ExpectCalls(*panel, {
                          {"Banner Show", "BannerShow()"},
                          {"Banner Hide", "BannerHide()"},
                          {"Set Bg", "BannerSetBackground(boolean true)"},
                          {"Set Bg", "BannerSetBackground(boolean false)"},
                          {"Set Gravity", "BannerSetGravity(int 5)"},  // Bottom, then BottomRight, TopLeft, Top, ...
                          {"Set Gravity", "BannerSetGravity(int 2)"},
                          {"Set Gravity", "BannerSetGravity(int 0)"},
                          {"Set Gravity", "BannerSetGravity(int 3)"},
                          {"Set Gravity", "BannerSetGravity(int 4)"},
                          {"Set Gravity", "BannerSetGravity(int 1)"},
                          {"Inter Show", "InterstitialShow()"},
                          {"Reward Get Time", "RewardGetTimeToShowing()"},
                          {"Reward Show", "RewardShow(boolean false, String keyTest, String valueTest)"},
                          {"Reward Ignory Show", "RewardShow(boolean true, String keyTest, String valueTest)"},
                          {"Quit", "AppQuit()"},
                      });
  const Strings colours = {"#FF0000", "#00FF00", "#0000FF", "#7F7F7F", "#FFEA04"};
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(panel->Press("Set BgColor"));
    auto made = Made();
    ASSERT_EQ(made.size(), 1u);
    // Any of the five colours is accepted on each press, repeats included, so the test does not
    // depend on the order in which they come.
    EXPECT_NE(
        std::find_if(colours.begin(), colours.end(),
                     [&](const std::string& c) { return made[0] == "BannerSetBackgroundColor(String " + c + ")"; }),
        colours.end())
        << made[0];
  }

  // The buttons are real ones, each a third of the screen wide and an eighth high.
  auto* button = engine::GameObject::Find("AdsDemo")->GetTransform().Find("Banner Hide");
  ASSERT_NE(button, nullptr);
  auto* rt = button->GetGameObject()->GetComponent<engine::RectTransform>();
  // Anchors are fractions of the parent rectangle, so their difference is the button's share of
  // it, whatever the screen's resolution.
  EXPECT_NEAR(rt->AnchorMax().x - rt->AnchorMin().x, 1.f / 3.f, 1e-5f);
  EXPECT_NEAR(rt->AnchorMax().y - rt->AnchorMin().y, 1.f / 8.f, 1e-5f);
  // This presses the Button component directly instead of going through the panel's Press, which
  // shows that the object found under the caption is wired to the same call.
  button->GetGameObject()->GetComponent<engine::Button>()->Press();
  EXPECT_EQ(Made(), (Strings{"BannerHide()"}));
}

TEST_F(DemoPanels, TheExtrasPanelMakesEachExtrasCall) {
  auto* panel = Open<Darv::Extra::GuiExample>("ExtrasDemo");
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(DarvExtra::get(), nullptr);
  // Drops the calls made while the scene opened and the kit started, so the first case sees only
  // its own.
  Made();
  ExpectCalls(*panel,
              {
                  {"GetRateValue", "GetRateValue()"},
                  {"ShowRate", "ShowRateDialog(int 10)"},
                  {"Toast", "ToastShow(int 1, String Toast test)"},
                  {"Popups _3", "PopupsShow(String title, String mess, String ok, String cancel, String laiter)"},
                  {"RP_Camera", "CheckPermissionCamera()"},
                  {"Data", "GetData()"},
                  {"TryQuit", "AppTryQuitShow(int 10)"},
              });
  // The two pages open in the browser, not through the plugin.
  openedUrls.clear();
  ASSERT_TRUE(panel->Press("Site"));
  ASSERT_TRUE(panel->Press("MoreGames"));
  ASSERT_EQ(openedUrls.size(), 2u) << "the store search opens too, its spaces written as %20";
  // Searching backwards from position 0 can match only at the start, so this checks the prefix and
  // leaves the rest of the address open.
  EXPECT_EQ(openedUrls[0].rfind("https://www.example.net/game/", 0), 0u) << openedUrls[0];
  EXPECT_EQ(openedUrls[1], "market://search?q=pub:Side%20Hill%20Games");
  EXPECT_TRUE(Made().empty());
  EXPECT_FALSE(panel->Press("No such button"));
}

#endif

}  // namespace
