/*
 * Turns a click on a menu button into the select-car window for one campaign mission. The click
 * asks the progress model for the campaign's last mission, wraps it in an open-info and replaces
 * the owner view with the window. The open-info is kept together with its level and rebuilt only
 * when that level differs, so the carousel position survives between clicks.
 */
#include "garage/screens/SelectCarLauncher.h"

#include "core/Logger.h"
#include "data/CampaignTables.h"
#include "data/DataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/Selectable.h"
#include "garage/screens/SelectCarView.h"
#include "modes/DataCompain.h"
#include "race/missions/CompainGPM.h"
#include "ui/BaseView.h"
#include "ui/UIManager.h"

namespace Menu::SelectCar {

void SelectCarLauncher::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "SelectCarLauncher");
  settings_.campaignId = r.Int("campaignId", settings_.campaignId);
  settings_.heroic = r.Bool("heroic", settings_.heroic);
  widgets_.Read(v);
}

const Menu::WidgetTable SelectCarLauncher::kWidgets{
    "SelectCarLauncher",
    {
        {"button", &SelectCarLauncher::button_, ".", Menu::WidgetFlags::IfPresent},
        Menu::OnClick("button", &SelectCarLauncher::OpenSelectCar, ".", Menu::WidgetFlags::Required),
    }};

void SelectCarLauncher::Awake() { widgets_.Resolve(*this); }

void SelectCarLauncher::OpenSelectCar() {
  auto* ui = Menu::UIManager::Instance();
  auto* dm = DataManager::Instance();
  auto* progress = dm ? dm->GetDataModel<DataCompain>() : nullptr;
  BaseView* owner = GetGameObject()->GetComponentInParent<BaseView>();
  if (!ui || !progress || (owner && owner->IsViewLock())) return;
  auto* open = progress->GetLastMission(settings_.campaignId, settings_.heroic);
  if (!open) {
    Logger::LogError("Campaign ", settings_.campaignId, " has no open level");
    return;
  }
  // A new level gets a new mission; the carousel position stays with the launcher.
  if (!openInfo_ || open->level != level_) {
    // level_ records which level openInfo_ was built for: with 4 stored, another click at 4 reuses
    // the mission, while a click at 5 builds a new one.
    level_ = open->level;
    auto gpm = std::make_shared<Menu::Race::CompainGPM>();
    gpm->compaignId = settings_.campaignId;
    gpm->compaignLevel = level_;
    Menu::Garage::MissionInfo info;
    // Without a stat row the mission is still added, with its map, car class and bot count left at
    // their defaults.
    const CompaignLevelStat* stat =
        dm->compainsLevelsStatDatabase ? dm->compainsLevelsStatDatabase->GetCompLevelStatAtLevel(settings_.campaignId, level_) : nullptr;
    if (stat) {
      info.mapID = stat->mapId;
      info.carTypeAccept = stat->mapCarTypes;
      gpm->countBots = stat->botCount;
    }
    gpm->AddMisson(info);
    // Carried over by pointer, so the hovered index stays. It is null on the first build; the
    // select-car view then creates one and stores it in this same info.
    auto selected = openInfo_ ? openInfo_->selectedCar : nullptr;
    openInfo_ = std::make_shared<SCOpenInfo>();
    openInfo_->SCPM = gpm;
    openInfo_->selectedCar = selected;
  }
  ParentViewPtr parent = owner ? owner->GetParentView() : nullptr;
  // After the race the menu reopens the view this button belongs to.
  openInfo_->SCPM->SetParentView(std::const_pointer_cast<ParentView>(parent));
  if (owner) ui->CloseWindow(owner->GetViewType(), false);
  ui->OpenWindow(Menu::ViewType::SelectCar, openInfo_, parent);
}

}  // namespace Menu::SelectCar
