/*
 * Hooks the seasonal week and the new-content popup into the game with one call, which registers
 * their components under their full type names and adds two state reports. The seasonal report is
 * built on demand from the lobby button's static fields, so it needs no button instance, and from
 * the popup when the UI manager has one.
 */
#include "modes/seasonal/SeasonalModule.h"

#include "core/GameFeatures.h"
#include "engine/core/Json.h"
#include "modes/seasonal/HalloweenBtnLB.h"
#include "modes/seasonal/PopupHalloween.h"
#include "modes/seasonal/PopupOpenNewContent.h"
#include "ui/UIManager.h"
#include "ui/ViewReport.h"

namespace {
// The seasonal week as the lobby's button worked it out, and the seasonal popup's day tiles.
engine::Json SeasonalReport() {
  // Without a proposal the offer is an empty string, so the key stays in the report.
  engine::Json out{{"currentDay", static_cast<int>(HalloweenBtnLB::currentDay)},
                   {"leftTime", HalloweenBtnLB::leftTime},
                   {"isShowPopup", HalloweenBtnLB::isShowPopup},
                   {"offer", HalloweenBtnLB::proposal ? HalloweenBtnLB::proposal->marketID : std::string()}};
  auto* ui = Menu::UIManager::Instance();
  // No manager, no such view or a view of another class gives null here, reported below as car -1.
  auto* popup =
      ui ? dynamic_cast<Menu::Halloween::PopupHalloween*>(ui->GetViewController(Menu::ViewType::HalloweenPopup))
         : nullptr;
  out["popupCarId"] = popup ? popup->CarId() : -1;
  return out;
}

}  // namespace

void RegisterSeasonalFeature(GameFeatures& f) {
  f.Component<HalloweenBtnLB>("HalloweenBtnLB");
  f.Component<Menu::Halloween::PopupHalloween>("Menu::Halloween::PopupHalloween");
  f.Component<Menu::Halloween::HalloweenDay>("Menu::Halloween::HalloweenDay");
  f.Component<Menu::Halloween::HalloweenRewards>("Menu::Halloween::HalloweenRewards");
  f.Component<Menu::NewContent::PopupOpenNewContent>("Menu::NewContent::PopupOpenNewContent");
  f.Component<Menu::NewContent::ONCAnimation>("Menu::NewContent::ONCAnimation");
  f.Report("seasonal", &SeasonalReport);
  // The new-content popup: its kind, title, car and the parts it shows.
  f.Report("newContent", &Menu::ViewReport<Menu::NewContent::PopupOpenNewContent, Menu::ViewType::PopupOpenNewContent>);
}
