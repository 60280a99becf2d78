#pragma once
// The workspace: the screen on which the player looks at one car on a stand and upgrades it.
// The car's own model stands on the stand behind the interface, with physics on, so an upgrade
// bounces it; the arrows step through every car in power order; the quick-start button goes to
// the campaign and the upgrade block sends the player to the loot search for what is missing.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/WidgetBinding.h"
#include "data/Loot.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "ui/BaseView.h"
#include "ui/IOpenInfo.h"

class CarController;
class CarInfo;
namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace Menu::Workspace {

class CarUpgrade;
class Skins;

class WorkspaceOpenInfo : public IOpenInfo {
 public:
  /// The car to show (-1 until the opener sets it); the workspace writes the car it moves to back.
  int32_t clickCarId = -1;
  /// Nothing reads it.
  int32_t selectPartId = -1;
};

}  // namespace Menu::Workspace

/// The stand the car stands on: a floor below it and the car with physics on.
class WorkspaceCarScene : public engine::Component {
 public:
  /// Authored: "offset" ([x, y]).
  void Configure(const engine::Json& values) override;
  /// Places the named car on the stand; without a loadable template the stand stays empty.
  void InitStand(const std::string& carName, engine::Vector2 center = {});
  void ChangeOrder(int minOrder);
  void CloseStand();
  void DestroyPrevCar();
  void SetSkin(int skin);
  /// The skin number last put on the stand.
  int ShownSkin() const { return shownSkin_; }
  void SetEnableCar(bool enabled);
  /// Plays the car-punch sound and pushes the car body down by 450 (nothing without a car).
  void Impuls();
  /// Creates a car by name and returns its controller; null and a log line without a template.
  CarController* LoadCar(const std::string& name);
  int CarOrderMax() const { return carOrderMax; }
  CarController* Controller() const { return carController.Get(); }
  engine::Vector2 Offset() const { return offset; }
  static constexpr float kImpulse = 450.f;

 protected:
  void OnDestroy() override;

 private:
  engine::Vector2 offset{1.f, 1.3f};
  engine::Ref<engine::GameObject> carOnStand;
  engine::Ref<CarController> carController;
  int carOrderMax = 0;
  int shownSkin_ = 0;
};

/// The open-infos of the screens the workspace leads to, which sit beside it
/// (engine::Hook<IWorkspaceLinks>, installed by the composition root); without them a screen
/// opens with no open-info.
class IWorkspaceLinks {
 public:
  virtual ~IWorkspaceLinks() = default;
  /// The campaign's open-info (not from a race).
  virtual OpenInfoPtr CampaignOpenInfo();
  /// The loot search's open-info for a missing element of the car.
  virtual OpenInfoPtr SearchLootOpenInfo(const Menu::LootElement& element, int carId, int set, int partNum);
};

class WorkspaceView : public BaseView {
 public:
  /// Authored, besides the base's: "carUpgrade", "workspaceContentGO", "skins", "trLeftBlock",
  /// "leftArrowBtn", "rightArrowBtn", "homeBtn", "standFloor" (paths), "carScenePrefab" (the
  /// stand's template).
  void Configure(const engine::Json& values) override;
  void Init(Menu::UIManager* uiManager, DataManager* dataManager) override;
  Menu::ViewType GetViewType() const override { return Menu::ViewType::Workspace; }
  int CountLayers() override { return 0; }
  void AssigneLayers(int startLayer) override;
  void Open(OpenInfoPtr openInfo, ParentViewPtr parentView) override;
  void Close(bool isPreviousOpen) override;
  void LeftTopPanelOnClick(Menu::PanelItemBase* item) override;
  void RightTopPanelOnClick(Menu::PanelItemBase* item) override;

  void ClickArrow(int direction);
  void GoToHome();
  void OpenCompaignWindow();
  void OpenSkinsContent();
  void OpenWorkspaceContent();
  /// Closes the workspace for the loot search only when the menu has that view; else logs and unlocks.
  void OpenSearchResWindow(OpenInfoPtr info);
  void ImpulseToCar();
  void LockSkinsScroll();
  /// Shows or hides the car on the stand together with the floor drawn under it: an upgrade
  /// panel covers the stand, and a floor left beside the panel would stick out at its sides.
  void ShowStand(bool shown);

  /// The camera size of the workspace for a screen of w × h pixels.
  static float CameraSizeFor(float w, float h);
  static constexpr float kDefaultCameraSize = 3.28f;

  WorkspaceCarScene* CarScene() const { return carScene.Get(); }
  Menu::Workspace::CarUpgrade* Upgrade() const { return carUpgrade.Get(); }
  CarInfo* Car() const { return carInfo; }
  const std::vector<int32_t>& CarIds() const { return carIds; }
  bool SkinsShown() const { return skinsShown_; }
  /// The skins list on the "skins" object (null without one).
  Menu::Workspace::Skins* SkinsList() const;
  Menu::Workspace::WorkspaceOpenInfo* OpenInfo() const { return workspaceOpenInfo.get(); }
  engine::Json StateJson() const;

 protected:
  void Destroy() override;

 private:
  void OpenStand();
  void ClickLeft();
  void ClickRight();
  engine::Ref<Menu::Workspace::CarUpgrade> carUpgrade;
  engine::Ref<engine::GameObject> workspaceContentGO, skins, trLeftBlock, leftArrowBtn, rightArrowBtn, standFloor;
  engine::Ref<WorkspaceCarScene> carScene;
  std::string standPrefab_ = "menu/WorkspaceStand";
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  std::vector<int32_t> carIds;
  CarInfo* carInfo = nullptr;
  std::shared_ptr<Menu::Workspace::WorkspaceOpenInfo> workspaceOpenInfo;
  bool skinsShown_ = false;
};
