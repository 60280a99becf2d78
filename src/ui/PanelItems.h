#pragma once
// The items of the views' top panels besides the back item: the currency and fuel counters with
// their shortcuts to the shop and the buy-fuel popup, the shortcuts to the shop, garage,
// settings, quests and marathon; and two relatives, the stand-alone back button and the
// read-only strip of gold, powder and fuel.
#include <memory>
#include <string>

#include "core/WidgetBinding.h"
#include "data/EnergyInfo.h"
#include "data/ResType.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "ui/IOpenInfo.h"
#include "ui/TopPanel.h"
#include "ui/ViewType.h"

namespace engine {
class Text;
}
class DataMoney;
class DataEnergy;

namespace Menu {

/// A counter of one DataMoney currency that follows its change event while open.
class MoneyCountPanelItem : public PanelItemBase {
 public:
  /// Authored: "count" (path of the label).
  void Configure(const engine::Json& values) override;
  void Init(UIManager* uiManager, DataManager* dataManager, BaseView* baseView) override;
  /// Shows the count and follows it (nothing when already open).
  void Open() override;
  /// Stops following (nothing when not open).
  void Close() override;
  /// What the label shows for a count.
  virtual void ShowCount(int value);
  engine::Text* CountLabel() const { return count.Get(); }

 protected:
  virtual ResType CountedType() const = 0;
  engine::Ref<engine::Text> count;
  DataMoney* dataMoney = nullptr;

 private:
  static const WidgetTable kWidgets;
  WidgetBinding widgets_{kWidgets};
  engine::Action<int> onChange_;
};

class GoldPanelItem : public MoneyCountPanelItem {
 public:
  TopPanel::PanelItemType GetPanelItemType() const override { return TopPanel::PanelItemType::Gold; }
  /// The shop's gold tab; backing out of it skips this view.
  void Execute() override;

 protected:
  ResType CountedType() const override { return ResType::Gold; }
};

class SilverPanelItem : public MoneyCountPanelItem {
 public:
  /// Authored besides the count: "rightLine" (the divider, may be absent).
  void Configure(const engine::Json& values) override;
  TopPanel::PanelItemType GetPanelItemType() const override { return TopPanel::PanelItemType::Silver; }
  /// The gold tab scrolled to its end (where silver is sold).
  void Execute() override;
  void ShowRightLine(bool show);

 protected:
  ResType CountedType() const override { return ResType::Silver; }

 private:
  engine::Ref<engine::GameObject> rightLine;
  static const WidgetTable kWidgets;
  WidgetBinding widgets_{kWidgets};
};

class PowderPanelItem : public MoneyCountPanelItem {
 public:
  TopPanel::PanelItemType GetPanelItemType() const override { return TopPanel::PanelItemType::Powder; }
  /// The buy-fuel popup; the count is read again when it closes.
  void Execute() override;

 protected:
  ResType CountedType() const override { return ResType::Powder; }
};

class MarathonPanelItem : public MoneyCountPanelItem {
 public:
  /// Authored besides the count: "plus" (the buy-more sign).
  void Configure(const engine::Json& values) override;
  TopPanel::PanelItemType GetPanelItemType() const override { return TopPanel::PanelItemType::MarathonPoint; }
  /// Decides whether the marathon is open, then shows and follows the points.
  void Open() override;
  /// The marathon screen (nothing while it is locked).
  void Execute() override;
  bool IsClosed() const { return isClosed; }

 protected:
  ResType CountedType() const override { return ResType::MaraphonePoint; }

 private:
  engine::Ref<engine::GameObject> plus;
  static const WidgetTable kWidgets;
  WidgetBinding widgets_{kWidgets};
  bool isClosed = true;
};

/// The fuel count over its maximum; a count above the tank shows big and bold.
class FuelPanelItem : public PanelItemBase {
 public:
  /// Authored: "count", "maxCnt" (paths of the labels).
  void Configure(const engine::Json& values) override;
  TopPanel::PanelItemType GetPanelItemType() const override { return TopPanel::PanelItemType::Fuel; }
  /// Remembers the count label's authored size as the big size.
  void Init(UIManager* uiManager, DataManager* dataManager, BaseView* baseView) override;
  void Open() override;
  void Close() override;
  /// The buy-fuel popup over the view while purchases are left.
  void Execute() override;
  void ShowValue(int value);
  engine::Text* CountLabel() const { return count.Get(); }
  engine::Text* MaxLabel() const { return maxCnt.Get(); }

