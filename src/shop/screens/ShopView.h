#pragma once
// The shop screen: the market as tabs of offer tiles. It opens on a chosen tab, loads the market
// once its opening animation has finished, builds one tile per offer from the tile template of
// the offer's mod (reusing the tiles of earlier openings by position), counts the ready free
// collects as badges on the tab buttons, and counts down to the renewal of the daily selection,
// after which it reloads the market by itself.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/SafeAction.h"
#include "core/WidgetBinding.h"
#include "data/DataBase.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "shop/DataShop.h"
#include "shop/screens/ShopText.h"
#include "ui/BaseView.h"
#include "ui/Tabs.h"

namespace engine {
class GameObject;
class ScrollRect;
class Text;
class Transform;
}  // namespace engine

namespace Menu::Shop {
class ShopItemBase;
class TabsMover;
}  // namespace Menu::Shop

class ShopView;

/// One tab's page: its scroll view and the tiles it built, position i showing offer i.
class ShopTabPanel : public engine::Component {
 public:
  /// Authored: "shopTabType" (name or number), "scrollRect", "scrollContainer", "emptyMessage"
  /// (paths; the message is optional and says that the tab has nothing on offer).
  void Configure(const engine::Json& values) override;
  /// Shows the empty-tab message exactly while the page shows no tile (tiles of timed offers
  /// hide themselves as their time runs out).
  void LateUpdate() override;
  void Init(ShopView* shop, Menu::Shop::TabsMover* mover, DataManager* data);
  /// Rebuilds the tiles from the market's data of this tab and reports the badge count.
  void UpdateTabData();
  /// Shows the page with its tiles at the top (or scrolled to the end).
  void ActivateTab(bool isScrollDown);
  void DeactivateTab();
  void HideAllShopItems();
  /// Ready free collects of this tab.
  int GetRedAlert();
  /// The first tile showing that market id, or null.
  Menu::Shop::ShopItemBase* FindShopItemAtMArketID(const std::string& marketId) const;
  /// Scrolls the first scroll view under the page to its end.
  void ScrollTo();
  Menu::ShopTabType ShopTabType() const { return shopTabType; }
  std::vector<Menu::Shop::ShopItemBase*> Items() const;

 private:
  void RefreshEmptyMessage();
  Menu::ShopTabType shopTabType = Menu::ShopTabType::Daily;
  engine::Ref<engine::ScrollRect> scrollRect;
  engine::Ref<engine::GameObject> scrollContainer, emptyMessage;
  std::vector<engine::Ref<Menu::Shop::ShopItemBase>> shopItems;
  const Menu::Shop::TabData* currentTabData = nullptr;
  engine::Ref<ShopView> shopView;
  engine::Ref<Menu::Shop::TabsMover> tabsMover;
  engine::Ref<DataManager> dataManager;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

/// The countdown to the renewal of the daily selection; once it has passed it asks for the
/// reload, one request at a time, until an answer brings a later time.
class ShopResetButton : public engine::Component {
 public:
  /// Authored: "contentGO", "timerTxt" (paths).
  void Configure(const engine::Json& values) override;
  void Tick();
  /// Stores the time (UTC seconds) and the reload, and ticks once.
  void SetTime(int32_t time, std::function<void()> action);
  void SetActive(bool active);
  /// Subscribe and unsubscribe the tick.
  void Enable();
  void Disable();
  /// The reload asked last has been answered.
  void ReloadAnswered() { reloadAsked_ = false; }
  bool ReloadAsked() const { return reloadAsked_; }
  int32_t ValidTill() const { return validTill; }

 protected:
  void OnEnable() override { Enable(); }
  void OnDisable() override { Disable(); }

 private:
  engine::Ref<engine::GameObject> contentGO;
  engine::Ref<engine::Text> timerTxt;
  int32_t validTill = 0;
  std::function<void()> onTimerFinish;
  bool reloadAsked_ = false;
  Menu::TimerTick tick_;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

namespace Menu::Shop {

/// A tab button whose badge also shows how many things wait in its tab.
class ShopTabButton : public Menu::ButtunTab {
 public:
  /// Authored, besides the button's: "redAlertCount" (path of the badge's number).
  void Configure(const engine::Json& values) override;
  void SetRedAlertStatus(int count) override;
  int RedAlertCount() const { return count_; }

