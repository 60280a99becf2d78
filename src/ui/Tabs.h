#pragma once
// Tabs of the menu screens: the numbered tab bar (buttons by integer id, selected, unselected or
// locked, with badges) and the fixed tab switcher with its page host. Both respect the owning
// view's button lock.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/WidgetBinding.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Math.h"

namespace engine {
class Button;
class Canvas;
class Text;
}  // namespace engine
class BaseView;

namespace Menu {

class Tabs;

enum class Tab : int { none = 0, Leaderboard = 1, Reward = 2, Result = 3, Achievements = 4, TopUsers = 5 };

/// One tab button of a numbered bar.
class TabsButtunBase : public engine::Component {
 public:
  enum class Status : int { Selected = 0, Unselected = 1, Locked = 2 };
  virtual void Init(Tabs* tabs, bool isReverse) = 0;
  virtual int GetIdTab() const = 0;
  virtual void Select(Status status) = 0;
  virtual void Lock(bool locked) = 0;
  virtual void Click() = 0;
  virtual void SetRedAlertStatus(int count) = 0;

  bool IsLock() const { return isLock; }
  bool Interactable() const;
  void SetInteractable(bool v);

 protected:
  bool isReverse = false;
  engine::Ref<Tabs> tabs;
  bool isLock = false;
  engine::Ref<engine::Button> button;
};

/// The plain tab button: a title coloured by state, a highlight and a badge.
class ButtunTab : public TabsButtunBase {
 public:
  /// Authored: "idTab", "title", "shineBg", "redAlert" (paths), "colorPressed"; the button is
  /// the one on the object.
  void Configure(const engine::Json& values) override;
  void Init(Tabs* tabs, bool isReverse) override;
  int GetIdTab() const override { return idTab; }
  void Select(Status status) override;
  void Lock(bool locked) override { isLock = locked; }
  /// Selects this tab on its bar.
  void Click() override;
  void SetRedAlertStatus(int count) override;
  engine::Color DefColor() const { return defColor; }
  engine::Color ColorPressed() const { return colorPressed; }

 protected:
  void OnDestroy() override;

 private:
  int idTab = 0;
  engine::Ref<engine::Text> title;
  engine::Ref<engine::GameObject> shineBg, redAlert;
  static const WidgetTable kWidgets;
  WidgetBinding widgets_{kWidgets};
  engine::Color colorPressed{1, 1, 1, 1};
  engine::Color defColor{1, 1, 1, 1};
  engine::Action<> click_;
  bool wired_ = false;
};

/// The numbered tab bar.
class Tabs : public engine::Component {
 public:
  /// Authored: "isReverse", "tabsButtuns" (paths; every tab button below when absent).
  void Configure(const engine::Json& values) override;
  /// Every button gets this bar and its isReverse.
  void Init();
  /// A new id is selected and reported; the current one does nothing.
  void TabClick(int id);
  /// Selects without reporting.
  void SelectTab(int id);
  void SetAlertStatus(const std::map<int, int>& counts);
  void SetInteractableStatus(bool interactable);
  void SetTabsEnabled(const std::vector<int>& ids, bool enabled);
  /// The listed buttons get the flag, the others its opposite (seen at the next SelectTab).
  void SetTabsLock(const std::vector<int>& ids, bool flag);
  /// Forgets the selection, so that any id selects again.
  void Close() { currentTab = -1; }

  int CurrentTab() const { return currentTab; }
  const std::function<void(int)>& OnClick() const { return onClick; }
  void SetOnClick(std::function<void(int)> callback) { onClick = std::move(callback); }
  std::vector<TabsButtunBase*> Buttons() const;

 private:
  void Bind();
  std::vector<engine::Ref<TabsButtunBase>> tabsButtuns;
  bool hasList_ = false;
  static const WidgetTable kWidgets;
  WidgetBinding widgets_{kWidgets};
  bool isReverse = false;
  std::function<void(int)> onClick;
  int currentTab = -1;
};

/// One page of a tab switcher.
class TabBase : public engine::Component {
 public:
  virtual Tab GetTab() const = 0;
  void OnInit(BaseView* view) { baseView = view; }
  /// Shows the page (once).
  void Open();
  /// Hides it (once).
  void Close();
  bool IsOpened() const { return isOpened; }

 protected:
  virtual void OnOpen() {}
  virtual void OnClose() {}
  bool isOpened = false;
  engine::Ref<BaseView> baseView;
};

/// A page that does nothing of its own (the page's content is authored), for templates.
class PlainTab : public TabBase {
 public:
  /// Authored: "tab" (name or number).
  void Configure(const engine::Json& values) override;
  Tab GetTab() const override { return tab_; }

 private:
  Tab tab_ = Tab::none;
};

/// The page host of a tab switcher.
class TabsContent : public engine::Component {
 public:
  /// Authored: "tabs" (paths of the pages; every page below when absent), "contentGO", "canvas".
  void Configure(const engine::Json& values) override;
  void OnInit(BaseView* view);
  /// Its own canvas sorts on its own on the layer "UI".
  void InitCanvas();
  void SetOrder(int order);
  /// Opens the page of that tab and closes the others; none closes every page.
  void OnSelectTab(Tab tab);
  void CloseAll();
  void Close() { OnSelectTab(Tab::none); }
  TabBase* CurrentTab() const { return currentTab.Get(); }
  std::vector<TabBase*> Pages() const;

 protected:
  void OnEnable() override { InitCanvas(); }

 private:
  void Bind();
  std::vector<engine::Ref<TabBase>> tabs;
  engine::Ref<engine::GameObject> contentGO;
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<TabBase> currentTab;
  bool hasList_ = false;
  static const WidgetTable kWidgets;
  WidgetBinding widgets_{kWidgets};
};

/// The fixed switcher: five tab buttons and a back button, coloured by selection.
class TabsController : public engine::Component {
 public:
  /// Authored: "leaderboardBtn", "rewardBtn", "resultBtn", "achievementsBtn", "topBtn",
  /// "backBtn" (paths), "selectedColor".
  void Configure(const engine::Json& values) override;
  void OnInit(std::function<void(Tab)> onSelectTab, BaseView* view);
  /// Nothing while the view is locked.
  void ClickTab(Tab tab);
  void ClickClose();
  void ClickLeaderboard() { ClickTab(Tab::Leaderboard); }
  void ClickReward() { ClickTab(Tab::Reward); }
  void ClickResult() { ClickTab(Tab::Result); }
  void ClickAchievements() { ClickTab(Tab::Achievements); }
  void ClickTopUsers() { ClickTab(Tab::TopUsers); }
  Tab CurrentTab() const { return currentTab; }
  /// The colour of a tab's button graphic (none when that button is absent).
  std::optional<engine::Color> ButtonColor(Tab tab) const;

 private:
  void Recolor();
  engine::Button* ButtonOf(Tab tab) const;
  engine::Ref<engine::Button> leaderboardBtn, rewardBtn, resultBtn, achievementsBtn, topBtn, backBtn;
  static const WidgetTable kWidgets;
  WidgetBinding widgets_{kWidgets};
  engine::Color selectedColor{1, 1, 1, 1};
  engine::Color initBtnColor{1, 1, 1, 1};
  Tab currentTab = Tab::none;
  std::function<void(Tab)> onSelectTabCallback;
  engine::Ref<BaseView> baseView;
};

}  // namespace Menu
