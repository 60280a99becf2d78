#pragma once
// The strips of small buttons along a view's top edge: the panel opens and closes its items with
// the view, and hands every item click to the view, which executes it unless its buttons are
// locked. This file holds the panel, the item base and the back item.
#include <string>
#include <vector>

#include "core/WidgetBinding.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class BaseView;
class DataManager;

namespace Menu {

class UIManager;
class PanelItemBase;

class TopPanel : public engine::Component {
 public:
  enum class PanelItemType {
    Shop = 0,
    Garage = 1,
    Setting = 2,
    Silver = 3,
    Gold = 4,
    Fuel = 5,
    Back = 6,
    PossibleReward = 7,
    WorkspaceSkins = 8,
    SpecialOffer = 9,
    MarathonPoint = 10,
    Quests = 11,
    Powder = 12,
  };
  using ClickCallback = engine::Action<PanelItemBase*>;

  /// Authored: "items" (paths of the items below the panel, in order); without it every item
  /// component below the panel, in hierarchy order.
  void Configure(const engine::Json& values) override;

  /// Stores the manager and the view and initialises every item in list order.
  void Init(UIManager* uiManager, DataManager* dataManager, BaseView* baseView);
  void Open();
  void Close();
  void SubscribeClick(const ClickCallback& callback);
  void UnsubscribeClick(const ClickCallback& callback);
  /// The first item of that type, or null.
  PanelItemBase* GetPanel(PanelItemType type) const;
  /// Shows or hides the first item of that type.
  void SetActiveItem(PanelItemType type, bool active);
  /// True when an item's object name contains "Back" (shown or not).
  bool IsBackAvailable() const { return BackItem() != nullptr; }
  /// The first item whose object name contains "Back" (shown or not), or null.
  PanelItemBase* BackItem() const;
  std::vector<PanelItemBase*> Items() const;

 protected:
  void OnDestroy() override;

 private:
  void BindItems();
  std::vector<engine::Ref<PanelItemBase>> panelItemBases;
  bool hasItemList_ = false;
  static const WidgetTable kWidgets;
  WidgetBinding widgets_{kWidgets};
  engine::Ref<UIManager> uIManager;
  engine::Ref<BaseView> baseView;
};

class PanelItemBase : public engine::Component {
 public:
  virtual TopPanel::PanelItemType GetPanelItemType() const = 0;
  /// The item's action (the owning view calls it unless locked).
  virtual void Execute() = 0;
  /// Stores the three; a button on the item's object is wired to Click.
  virtual void Init(UIManager* uiManager, DataManager* dataManager, BaseView* baseView);
  /// Shows the item.
  virtual void Open();
  /// Hides the item.
  virtual void Close();
  virtual void Locking(bool locked) { isLocked = locked; }
  /// Raises onClick with the item (its button calls it).
  void Click();

  bool IsOpened() const { return isOpened; }
  bool IsLocked() const { return isLocked; }
  BaseView* OwningView() const { return baseView.Get(); }

  engine::Event<PanelItemBase*> onClick;

 protected:
  void OnDestroy() override;
  bool isOpened = false;
  bool isLocked = false;
  engine::Ref<BaseView> baseView;
  engine::Ref<UIManager> uIManager;
  engine::Ref<DataManager> dataManager;

 private:
  engine::Action<> buttonHandler_;
  engine::Ref<engine::Component> button_;
};

/// On a popup's own strip of currency counters (it shows the counter of the currency its price is
/// in, lit above its dim): the strip moves so that its shown counter stands exactly on the screen's
/// counter of that currency under the popup, instead of at the strip's right end beside another
/// counter of the screen. Where no screen shows that currency the strip stays where it is authored.
class TopPanelOverScreen : public engine::Component {
 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  engine::Vector2 authored_{0, 0};
};

/// Closes the owning view along the back chain.
class BackPanelItem : public PanelItemBase {
 public:
  TopPanel::PanelItemType GetPanelItemType() const override { return TopPanel::PanelItemType::Back; }
  /// Unless the view is locked: locks it (so a double tap closes it once) and closes it with
  /// its previous view reopened.
  void Execute() override;
};

}  // namespace Menu
