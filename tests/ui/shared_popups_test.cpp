// The information and confirmation popups of the shipped menu scene, opened through the UI
// manager as every screen opens them.
#include <gtest/gtest.h>

#include "core/GameSettings.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "support/core/StartupFixture.h"
#include "ui/SharedPopups.h"
#include "ui/UIManager.h"

namespace {

using Menu::ViewType;

class SharedPopupsTest : public testsupport::StartupFixture {
 protected:
  void SetUp() override {
    StartupFixture::SetUp();
    runtime->Scenes().LoadSceneImmediate(1);
    // After the scene load, which would take the reader's object with it.
    ASSERT_NE(testsupport::LoadPackageLocalisation(), nullptr);
    ui = Menu::UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    runtime->RunFrames(2, 1.0 / 60);
  }
  std::string Label(BaseView* view, const char* path) const {
    auto* t = view->GetTransform().Find(path);
    auto* text = t ? t->GetGameObject()->GetComponent<engine::Text>() : nullptr;
    return text ? text->GetText() : "<no label>";
  }
  Menu::UIManager* ui = nullptr;
};

TEST_F(SharedPopupsTest, InfoPopupShowsItsLocalisedTextsAndGoesBackToItsParent) {
  BaseView* garage = ui->OpenWindow(ViewType::Garage);
  ASSERT_NE(garage, nullptr);
  BaseView* info = ui->OpenInfoView("race_cannot_start_title", "race_cannot_start_desc", garage->GetParentView());
  ASSERT_NE(dynamic_cast<PopupInfo*>(info), nullptr) << "the menu's info popup is the real one";
  EXPECT_TRUE(info->IsOpened());
  EXPECT_EQ(Label(info, "Panel/Title"), "THE RACE CANNOT START");
  EXPECT_EQ(Label(info, "Panel/Desc"), "This track could not be loaded. Try another race.");

  // Its back item returns along the parent link: the garage is the current view again.
  runtime->RunFrames(20, 1.0 / 60);
  engine::Input::Press(engine::KeyCode::Escape);
  runtime->RunFrames(1, 1.0 / 60);
  engine::Input::Release(engine::KeyCode::Escape);
  runtime->RunFrames(20, 1.0 / 60);
  EXPECT_FALSE(info->IsOpened());
  EXPECT_TRUE(garage->IsOpened());
  EXPECT_EQ(ui->OpenedView(), garage);
}

TEST_F(SharedPopupsTest, ConfirmationRunsOnlyTheAnsweredCallbackAndCloses) {
  BaseView* lobby = ui->GetViewController(ViewType::Lobby);
  ASSERT_NE(lobby, nullptr);
  int yes = 0, no = 0;
  auto* popup = dynamic_cast<PopupConfirmation*>(ui->OpenConfirmationPopup(
      "popup_yes", [&] { ++yes; }, [&] { ++no; }));
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Label(popup, "Panel/Question"), "Yes");
  const bool lobbyOpen = lobby->IsOpened();

  popup->OnYesClick();
  popup->OnYesClick();  // a second tap while it closes does nothing
  EXPECT_EQ(yes, 1);
  EXPECT_EQ(no, 0);
  EXPECT_FALSE(popup->IsOpened());
  EXPECT_EQ(lobby->IsOpened(), lobbyOpen) << "no previous view is reopened or closed";

  ui->OpenConfirmationPopup("popup_no", nullptr, [&] { ++no; });
  popup->OnNoClick();
  EXPECT_EQ(no, 1);
  EXPECT_EQ(yes, 1);
  EXPECT_FALSE(popup->IsOpened());

  // Without callbacks either button only closes it.
  ui->OpenConfirmationPopup("popup_no", nullptr, nullptr);
  popup->OnYesClick();
  EXPECT_FALSE(popup->IsOpened());
}

}  // namespace