 private:
  engine::Ref<engine::Text> count, maxCnt;
  DataEnergy* dataEnergy = nullptr;
  EnergyValue energyValue;
  int bigFontSize = 0;
  static const WidgetTable kWidgets;
  WidgetBinding widgets_{kWidgets};
  engine::Action<int> onChange_;
};

/// The quests shortcut with its red badge.
class QuestPanelItem : public PanelItemBase {
 public:
  /// Authored: "redAlert" (path of the badge).
  void Configure(const engine::Json& values) override;
  TopPanel::PanelItemType GetPanelItemType() const override { return TopPanel::PanelItemType::Quests; }
  void Open() override;
  void Close() override;
  void Execute() override;
  /// Shows the badge while the quest screen reports something pending.
  void UpdateRedAlert();

 private:
  engine::Ref<engine::GameObject> redAlert;
  static const WidgetTable kWidgets;
  WidgetBinding widgets_{kWidgets};
  engine::Action<> onChange_;
};

/// Closes the view and opens another with this view as the back link (settings and the
/// marathon open first, then close).
class ShortcutPanelItem : public PanelItemBase {
 protected:
  void OpenTarget(ViewType target, OpenInfoPtr info = nullptr, bool openFirst = false);
};

class ShopPanelItem : public ShortcutPanelItem {
 public:
  TopPanel::PanelItemType GetPanelItemType() const override { return TopPanel::PanelItemType::Shop; }
  void Execute() override;
};
class GaragePanelItem : public ShortcutPanelItem {
 public:
  TopPanel::PanelItemType GetPanelItemType() const override { return TopPanel::PanelItemType::Garage; }
  void Execute() override;
};
class SettingsPanelItem : public ShortcutPanelItem {
 public:
  TopPanel::PanelItemType GetPanelItemType() const override { return TopPanel::PanelItemType::Setting; }
  void Execute() override;
};
class SpecialOfferPanelItem : public ShortcutPanelItem {
 public:
  TopPanel::PanelItemType GetPanelItemType() const override { return TopPanel::PanelItemType::SpecialOffer; }
  void Execute() override;
};
class SkinsPanelItem : public PanelItemBase {
 public:
  TopPanel::PanelItemType GetPanelItemType() const override { return TopPanel::PanelItemType::WorkspaceSkins; }
  /// Advances the skins tutorial when it waits here.
  void Execute() override;
};
class PossibleRewardPanelItem : public PanelItemBase {
 public:
  TopPanel::PanelItemType GetPanelItemType() const override { return TopPanel::PanelItemType::PossibleReward; }
  void Execute() override {}
};

}  // namespace Menu

/// A button inside a view that closes that view along the back chain.
class BackButton : public engine::Component {
 public:
  /// Authored: "text" (label path), "viewType" (the view it closes).
  void Configure(const engine::Json& values) override;
  void Init(Menu::UIManager* uiManager, Menu::ViewType viewType);
  void SetText(const std::string& key);
  /// Appends ": " and the text to the label.
  void SetColon(const std::string& text);
  /// Unless that view is locked: the click sound, the lock, the close.
  void OnClick();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::Text> text;
  engine::Ref<Menu::UIManager> uiManager;
  Menu::ViewType viewType = Menu::ViewType::Lobby;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  bool hasViewType_ = false;
  engine::Action<> click_;
  engine::Ref<engine::Component> button_;
};

/// A read-only strip of gold, powder, fuel and the fuel-recovery timer, current while enabled.
class TopInfoPanel : public engine::Component {
 public:
  /// Authored: "benzinEnergyTxt", "goldCoinsTxt", "sphereTxt", "benzinTimerTxt", "benzinTimerGO".
  void Configure(const engine::Json& values) override;
  void OnGoldChange(int value);
  void OnPowderChange(int value);
  void OnBenzinChange(int value);
  void OnBenzinTimer(int seconds, bool full);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Ref<engine::Text> benzinEnergyTxt, goldCoinsTxt, sphereTxt, benzinTimerTxt;
  engine::Ref<engine::GameObject> benzinTimerGO;
  DataMoney* modelMoney = nullptr;
  DataEnergy* modelEnergy = nullptr;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  bool subscribed_ = false;
};
