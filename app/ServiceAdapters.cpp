#include "app/ServiceAdapters.h"

#include <memory>

#include "core/GameFeatures.h"
#include "core/Localizer.h"
#include "core/Logger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hook.h"
#include "garage/CarDatabase.h"
#include "garage/screens/CarUpgrade.h"
#include "garage/screens/GarageView.h"
#include "garage/screens/SelectCarView.h"
#include "garage/screens/WorkspaceView.h"
#include "modes/autorace/AutoRaceView.h"
#include "modes/campaign/CompainView.h"
#include "modes/events/EventPopups.h"
#include "modes/events/EventsView.h"
#include "modes/lootsearch/SearchLootView.h"
#include "modes/marathon/MarathonView.h"
#include "modes/results/PostRaceScreens.h"
#include "modes/seasonal/HalloweenBtnLB.h"
#include "modes/seasonal/PopupOpenNewContent.h"
#include "race/missions/MissionOutcome.h"
#include "shop/screens/PopupEmptyCurrency.h"
#include "shop/screens/RewardPopups.h"
#include "tutorial/TutorialScreens.h"
#include "ui/NotificationCanv.h"
#include "ui/TournamentOpenInfo.h"
#include "ui/UIManager.h"

namespace {

// race ← the mode screens: a race's outcome goes into the open-info of the screen that started
// it. The campaign screen and the loot search take their outcome into their own open-info and
// open the result screens themselves when they are reopened; any other parent reopens as it was
// and the win or lose screen opens over it.
class ModeScreensMissionMenu : public Menu::Race::MissionMenuHooks {
 public:
  // A mission reads which view started it (its analytics name the campaign or the loot search).
  int ParentViewType(const ParentView& link) override { return static_cast<int>(link.viewType); }
  std::pair<std::shared_ptr<ParentView>, Menu::Race::OutcomeTarget> DeliverOutcome(
      std::shared_ptr<ParentView> parent, const Menu::Race::RaceOutcome& outcome) override {
    if (Menu::Compain::CompainView::DeliverOutcome(parent, outcome))
      return {std::move(parent), Menu::Race::OutcomeTarget::Campaign};
    if (SearchLootView::DeliverOutcome(parent, outcome))
      return {std::move(parent), Menu::Race::OutcomeTarget::SearchLoot};
    if (outcome.mode == Menu::MissionPrepareType::Tournament)
      return {Menu::Tournament::LinkAfterRace(parent, outcome.GPM), Menu::Race::OutcomeTarget::Tournament};
    if (Menu::Events::EventsView::DeliverOutcome(parent, outcome))
      return {std::move(parent), Menu::Race::OutcomeTarget::Event};
    if (Menu::Marathon::MarathonView::DeliverOutcome(parent, outcome))
      return {std::move(parent), Menu::Race::OutcomeTarget::Marathon};
    return Menu::Race::DeliverToPostRaceScreen(std::move(parent), outcome);
  }
  void OpenWinScreen(const Menu::Race::RaceOutcome& outcome, std::shared_ptr<ParentView> parent) override {
    Menu::Race::OpenWinScreen(outcome, std::move(parent));
  }
  // A race that cannot start is explained on the overlay, which stays up over the menu.
  void ShowRaceCancelled() override {
    auto* overlay = Menu::NotificationCanv::Instance();
    if (!overlay) return;
    overlay->OpenMessage(std::make_shared<Menu::NotificationOpenInfo>(
        Menu::NotificationCanv::NotifyType::Error, nullptr, Localizer::GetTextLocalize("race_cannot_start_title"),
        Localizer::GetTextLocalize("race_cannot_start_desc")));
  }
};

// modes/campaign → garage/screens: the campaign screen hands its mission to the select-car screen
// in that screen's own open-info.
class CampaignToSelectCar : public Menu::Compain::ISelectCarOpener {
 public:
  void Open(Menu::UIManager& ui, std::shared_ptr<GaragePrepareMissionBase> mission, ParentViewPtr parent) override {
    auto info = std::make_shared<Menu::SelectCar::SCOpenInfo>();
    info->SCPM = std::move(mission);
    ui.OpenWindow(Menu::ViewType::SelectCar, info, std::move(parent));
  }
};

// modes/autorace → garage/screens: an automatic-race slot chooses a car of its class on the
// select-car screen, which hands the car back and closes. The slot's screen waits, locked, for
// the chooser: a car sent gives it its taps back with the request's answer; however else the
// chooser closes (its Back, the back key, every view closed at once) the close action runs,
// once.
class AutoRaceToSelectCar : public Menu::AutoRace::IAutoRaceCarChoice {
 public:
  bool Open(Menu::UIManager& ui, Menu::CarType carType, std::function<void(int)> onCar, std::function<void()> onClose,
            ParentViewPtr parent) override {
    auto wait = std::make_shared<ChooserWait>();
    wait->onClose = std::move(onClose);
    wait->ui = &ui;
    std::weak_ptr<ChooserWait> weak = wait;
    wait->chooserClosed = SafeAction<Menu::ViewType>::Callback([weak](Menu::ViewType type) {
      if (auto w = weak.lock(); w && type == Menu::ViewType::SelectCar) w->Finish();
    });
    auto choice = std::make_shared<Menu::SelectCar::SelectCar>();
    choice->carType = carType;
    choice->selectCarCallback = [wait, onCar = std::move(onCar)](int carId) {
      wait->carSent = true;
      if (onCar) onCar(carId);
    };
    choice->onCloseCallback = [wait] { wait->Finish(); };
    auto info = std::make_shared<Menu::SelectCar::SCOpenInfo>();
    info->selectCar = std::move(choice);
    ui.actionViewClose.Subscribe(wait->chooserClosed);
    BaseView* view = ui.OpenWindow(Menu::ViewType::SelectCar, info, std::move(parent));
    // A chooser already open elsewhere keeps its own open-info: this choice never shows.
    const bool shown = view && view->IsOpened() && view->GetParamAvailable() == info;
    if (!shown) wait->Finish();
    return shown;
  }

