#pragma once
// The friends screen, opened from the lobby, always on its invite tab: the invitations waiting
// for the player's answer and the players the server recommends, revealed row by row, and a
// nickname search whose results take their place until the field is emptied. The friends tab
// lists the friends with their gift states, counts down to the end of the gift day and sends
// all of the day's gifts and opens the received ones with one button.
#include <cstdint>
#include <string>
#include <vector>

#include "core/WidgetBinding.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "social/DataFriends.h"
#include "social/friends/FriendItem.h"
#include "ui/BaseView.h"

class IData;
namespace engine {
class GameObject;
class Image;
class InputField;
class ScrollRect;
class Text;
}  // namespace engine
namespace Menu {
class Tabs;
class TabsButtunBase;
}  // namespace Menu

namespace Menu::Friends {

class FInviteTab;
class FriendsTab;

/// What the invite tab's item area shows.
enum class TabState : int { Normal = 0, Search = 1 };
/// The gift button: active, or disabled until there is a gift to send or open.
enum class FTabGiftsState : int { Ready = 0, Wait = 1 };

/// The part of a row list that both tabs share: rows made from a template on demand, kept and
/// reused, the surplus hidden.
struct FriendRows {
  /// Makes rows until the list has count of them (hidden, under parent); false when the
  /// template gives no row (logged).
  static bool Grow(std::vector<engine::Ref<FriendItem>>& rows, size_t count, const std::string& prefab,
                   engine::GameObject* parent);
  /// Hides the rows from index count on.
  static void HideFrom(std::vector<engine::Ref<FriendItem>>& rows, size_t count);
};

/// The search bar of the invite tab.
class FInvTabSearch : public engine::Component {
 public:
  /// Authored: "inputField", "clearBtnGO", "searchBtnImg", "searchTxt", "searchImg" (paths);
  /// "normalColor", "interactableColor", "normalTextColor", "interactableTextColor".
  void Configure(const engine::Json& values) override;
  void Init(FriendsView* view, FInviteTab* tab);
  /// The field's text changed: the clear button and the search button's look follow; an empty
  /// field has the tab show its proposals again.
  void OnInputFieldChange();
  void OnClearClick();
  void OnSearchClick();
  /// Empties the field (the tab opens).
  void OnOpen();
  bool IsInputFieldClear() const { return isInputFieldClear; }
  std::string Text() const;

 private:
  void OnFieldChanged(const std::string&) { OnInputFieldChange(); }
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  engine::Ref<engine::InputField> inputField;
  engine::Ref<engine::GameObject> clearBtnGO;
  engine::Ref<engine::Image> searchBtnImg, searchImg;
  engine::Ref<engine::Text> searchTxt;
  engine::Color normalColor{0.45f, 0.45f, 0.45f, 1}, interactableColor{0.26f, 0.63f, 0.28f, 1};
  engine::Color normalTextColor{0.7f, 0.7f, 0.7f, 1}, interactableTextColor{1, 1, 1, 1};
  bool isInputFieldClear = true;
  engine::Ref<FriendsView> friendsView;
  engine::Ref<FInviteTab> inviteTab;
  engine::Action<const std::string&> changed_;
};

/// The invite tab's rows: search results, invitations and recommendations, each under its title.
class FInvTabItems : public engine::Component {
 public:
  /// Authored: "mainRoot", "searchResultTitle", "requestsTitle", "recommendedTitle",
  /// "scrollRect" (paths); "friendItemPrefab" (template).
  void Configure(const engine::Json& values) override;
  void Init(FriendsView* view);
  void ShowItems(DataFriendsPropose* proposals);
  void ShowSearchResultList(DataFriendSearch* search);
  /// Hides every title and row.
  void HideAllItems();
  void UpScrollPosition();
  /// The rows' remove callback: hides the row; an answered invitation also leaves the list.
  void Remove(FriendItem* row);
  /// Stops the reveal.
  void Close();

