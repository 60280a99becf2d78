/*
 * Loads the player's letters, lists them with the unread ones first and lets the player claim
 * their rewards. Opening the screen locks it and asks the mail model for the letters; the answer
 * fills the rows, selects the first and reveals them one by one, and the end of the reveal unlocks
 * the screen. Selecting a row hands its message to the right block, whose take button sends the
 * claim. A successful claim opens the chest popup, removes the message from both list and model
 * and selects the row now in front. An unconfirmed claim loads the letters again.
 */
#include "social/mail/MailView.h"

#include <algorithm>

#include "core/Localizer.h"
#include "core/Logger.h"
#include "core/ResourceController.h"
#include "data/DataManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "social/widgets/WidgetParts.h"
#include "ui/NotConfirmed.h"
#include "ui/RewardThings.h"
#include "ui/SharedPopupInfos.h"
#include "ui/UIManager.h"

namespace Menu::Mail {

namespace {

using Menu::Social::Show;

}  // namespace

// ---------------------------------------------------------------- row

// A row made under a hidden list wakes later than it is filled: its parts are found on first use.
const Menu::WidgetTable MailItem::kWidgets{"MailItem",
                                           {
                                               {"newGO", &MailItem::newGO, "New"},
                                               {"titleTxt", &MailItem::titleTxt, "Title"},
                                               {"descTxt", &MailItem::descTxt, "Desc"},
                                               {"bgImg", &MailItem::bgImg, "."},
                                               Menu::OnClick("button", &MailItem::OnClick, "."),
                                           }};

void MailItem::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "MailItem");
  r.Read("normalColor", normalColor).Read("selectedColor", selectedColor);
  widgets_.Read(v);
}

void MailItem::Init(MailView* view, std::function<void(MailItem*)> onSelect) {
  widgets_.ResolveOnce(*this);
  mailView = view;
  onSelectCallback = std::move(onSelect);
}

// Rows are reused for other messages, so everything taken from the old one is replaced here. The
// texts are looked up by message type, with the message's own texts passed as the fallback: type
// "gift" asks for "mtgift_title" and "mtgift_text".
void MailItem::SetMailInfo(const MailInfo& info) {
  widgets_.ResolveOnce(*this);
  mailInfo = info;
  // Named after its message, so that scripts and the state report tell the rows apart.
  GetGameObject()->SetName("Message" + std::to_string(info.lootID));
  if (auto* t = titleTxt.Get()) t->SetText(Localizer::GetTextLocalizeOr("mt" + info.type + "_title", info.title));
  if (auto* t = descTxt.Get()) t->SetText(Localizer::GetTextLocalizeOr("mt" + info.type + "_text", info.description));
  isNew = MailSaver::IsNew(info.lootID);
  Show(newGO, isNew);
}

std::string MailItem::TitleText() const { return titleTxt ? titleTxt->GetText() : std::string(); }

// With ignoreLock the list's own choice of the front row goes through whatever the view's lock
// says; otherwise a locked view drops the selection.
void MailItem::Select(bool ignoreLock) {
  if (!ignoreLock)
    if (auto* v = mailView.Get(); v && v->IsViewLock()) return;
  if (onSelectCallback) onSelectCallback(this);
}

// A message becomes read when its row loses the selection, not when it gains it, so the new mark
// stays visible while the player is reading. A row that was never selected returns at the first
// check and therefore stays new. Selecting the selected row again changes nothing here.
void MailItem::ShowSelectState(bool selected) {
  if (selected == isSelected) return;
  isSelected = selected;
  if (selected) {
    if (auto* img = bgImg.Get()) img->SetColor(selectedColor);
    GetTransform().SetLocalScale({0.99f, 0.99f});
    return;
  }
  if (isNew) {
    MailSaver::OnSelectMessage(mailInfo.lootID);
    isNew = false;
    Show(newGO, false);
  }
  if (auto* img = bgImg.Get()) img->SetColor(normalColor);
  GetTransform().SetLocalScale({1, 1});
}

// ---------------------------------------------------------------- right block

const Menu::WidgetTable MailRightBlock::kWidgets{
    "MailRightBlock",
    {
        {"staticBlockThings", &MailRightBlock::staticBlockThings, "Rewards"},
        {"getBtnGO", &MailRightBlock::getBtnGO, "TakeButton"},
        Menu::OnClick("getBtnGO", &MailRightBlock::OnGetClick, "TakeButton"),
    }};