 private:
  struct ChooserWait {
    std::function<void()> onClose;
    SafeAction<Menu::ViewType>::Callback chooserClosed;
    engine::Ref<Menu::UIManager> ui;
    bool carSent = false, finished = false;
    void Finish() {
      if (finished) return;
      finished = true;
      if (auto* m = ui.Get()) m->actionViewClose.Unsubscribe(chooserClosed);
      auto run = std::move(onClose);
      onClose = nullptr;
      if (!carSent && run) run();
    }
  };
};

// garage/screens → modes/campaign, modes/lootsearch: the workspace's quick start opens the campaign, not from a
// race; a part or car short of a resource opens the loot search for it.
class WorkspaceToModes : public IWorkspaceLinks {
 public:
  OpenInfoPtr CampaignOpenInfo() override { return std::make_shared<Menu::Compain::CompaignOpenInfo>(); }
  OpenInfoPtr SearchLootOpenInfo(const Menu::LootElement& element, int carId, int set, int partNum) override {
    auto open = std::make_shared<Menu::SearchLoot::SearchLootOpenInfo>();
    open->searchLootElement = element;
    open->carId = carId;
    open->resPartSet = set;
    open->resPartNum = partNum;
    return open;
  }
};

// modes/events → garage/screens: the required-cars popup of an event level shows garage tiles
// marked with what each car lacks, and a tile's click opens the workspace on that car.
class EventsToGarage : public Menu::Events::IEventGarageLinks {
 public:
  bool ShowCarTile(engine::GameObject& tile, int32_t carId, const Menu::Static::EvMissionRquireCar& req,
                   std::function<void(int32_t)> click) override {
    auto* item = tile.GetComponent<Menu::Garage::GarageItem>();
    auto* db = CarDatabase::Current();
    CarInfo* car = db ? db->GetCarInfoAtId(carId) : nullptr;
    if (!item || !car) {
      Logger::LogWarning("Required car ", carId, " has no garage tile; not shown");
      return false;
    }
    item->Init(car, [click = std::move(click)](int id) {
      if (click) click(id);
    });
    item->UpdateItem();
    item->SwitchNotEnoughElements(req.level, req.stars, req.set);
    return true;
  }
  void OpenWorkspace(Menu::UIManager& ui, int32_t carId, ParentViewPtr parent) override {
    auto open = std::make_shared<Menu::Workspace::WorkspaceOpenInfo>();
    open->clickCarId = carId;
    ui.OpenWindow(Menu::ViewType::Workspace, open, std::move(parent));
  }
};

// shop/screens → modes/seasonal: the chest-open popup lets the seasonal button offer its week.
class ChestToSeasonalOffer : public ISeasonalOfferOpener {
 public:
  void Open() override { HalloweenBtnLB::OpenHalloweenPopup(); }
};

// tutorial → modes/campaign, modes/seasonal, garage/screens: the tutorial's steps open the campaign screen and
// the workspace in the place of the screen on display and click the workspace's part slots, as
// their own buttons would, and lock the workspace's skin list; the skin stage announces its skin
// through the new-content popup.
class TutorialToScreens : public Menu::Tutorial::TutorialScreens {
 public:
  void OpenCampaign() override {
    auto open = std::make_shared<Menu::Compain::CompaignOpenInfo>();
    open->isFromRace = false;
    if (auto* ui = Menu::UIManager::Instance()) ui->OpenInPlace(Menu::ViewType::Compaingns, open);
  }
  void OpenWorkspace(int clickCarId) override {
    auto open = std::make_shared<Menu::Workspace::WorkspaceOpenInfo>();
    open->clickCarId = clickCarId;
    if (auto* ui = Menu::UIManager::Instance()) ui->OpenInPlace(Menu::ViewType::Workspace, open);
  }
  void ClickOnPart(int slot, const std::string& part) override {
    auto* ui = Menu::UIManager::Instance();
    auto* view = ui ? dynamic_cast<WorkspaceView*>(ui->GetViewController(Menu::ViewType::Workspace)) : nullptr;
    auto* upgrade = view && view->IsOpened() ? view->Upgrade() : nullptr;
    if (!upgrade) {
      Logger::LogWarning("The tutorial clicks a part slot while the workspace is not open");
      return;
    }
    upgrade->ClickOnPart(slot, part);
  }
  void LockSkinsScroll() override {
    auto* ui = Menu::UIManager::Instance();
    auto* view = ui ? dynamic_cast<WorkspaceView*>(ui->GetViewController(Menu::ViewType::Workspace)) : nullptr;
    if (view) view->LockSkinsScroll();
    else Logger::LogWarning("The tutorial locks the skins list while there is no workspace");
  }
  bool OpenNewSkinContent(int skinSubId) override {
    auto* ui = Menu::UIManager::Instance();
    if (!ui) return false;
    auto open = std::make_shared<Menu::NewContent::PopupOpenNewContentOpenInfo>();
    Menu::Static::CompaignLootOnce row(0, 0, nullptr);
    row.resType = Menu::ResType::CarSkin;
    row.subId = skinSubId;
    open->openContentData = row;
    auto* view = ui->OpenWindow(Menu::ViewType::PopupOpenNewContent, open);
    return view && view->IsOpened();
  }
};

}  // namespace

void RegisterPeerHooks(GameFeatures& f) {
  f.Hook([] {
    engine::Hook<Menu::Race::MissionMenuHooks>::Install(std::make_shared<ModeScreensMissionMenu>());
    engine::Hook<Menu::Compain::ISelectCarOpener>::Install(std::make_shared<CampaignToSelectCar>());
    engine::Hook<IWorkspaceLinks>::Install(std::make_shared<WorkspaceToModes>());
    engine::Hook<Menu::AutoRace::IAutoRaceCarChoice>::Install(std::make_shared<AutoRaceToSelectCar>());
    engine::Hook<Menu::Events::IEventGarageLinks>::Install(std::make_shared<EventsToGarage>());
    engine::Hook<ISeasonalOfferOpener>::Install(std::make_shared<ChestToSeasonalOffer>());
    engine::Hook<Menu::Tutorial::TutorialScreens>::Install(std::make_shared<TutorialToScreens>());
  });
  RegisterStoryScreenHooks(f);
}
