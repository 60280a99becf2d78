#pragma once
// The base of every menu screen and popup: a component on its own object of the menu scene,
// opened with an open-info and a back link, drawn by its canvases above every view opened
// before it, with optional top panels, an optional open/close animator and a button lock.
#include <string>
#include <vector>

#include "core/WidgetBinding.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "ui/IOpenInfo.h"
#include "ui/ParentView.h"
#include "ui/ViewType.h"

class DataManager;

namespace Menu {
class UIManager;
class TopPanel;
class PanelItemBase;
class UIOpenCloseAnimatorBase;
}  // namespace Menu

/// What the UI manager needs of a view.
class IView {
 public:
  virtual ~IView() = default;
  virtual void Init(Menu::UIManager* uiManager, DataManager* dataManager) = 0;
  virtual void Destroy() = 0;
  virtual Menu::ViewType GetViewType() const = 0;
  virtual bool IsWaterfall() const = 0;
  virtual void Open(OpenInfoPtr openInfo, ParentViewPtr parentView) = 0;
  virtual void Close(bool isPreviousOpen) = 0;
  virtual int GetRedAlert() = 0;
  virtual void TakeBackControl() = 0;
};

class BaseView : public engine::Component, public IView {
 public:
  /// Authored values: "isWaterfall" (bool), "topLeftPanel" and "topRightPanel" (paths of the
  /// panels below the view's object), "canvases" (paths of the canvases in drawing order; "."
  /// is the view's own object).
  void Configure(const engine::Json& values) override;

  // --- IView
  /// Once per view when the menu scene starts, before any view opens.
  void Init(Menu::UIManager* uiManager, DataManager* dataManager) override;
  /// Unsubscribes from the panels; the UI manager calls it for every view when it goes.
  void Destroy() override;
  Menu::ViewType GetViewType() const override = 0;
  /// A queued popup: the UI manager only queues it and its popup queue opens it later.
  bool IsWaterfall() const final { return isWaterfall; }
  /// Stores the open-info, makes a new back link on top of parentView, shows the view, starts
  /// its open animation, opens its panels and unlocks its buttons. Overrides call the base.
  void Open(OpenInfoPtr openInfo, ParentViewPtr parentView) override;
  /// Raises the manager's close event, hides the view (through its animation when it has one),
  /// closes its panels and, with isPreviousOpen, reopens the view of the link before its own.
  void Close(bool isPreviousOpen) override;
  /// Pending things behind the view's red badge (0 here).
  int GetRedAlert() override { return 0; }
  /// Called on the view under a popup that closed without reopening it through the back chain.
  void TakeBackControl() override {}

  /// The back key while a panel inside the view stands in front of it (a zoom with its own
  /// close, a chooser): closes that panel as its own close does and returns true. False (here)
  /// leaves the key to the view's back item.
  virtual bool HandleBackKeyForPanelInFront() { return false; }
  /// Executes a clicked panel item unless the buttons are locked.
  virtual void LeftTopPanelOnClick(Menu::PanelItemBase* item);
  virtual void RightTopPanelOnClick(Menu::PanelItemBase* item);
  /// Number of sorting orders the view takes (its canvases).
  virtual int CountLayers();
  /// Canvas i (from 0) gets the sorting order startLayer + i.
  virtual void AssigneLayers(int startLayer);
  virtual void ChangeSortingLayer(const std::string& sortingLayerName);
  /// Empty here; the animator calls it when the open animation ends.
  virtual void OpenAnimationCallback() {}
  /// Hides the view's object; the animator calls it when the close animation ends.
  virtual void CloseAnimationCallback();
  virtual void LockButtons() { isViewLock = true; }
  virtual void UnlockButtons() { isViewLock = false; }

  /// The view's own back link made by its last Open (null until first opened).
  ParentViewPtr GetParentView() const { return parentView; }
  /// The open-info of the last Open.
  OpenInfoPtr GetParamAvailable() const { return openInfo; }
  /// Every canvas on the sorting layer "UI" when isUp, else on "UIDown".
  void AssigneL(bool isUp);
  void AnimationOpen();
  void AnimationClose();

  bool IsOpened() const { return isOpened; }
  bool IsViewLock() const { return isViewLock; }
  void SetIsViewLock(bool locked) { isViewLock = locked; }
  /// True when the left top panel holds an item whose object is named with "Back".
  bool IsBackAvailable() const;

  Menu::TopPanel* TopLeftPanel() const { return topLeftPanel.Get(); }
  Menu::TopPanel* TopRightPanel() const { return topRightPanel.Get(); }
  Menu::UIOpenCloseAnimatorBase* Animator() const { return opencloseAnimatorBase.Get(); }
  Menu::UIManager* GetUIManager() const { return uiManager.Get(); }
  DataManager* GetDataManager() const { return dataManager.Get(); }
  /// The view's canvases in drawing order (missing ones are skipped).
  std::vector<engine::Canvas*> Canvases() const;

 protected:
  bool isWaterfall = false;
  engine::Ref<Menu::TopPanel> topLeftPanel, topRightPanel;
  engine::Ref<Menu::UIOpenCloseAnimatorBase> opencloseAnimatorBase;
  engine::Ref<Menu::UIManager> uiManager;
  engine::Ref<DataManager> dataManager;
  OpenInfoPtr openInfo;
  ParentViewPtr parentView;
  std::vector<engine::Ref<engine::Canvas>> canvases;
  bool isOpened = false;
  bool isViewLock = false;

 private:
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};
