/*
 * Registers the garage's screens, widgets and data models with the game's feature table and adds
 * four state reports that read them back as JSON. Components are registered by type and name,
 * while models come with a factory that looks up the current car database when it runs. The
 * reports find their views through the UI manager at the moment they are asked, so they hold no
 * pointer between calls. Developer builds add two launchers, a car editor model and a boot hook
 * that hangs a panel from the garage object once the menu scene has loaded.
 */
#include "garage/screens/GarageModule.h"

#include "core/GameFeatures.h"
#include "core/Logger.h"
#include "data/FeatureModels.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/ui/ObjectPath.h"
#include "garage/CarDatabase.h"
#include "garage/CarUpgradeRequests.h"
#include "garage/DataGarage.h"
#include "garage/DataStarsUp.h"
#include "garage/screens/CarUpgrade.h"
#include "garage/screens/GarageView.h"
#include "garage/screens/NewcarOpenView.h"
#include "garage/screens/SCCars.h"
#include "garage/screens/SelectCarView.h"
#include "garage/screens/Skins.h"
#include "garage/screens/UpgradePanels.h"
#include "garage/screens/WorkspaceView.h"
#include "ui/UIManager.h"
#if RACING_DEVELOPER
#include "garage/dev/DataDebugSaveCar.h"
#include "garage/screens/dev/SelectCarLauncher.h"
#include "garage/screens/dev/WorkspaceLauncher.h"
#endif

namespace {

// The caller names both the class and the view type, and the two must agree: a controller of
// another class gives null, not a wrongly typed pointer.
template <class View>
View* OpenView(Menu::ViewType type) {
  auto* ui = Menu::UIManager::Instance();
  // The dynamic_cast passes a null controller through as null, so one null test at the caller
  // covers a missing manager, a missing controller and a wrong class.
  return ui ? dynamic_cast<View*>(ui->GetViewController(type)) : nullptr;
}

#if RACING_DEVELOPER
// The developer car panel hangs from a button of the garage, added when the menu scene loads.
void InstallDeveloperTools(engine::Runtime& runtime) {
  // The handler outlives this call, so it captures a copy of this pointer by value instead of the
  // local runtime parameter.
  engine::SceneManager* scenes = &runtime.Scenes();
  scenes->sceneLoaded.Add(engine::Action<int>([scenes](int index) {
    const auto& list = scenes->BuildList();
    // The range is tested before the list is read. With three scenes in the list, index -1 or 3
    // returns here, and 0 to 2 go on to the name test, which passes only "Menu".
    if (index < 0 || index >= static_cast<int>(list.size()) || list[static_cast<size_t>(index)] != "Menu") return;
    engine::GameObject* garage = engine::FindByPath("Garage");
    if (!garage) {
      Logger::LogWarning("No garage to hang the developer car panel from");
      return;
    }
    // The panel is created as a child of the garage object, which is why the missing garage has to
    // return first.
    engine::Templates::Instantiate("dev/DebugSaveCar", &garage->GetTransform());
  }));
}
#endif

}  // namespace

