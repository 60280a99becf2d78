#include "app/ServiceAdapters.h"

#include <memory>

#include "core/GameFeatures.h"
#include "core/Logger.h"
#include "garage/screens/CarUpgrade.h"
#include "garage/screens/SelectCarView.h"
#include "garage/screens/WorkspaceView.h"
#include "modes/screens/CompainView.h"
#include "modes/screens/HalloweenBtnLB.h"
#include "shop/screens/RewardPopups.h"
#include "tutorial/TutorialScreens.h"
#include "ui/UIManager.h"

namespace {

// The tutorial's steps open the campaign screen and the workspace and click its part slots, as
// their own buttons would; the skin list and the new-content popup are not in the game yet
// (logged no-ops).
void InstallTutorialScreens() {
  Menu::Tutorial::TutorialScreens screens;
  screens.openCampaign = [] {
    auto open = std::make_shared<Menu::Compain::CompaignOpenInfo>();
    open->isFromRace = false;
    if (auto* ui = Menu::UIManager::Instance()) ui->OpenInPlace(Menu::ViewType::Compaingns, open);
  };
  screens.openWorkspace = [](int clickCarId) {
    auto open = std::make_shared<Menu::Workspace::WorkspaceOpenInfo>();
    open->clickCarId = clickCarId;
    if (auto* ui = Menu::UIManager::Instance()) ui->OpenInPlace(Menu::ViewType::Workspace, open);
  };
  screens.clickOnPart = [](int slot, const std::string& part) {
    auto* ui = Menu::UIManager::Instance();
    auto* view = ui ? dynamic_cast<WorkspaceView*>(ui->GetViewController(Menu::ViewType::Workspace)) : nullptr;
    auto* upgrade = view && view->IsOpened() ? view->Upgrade() : nullptr;
    if (!upgrade) {
      Logger::LogWarning("The tutorial clicks a part slot while the workspace is not open");
      return;
    }
    upgrade->ClickOnPart(slot, part);
  };
  Menu::Tutorial::TutorialScreens::Install(std::move(screens));
}

}  // namespace

void RegisterPeerHooks(GameFeatures& f) {
  f.Hook([] {
    // modes/screens → garage/screens: the campaign screen hands its mission to the select-car
    // screen in that screen's own open-info.
    Menu::Compain::CompainView::OpenSelectCar() = [](Menu::UIManager& ui, std::shared_ptr<GaragePrepareMissionBase> mission,
                                                     ParentViewPtr parent) {
      auto info = std::make_shared<Menu::SelectCar::SCOpenInfo>();
      info->SCPM = std::move(mission);
      ui.OpenWindow(Menu::ViewType::SelectCar, info, std::move(parent));
    };
    // garage/screens → modes/screens: the workspace's quick start opens the campaign, not from a race.
    WorkspaceView::CampaignOpenInfo() = [] { return std::make_shared<Menu::Compain::CompaignOpenInfo>(); };
    // shop/screens → modes/screens: the chest-open popup lets the seasonal button offer its week.
    PopupChestOpen::SetSeasonalOfferOpener(&HalloweenBtnLB::OpenHalloweenPopup);
    // tutorial → modes/screens, garage/screens
    InstallTutorialScreens();
  });
}