  TabState GetTabState() const { return tabState; }
  engine::Json StateJson() const;
  /// The rows in the order they stand on screen (shown or not).
  std::vector<FriendItem*> Rows() const;

 private:
  using RowList = std::vector<engine::Ref<FriendItem>>;
  void UpdateList(RowList& rows, const FriendList& players, engine::GameObject* title);
  void Repaint();
  void CheckBlocksToShow();
  engine::Routine Reveal(float delay);
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  engine::Ref<engine::GameObject> mainRoot, searchResultTitle, requestsTitle, recommendedTitle;
  engine::Ref<engine::ScrollRect> scrollRect;
  std::string friendItemPrefab = "menu/social/FriendItem";
  RowList searchList, requestsList, recommendedList;
  DataFriendsPropose* dataPropose = nullptr;
  DataFriendSearch* dataFriendsSearch = nullptr;
  TabState tabState = TabState::Normal;
  bool isShowRequests = false, isShowRecommended = false, isShowSearchResult = false;
  engine::Ref<FriendsView> friendsView;
  engine::RoutineHandle reveal_;
};

/// Tab 0: the proposals and the search.
class FInviteTab : public engine::Component {
 public:
  /// Authored: "FISearch", "FIItems" (paths).
  void Configure(const engine::Json& values) override;
  void Init(FriendsView* view);
  /// Locks the view, empties the field, asks for the proposals; the answer shows them, unlocks
  /// and starts the tab's part tutorial unless it has been done (or the player was migrated).
  void Open();
  void SearchRequest(const std::string& text);
  /// The field was emptied: the proposals again, once they have been shown.
  void OnSearchFieldClear();
  void Close();
  /// 1 while an invitation is new.
  int GetRedAlert();

  FInvTabItems* Items() const { return items.Get(); }
  FInvTabSearch* Search() const { return search.Get(); }
  bool IsOpened() const { return isOpened; }
  engine::GameObject* Tutorial() const { return friendInviteTutor.Get(); }

 private:
  void OnProposals(IData*);
  void OnSearchAnswer(IData*);
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  engine::Ref<FInvTabSearch> search;
  engine::Ref<FInvTabItems> items;
  engine::Ref<FriendsView> friendsView;
  engine::Ref<engine::GameObject> friendInviteTutor;
  bool isOpened = false;
};

/// The friends tab's rows.
class FTabFriendItems : public engine::Component {
 public:
  /// Authored: "friendItemsRoot", "scrollRect" (paths); "friendItemPrefab" (template).
  void Configure(const engine::Json& values) override;
  void Init(FriendsView* view, FriendsTab* tab);
  void OnOpen();
  void SetFriends(DataFriends* model);
  void UnselectAll();
  void HideAll();
  /// The rows' remove callback: hides the row and takes its friend out of the list; with the
  /// last friend gone the gift alert ends.
  void Remove(FriendItem* row);
  const std::vector<engine::Ref<FriendItem>>& Items() const { return friendItems; }

