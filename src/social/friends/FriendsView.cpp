/*
 * Runs the friends screen: tab 0 searches for and invites players, tab 1 lists friends and
 * exchanges gifts. Opening a tab locks the view, hides the old rows and loads a model; the answer
 * fills the rows while hidden, starts a routine that reveals them one by one, and unlocks the
 * view. Init must come before Open, because it hands each part the view that its later calls
 * depend on. Rows are kept and refilled, and they hold the models' own player objects, so removing
 * a row also edits the model's list.
 */
#include "social/friends/FriendsView.h"

#include <algorithm>

#include "core/Localizer.h"
#include "core/Logger.h"
#include "core/ResourceController.h"
#include "core/Timer.h"
#include "data/DataManager.h"
#include "data/DataPlayerInit.h"
#include "data/DataUserData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/io/JsonAccess.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "modes/DataTextQuest.h"
#include "social/widgets/WidgetParts.h"
#include "ui/NotConfirmed.h"
#include "ui/PartTutorialHost.h"
#include "ui/SharedPopupInfos.h"
#include "ui/Tabs.h"
#include "ui/UIManager.h"

namespace Menu::Friends {

namespace {

using Menu::Social::Show;

// While this key exists in the saved preferences, the tutorial is not started.
constexpr const char* kTutorKey = "friend_part_tutor";
constexpr const char* kTutorTemplate = "PartTutorials/FriendPartTutor/FriendPartTutorialCanv";
/// The daily quest that counts gifts sent to friends.
constexpr int32_t kGiftQuestId = 8;
constexpr int32_t kDaySeconds = 86400;

void Recolor(const engine::Ref<engine::Image>& img, engine::Color c) {
  if (auto* i = img.Get()) i->SetColor(c);
}

// The list must hold no null entries, as each one is read without a check.
int GiftsNotSent(const FriendList& friends) {
  return static_cast<int>(std::count_if(friends.begin(), friends.end(),
                                        [](const auto& f) { return f->GiftSentState == SentGiftState::NotSent; }));
}

}  // namespace

// ---------------------------------------------------------------- rows

bool FriendRows::Grow(std::vector<engine::Ref<FriendItem>>& rows, size_t count, const std::string& prefab,
                      engine::GameObject* parent) {
  // Rows destroyed elsewhere are dropped first. The filling loops rely on this and use each row
  // without a null check.
  std::erase_if(rows, [](const auto& r) { return !r; });
  while (rows.size() < count) {
    auto* obj = ResourceController::Instantiate(prefab, parent ? &parent->GetTransform() : nullptr);
    auto* row = obj ? obj->GetComponent<FriendItem>() : nullptr;
    if (!row) {
      // The number logged is what is still missing: with 10 players and 7 rows, it says 3.
      Logger::LogError("The friend row template ", prefab, " gives no row; ", count - rows.size(),
                       " players are not shown");
      // An object that was made but has no FriendItem is destroyed, so that it does not stay in
      // the list as a stray child.
      if (obj) engine::GameObject::Destroy(obj);
      // The rows made so far are kept. Callers loop up to the smaller of the two sizes, so a
      // failure shows fewer players and nothing worse.
      return false;
    }
    // New rows start hidden; the Reveal routines show them once they are filled.
    obj->SetActive(false);
    rows.emplace_back(row);
  }
  return true;
}

// Rows past the count are hidden and not destroyed, so a longer list can use them again. A count
// of 0 hides all of them.
void FriendRows::HideFrom(std::vector<engine::Ref<FriendItem>>& rows, size_t count) {
  for (size_t i = count; i < rows.size(); ++i)
    if (auto* r = rows[i].Get()) r->GetGameObject()->SetActive(false);
}

// ---------------------------------------------------------------- search bar

const Menu::WidgetTable FInvTabSearch::kWidgets{
    "FInvTabSearch",
    {
        {"inputField", &FInvTabSearch::inputField, "Field"},
        {"clearBtnGO", &FInvTabSearch::clearBtnGO, "ClearButton"},
        {"searchBtnImg", &FInvTabSearch::searchBtnImg, "SearchButton"},
        {"searchTxt", &FInvTabSearch::searchTxt, "SearchButton/Label"},
        {"searchImg", &FInvTabSearch::searchImg, "SearchButton/Icon"},
        Menu::OnClick("clearBtnGO", &FInvTabSearch::OnClearClick, "ClearButton"),
        Menu::OnClick("searchBtnImg", &FInvTabSearch::OnSearchClick, "SearchButton"),
    }};

void FInvTabSearch::Configure(const engine::Json& v) {
  engine::json::Reader(v, "FInvTabSearch")
      .Read("normalColor", normalColor)
      .Read("interactableColor", interactableColor)
      .Read("normalTextColor", normalTextColor)
      .Read("interactableTextColor", interactableTextColor);
  widgets_.Read(v);
}

void FInvTabSearch::Init(FriendsView* view, FInviteTab* tab) {
  widgets_.ResolveOnce(*this);
  friendsView = view;
  inviteTab = tab;
  // The handler is added once, even if Init runs again; a second one would handle each change
  // twice.
  if (auto* field = inputField.Get(); field && !changed_) {
    changed_ = engine::Action<const std::string&>::Bind(this, &FInvTabSearch::OnFieldChanged);
    field->onValueChanged.Add(changed_);
  }
}

std::string FInvTabSearch::Text() const { return inputField ? inputField->GetText() : std::string(); }

// Brings the clear button, the colours and isInputFieldClear in line with the text. An emptied
// field also sends the tab back from search results to the proposals.
void FInvTabSearch::OnInputFieldChange() {
  isInputFieldClear = Text().empty();
  Show(clearBtnGO, !isInputFieldClear);
  Recolor(searchBtnImg, isInputFieldClear ? normalColor : interactableColor);
  Recolor(searchImg, isInputFieldClear ? normalTextColor : interactableTextColor);
  if (auto* t = searchTxt.Get()) t->SetColor(isInputFieldClear ? normalTextColor : interactableTextColor);
  if (isInputFieldClear)
    if (auto* tab = inviteTab.Get()) tab->OnSearchFieldClear();
}

void FInvTabSearch::OnClearClick() {
  if (auto* field = inputField.Get()) field->SetText("");
}

void FInvTabSearch::OnOpen() { OnClearClick(); }

void FInvTabSearch::OnSearchClick() {
  // Uses the flag from the last OnInputFieldChange, so that call must follow each change of the
  // text for the button to act correctly.
  if (isInputFieldClear) return;
  if (auto* tab = inviteTab.Get()) tab->SearchRequest(Text());
}

// ---------------------------------------------------------------- invite tab rows

const Menu::WidgetTable FInvTabItems::kWidgets{
    "FInvTabItems",
    {
        {"mainRoot", &FInvTabItems::mainRoot, "List/Viewport/Content"},
        {"searchResultTitle", &FInvTabItems::searchResultTitle, "List/Viewport/Content/SearchTitle"},
        {"requestsTitle", &FInvTabItems::requestsTitle, "List/Viewport/Content/RequestsTitle"},
        {"recommendedTitle", &FInvTabItems::recommendedTitle, "List/Viewport/Content/RecommendedTitle"},
        {"scrollRect", &FInvTabItems::scrollRect, "List"},
    }};

void FInvTabItems::Configure(const engine::Json& v) {
  engine::json::Reader(v, "FInvTabItems").Read("friendItemPrefab", friendItemPrefab);
  widgets_.Read(v);
}

void FInvTabItems::Init(FriendsView* view) {
  widgets_.ResolveOnce(*this);
  friendsView = view;
}

// Fills one of the three blocks: enough rows are made, the spare ones hidden, and each used row is
// given its player and placed under its block's title. Rows that were hidden stay hidden until
// Reveal.
void FInvTabItems::UpdateList(RowList& rows, const FriendList& players, engine::GameObject* title) {
  FriendRows::Grow(rows, players.size(), friendItemPrefab, mainRoot.Get());
  FriendRows::HideFrom(rows, players.size());
  // Read at each call, because filling another block may have moved this title. Without a title it
  // is -1, which puts the first row at index 0.
  const int titleAt = title ? title->GetTransform().GetSiblingIndex() : -1;
  for (size_t i = 0; i < players.size() && i < rows.size(); ++i) {
    auto* row = rows[i].Get();
    // No select callback is needed, as rows in these states ignore a click on themselves.
    row->InitFriendInfo(engine::WhileAlive(this, &FInvTabItems::Remove), friendsView.Get(), nullptr);
    // Clears what is left of an earlier selection before the new player and state are applied.
    row->SetSelectState(false);
    row->SetFriendInfo(players[i]);
    const auto& p = *players[i];
    // A player found may also be proposed: the two rows keep apart by name.
    if (&rows == &searchList) row->GetGameObject()->SetName("Found" + std::to_string(p.aid));
    // Having invited the player comes first: if both flags are set, the row shows Invited and not
    // the accept and decline buttons.
    row->SetState(p.isISandInvite       ? FriendItemState::Invited
                  : p.isSandInviteForMe ? FriendItemState::InviteRequest
                                        : FriendItemState::InviteRecomended);
    // Keeps the rows right below their title in list order: with the title at index 4, three
    // players take 5, 6 and 7.
    row->GetTransform().SetSiblingIndex(titleAt + 1 + static_cast<int>(i));
  }
}

// Null is allowed: no row is refilled and, with dataPropose empty, neither block is shown. The
// pointer is kept because Remove and Reveal read the lists later.
void FInvTabItems::ShowItems(DataFriendsPropose* proposals) {
  dataPropose = proposals;
  if (proposals) {
    UpdateList(requestsList, proposals->requestFriends, requestsTitle.Get());
    UpdateList(recommendedList, proposals->recommendedFriends, recommendedTitle.Get());
  }
  tabState = TabState::Normal;
  Repaint();
}

void FInvTabItems::ShowSearchResultList(DataFriendSearch* search) {
  dataFriendsSearch = search;
  if (search) UpdateList(searchList, search->friendsFound, searchResultTitle.Get());
  // Set before Repaint, which uses it to choose the blocks. In this state the proposals stay
  // hidden even though they are loaded.
  tabState = TabState::Search;
  Repaint();
}

void FInvTabItems::Repaint() {
  UpScrollPosition();
  CheckBlocksToShow();
  // Any earlier reveal is stopped first, or two routines would show rows of the same lists at
  // once.
  StopRoutine(reveal_);
  reveal_ = StartRoutine(Reveal(friendsView ? friendsView->ItemShowDelay() : 0));
}

// A block shows only when its model is there, its list is not empty and the tab is in the matching
// state. This method only ever hides titles; showing them is left to Reveal, so that each appears
// together with its rows.
void FInvTabItems::CheckBlocksToShow() {
  isShowRequests = dataPropose && !dataPropose->requestFriends.empty() && tabState == TabState::Normal;
  isShowRecommended = dataPropose && !dataPropose->recommendedFriends.empty() && tabState == TabState::Normal;
  isShowSearchResult = dataFriendsSearch && !dataFriendsSearch->friendsFound.empty() && tabState == TabState::Search;
  if (!isShowRequests) Show(requestsTitle, false);
  if (!isShowRecommended) Show(recommendedTitle, false);
  if (!isShowSearchResult) Show(searchResultTitle, false);
}

// Shows each block's title, waits half the delay, then shows its rows one delay apart. With a
// delay of 0.1 and three rows in one block, they appear 0.05, 0.15 and 0.25 seconds after the
// title. With a delay of 0 everything appears without waiting.
engine::Routine FInvTabItems::Reveal(float delay) {
  struct Block {
    bool shown;
    engine::Ref<engine::GameObject>* title;
    RowList* rows;
    size_t filled;
  };
  // The order here is the order of appearance. The counts are taken once, at the start, since
  // spare rows beyond them must stay hidden.
  const Block blocks[] = {
      {isShowSearchResult, &searchResultTitle, &searchList,
       dataFriendsSearch ? dataFriendsSearch->friendsFound.size() : 0},
      {isShowRequests, &requestsTitle, &requestsList, dataPropose ? dataPropose->requestFriends.size() : 0},
      {isShowRecommended, &recommendedTitle, &recommendedList,
       dataPropose ? dataPropose->recommendedFriends.size() : 0},
  };
  for (const auto& b : blocks) {
    if (!b.shown) continue;
    Show(*b.title, true);
    if (delay > 0) co_await engine::WaitSeconds{delay * 0.5f};
    // The row list's size is read again at each step, because Remove can shorten it while the
    // routine waits.
    for (size_t i = 0; i < b.filled && i < b.rows->size(); ++i) {
      if (i > 0 && delay > 0) co_await engine::WaitSeconds{delay};
      if (auto* r = (*b.rows)[i].Get()) r->GetGameObject()->SetActive(true);
    }
  }
  reveal_ = {};
}

void FInvTabItems::HideAllItems() {
  // Stopped before hiding, as a routine still waiting would show its next rows again.
  StopRoutine(reveal_);
  reveal_ = {};
  Show(searchResultTitle, false);
  Show(requestsTitle, false);
  Show(recommendedTitle, false);
  for (auto* list : {&searchList, &requestsList, &recommendedList}) FriendRows::HideFrom(*list, 0);
}

void FInvTabItems::UpScrollPosition() {
  if (auto* s = scrollRect.Get()) s->SetVerticalNormalizedPosition(1);
}

// Called by a row once its player has been answered. The row is hidden whatever its state, but
// only an invitation to answer is also taken out of the model and the list.
void FInvTabItems::Remove(FriendItem* row) {
  if (!row) return;
  row->GetGameObject()->SetActive(false);
  if (row->State() == FriendItemState::InviteRequest) {
    if (dataPropose) std::erase(dataPropose->requestFriends, row->Player());
    std::erase_if(requestsList, [row](const auto& r) { return r.Get() == row; });
  }
  // When the last request has gone, its list is now empty and this hides the title that would
  // stand alone.
  CheckBlocksToShow();
}

void FInvTabItems::Close() {
  StopRoutine(reveal_);
  reveal_ = {};
}

// Walks the children of the list and not the three row vectors, so the rows come in the order they
// have on screen. Children without a FriendItem, such as titles, are passed over.
std::vector<FriendItem*> FInvTabItems::Rows() const {
  std::vector<FriendItem*> rows;
  if (auto* root = mainRoot.Get())
    for (int i = 0; i < root->GetTransform().ChildCount(); ++i)
      if (auto* row = root->GetTransform().GetChild(i)->GetGameObject()->GetComponent<FriendItem>())
        rows.push_back(row);
  return rows;
}

// Hidden rows are left out, so during a reveal the report grows row by row.
engine::Json FInvTabItems::StateJson() const {
  engine::Json rows = engine::Json::array();
  for (auto* r : Rows())
    if (r->GetGameObject()->ActiveSelf()) rows.push_back(r->StateJson());
  auto shown = [](const engine::Ref<engine::GameObject>& g) { return g && g->ActiveSelf(); };
  return engine::Json{{"tabState", tabState == TabState::Normal ? "Normal" : "Search"},
                      {"titles",
                       {{"search", shown(searchResultTitle)},
                        {"requests", shown(requestsTitle)},
                        {"recommended", shown(recommendedTitle)}}},
                      {"rows", std::move(rows)}};
}

// ---------------------------------------------------------------- invite tab

const Menu::WidgetTable FInviteTab::kWidgets{"FInviteTab",
                                             {
                                                 {"FISearch", &FInviteTab::search, "Search"},
                                                 {"FIItems", &FInviteTab::items, "Items"},
                                             }};

void FInviteTab::Configure(const engine::Json& v) { widgets_.Read(v); }

void FInviteTab::Init(FriendsView* view) {
  widgets_.ResolveOnce(*this);
  friendsView = view;
  // Cleared before the search bar is refreshed below: its field may be empty, and
  // OnSearchFieldClear must not show proposals before any were loaded.
  isOpened = false;
  if (auto* s = search.Get()) s->Init(view, this);
  if (auto* i = items.Get()) i->Init(view);
  // Done last, when both parts know the view, to give the search button its first colours.
  if (auto* s = search.Get()) s->OnInputFieldChange();
}

// Starts the tab afresh with an empty field and no rows, then asks for the proposals again. The
// view stays locked until OnProposals, or is unlocked here when there is no model.
void FInviteTab::Open() {
  auto* view = friendsView.Get();
  if (!view) return;
  view->LockButtons();
  // The field is emptied before the rows are hidden, so that anything this shows through
  // OnSearchFieldClear is hidden again below.
  if (auto* s = search.Get()) s->OnOpen();
  if (auto* i = items.Get()) {
    i->UpScrollPosition();
    i->HideAllItems();
  }
  auto* propose = DataModel<DataFriendsPropose>();
  if (!propose) {
    Logger::LogError("The friends screen has no proposals model");
    view->UnlockButtons();
    return;
  }
  propose->LoadData(DataCallback::Bind(this, &FInviteTab::OnProposals));
}

// An answer of another type, or null, shows no rows and leaves isOpened as it was, but the view is
// unlocked either way.
void FInviteTab::OnProposals(IData* answer) {
  auto* view = friendsView.Get();
  if (auto* propose = dynamic_cast<DataFriendsPropose*>(answer)) {
    if (auto* i = items.Get()) i->ShowItems(propose);
    isOpened = true;
  }
  if (view) view->UnlockButtons();
  auto* init = DataModel<DataPlayerInit>();
  // The tutorial is skipped for a migrated user, when its key is already saved, or while one is
  // still on screen.
  if ((init && init->IsMigrateUser()) || engine::Prefs::HasKey(kTutorKey) || friendInviteTutor) return;
  friendInviteTutor = Menu::Interactive::StartPartTutorial(kTutorTemplate, kTutorKey);
}

// The old rows are hidden only after the model is found, so a search that cannot be sent leaves
// the list as it was.
void FInviteTab::SearchRequest(const std::string& text) {
  auto* view = friendsView.Get();
  if (!view || view->IsViewLock()) return;
  auto* finder = DataModel<DataFriendSearch>();
  if (!finder) {
    Logger::LogError("The friends screen has no search model");
    return;
  }
  view->LockButtons();
  if (auto* i = items.Get()) i->HideAllItems();
  finder->LoadData(DataCallback::Bind(this, &FInviteTab::OnSearchAnswer), {text});
}

void FInviteTab::OnSearchAnswer(IData* answer) {
  // A failed cast passes null, which switches to the search state with no results instead of
  // leaving stale ones.
  if (auto* i = items.Get()) i->ShowSearchResultList(dynamic_cast<DataFriendSearch*>(answer));
  if (auto* view = friendsView.Get()) view->UnlockButtons();
}

// Goes back to the proposals already in the model, without a new request. Before the first answer,
// or after Close, it does nothing.
void FInviteTab::OnSearchFieldClear() {
  if (!isOpened) return;
  if (auto* i = items.Get()) {
    i->HideAllItems();
    i->ShowItems(DataModel<DataFriendsPropose>());
  }
}

void FInviteTab::Close() {
  if (auto* i = items.Get()) i->Close();
  // The tutorial is a separate object, so it has to be destroyed with the tab. Clearing the
  // reference lets a later opening start it again if its key is still not saved.
  if (auto* g = friendInviteTutor.Get()) engine::GameObject::Destroy(g);
  friendInviteTutor = {};
  isOpened = false;
}

int FInviteTab::GetRedAlert() {
  auto* propose = DataModel<DataFriendsPropose>();
  return propose && propose->isNewInvite ? 1 : 0;
}

// ---------------------------------------------------------------- friends tab rows

const Menu::WidgetTable FTabFriendItems::kWidgets{
    "FTabFriendItems",
    {
        {"friendItemsRoot", &FTabFriendItems::friendItemsRoot, "List/Viewport/Content"},
        {"scrollRect", &FTabFriendItems::scrollRect, "List"},
    }};

void FTabFriendItems::Configure(const engine::Json& v) {
  engine::json::Reader(v, "FTabFriendItems").Read("friendItemPrefab", friendItemPrefab);
  widgets_.Read(v);
}

void FTabFriendItems::Init(FriendsView* view, FriendsTab* tab) {
  widgets_.ResolveOnce(*this);
  friendsView = view;
  friendsTab = tab;
}

// Selection is cleared before hiding, so no row comes back from reuse enlarged on its remove
// button or in the selected colour.
void FTabFriendItems::OnOpen() {
  if (auto* s = scrollRect.Get()) s->SetVerticalNormalizedPosition(1);
  UnselectAll();
  HideAll();
}

// Null is treated as an empty list, which hides every row. The model pointer is kept so that
// Remove can edit the same list.
void FTabFriendItems::SetFriends(DataFriends* model) {
  dataFriends = model;
  if (auto* s = scrollRect.Get()) s->SetVerticalNormalizedPosition(1);
  const FriendList none;
  const FriendList& friends = model ? model->friends : none;
  FriendRows::Grow(friendItems, friends.size(), friendItemPrefab, friendItemsRoot.Get());
  FriendRows::HideFrom(friendItems, friends.size());
  for (size_t i = 0; i < friends.size() && i < friendItems.size(); ++i) {
    auto* row = friendItems[i].Get();
    // The second callback is what keeps a single row selected: it runs before the clicked row
    // marks itself.
    row->InitFriendInfo(engine::WhileAlive(this, &FTabFriendItems::Remove), friendsView.Get(),
                        engine::WhileAlive(this, &FTabFriendItems::UnselectAllRow));
    row->SetSelectState(false);
    row->SetFriendInfo(friends[i]);
    row->SetState(FriendItemState::Friend);
    // This list has no titles, so the place of a row is simply its index.
    row->GetTransform().SetSiblingIndex(static_cast<int>(i));
  }
  StopRoutine(reveal_);
  // The count is passed by value, because the routine can outlive the local empty list used when
  // there is no model.
  reveal_ = StartRoutine(Reveal(friendsView ? friendsView->ItemShowDelay() : 0, friends.size()));
}

// The first row appears at once and each next one a delay later: four rows with a delay of 0.1 are
// complete after 0.3 seconds.
engine::Routine FTabFriendItems::Reveal(float delay, size_t count) {
  for (size_t i = 0; i < count && i < friendItems.size(); ++i) {
    if (i > 0 && delay > 0) co_await engine::WaitSeconds{delay};
    if (auto* r = friendItems[i].Get()) r->GetGameObject()->SetActive(true);
  }
  reveal_ = {};
}

void FTabFriendItems::UnselectAll() {
  for (auto& r : friendItems)
    if (r && r->IsSelected()) r->SetSelectState(false);
}

void FTabFriendItems::HideAll() {
  StopRoutine(reveal_);
  reveal_ = {};
  FriendRows::HideFrom(friendItems, 0);
}

// Called after a friend was deleted. The player leaves the model's list, so that the count and the
// gift state worked out below no longer include them.
void FTabFriendItems::Remove(FriendItem* row) {
  if (!row) return;
  row->GetGameObject()->SetActive(false);
  if (row->State() == FriendItemState::Friend) {
    if (auto* list = dataFriends) {
      std::erase(list->friends, row->Player());
      // With no friends left there can be no new gift, so the alert on the tab goes out too.
      if (list->friends.empty()) list->isNewGift = false;
    }
    // The row stays for the next filling, behind the rows in use.
    auto it = std::find_if(friendItems.begin(), friendItems.end(), [row](const auto& r) { return r.Get() == row; });
    // Keeps the rows in use at the front, in the same order as the friends: removing B from A, B,
    // C, D gives A, C, D, B. SetFriends fills from the front, so B is the last to be used again.
    if (it != friendItems.end()) std::rotate(it, it + 1, friendItems.end());
  }
  // Comes after the list was changed, so that the title shows the new number of friends.
  if (auto* tab = friendsTab.Get()) tab->UpdataRightPanel();
}

// ---------------------------------------------------------------- right panel

const Menu::WidgetTable FTabRightPanel::kWidgets{
    "FTabRightPanel",
    {
        {"titleTxt", &FTabRightPanel::titleTxt, "Title"},
        {"timerTxt", &FTabRightPanel::timerTxt, "Timer"},
        {"activeBtnGO", &FTabRightPanel::activeBtnGO, "GiftButton"},
        {"disableBtnGO", &FTabRightPanel::disableBtnGO, "GiftButtonOff"},
        Menu::OnClick("activeBtnGO", &FTabRightPanel::OnSendReceiveClick, "GiftButton"),
    }};

void FTabRightPanel::Configure(const engine::Json& v) { widgets_.Read(v); }

void FTabRightPanel::Init(FriendsTab* tab, FriendsView* view) {
  widgets_.ResolveOnce(*this);
  friendsTab = tab;
  friendsView = view;
  // The label is looked up once here and reused for the title at each SetState.
  friendListBuffer = Localizer::GetTextLocalize("frnd_list");
}

// The countdown runs only while the panel is enabled. The flag keeps the subscription single, and
// OnDisable uses the same stored action to end it.
void FTabRightPanel::OnEnable() {
  if (!subscribed_) {
    tick_ = engine::Action<>::Bind(this, &FTabRightPanel::Tick);
    Timer::onTick.Subscribe(tick_);
    subscribed_ = true;
  }
}

void FTabRightPanel::OnDisable() {
  if (subscribed_) Timer::onTick.Unsubscribe(tick_);
  subscribed_ = false;
}

// Neither button shows while the list loads; SetState later picks one.
void FTabRightPanel::OnOpen() {
  Show(activeBtnGO, false);
  Show(disableBtnGO, false);
}

void FTabRightPanel::SetState(FTabGiftsState s, int friendsCount) {
  state = s;
  dataFriends = friendsTab ? friendsTab->FriendsData() : nullptr;
  // Run at once so that the time left shows immediately and not only from the next tick. It needs
  // dataFriends, which is why that is set just before.
  Tick();
  Show(activeBtnGO, state == FTabGiftsState::Ready);
  Show(disableBtnGO, state == FTabGiftsState::Wait);
  Menu::Social::SetText(titleTxt, friendListBuffer + ": " + std::to_string(friendsCount));
}

// Shows the time left in the gift day and, when that has run out, begins the next day locally
// without asking the server.
void FTabRightPanel::Tick() {
  auto* model = dataFriends;
  if (!model) return;
  const int64_t now = Timer::ServerTimeNow();
  const int64_t remaining = model->validTill - now;
  if (remaining > 0) {
    Menu::Social::SetText(timerTxt, Timer::GetTimerFormat(static_cast<int32_t>(remaining)));
    return;
  }
  // The gift day has ended: the next one starts here, at the first day boundary ahead (a day end
  // that lies days back, or 0 from an answer without one, gets there in one step).
  const int64_t days = -remaining / kDaySeconds + 1;
  // With validTill 1000 and the time 173805, remaining is -172805, days is 2 + 1 = 3, and the new
  // end is 260200, which lies ahead. An end reached exactly moves on by one full day. The sum is
  // made in 64 bits and held at INT32_MAX before it is narrowed.
  model->validTill = static_cast<int32_t>(std::min<int64_t>(model->validTill + days * kDaySeconds, INT32_MAX));
  // A new day allows sending again. The received state is left alone, since a gift waiting to be
  // opened does not expire here.
  for (auto& f : model->friends) f->GiftSentState = SentGiftState::NotSent;
}

void FTabRightPanel::OnSendReceiveClick() {
  auto* view = friendsView.Get();
  if (!view || view->IsViewLock()) return;
  auto* exchange = DataModel<DataFriendSendReceiveGifts>();
  if (!exchange) {
    Logger::LogError("The friends screen has no gift exchange model");
    return;
  }
  view->LockButtons();
  view->OnSendResiveClick.Invoke();
  auto* list = friendsTab ? friendsTab->FriendsData() : nullptr;
  // Counted before the request, while the states still tell who has had no gift today; OnExchanged
  // uses it for the quest.
  countFriendsToSend = list ? GiftsNotSent(list->friends) : 0;
  exchange->LoadData(DataCallback::Bind(this, &FTabRightPanel::OnExchanged));
}

void FTabRightPanel::OnExchanged(IData* answer) {
  auto* view = friendsView.Get();
  // The server may have exchanged the gifts: its money, stock and friend list come again, and
  // the tab shows them (no gift is opened or counted here).
  engine::Ref<FriendsTab> tab = friendsTab;
  // The function below may run after this method has ended, so it holds references that it checks
  // again, and not bare pointers. A tab that is no longer visible is not reloaded; the view is
  // only unlocked.
  engine::Ref<FriendsView> shown = friendsView;
  if (Menu::NotConfirmed::Handled(answer, [tab, shown] {
        // The list's answer unlocks the screen.
        if (auto* t = tab.Get(); t && t->GetGameObject()->ActiveInHierarchy()) t->Open();
        else if (auto* v = shown.Get()) v->UnlockButtons();
      }))
    return;
  auto* exchange = dynamic_cast<DataFriendSendReceiveGifts*>(answer);
  // The chest opens only when the answer carries loot. An exchange that only sent gifts goes on
  // without a window.
  if (exchange && exchange->loot && view && view->GetUIManager()) {
    auto chest = std::make_shared<PopupChestOpenInfo>();
    chest->loot = exchange->loot;
    chest->isShowAnimation = true;
    chest->chestType = PopupChestOpenInfo::ChestOpenType::BlueChest;
    view->GetUIManager()->OpenWindow(ViewType::PopupChestOpen, chest, nullptr);
  }
  // Gifts count for the daily quest only when the exchange took place (not when it was refused).
  if (countFriendsToSend > 0 && exchange && exchange->IsSuccess()) {
    if (auto* quests = DataModel<DataTextQuest>()) quests->SetTextQuestProgress(kGiftQuestId, countFriendsToSend);
    else Logger::LogWarning("No daily quests model; ", countFriendsToSend, " gifts sent are not counted");
  }
  // Redraws the rows and the panel from the list model as it now stands, without another request,
  // and unlocks the view locked by the click.
  if (auto* tab = friendsTab.Get()) tab->FriendDataCallback(DataModel<DataFriends>());
}

std::string FTabRightPanel::TitleShown() const { return titleTxt ? titleTxt->GetText() : std::string(); }
std::string FTabRightPanel::TimerShown() const { return timerTxt ? timerTxt->GetText() : std::string(); }

// ---------------------------------------------------------------- friends tab

const Menu::WidgetTable FriendsTab::kWidgets{
    "FriendsTab",
    {
        {"friendItems", &FriendsTab::friendItems, "Items"},
        {"rightPanel", &FriendsTab::rightPanel, "Right"},
        {"friendTabBtn", &FriendsTab::friendTabBtn, "", Menu::WidgetFlags::Relative},
    }};

void FriendsTab::Configure(const engine::Json& v) { widgets_.Read(v); }

void FriendsTab::Init(FriendsView* view) {
  widgets_.ResolveOnce(*this);
  friendsView = view;
  if (auto* i = friendItems.Get()) i->Init(view, this);
  if (auto* r = rightPanel.Get()) r->Init(this, view);
}

// The model is looked up until it is first found and then remembered; a null result is not kept,
// so the next call tries again.
DataFriends* FriendsTab::FriendsData() {
  if (!friendsData) friendsData = DataModel<DataFriends>();
  return friendsData;
}

// Hides the old rows and both gift buttons, then loads the list. FriendDataCallback undoes the
// lock, or this method does when there is no model.
void FriendsTab::Open() {
  auto* view = friendsView.Get();
  if (!view) return;
  view->LockButtons();
  if (auto* i = friendItems.Get()) i->OnOpen();
  if (auto* r = rightPanel.Get()) r->OnOpen();
  auto* list = FriendsData();
  if (!list) {
    Logger::LogError("The friends screen has no friend list model");
    view->UnlockButtons();
    return;
  }
  list->LoadData(DataCallback::Bind(this, &FriendsTab::FriendDataCallback));
}

// Serves both the list's own answer and the end of a gift exchange.
void FriendsTab::FriendDataCallback(IData* model) {
  auto* list = dynamic_cast<DataFriends*>(model);
  // An answer that is not a friend list falls back to the known model, so the friends held so far
  // are still shown.
  if (!list) list = FriendsData();
  if (auto* i = friendItems.Get()) i->SetFriends(list);
  UpdataRightPanel();
  if (auto* view = friendsView.Get()) view->UnlockButtons();
}

// The gift button is ready while at least one friend has a gift to open or has not been sent one.
// If all gifts are sent but one received gift is unopened, it is still ready; when nothing is
// left, or there are no friends, it waits.
void FriendsTab::UpdataRightPanel() {
  auto* list = FriendsData();
  const FriendList none;
  const FriendList& friends = list ? list->friends : none;
  const bool ready = std::any_of(friends.begin(), friends.end(), [](const auto& f) {
    return f->GiftReceiveState == ReceivedGiftState::Received || f->GiftSentState == SentGiftState::NotSent;
  });
  if (auto* r = rightPanel.Get())
    r->SetState(ready ? FTabGiftsState::Ready : FTabGiftsState::Wait, static_cast<int>(friends.size()));
  // Called for its effect on the tab button; the returned number is not needed here.
  GetRedAlert();
}

// Both paints the mark on the tab button and returns 1 or 0 for the view's total.
int FriendsTab::GetRedAlert() {
  auto* list = FriendsData();
  const bool alert = list && list->isNewGift;
  if (auto* b = friendTabBtn.Get()) b->SetRedAlertStatus(alert ? 1 : 0);
  return alert ? 1 : 0;
}

engine::Json FriendsTab::StateJson() const {
  engine::Json rows = engine::Json::array();
  // Rows are taken in the order of friendItems, whose front part follows the friend list; hidden
  // spares are left out.
  if (auto* i = friendItems.Get())
    for (auto& r : i->Items())
      if (r && r->GetGameObject()->ActiveSelf()) rows.push_back(r->StateJson());
  auto* panel = rightPanel.Get();
  return engine::Json{{"rows", std::move(rows)},
                      {"title", panel ? panel->TitleShown() : std::string()},
                      {"timer", panel ? panel->TimerShown() : std::string()},
                      {"giftButton", panel && panel->State() == FTabGiftsState::Ready ? "Ready" : "Wait"}};
}

// ---------------------------------------------------------------- screen

const Menu::WidgetTable FriendsView::kWidgets{"FriendsView",
                                              {
                                                  {"tabs", &FriendsView::tabs, "Panel/Tabs"},
                                                  {"inviteTab", &FriendsView::inviteTab, "Panel/InviteTab"},
                                                  {"friendsTab", &FriendsView::friendsTab, "Panel/FriendsTab"},
                                              }};

void FriendsView::Configure(const engine::Json& v) {
  BaseView::Configure(v);
  engine::json::Reader(v, "FriendsView").Read("ItemShowDelay", itemShowDelay);
  widgets_.Read(v);
}

void FriendsView::Init(UIManager* manager, DataManager* models) {
  widgets_.Resolve(*this);
  if (auto* t = tabs.Get()) {
    t->Init();
    // Set before the first TabClick in Open, so that a click already has a handler that opens its
    // tab.
    t->SetOnClick(engine::WhileAlive(this, &FriendsView::TabSelect));
  }
  if (auto* tab = inviteTab.Get()) tab->Init(this);
  if (auto* tab = friendsTab.Get()) tab->Init(this);
  BaseView::Init(manager, models);
}

void FriendsView::Destroy() {
  // The tab bar must not call back into a view that is going away.
  if (auto* t = tabs.Get()) t->SetOnClick(nullptr);
  BaseView::Destroy();
}

void FriendsView::Open(OpenInfoPtr info, ParentViewPtr parent) {
  BaseView::Open(std::move(info), std::move(parent));
  if (auto* t = tabs.Get()) {
    t->Close();
    t->TabClick(0);
  } else {
    // Without a tab bar the invite tab is opened directly, so the screen is never empty for that
    // reason.
    TabSelect(0);
  }
}

// Ignored while an answer is awaited, as switching then would start a second load under the same
// lock. The tab objects are switched on or off before Open, so that a tab is active when it starts
// to load.
void FriendsView::TabSelect(int id) {
  if (isViewLock) return;
  auto* invite = inviteTab.Get();
  auto* friends = friendsTab.Get();
  if (invite) invite->GetGameObject()->SetActive(id == 0);
  if (friends) friends->GetGameObject()->SetActive(id == 1);
  if (id == 1) {
    // Leaving the invite tab stops its reveal and removes its tutorial, which would otherwise stay
    // over the friends tab.
    if (invite) invite->Close();
    if (friends) friends->Open();
    OnFriendsTabClick.Invoke();
  } else if (id == 0) {
    if (invite) invite->Open();
  }
}

// Extends the base lock to the tab bar. There is no counting here, so one UnlockButtons makes the
// tabs clickable again however often they were locked.
void FriendsView::LockButtons() {
  BaseView::LockButtons();
  if (auto* t = tabs.Get()) t->SetInteractableStatus(false);
}

void FriendsView::UnlockButtons() {
  BaseView::UnlockButtons();
  if (auto* t = tabs.Get()) t->SetInteractableStatus(true);
  // The answers of both tabs end with an unlock, which makes this the place where the alert marks
  // catch up with the new data.
  GetRedAlert();
}

void FriendsView::Close(bool isPreviousOpen) {
  if (auto* t = tabs.Get()) t->Close();
  if (auto* invite = inviteTab.Get()) invite->Close();
  BaseView::Close(isPreviousOpen);
}

// The sum runs from 0 to 2: a new gift and a new invitation each add one. The friends tab also
// repaints its own mark during the call.
int FriendsView::GetRedAlert() {
  int alert = 0;
  if (auto* friends = friendsTab.Get()) alert += friends->GetRedAlert();
  if (auto* invite = inviteTab.Get()) alert += invite->GetRedAlert();
  return alert;
}

// Not a plain query: when the limit is reached it also opens a message, so callers test everything
// else first. With a limit of 50, a Count of 49 passes and 50 is refused.
bool FriendsView::IsMaxFriends() {
  auto* propose = DataModel<DataFriendsPropose>();
  auto* user = DataModel<DataUserData>();
  const int32_t maxFriends = user ? user->GetOptions().maxFriends : 0;
  // Without the server's limit the client refuses nothing; the server still does.
  if (!propose || maxFriends <= 0 || propose->Count < maxFriends) return false;
  if (auto* ui = GetUIManager()) ui->OpenInfoView("frnd_tab_frnds", "frnd_full", GetParentView());
  return true;
}

// A tab's part is added only while that tab is active, so the keys "invite" and "friends" tell
// which one is open. Without a tab bar the tab number is -1.
engine::Json FriendsView::StateJson() const {
  auto* invite = inviteTab.Get();
  auto* friends = friendsTab.Get();
  const int tab = tabs ? tabs->CurrentTab() : -1;
  engine::Json state{{"tab", tab}, {"locked", isViewLock}};
  if (invite && invite->GetGameObject()->ActiveSelf()) {
    engine::Json part = invite->Items() ? invite->Items()->StateJson() : engine::Json::object();
    part["search"] = invite->Search() ? invite->Search()->Text() : std::string();
    part["tutorial"] = invite->Tutorial() != nullptr;
    state["invite"] = std::move(part);
  }
  if (friends && friends->GetGameObject()->ActiveSelf()) state["friends"] = friends->StateJson();
  return state;
}

}  // namespace Menu::Friends
