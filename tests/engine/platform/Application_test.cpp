/*
 * Exercises the static state behind Application and Screen: which links may open and where they
 * lead, the bounds on device settings, the reported orientation, and pausing by window state. Each
 * test drives setters and reads the outcome back through getters; links are also watched through
 * an opener callback or, in headless runs, through LastOpenedUrl alone. The state outlives a
 * single test, and headless mode and the Android platform are still set when the store link test
 * ends. A new test should therefore set whatever it depends on.
 */
#include "engine/platform/Application.h"

#include <gtest/gtest.h>

using engine::Application;
using engine::Screen;
using engine::ScreenOrientation;
using engine::SleepTimeout;

TEST(Application, OpensOnlyAllowedLinks) {
  std::vector<std::string> opened;
  Application::SetUrlOpener([&](const std::string& u) {
    opened.push_back(u);
    return true;
  });
  for (std::string_view ok : {"https://example.org/privacy", "http://example.org/a?b=c",
                              "market://details?id=com.example.racing", "HTTPS://EXAMPLE.ORG/"}) {
    EXPECT_TRUE(Application::OpenURL(ok)) << ok;
    // The link is kept exactly as given: the upper-case one is accepted, so the scheme is matched
    // without regard to case, yet it comes back unchanged.
    EXPECT_EQ(Application::LastOpenedUrl(), ok);
  }
  for (std::string_view bad :
       {"", "file:///etc/passwd", "javascript:alert(1)", "https://", "https://a b", "https://x\n--help", "-https://x",
        "intent://x", "https://x\x7f", "ftp://example.org/"}) {
    EXPECT_FALSE(Application::OpenURL(bad)) << bad;
  }
  EXPECT_EQ(opened.size(), 4u);
  // The opener refers to the local vector, so it must be replaced before that vector goes out of
  // scope.
  Application::SetUrlOpener({});
  // Headless runs record the link and open nothing.
  Application::SetHeadless(true);
  EXPECT_TRUE(Application::OpenURL("https://example.org/terms"));
  EXPECT_EQ(Application::LastOpenedUrl(), "https://example.org/terms");
}

// The desktop has no store: a store link opens the game's web page, and nothing without one. A
// phone build hands store links to its store as they are.
TEST(Application, StoreLinksOpenTheWebPageOnTheDesktop) {
  Application::SetHeadless(true);
  Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
  // A fallback page must itself be a web link; another store link would lead nowhere on the
  // desktop.
  for (std::string_view unusable : {"", "file:///tmp/x", "market://details?id=x"}) {
    Application::SetStoreFallbackPage(std::string(unusable));
    EXPECT_FALSE(Application::OpenURL("market://details?id=com.example.racing")) << unusable;
  }
  Application::SetStoreFallbackPage("https://example.org/racing/");
  for (std::string_view store : {"market://details?id=com.example.racing", "MARKET://search?q=pub:Side%20Hill"}) {
    EXPECT_TRUE(Application::OpenURL(store)) << store;
    EXPECT_EQ(Application::LastOpenedUrl(), "https://example.org/racing/") << store;
  }
  EXPECT_TRUE(Application::OpenURL("https://example.org/terms"));
  EXPECT_EQ(Application::LastOpenedUrl(), "https://example.org/terms") << "web links open as they are";
  Application::SetPlatform(engine::RuntimePlatform::Android);
  // The fallback page is still set here, so it is the platform that decides whether a store link
  // is replaced.
  EXPECT_TRUE(Application::OpenURL("market://details?id=com.example.racing"));
  EXPECT_EQ(Application::LastOpenedUrl(), "market://details?id=com.example.racing");
}

TEST(Application, DeviceFacilities) {
  int before = Application::VibrationCount();
  Application::Vibrate();
  EXPECT_EQ(Application::VibrationCount(), before + 1);

  ASSERT_EQ(Application::QualityLevelNames().size(), 3u);
  EXPECT_EQ(Application::QualityLevel(), 2);
  Application::SetQualityLevel(-4);
  EXPECT_EQ(Application::QualityLevel(), 0);
  Application::SetQualityLevel(99);
  // With three levels the range is 0 to 2: -4 is raised to 0 and 99 lowered to 2.
  EXPECT_EQ(Application::QualityLevel(), 2);

  EXPECT_EQ(Screen::SleepTimeoutSeconds(), SleepTimeout::SystemSetting);
  Screen::SetSleepTimeout(SleepTimeout::NeverSleep);
  EXPECT_EQ(Screen::SleepTimeoutSeconds(), SleepTimeout::NeverSleep);
  // NeverSleep was set just before, so this shows that an unusable value goes back to the system
  // setting instead of leaving the old one.
  Screen::SetSleepTimeout(-17);
  EXPECT_EQ(Screen::SleepTimeoutSeconds(), SleepTimeout::SystemSetting);
  Screen::SetSleepTimeout(30);
  EXPECT_EQ(Screen::SleepTimeoutSeconds(), 30);
}

TEST(Application, OrientationFollowsTheScreenUntilSet) {
  Screen::SetSize(1280, 720);
  EXPECT_EQ(Screen::Orientation(), ScreenOrientation::LandscapeLeft);
  Screen::SetSize(720, 1280);
  EXPECT_EQ(Screen::Orientation(), ScreenOrientation::Portrait);
  Screen::SetOrientation(ScreenOrientation::LandscapeRight);
  EXPECT_EQ(Screen::Orientation(), ScreenOrientation::LandscapeRight);
  // AutoRotation drops the fixed orientation, and the size is still 720 x 1280, hence Portrait.
  Screen::SetOrientation(ScreenOrientation::AutoRotation);
  EXPECT_EQ(Screen::Orientation(), ScreenOrientation::Portrait);
  Screen::SetSize(1280, 720);
}

TEST(Application, AMinimisedOrUnfocusedWindowPausesOnceAndResumesWhenBothAreBack) {
  std::vector<bool> raised;
  engine::Application::PauseChanged().Add(engine::Action<bool>([&](bool p) { raised.push_back(p); }));
  struct Step {
    const char* what;
    bool minimised, focused;
    bool paused;
  } steps[] = {
      {"focus lost", false, false, true},
      {"then minimised", true, false, true},  // still the same pause
      {"restored, not focused", false, false, true},
      {"focused again", false, true, false},
      {"minimised", true, true, true},
      {"restored", false, true, false},
  };
  for (auto& s : steps) {
    Application::SetWindowMinimised(s.minimised);
    Application::SetWindowFocused(s.focused);
    EXPECT_EQ(Application::IsPaused(), s.paused) << s.what;
  }
  // Six steps raise four events: the second and third only change the reason for a pause already
  // under way.
  EXPECT_EQ(raised, (std::vector<bool>{true, false, true, false}));
}
