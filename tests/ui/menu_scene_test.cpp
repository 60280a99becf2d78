// The authored menu scene driven by an automation script, as the runner's --script does: the
// lobby opens, a view opens from it, a popup over that view, and the back key walks back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/automation/ScriptRunner.h"
#include "engine/core/Json.h"
#include "engine/platform/Application.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "support/core/StartupFixture.h"
#include "ui/UIManager.h"

namespace {

namespace fs = std::filesystem;

// Adds nothing to the startup fixture but a suite name of its own.
class MenuSceneTest : public testsupport::StartupFixture {};

TEST_F(MenuSceneTest, ScriptOpensAViewAndAPopupThenBacksOutWithScreenshots) {
  // Screenshots go below the directory named in the environment, or below /tmp if it is not set.
  const char* base = std::getenv("RACING_TEST_TMP");
  fs::path dir = fs::path(base ? base : "/tmp") / "menu-scene";
  // Clears the pictures of an earlier run, so the file checks at the end can only be met by this
  // one.
  fs::remove_all(dir);
  fs::create_directories(dir);

  engine::RendererOptions ro;
  // No window is needed, but a renderer must be installed for the screenshot commands to have a
  // picture to save.
  ro.headless = true;
  engine::Renderer::Install(*runtime, ro);
  auto& script = engine::ScriptRunner::Install(*runtime);
  // The test still has to inspect the files and the open views after the last command, so the
  // script must not end the application.
  script.quitWhenDone = false;
  std::string failures;
  // Collects what the script prints, to be shown if it fails.
  script.output = [&](const std::string& s) { failures += s + "\n"; };
  // The waits of 20 frames give opening and closing views time to settle before a picture or a
  // check. The wait for PopupInfo depends on the loop below, which opens it; no command in the
  // script does.
  std::string text =
      "waitactive Lobby 5\n"
      "waitframes 20\n"
      "screenshot " +
      (dir / "lobby.png").string() +
      "\n"
      "tap Lobby/ShopButton\n"
      "waitactive Shop 5\n"
      "waitframes 20\n"
      "expect inactive Lobby\n"
      // an information popup, opened by the test over the shop on display
      "waitactive PopupInfo 5\n"
      "waitframes 20\n"
      "screenshot " +
      (dir / "popup.png").string() +
      "\n"
      "key back\n"
      "waitframes 20\n"
      "expect inactive PopupInfo\n"
      "expect active Shop\n"
      "screenshot " +
      (dir / "shop.png").string() +
      "\n"
      "key back\n"
      "waitframes 20\n"
      "expect inactive Shop\n"
      "expect active Lobby\n";
  std::string error;
  ASSERT_TRUE(script.Load(text, error)) << error;

  runtime->Scenes().LoadSceneImmediate(1);
  ASSERT_NE(Menu::UIManager::Instance(), nullptr);
  // Lets the popup open once only. Without it the loop would open the popup again as soon as the
  // back key had closed it, since the shop is still open then, and the script would not find
  // PopupInfo inactive.
  bool helpShown = false;
  ASSERT_TRUE(Until(
      [&] {
        auto* ui = Menu::UIManager::Instance();
        auto* shop = ui ? ui->GetViewController(Menu::ViewType::Shop) : nullptr;
        if (!helpShown && shop && shop->IsOpened()) {
          helpShown = true;
          // The shop's own link is passed as the parent, so backing out of the popup leaves the
          // shop on display.
          ui->OpenInfoView("shop_title", "shop_reset_in", shop->GetParentView());
        }
        return script.Finished() || script.Failed();
      },
      1200));
  EXPECT_FALSE(script.Failed()) << failures;
  for (const char* shot : {"lobby.png", "popup.png", "shop.png"}) {
    EXPECT_TRUE(fs::exists(dir / shot)) << shot;
    // Asking for the size of a missing file throws, so the size is read only once the file is
    // known to exist.
    if (fs::exists(dir / shot)) {
      EXPECT_GT(fs::file_size(dir / shot), 1000u) << shot;
    }
  }
  auto state = Menu::UIManager::Instance()->StateJson();
  // Both back steps must have emptied the stack down to the lobby, not merely hidden the other
  // views.
  EXPECT_EQ(state["openViews"], engine::Json::array({"Lobby"}));
}

}  // namespace

namespace {

// The achievement toast strip is part of the shipped menu scene: the UI manager finds it, and a
// toast slides into view at the top edge, then out again.
TEST_F(MenuSceneTest, TheSceneHasTheToastStripAndAToastSlidesIntoView) {
  engine::RendererOptions ro;
  ro.headless = true;
  engine::Renderer::Install(*runtime, ro);
  runtime->Scenes().LoadSceneImmediate(1);
  auto* ui = Menu::UIManager::Instance();
  ASSERT_NE(ui, nullptr);
  auto* strip = ui->GetNotifications();
  ASSERT_NE(strip, nullptr);
  auto* rect = strip->GetGameObject()->GetComponent<engine::RectTransform>();
  ASSERT_NE(rect, nullptr);
  // True when the strip lies wholly between the top and bottom edges, with half a pixel of slack
  // at the bottom. The height check keeps a collapsed rectangle from passing as visible.
  auto inView = [&] {
    engine::UiSystem::Find()->Layout();
    engine::Rect r = rect->ScreenRect();
    return r.y >= 0 && r.YMax() <= static_cast<float>(engine::Screen::Height()) + 0.5f && r.height > 10;
  };
  // Lets a few frames pass, so the strip has reached its resting place before it is checked.
  Until([] { return false; }, 5);
  EXPECT_FALSE(inView()) << "no toast yet: the strip waits above the screen";

  ui->ShowNotification(NotifyType::Achievement, "First win");
  ASSERT_TRUE(Until(inView, 60));
  ASSERT_NE(strip->GetNotifyAchievement(), nullptr);
  EXPECT_EQ(strip->GetNotifyAchievement()->Title(), "First win");
  auto* label =
      strip->GetGameObject()->GetTransform().Find("Achievement/Title")->GetGameObject()->GetComponent<engine::Text>();
  // Title() is what the toast reports; this checks the text that the scene's label really shows.
  EXPECT_EQ(label->GetText(), "First win");
  // The board is free again only after the toast has left, so the strip must be out of view by
  // then.
  ASSERT_TRUE(Until([&] { return strip->IsFreeBoard(); }, 300)) << "the toast slides out after it was shown";
  EXPECT_FALSE(inView());
}

}  // namespace
