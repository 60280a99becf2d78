#pragma once
// The mail screen: the server's messages to the player, unread ones first, each with its reward;
// the selected message's reward shows at the right and its take button claims it, opens the
// chest-open popup that grants it and removes the message. A message counts as read once the
// player has had it selected and moved on (another row, or the screen closed).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/WidgetBinding.h"
#include "engine/core/Component.h"
#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "social/DataMail.h"
#include "ui/BaseView.h"

class IData;
namespace engine {
class GameObject;
class Image;
class ScrollRect;
class Text;
}  // namespace engine
namespace Menu::Reward {
class StaticBlockThings;
}

namespace Menu::Mail {

class MailView;

/// One message row.
class MailItem : public engine::Component {
 public:
  /// Authored values: "newGO" (the unread mark), "titleTxt", "descTxt", "bgImg", "button" (paths,
  /// the button being the row's own object unless given); "normalColor", "selectedColor".
  void Configure(const engine::Json& values) override;
  void Init(MailView* view, std::function<void(MailItem*)> onSelect);
  /// Shows the message: the localised texts of its type, or the server's own where the type
  /// has none; the unread mark while it is new.
  void SetMailInfo(const MailInfo& info);
  /// Hands the row to the selection (ignored while the view is locked, unless told otherwise).
  void Select(bool ignoreLock);
  /// The selected look (colour, a slight shrink); leaving the selection marks a new message
  /// read. Nothing when the state does not change.
  void ShowSelectState(bool selected);

  const MailInfo& Info() const { return mailInfo; }
  bool IsNew() const { return isNew; }
  bool IsSelected() const { return isSelected; }
  std::string TitleText() const;

 private:
  void OnClick() { Select(false); }
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  engine::Ref<engine::GameObject> newGO;
  engine::Ref<engine::Text> titleTxt, descTxt;
  engine::Ref<engine::Image> bgImg;
  engine::Color normalColor{0.22f, 0.28f, 0.31f, 1}, selectedColor{0.33f, 0.43f, 0.48f, 1};
  std::function<void(MailItem*)> onSelectCallback;
  MailInfo mailInfo;
  engine::Ref<MailView> mailView;
  bool isNew = false, isSelected = false;
};

/// The selected message's reward and its take button.
class MailRightBlock : public engine::Component {
 public:
  /// Authored values: "staticBlockThings" (the reward block), "getBtnGO" (the take button).
  void Configure(const engine::Json& values) override;
  /// onGetReward gets the message once its claim has succeeded.
  void Init(MailView* view, std::function<void(const MailInfo&)> onGetReward);
  /// Shows the message's reward and the take button.
  void SetInfo(const MailInfo& info);
  void ShowTakeButton(bool shown);
  /// Claims the shown message, unless the screen's own lock is set (it stays set until the
  /// chest-open popup closes; a refused claim leaves it set until the screen opens again; a claim
  /// not confirmed, until the money, the stock and the mail have come again from the server).
  void OnGetClick();
  const MailInfo& Info() const { return mailInfo; }

 private:
  void OnClaimAnswer(IData* answer);
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  engine::Ref<Menu::Reward::StaticBlockThings> staticBlockThings;
  engine::Ref<engine::GameObject> getBtnGO;
  engine::Ref<MailView> mailView;
  std::function<void(const MailInfo&)> onGetRewardCallback;
  MailInfo mailInfo;
  /// The message of the claim on its way.
  MailInfo claimed;
};

/// The list of rows and the right block.
class MailContent : public engine::Component {
 public:
  /// Authored values: "mailItemPrefab" (template of a row), "mailItemsRoot", "scrollRect",
  /// "mailRightBlock" (paths).
  void Configure(const engine::Json& values) override;
  /// Links the content to the view, the right block to DeleteItem, and hides the take button,
  /// the right block and every row.
  void Init(MailView* view);
  /// One row per message (rows kept, made or destroyed to match), unread rows first, each group
  /// in server order; scrolls to the top, reveals the rows one by one and selects the first.
  void ShowMailItems(const std::vector<MailInfo>& infos);
  /// Selects that row and unselects every other; the right block shows its message.
  void SelectItem(MailItem* row);
  /// The message's row goes at once, the message leaves the mail; the first row left is
  /// selected, or the empty content shows.
  void DeleteItem(const MailInfo& message);
  /// Stops the reveal and unselects the selected row (the screen closes).
  void Close();

  const std::vector<engine::Ref<MailItem>>& Items() const { return mailItems; }
  MailRightBlock* RightBlock() const { return mailRightBlock.Get(); }

 private:
  engine::Routine Reveal(float delay);
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  std::string mailItemPrefab = "menu/social/MailItem";
  engine::Ref<engine::GameObject> mailItemsRoot;
  engine::Ref<engine::ScrollRect> scrollRect;
  engine::Ref<MailRightBlock> mailRightBlock;
  std::vector<engine::Ref<MailItem>> mailItems;
  engine::Ref<MailView> mailView;
  engine::RoutineHandle reveal_;
};

class MailView : public BaseView {
 public:
  /// Authored values, besides the base's: "ItemShowDelay" (seconds between two rows appearing),
  /// "mailContent", "emptyContent" (paths).
  void Configure(const engine::Json& values) override;
  ViewType GetViewType() const override { return ViewType::Mail; }
  void Init(UIManager* uiManager, DataManager* dataManager) override;
  /// Locks the take button, hides the lists, asks for the mail, then opens; the answer shows the
  /// rows or the empty content.
  void Open(OpenInfoPtr openInfo, ParentViewPtr parentView) override;
  /// Stops the reveal, unselects the selected row (marking it read), clears the take button's
  /// lock, then closes.
  void Close(bool isPreviousOpen) override;
  /// 1 while some message is unread; 0 before the mail is known.
  int GetRedAlert() override;

  /// The take button's own lock, apart from the view lock.
  bool IsLockLocal() const { return isLockLocal; }
  void SetLockLocal(bool locked) { isLockLocal = locked; }
  void UnlockButtonsLocal() { isLockLocal = false; }
  void ShowEmpty(bool empty);
  /// Asks for the mail again while the screen is open; the answer shows the rows as the server
  /// has them, and the take button is usable once they have appeared.
  void ReloadLetters();
  float ItemShowDelay() const { return itemShowDelay; }
  MailContent* Content() const { return mailContent.Get(); }
  DataMail* Mail() const;

  /// What the run's state report shows of the open screen: the rows in order (id, title, new,
  /// selected), the empty content, the take button's lock.
  engine::Json StateJson() const;

 private:
  void OnMailAnswer(IData* answer);
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  float itemShowDelay = 0.08f;
  engine::Ref<MailContent> mailContent;
  engine::Ref<engine::GameObject> emptyContent;
  bool isLockLocal = false;
};

}  // namespace Menu::Mail