void MailRightBlock::Configure(const engine::Json& v) { widgets_.Read(v); }

// onGetReward runs only after a successful claim answer; the list uses it to delete the claimed
// message.
void MailRightBlock::Init(MailView* view, std::function<void(const MailInfo&)> onGetReward) {
  widgets_.ResolveOnce(*this);
  mailView = view;
  onGetRewardCallback = std::move(onGetReward);
}

// The message must have its loot set, since it is dereferenced directly. The message is kept
// because the take button claims whichever one was set last.
void MailRightBlock::SetInfo(const MailInfo& info) {
  mailInfo = info;
  if (auto* block = staticBlockThings.Get()) block->SetLoot(*info.loot);
  ShowTakeButton(true);
}

void MailRightBlock::ShowTakeButton(bool shown) { Show(getBtnGO, shown); }

void MailRightBlock::OnGetClick() {
  auto* view = mailView.Get();
  if (!view || view->IsLockLocal()) return;
  // The lock is taken before the request goes out, so that a second press returns above instead of
  // claiming the same message twice.
  view->SetLockLocal(true);
  auto* claim = DataModel<DataGetMailReward>();
  if (!claim) {
    Logger::LogError("The mail has no claim model; the take button stays locked");
    return;
  }
  // The player may select another row while the claim is on its way: its answer is about this one.
  claimed = mailInfo;
  claim->LoadData(DataCallback::Bind(this, &MailRightBlock::OnClaimAnswer), {claimed.lootID});
}

// Three outcomes are told apart in this order: not confirmed, refused, paid. The unconfirmed case
// has to come first, because the success check below would otherwise be able to report it as a
// plain refusal.
void MailRightBlock::OnClaimAnswer(IData* answer) {
  // The server may have paid: its money, stock and letters come again (a paid message is gone
  // from them), and nothing is granted here.
  engine::Ref<MailView> letters = mailView;
  if (Menu::NotConfirmed::Handled(answer, [letters] {
        if (auto* v = letters.Get()) v->ReloadLetters();
      })) {
    Logger::LogWarning("The claim of message ", claimed.lootID, " is not confirmed; the mail is loaded again");
    return;
  }
  if (!answer || !answer->IsSuccess()) {
    // The take button stays locked until the screen opens again.
    Logger::LogWarning("The claim of message ", claimed.lootID, " was refused; the message stays");
    return;
  }
  // The popup shows the loot of the claimed message, not of the row selected now. Without a view
  // there is no popup, but the message is still taken out of the list below.
  auto* view = mailView.Get();
  auto chest = std::make_shared<PopupChestOpenInfo>();
  chest->loot = claimed.loot;
  chest->isShowAnimation = true;
  chest->chestType = PopupChestOpenInfo::ChestOpenType::BlueChest;
  // The lock taken by the press is held until the chest popup closes, so no other claim can start
  // behind it.
  if (view) chest->onCloseCallback = engine::WhileAlive(view, &MailView::UnlockButtonsLocal);
  if (auto* ui = view ? view->GetUIManager() : nullptr) ui->OpenWindow(ViewType::PopupChestOpen, chest, nullptr);
  // DeleteItem reads the id again after it has destroyed the row, so it gets a local copy that
  // lasts for the whole call.
  const MailInfo taken = claimed;
  if (onGetRewardCallback) onGetRewardCallback(taken);
}

// ---------------------------------------------------------------- list

const Menu::WidgetTable MailContent::kWidgets{
    "MailContent",
    {
        {"mailItemsRoot", &MailContent::mailItemsRoot, "List/Viewport/Content"},
        {"scrollRect", &MailContent::scrollRect, "List"},
        {"mailRightBlock", &MailContent::mailRightBlock, "Right"},
    }};

void MailContent::Configure(const engine::Json& v) {
  engine::json::Reader(v, "MailContent").Read("mailItemPrefab", mailItemPrefab);
  widgets_.Read(v);
}

// Runs at each opening of the screen, not just the first: the rows left from the last time are
// hidden again so that the next reveal starts from an empty list, and the right block stays hidden
// until a message is selected.
void MailContent::Init(MailView* view) {
  widgets_.ResolveOnce(*this);
  mailView = view;
  if (auto* right = mailRightBlock.Get()) {
    right->Init(view, engine::WhileAlive(this, &MailContent::DeleteItem));
    right->ShowTakeButton(false);
    right->GetGameObject()->SetActive(false);
  }
  for (auto& row : mailItems)
    if (auto* r = row.Get()) r->GetGameObject()->SetActive(false);
}