// The registered name is a string of its own and does not follow the C++ type: renaming a class
// leaves its string as it was, and whatever looks a component up by name depends on that string.
void RegisterGarageFeature(GameFeatures& f) {
  // the select-car screen
  f.Component<Menu::SelectCar::SelectCarView>("Menu::SelectCar::SelectCarView");
  f.Component<Menu::SelectCar::SCCars>("Menu::SelectCar::SCCars");
  f.Component<Menu::SelectCar::SCScrollController>("Menu::SelectCar::SCScrollController");
  f.Component<Menu::SelectCar::SCCarItem>("Menu::SelectCar::SCCarItem");
  f.Component<Menu::SelectCar::SelectCarItemScene>("Menu::SelectCar::SelectCarItemScene");
  f.Component<Menu::SelectCar::SCCarInfo>("Menu::SelectCar::SCCarInfo");
  f.Component<Menu::SelectCar::TriesVisual>("Menu::SelectCar::TriesVisual");
  f.Component<Menu::SelectCar::ParentWidthController>("Menu::SelectCar::ParentWidthController");
#if RACING_DEVELOPER
  // developer builds: the lobby's launchers of the select-car screen and the workspace
  f.Component<Menu::SelectCar::SelectCarLauncher>("Menu::SelectCar::SelectCarLauncher");
  f.Component<WorkspaceLauncher>("WorkspaceLauncher");
#endif
  // the workspace: the view, its stand, the upgrade block and its widgets, the four panels
  f.Component<WorkspaceView>("WorkspaceView");
  f.Component<WorkspaceCarScene>("WorkspaceCarScene");
  f.Component<Menu::Workspace::CarUpgrade>("Menu::Workspace::CarUpgrade");
  // Registered under the short name, unlike most of its neighbours in the same namespace;
  // PowerAnimation and Part below are too.
  f.Component<Menu::Workspace::WorkButton>("WorkButton");
  f.Component<Menu::Workspace::FindShards>("Menu::Workspace::FindShards");
  f.Component<Menu::Workspace::Star>("Menu::Workspace::Star");
  f.Component<Menu::Workspace::PowerAnimation>("PowerAnimation");
  f.Component<Menu::Workspace::Parts>("Menu::Workspace::Parts");
  f.Component<Menu::Workspace::Part>("Part");
  f.Component<Menu::Workspace::PartStatItem>("Menu::Workspace::PartStatItem");
  f.Component<Menu::Workspace::LevelUpPanel>("Menu::Workspace::LevelUpPanel");
  f.Component<Menu::Workspace::StarsUpPanel>("Menu::Workspace::StarsUpPanel");
  f.Component<Menu::Workspace::SetUpPanel>("Menu::Workspace::SetUpPanel");
  f.Component<Menu::Workspace::PartCraftPanel>("Menu::Workspace::PartCraftPanel");
  // the workspace's skins list
  f.Component<Menu::Workspace::Skins>("Menu::Workspace::Skins");
  f.Component<Menu::Workspace::SkinItem>("Menu::Workspace::SkinItem");
  // the popup of a car newly opened from its shards
  f.Component<NewcarOpenView>("NewcarOpenView");
  f.Component<Menu::NewCar::Stars>("Menu::NewCar::Stars");
  // the garage list
  f.Component<Menu::GarageView>("Menu::GarageView");
  // The string has an extra GarageCarItem level that the C++ type lacks, so it cannot be derived
  // from the type.
  f.Component<Menu::Garage::GarageItem>("Menu::Garage::GarageCarItem::GarageItem");
  f.Component<Menu::Garage::ListCars>("Menu::Garage::ListCars");
  f.Component<Menu::Garage::Sortings>("Menu::Garage::Sortings");
  // The two element types are nested in Sortings but are components in their own right, so each
  // needs its own registration.
  f.Component<Menu::Garage::Sortings::SortElement>("Menu::Garage::Sortings::SortElement");
  f.Component<Menu::Garage::Sortings::SortElementDropdown>("Menu::Garage::Sortings::SortElementDropdown");
  f.Component<Menu::FilterElemItem>("Menu::FilterElemItem");

  // CarDatabase::Current() is called inside the factory, not during registration, so the model
  // gets the database that is current when it is created. The factories below work the same way.
  f.Model<DataGarage>("DataGarage", [] { return std::make_unique<DataGarage>(CarDatabase::Current()); });
  f.Model<DataStarsUp>("DataStarsUp", [] { return std::make_unique<DataStarsUp>(CarDatabase::Current()); });
  f.Model<DataLevelUp>("DataLevelUp", [] { return std::make_unique<DataLevelUp>(CarDatabase::Current()); });
  f.Model<DataSetUp>("DataSetUp", [] { return std::make_unique<DataSetUp>(CarDatabase::Current()); });
  f.Model<DataSetFullUp>("DataSetFullUp", [] { return std::make_unique<DataSetFullUp>(CarDatabase::Current()); });
  f.Model<DataBuildPart>("DataBuildPart", [] { return std::make_unique<DataBuildPart>(CarDatabase::Current()); });
  f.Model<DataSetSkin>("DataSetSkin", [] { return std::make_unique<DataSetSkin>(CarDatabase::Current()); });
#if RACING_DEVELOPER
  // The developer builds' car editor.
  f.Model<DataDebugSaveCar>("DataDebugSaveCar",
                            [] { return std::make_unique<DataDebugSaveCar>(CarDatabase::Current()); });
#endif
  // The section name differs from the model name: the same DataGarage type is "DataGarage" as a
  // model and "Cars" as a section.
  f.Section<DataGarage>("Cars");

#if RACING_DEVELOPER
  // This stands under the same condition as the function's definition; without it, other builds
  // would name a function that does not exist there.
  f.OnBoot(&InstallDeveloperTools);
#endif

  // The garage while it is open: the shown tiles in order, the filter and the sort.
  f.Report("garage", [] {
    auto* view = OpenView<Menu::GarageView>(Menu::ViewType::Garage);
    // A controller can exist while its screen is closed, so both tests are needed; either one
    // failing reports JSON null.
    return view && view->IsOpened() ? view->StateJson() : engine::Json(nullptr);
  });
  // The new-car popup while it is open: its car, class and stars.
  f.Report("newCar", [] {
    auto* view = OpenView<NewcarOpenView>(Menu::ViewType::PopupNewcarOpen);
    return view && view->IsOpened() ? view->StateJson() : engine::Json(nullptr);
  });
  // The select-car screen while it is open: its mode, title and stands.
  f.Report("selectCar", [] {
    auto* view = OpenView<Menu::SelectCar::SelectCarView>(Menu::ViewType::SelectCar);
    return view && view->IsOpened() ? view->StateJson() : engine::Json(nullptr);
  });
  // The workshop: the camera and shown car while the workspace is open, and the owned cars' state
  // (the skin each wears among it).
  f.Report("workshop", [] {
    // Unlike the other reports this one is always an object: "view" and "skins" are left out when
    // there is nothing to show, but "cars" is always written.
    engine::Json j = engine::Json::object();
    if (auto* view = OpenView<WorkspaceView>(Menu::ViewType::Workspace)) j["view"] = view->StateJson();
    // The view is looked up again because the name in the previous if ends with that statement.
    // The list may still be null while skins are shown, hence the second test.
    if (auto* view = OpenView<WorkspaceView>(Menu::ViewType::Workspace); view && view->SkinsShown())
      if (auto* list = view->SkinsList()) j["skins"] = list->StateJson();
    // Starts as an explicit array so that no database or no owned car gives [] and not null. Owned
    // means at least one star: cars with 0, 2 and 5 stars give two entries, in database order.
    engine::Json cars = engine::Json::array();
    if (auto* db = CarDatabase::Current())
      for (auto& c : db->carInfos)
        if (c.stars > 0)
          cars.push_back(engine::Json{{"id", c.Id()},
                                      {"level", c.Level()},
                                      {"stars", c.stars},
                                      {"set", c.Set()},
                                      {"power", c.Power()},
                                      {"slots", c.arrLoots},
                                      {"skin", c.unicSkinPuted}});
    j["cars"] = cars;
    return j;
  });
}