 private:
  void UnselectAllRow(FriendItem*) { UnselectAll(); }
  engine::Routine Reveal(float delay, size_t count);
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  engine::Ref<engine::GameObject> friendItemsRoot;
  engine::Ref<engine::ScrollRect> scrollRect;
  std::string friendItemPrefab = "menu/social/FriendItem";
  DataFriends* dataFriends = nullptr;
  std::vector<engine::Ref<FriendItem>> friendItems;
  engine::Ref<FriendsView> friendsView;
  engine::Ref<FriendsTab> friendsTab;
  engine::RoutineHandle reveal_;
};

/// The friends tab's right side: the friend count, the gift day's countdown and the gift button.
class FTabRightPanel : public engine::Component {
 public:
  /// Authored: "titleTxt", "timerTxt", "activeBtnGO", "disableBtnGO" (paths); the active face's
  /// button sends and opens the gifts.
  void Configure(const engine::Json& values) override;
  void Init(FriendsTab* tab, FriendsView* view);
  /// Hides both faces of the button.
  void OnOpen();
  void SetState(FTabGiftsState state, int friendsCount);
  /// Shows the time left of the gift day; once it has ended, starts the next day locally: the
  /// day's end moves to the first day boundary ahead and every gift counts as not sent.
  void Tick();
  void OnSendReceiveClick();
  FTabGiftsState State() const { return state; }
  std::string TitleShown() const;
  std::string TimerShown() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnExchanged(IData*);
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  engine::Ref<engine::Text> titleTxt, timerTxt;
  engine::Ref<engine::GameObject> activeBtnGO, disableBtnGO;
  FTabGiftsState state = FTabGiftsState::Wait;
  engine::Ref<FriendsTab> friendsTab;
  engine::Ref<FriendsView> friendsView;
  std::string friendListBuffer;
  DataFriends* dataFriends = nullptr;
  int countFriendsToSend = 0;
  engine::Action<> tick_;
  bool subscribed_ = false;
};

/// Tab 1: the friends and the daily gifts.
class FriendsTab : public engine::Component {
 public:
  /// Authored: "friendItems", "rightPanel", "friendTabBtn" (paths).
  void Configure(const engine::Json& values) override;
  void Init(FriendsView* view);
  /// Locks the view, clears the rows and asks for the friend list.
  void Open();
  /// The friend list's answer (and the gift exchange's): rows, gift button, badge; unlocks.
  void FriendDataCallback(IData* model);
  void UpdataRightPanel();
  /// Sets the tab button's badge to the gift alert and returns it.
  int GetRedAlert();

  FTabFriendItems* Items() const { return friendItems.Get(); }
  FTabRightPanel* RightPanel() const { return rightPanel.Get(); }
  DataFriends* FriendsData();
  engine::Json StateJson() const;

 private:
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  engine::Ref<FTabFriendItems> friendItems;
  engine::Ref<FTabRightPanel> rightPanel;
  engine::Ref<Menu::TabsButtunBase> friendTabBtn;
  engine::Ref<FriendsView> friendsView;
  DataFriends* friendsData = nullptr;
};

class FriendsView : public BaseView {
 public:
  /// Authored values, besides the base's: "ItemShowDelay" (seconds between two rows appearing),
  /// "tabs", "inviteTab", "friendsTab" (paths).
  void Configure(const engine::Json& values) override;
  ViewType GetViewType() const override { return ViewType::Friends; }
  void Init(UIManager* uiManager, DataManager* dataManager) override;
  void Destroy() override;
  /// Opens, then selects the invite tab.
  void Open(OpenInfoPtr openInfo, ParentViewPtr parentView) override;
  void Close(bool isPreviousOpen) override;
  /// Ignored while locked; 0 the invite tab, 1 the friends tab.
  void TabSelect(int id);
  void LockButtons() override;
  void UnlockButtons() override;
  /// The gift alert plus the invitation alert.
  int GetRedAlert() override;
  /// At the friend limit the info popup says so and the action is refused (true).
  bool IsMaxFriends();

  float ItemShowDelay() const { return itemShowDelay; }
  FInviteTab* InviteTab() const { return inviteTab.Get(); }
  FriendsTab* FriendsTabPart() const { return friendsTab.Get(); }
  /// What the run's state report shows of the open screen: the tab, each tab's rows, the search
  /// field, the gift panel and the lock.
  engine::Json StateJson() const;

  /// An invitation is being accepted; the friends tab was selected; the gift button was pressed.
  engine::Event<> OnFriendInvite, OnFriendsTabClick, OnSendResiveClick;

 private:
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  float itemShowDelay = 0.08f;
  engine::Ref<Menu::Tabs> tabs;
  engine::Ref<FInviteTab> inviteTab;
  engine::Ref<FriendsTab> friendsTab;
};

}  // namespace Menu::Friends