// Brings the number of rows to the number of messages, then fills, sorts and reveals them. With 5
// rows and 3 messages the last 2 rows are destroyed; with 3 rows and 5 messages 2 are made from
// the template.
void MailContent::ShowMailItems(const std::vector<MailInfo>& infos) {
  // Rows whose object is gone are dropped first: the counts below must be of live rows, and the
  // later loops dereference each row unchecked.
  std::erase_if(mailItems, [](const auto& r) { return !r; });
  while (mailItems.size() > infos.size()) {
    engine::GameObject::Destroy(mailItems.back()->GetGameObject());
    mailItems.pop_back();
  }
  engine::Transform* parent = mailItemsRoot ? &mailItemsRoot->GetTransform() : nullptr;
  while (mailItems.size() < infos.size()) {
    auto* obj = ResourceController::Instantiate(mailItemPrefab, parent);
    auto* row = obj ? obj->GetComponent<MailItem>() : nullptr;
    if (!row) {
      Logger::LogError("The mail row template ", mailItemPrefab, " gives no row; ", infos.size() - mailItems.size(),
                       " messages are not shown");
      if (obj) engine::GameObject::Destroy(obj);
      break;
    }
    // A new row stays hidden until the reveal reaches it.
    obj->SetActive(false);
    row->Init(mailView.Get(), engine::WhileAlive(this, &MailContent::SelectItem));
    mailItems.emplace_back(row);
  }
  // The loop runs over the rows, not the messages: if the template failed there are fewer rows,
  // and the remaining messages are left out.
  for (size_t i = 0; i < mailItems.size(); ++i) mailItems[i]->SetMailInfo(infos[i]);
  // Unread first, then read, each group in server order.
  std::stable_partition(mailItems.begin(), mailItems.end(), [](const auto& r) { return r->IsNew(); });
  // The partition reorders only the vector, so the objects are moved to match. If messages 1 to 4
  // arrive with 2 and 4 unread, the screen order becomes 2, 4, 1, 3.
  for (size_t i = 0; i < mailItems.size(); ++i) mailItems[i]->GetTransform().SetSiblingIndex(static_cast<int>(i));

  if (auto* s = scrollRect.Get()) s->SetVerticalNormalizedPosition(1);
  // An earlier reveal is stopped first, so that two never walk the same rows.
  StopRoutine(reveal_);
  reveal_ = StartRoutine(Reveal(mailView ? mailView->ItemShowDelay() : 0));
  if (!reveal_.Valid()) {
    // Hidden content reveals nothing: every row shows at once.
    for (auto& r : mailItems) r->GetGameObject()->SetActive(true);
    if (auto* v = mailView.Get()) v->UnlockButtonsLocal();
  }
  if (!mailItems.empty()) {
    mailItems.front()->Select(true);
    if (auto* right = mailRightBlock.Get()) right->GetGameObject()->SetActive(true);
  }
}

engine::Routine MailContent::Reveal(float delay) {
  for (size_t i = 0; i < mailItems.size(); ++i) {
    if (i > 0 && delay > 0) co_await engine::WaitSeconds{delay};
    if (auto* r = mailItems[i].Get()) r->GetGameObject()->SetActive(true);
  }
  reveal_ = {};
  if (auto* v = mailView.Get()) v->UnlockButtonsLocal();
}

// Selection is exclusive: each row is told whether it is the chosen one, which also marks the
// message of the row being left as read. The right block is then filled from the chosen row.
void MailContent::SelectItem(MailItem* row) {
  for (auto& r : mailItems)
    if (r) r->ShowSelectState(r.Get() == row);
  if (auto* right = mailRightBlock.Get(); right && row) right->SetInfo(row->Info());
}

// The row is found by message id, because sorting and reloading change positions. If no row has
// the id any more, the model's entry is still removed and the front row is selected.
void MailContent::DeleteItem(const MailInfo& message) {
  auto it = std::find_if(mailItems.begin(), mailItems.end(),
                         [&](const auto& r) { return r && r->Info().lootID == message.lootID; });
  if (it != mailItems.end()) {
    engine::GameObject::DestroyImmediate((*it)->GetGameObject());
    mailItems.erase(it);
  }
  if (auto* mail = mailView ? mailView->Mail() : nullptr) mail->Remove(message.lootID);
  // With the last message gone there is nothing to select, and the empty panel takes the place of
  // the content.
  if (mailItems.empty()) {
    if (auto* v = mailView.Get()) v->ShowEmpty(true);
    return;
  }
  mailItems.front()->Select(true);
}