 private:
  engine::Ref<engine::Text> redAlertCount;
  int count_ = 0;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

/// The tab bar of the shop: tab ids are the tab type numbers.
class TabsShop : public Menu::Tabs {
 public:
  void SelectTab(ShopTabType tab);
  ShopTabType currentTabType = ShopTabType::Chest;
};

/// The tab bar with its part of extra tabs (5 to 8) that slides in and out.
class TabsMover : public engine::Component {
 public:
  /// Authored: "tabs", "markArrowImageTransform", "markText", "markButton" (paths),
  /// "markClosedLocale", "markOpenedLocale" (keys), "extraTabs" (paths of the buttons 5 to 8).
  void Configure(const engine::Json& values) override;
  void Init(ShopView* shop);
  void SelectTabDirectly(ShopTabType tab);
  ShopTabType GetCurrentTabType() const;
  void SetAlertStatus(const std::map<int, int>& counts);
  /// Forgets the selected tab.
  void Close();
  /// Opens or closes the extra tabs, sliding or at once.
  void MarksMove(bool open, bool animated);
  /// The mark button: toggles the extra tabs.
  void MarkClick() { MarksMove(!isMarskOpen, true); }
  bool IsMarksOpen() const { return isMarskOpen; }
  TabsShop* Tabs() const { return tabs.Get(); }

 private:
  engine::Routine Slide(float target, bool endsOpen);
  void ShowExtraTabs(bool shown);
  engine::Ref<TabsShop> tabs;
  engine::Ref<engine::GameObject> markArrowImageTransform;
  engine::Ref<engine::Text> markText;
  std::string markClosedLocale, markOpenedLocale;
  engine::Ref<ShopView> shopView;
  bool isMarskOpen = true;
  std::vector<engine::Ref<engine::GameObject>> extraTabs;
  engine::RoutineHandle slide_;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

}  // namespace Menu::Shop

class ShopView : public BaseView {
 public:
  Menu::ViewType GetViewType() const override { return Menu::ViewType::Shop; }
  /// Authored, besides the base's: "goldTopPanel", "silverTopPanel", "marathonTopPanel",
  /// "shopTabPanels", "tabsMover", "instItems" (paths of the tile templates, one per mod, kept
  /// inactive under the screen), "shopResetBtn".
  void Configure(const engine::Json& values) override;
  void Init(Menu::UIManager* uiManager, DataManager* dataManager) override;
  /// Hides every tile, selects the tab to show (Chest without an open-info) and opens; the
  /// market is loaded once the opening animation has finished.
  void Open(OpenInfoPtr openInfo, ParentViewPtr parentView) override;
  void Close(bool isPreviousOpen) override;
  void OpenAnimationCallback() override;
  /// Ready free collects of every tab.
  int GetRedAlert() override;
  /// Gold or silver counter: the gold tab (scrolled to its end for silver).
  void RightTopPanelOnClick(Menu::PanelItemBase* item) override;

  void TabClick(Menu::ShopTabType tab);
  void OpenTab(Menu::ShopTabType tab);
  /// Asks the market for a new list; nothing while one is under way.
  void ReloadShopData();
  void ShopDataLoaded(IData* data);
  /// A market list loaded by another screen (a purchase not confirmed): once this opening's own
  /// list is in, the tiles, the tab badges and the renewal countdown are built again from it,
  /// on the tab shown.
  void MarketReloaded();
  /// The tile template of the mod, or null (with a warning).
  Menu::Shop::ShopItemBase* GetItemPrefab(int32_t mod);

  bool IsShopLoaded() const { return isShopLoaded; }
  const std::vector<engine::Ref<ShopTabPanel>>& Panels() const { return shopTabPanels; }
  ShopTabPanel* PanelOf(Menu::ShopTabType tab) const;
  Menu::Shop::TabsMover* Mover() const { return tabsMover.Get(); }

 private:
  bool AnimationPending() const;
  /// The renewal countdown: the market's time, the reload as its action, shown on the tab's
  /// kinds that have one.
  void SetResetTime(Menu::ShopTabType tab);
  engine::Ref<engine::GameObject> goldTopPanel, silverTopPanel, marathonTopPanel;
  std::vector<engine::Ref<ShopTabPanel>> shopTabPanels;
  engine::Ref<Menu::Shop::TabsMover> tabsMover;
  std::vector<engine::Ref<Menu::Shop::ShopItemBase>> instItems;
  engine::Ref<ShopResetButton> shopResetBtn;
  bool isScrollDown = false;
  bool isShopLoaded = false;
  bool loadAsked_ = false;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};