// Deselecting the current row marks its message as read, which would otherwise not happen for the
// letter open when the player leaves.
void MailContent::Close() {
  StopRoutine(reveal_);
  reveal_ = {};
  for (auto& r : mailItems)
    if (r && r->IsSelected()) r->ShowSelectState(false);
}

// ---------------------------------------------------------------- screen

const Menu::WidgetTable MailView::kWidgets{"MailView",
                                           {
                                               {"mailContent", &MailView::mailContent, "Panel/Content"},
                                               {"emptyContent", &MailView::emptyContent, "Panel/Empty"},
                                           }};

void MailView::Configure(const engine::Json& v) {
  BaseView::Configure(v);
  engine::json::Reader(v, "MailView").Read("ItemShowDelay", itemShowDelay);
  widgets_.Read(v);
}

void MailView::Init(UIManager* manager, DataManager* models) {
  BaseView::Init(manager, models);
  widgets_.Resolve(*this);
}

DataMail* MailView::Mail() const { return DataModel<DataMail>(); }

// Both panels stay hidden until the answer tells which one is wanted, so neither the old letters
// nor the empty notice shows during the load.
void MailView::Open(OpenInfoPtr info, ParentViewPtr parent) {
  isLockLocal = true;
  if (auto* content = mailContent.Get()) content->GetGameObject()->SetActive(false);
  Show(emptyContent, false);
  if (auto* content = mailContent.Get()) content->Init(this);
  if (auto* mail = Mail()) mail->LoadData(DataCallback::Bind(this, &MailView::OnMailAnswer));
  else Logger::LogError("The mail screen has no mail model");
  BaseView::Open(std::move(info), std::move(parent));
}

// The answer itself is not looked at: the letters are read from the model, and a missing model or
// list counts as empty. An answer that comes after closing is ignored.
void MailView::OnMailAnswer(IData*) {
  if (!isOpened) return;
  auto* mail = Mail();
  const bool empty = !mail || !mail->MailInfos() || mail->MailInfos()->empty();
  // The content has to be active before the rows are shown, since hidden content cannot run the
  // reveal.
  ShowEmpty(empty);
  if (empty) {
    // No reveal will run for an empty mail, so the lock is released here.
    isLockLocal = false;
    return;
  }
  if (auto* content = mailContent.Get()) content->ShowMailItems(*mail->MailInfos());
}

// Used after an unconfirmed claim. The screen is locked during the load and the answer takes the
// same path as at opening; without a model no answer would come, so the lock is released at once.
void MailView::ReloadLetters() {
  if (!isOpened) return;
  isLockLocal = true;
  if (auto* mail = Mail()) mail->LoadData(DataCallback::Bind(this, &MailView::OnMailAnswer));
  else isLockLocal = false;
}

void MailView::ShowEmpty(bool empty) {
  Show(emptyContent, empty);
  if (auto* content = mailContent.Get()) content->GetGameObject()->SetActive(!empty);
}

void MailView::Close(bool isPreviousOpen) {
  if (auto* content = mailContent.Get()) content->Close();
  isLockLocal = false;
  BaseView::Close(isPreviousOpen);
}

// A flag rather than a count: three new letters also give 1.
int MailView::GetRedAlert() {
  auto* mail = Mail();
  return mail && mail->HasNew() ? 1 : 0;
}

// Rows come in screen order, unread first as of the last fill. "shown" is false for a row the
// reveal has not reached yet.
engine::Json MailView::StateJson() const {
  engine::Json rows = engine::Json::array();
  if (auto* content = mailContent.Get())
    for (auto& r : content->Items())
      if (r)
        rows.push_back(engine::Json{{"id", r->Info().lootID},
                                    {"title", r->TitleText()},
                                    {"new", r->IsNew()},
                                    {"selected", r->IsSelected()},
                                    {"shown", r->GetGameObject()->ActiveSelf()}});
  return engine::Json{
      {"rows", std::move(rows)}, {"empty", emptyContent && emptyContent->ActiveSelf()}, {"lockLocal", isLockLocal}};
}

}  // namespace Menu::Mail
