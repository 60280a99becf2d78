/*
 * Runs the achievements screen. Opening the view requests the progress, and its answer selects the
 * achievements tab, which reuses one row per table entry, sorts the rows into three groups and
 * reveals them one after another. Collecting goes from a row's click through the reward popup to a
 * server request, whose answer opens the chest popup and moves the row to the end. The ranking tab
 * rebuilds its rows from each current answer and tells late answers apart by a request number.
 * Rows and tabs share the view's button lock, so a path that takes it must also reach the release.
 */
#include "social/achievements/AchievementView.h"

#include <algorithm>

#include "core/Localizer.h"
#include "core/Logger.h"
#include "core/ResourceController.h"
#include "core/UIWidgets.h"
#include "data/CarTables.h"
#include "data/DataManager.h"
#include "data/DataUserData.h"
#include "data/LookupTables.h"
#include "engine/core/GameObject.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "social/widgets/WidgetParts.h"
#include "ui/SharedPopupInfos.h"
#include "ui/UIManager.h"

namespace Menu::Achievement {

namespace {

// Seconds between two rows appearing; 50 rows take about one second to show.
constexpr float kRevealStep = 0.02f;

using Menu::Social::SetText;
using Menu::Social::Show;

void Lock(const engine::Ref<BaseView>& view, bool locked) {
  if (auto* v = view.Get()) {
    if (locked) v->LockButtons();
    else v->UnlockButtons();
  }
}

}  // namespace

DataAchievements* Progress() { return DataModel<DataAchievements>(); }

// ---------------------------------------------------------------- achievement row

const Menu::WidgetTable AchievementItem::kWidgets{
    "AchievementItem",
    {
        {"readyGO", &AchievementItem::readyGO, "Ready"},
        {"readyCollectGO", &AchievementItem::readyCollectGO, "Collect"},
        {"collectedReadyGO", &AchievementItem::collectedReadyGO, "Collected"},
        {"inProgressGO", &AchievementItem::inProgressGO, "InProgress"},
        {"readyAchName", &AchievementItem::readyAchName, "Ready/Name"},
        {"inProgressAchName", &AchievementItem::inProgressAchName, "InProgress/Name"},
        {"progress", &AchievementItem::progress, "Progress"},
        {"redAlert", &AchievementItem::redAlert, "RedAlert"},
        {"collectButton", &AchievementItem::collectButton, ".", Menu::WidgetFlags::IfPresent},
        Menu::OnClick("collectButton", &AchievementItem::OnClick, "."),
    }};

void AchievementItem::Configure(const engine::Json& v) { widgets_.Read(v); }

// Millionths keep close rows apart when sorting: 1/300 gives 3333 and 2/500 gives 4000, where
// whole percents would make both 0. The cast comes before the multiplication because a 32-bit
// product would overflow from a progress of 2148 on.
int64_t AchievementItem::ProgressPercent(int32_t value, int32_t max) {
  if (max <= 0) return 0;
  return static_cast<int64_t>(value) * 1'000'000 / max;
}

int64_t AchievementItem::ProgressPercent() const { return ProgressPercent(achInfo.progress, achievementsStatData.Max); }

// Only stores the row's data. Rows are reused between openings, so isReady, the title and the
// faces still show the previous data until UpdateVisual runs; call it after each Set.
void AchievementItem::Set(int32_t achievementId, const Menu::Static::AchievementsStatData& row,
                          const AchivementInfo& info, BaseView* view, AchievementTab* tab) {
  widgets_.ResolveOnce(*this);
  id = achievementId;
  achievementsStatData = row;
  achInfo = info;
  baseView = view;
  tab_ = tab;
}

std::string AchievementItem::ProgressText() const {
  return std::to_string(achInfo.progress) + "/" + std::to_string(achievementsStatData.Max);
}

void AchievementItem::UpdateVisual() {
  // A row in progress stays clickable, so its reward can be looked at early; only a collected row
  // stops responding.
  if (auto* b = collectButton.Get()) b->SetInteractable(!achInfo.isCollected);
  // Reaching Max exactly counts as ready. At 9/10 only inProgressGO shows; at 10/10 readyGO shows
  // together with readyCollectGO, or with collectedReadyGO once the reward is taken.
  isReady = achInfo.progress >= achievementsStatData.Max;
  Show(readyGO, isReady);
  Show(readyCollectGO, isReady && !achInfo.isCollected);
  Show(collectedReadyGO, isReady && achInfo.isCollected);
  Show(inProgressGO, !isReady);
  // The title is kept because the reward popup and the chest popup both use it later.
  titleStr = Localizer::GetTextLocalize(achievementsStatData.KeyLocal);
  SetText(readyAchName, titleStr);
  SetText(inProgressAchName, titleStr);
  SetText(progress, ProgressText());
  if (auto* badge = redAlert.Get()) badge->Set(isReady && !achInfo.isCollected ? 1 : 0);
}

void AchievementItem::OnClick() {
  auto* view = baseView.Get();
  auto* ui = view ? view->GetUIManager() : nullptr;
  // A non-null ui implies a non-null view, so the lock test can use view directly. The test keeps
  // a second popup from opening while a collect is waiting for its answer.
  if (!ui || view->IsViewLock()) return;
  ui->OpenRewardPopup(titleStr, achievementsStatData.loot, isReady && !achInfo.isCollected,
                      engine::WhileAlive(this, &AchievementItem::OnCollect));
}

void AchievementItem::OnCollect() {
  // The lock taken here is held until OnCollectAnswer, which is the one place that releases it for
  // a collect.
  Lock(baseView, true);
  // achInfo is the row's own copy, so the row and the model are both marked. The model's mark is
  // what the next opening of the tab and the badge go by.
  achInfo.isCollected = true;
  if (auto* model = Progress()) model->SetCollected(id);
  UpdateVisual();
  auto* get = DataModel<DataAchievementGet>();
  if (!get) {
    Logger::LogError("The achievements screen has no collect model");
    // A null answer takes the handler's failure path, so the row still moves to the end and the
    // buttons are unlocked.
    OnCollectAnswer(nullptr);
    return;
  }
  get->LoadData(DataCallback::Bind(this, &AchievementItem::OnCollectAnswer), {id});
}

void AchievementItem::OnCollectAnswer(IData* answer) {
  // The cast yields null for a null answer as well as for one of another type, and both end in the
  // warning branch.
  auto* get = dynamic_cast<DataAchievementGet*>(answer);
  auto* view = baseView.Get();
  if (get && get->IsSuccess() && view) {
    auto chest = std::make_shared<PopupChestOpenInfo>();
    chest->title = titleStr;
    chest->loot = get->GetLoot();
    chest->isShowAnimation = true;
    chest->chestType = PopupChestOpenInfo::ChestOpenType::BlueChest;
    if (auto* ui = view->GetUIManager()) ui->OpenWindow(ViewType::PopupChestOpen, chest, view->GetParentView());
  } else {
    Logger::LogWarning("Achievement ", id, " was collected without a reward in the answer; it stays collected");
  }
  // Placed after both branches so that the list order and the lock end up the same with or without
  // a reward.
  if (auto* tab = tab_.Get()) tab->MoveToEnd(this);
  Lock(baseView, false);
}

// ---------------------------------------------------------------- achievements tab

const Menu::WidgetTable AchievementTab::kWidgets{"AchievementTab",
                                                 {
                                                     {"totalCountTxt", &AchievementTab::totalCountTxt, "Count"},
                                                     {"itemsRoot", &AchievementTab::itemsRoot, "List/Viewport/Content"},
                                                 }};

void AchievementTab::Configure(const engine::Json& v) {
  engine::json::Reader(v, "AchievementTab").Read("achievementItemPrefab", achievementItemPrefab);
  widgets_.Read(v);
}

AchievementItem* AchievementTab::ItemOf(int32_t achievementId) {
  // Looks for a row made by an earlier opening before creating one. allItems only grows, so each
  // id gets at most one row for the life of the tab.
  for (auto& r : allItems)
    if (r && r->Id() == achievementId) return r.Get();
  auto* obj = ResourceController::Instantiate(achievementItemPrefab, itemsRoot ? &itemsRoot->GetTransform() : nullptr);
  auto* row = obj ? obj->GetComponent<AchievementItem>() : nullptr;
  if (!row) {
    Logger::LogError("The achievement row template ", achievementItemPrefab, " gives no row");
    if (obj) engine::GameObject::Destroy(obj);
    return nullptr;
  }
  // A new row starts hidden, because Reveal decides when it appears.
  obj->SetActive(false);
  obj->SetName("Achievement" + std::to_string(achievementId));
  allItems.emplace_back(row);
  return row;
}

void AchievementTab::OnOpen() {
  widgets_.ResolveOnce(*this);
  Lock(baseView, true);
  // The groups are rebuilt on each opening, while the rows themselves stay in allItems. Hiding
  // them first also means that a row whose id has left the table stays hidden.
  for (auto* group : {&readyCollectItems, &otherItems, &collectedItems}) {
    for (auto& r : *group)
      if (r) r->GetGameObject()->SetActive(false);
    group->clear();
  }
  auto* dm = DataManager::Instance();
  auto* model = Progress();
  // Stands in for a missing table, so the loop below does nothing and the count reads 0/0.
  static const std::vector<Menu::Static::AchievementsStatData> kNone;
  const auto& table = dm && dm->achievementsDatabase ? dm->achievementsDatabase->GetAll() : kNone;
  for (const auto& row : table) {
    AchievementItem* item = ItemOf(row.ID);
    // All rows come from the same template, so a failure for one id would repeat for the rest.
    if (!item) break;
    item->Set(row.ID, row, model ? model->InfoOf(row.ID) : AchivementInfo{}, baseView.Get(), this);
    // Must come before the grouping, since IsReady returns what UpdateVisual computed.
    item->UpdateVisual();
    if (!item->IsReady()) otherItems.emplace_back(item);
    else if (item->Info().isCollected) collectedItems.emplace_back(item);
    else readyCollectItems.emplace_back(item);
  }
  // Furthest along comes first: 1/2 (500000) goes before 3/10 (300000). The sort is stable, so
  // rows with equal progress keep the table's order.
  std::stable_sort(otherItems.begin(), otherItems.end(),
                   [](const auto& a, const auto& b) { return a->ProgressPercent() > b->ProgressPercent(); });
  // Counts reached achievements whether collected or not: 2 collected and 3 waiting out of 20 read
  // 5/20. Collecting moves a row between these two groups, so the text stays right without an
  // update.
  const size_t done = collectedItems.size() + readyCollectItems.size();
  SetText(totalCountTxt,
          Localizer::GetTextLocalize("ach_cnt") + " " + std::to_string(done) + "/" + std::to_string(table.size()));
  // Sending each row to the end in turn leaves the siblings in exactly this order, wherever reused
  // rows stood before.
  for (auto* r : DisplayOrder()) r->GetTransform().SetAsLastSibling();
  Lock(baseView, false);
  // Stops a reveal that is still running, so that two of them never work on the same rows.
  StopRoutine(reveal_);
  reveal_ = StartRoutine(Reveal());
}

std::vector<AchievementItem*> AchievementTab::DisplayOrder() const {
  std::vector<AchievementItem*> out;
  // This group order defines the list for the sibling order, the reveal and the state report
  // alike. Changing it also affects MoveToEnd, which relies on the collected group being last.
  for (const auto* group : {&readyCollectItems, &otherItems, &collectedItems})
    for (auto& r : *group)
      if (r) out.push_back(r.Get());
  return out;
}

engine::Routine AchievementTab::Reveal() {
  co_await engine::EndOfFrame{};
  const auto rows = DisplayOrder();
  // Works on a snapshot, because MoveToEnd may change the groups between two waits. The entries
  // are Refs, tested again after each wait, since a raw pointer could outlive its row.
  std::vector<engine::Ref<AchievementItem>> order(rows.begin(), rows.end());
  for (size_t i = 0; i < order.size(); ++i) {
    if (i > 0) co_await engine::WaitSeconds{kRevealStep};
    if (auto* r = order[i].Get()) r->GetGameObject()->SetActive(true);
  }
  // Forgets the finished routine, so a later StopRoutine is not given its handle.
  reveal_ = {};
}

void AchievementTab::OnClose() {
  StopRoutine(reveal_);
  reveal_ = {};
}

void AchievementTab::MoveToEnd(AchievementItem* row) {
  if (!row) return;
  // Removing the row from all groups first keeps it in one group only, even if it was already
  // collected.
  for (auto* group : {&readyCollectItems, &otherItems, &collectedItems})
    std::erase_if(*group, [&](const auto& r) { return r.Get() == row; });
  collectedItems.emplace_back(row);
  row->GetTransform().SetAsLastSibling();
}

std::string AchievementTab::TotalCountText() const { return totalCountTxt ? totalCountTxt->GetText() : std::string(); }

// ---------------------------------------------------------------- ranking row

const Menu::WidgetTable PlayerTopItem::kWidgets{"PlayerTopItem",
                                                {
                                                    {"placeTxt", &PlayerTopItem::placeTxt, "Place"},
                                                    {"userExpImg", &PlayerTopItem::userExpImg, "Level/Bar/Fill"},
                                                    {"levelTxt", &PlayerTopItem::levelTxt, "Level/Value"},
                                                    {"flagImg", &PlayerTopItem::flagImg, "Flag"},
                                                    {"userNameTxt", &PlayerTopItem::userNameTxt, "Name"},
                                                    {"achievementsCnt", &PlayerTopItem::achievementsCnt, "Count"},
                                                    {"powerTxt", &PlayerTopItem::powerTxt, "Power"},
                                                    {"mineBG", &PlayerTopItem::mineBG, "Mine"},
                                                }};

void PlayerTopItem::Configure(const engine::Json& v) { widgets_.Read(v); }

float PlayerTopItem::ExpFill(const ResultInfo& record, const UserUpDatabase* levels) {
  // Level 0 has to be refused before the index is formed, because subtracting 1 from an unsigned 0
  // would wrap around to a huge index.
  if (!levels || record.lvl < 1 || static_cast<size_t>(record.lvl) > levels->userUpDataSettings.size()) return 0;
  // Level 1 sits at index 0, so level 3 reads entry 2. With exp 150 and an xpMax of 600 there, the
  // bar fills to 0.25.
  const int32_t xpMax = levels->userUpDataSettings[static_cast<size_t>(record.lvl) - 1].xpMax;
  if (xpMax <= 0) return 0;
  return std::clamp(static_cast<float>(static_cast<double>(record.exp) / xpMax), 0.f, 1.f);
}

void PlayerTopItem::Set(const ResultInfo& record, int32_t myAid) {
  widgets_.ResolveOnce(*this);
  record_ = record;
  auto* dm = DataManager::Instance();
  Show(mineBG, record.Aid == myAid);
  SetText(placeTxt, std::to_string(record.Place));
  SetText(powerTxt, std::to_string(record.Power));
  SetText(achievementsCnt, std::to_string(record.AchievementsCnt));
  SetText(levelTxt, std::to_string(record.lvl));
  if (auto* t = userNameTxt.Get()) {
    // A nickname is the player's own text: no mark-up.
    t->SetSupportRichText(false);
    t->SetText(record.Nickname);
  }
  if (auto* flag = flagImg.Get(); flag && dm && dm->resCountryDatabaseIcon) {
    const std::string sprite = dm->resCountryDatabaseIcon->GetFlagSpriteAtIdentity(record.Country);
    // Without a sprite for the country, the flag keeps the image of the row template.
    if (!sprite.empty()) flag->SetSprite(sprite);
  }
  if (auto* bar = userExpImg.Get()) bar->SetFillAmount(ExpFill(record, dm ? dm->userUpDatabase.get() : nullptr));
}

// Read from the highlight object itself, so a row without a mineBG widget reports false even for
// the player's own record.
bool PlayerTopItem::IsMine() const { return mineBG && mineBG->ActiveSelf(); }
float PlayerTopItem::Fill() const { return userExpImg ? userExpImg->FillAmount() : 0.f; }

// ---------------------------------------------------------------- ranking tab

const Menu::WidgetTable TopUsersTab::kWidgets{"TopUsersTab",
                                              {
                                                  {"itemsRoot", &TopUsersTab::itemsRoot, "List/Viewport/Content"},
                                              }};

void TopUsersTab::Configure(const engine::Json& v) {
  engine::json::Reader(v, "TopUsersTab").Read("playerTopItemPrefab", playerTopItemPrefab);
  widgets_.Read(v);
}

void TopUsersTab::OnOpen() {
  widgets_.ResolveOnce(*this);
  Lock(baseView, true);
  // Unlike the achievement rows, these are not reused. They are destroyed at once, so old and new
  // rows never stand in the list together.
  for (auto& r : playerTopItems)
    if (r) engine::GameObject::DestroyImmediate(r->GetGameObject());
  playerTopItems.clear();
  auto* ranking = DataModel<DataAchievementResults>();
  if (!ranking) {
    Logger::LogError("The ranking tab has no ranking model");
    Lock(baseView, false);
    return;
  }
  // Identifies this opening. If the tab is opened, closed and opened again, the first answer
  // carries 1 while request_ is 2, and it is dropped. The callback holds a Ref, so an answer that
  // comes after the tab is gone does nothing.
  const uint64_t request = ++request_;
  engine::Ref<TopUsersTab> self(this);
  ranking->LoadData(DataCallback([self, request](IData*) {
    if (auto* tab = self.Get()) tab->OnRankingAnswer(request);
  }));
}

void TopUsersTab::OnRankingAnswer(uint64_t request) {
  if (request != request_ || !isOpened) {
    // The tab was closed or opened again since: this answer fills nothing.
    Lock(baseView, false);
    return;
  }
  auto* ranking = DataModel<DataAchievementResults>();
  auto* users = DataModel<DataUserData>();
  const int32_t myAid = users && users->Myself() ? users->Myself()->aid : 0;
  engine::Transform* parent = itemsRoot ? &itemsRoot->GetTransform() : nullptr;
  // The conditional yields a temporary vector, which the range-for keeps alive until the loop
  // ends.
  for (const auto& record : ranking ? ranking->Results() : std::vector<ResultInfo>{}) {
    auto* obj = ResourceController::Instantiate(playerTopItemPrefab, parent);
    auto* row = obj ? obj->GetComponent<PlayerTopItem>() : nullptr;
    if (!row) {
      Logger::LogError("The ranking row template ", playerTopItemPrefab, " gives no row");
      if (obj) engine::GameObject::Destroy(obj);
      // Rows made before the failure are kept and still revealed.
      break;
    }
    row->Set(record, myAid);
    obj->SetActive(false);
    obj->SetName("Place" + std::to_string(record.Place));
    playerTopItems.emplace_back(row);
  }
  Lock(baseView, false);
  StopRoutine(reveal_);
  reveal_ = StartRoutine(Reveal());
}

engine::Routine TopUsersTab::Reveal() {
  for (size_t i = 0; i < playerTopItems.size(); ++i) {
    co_await engine::WaitSeconds{i == 0 ? 0.f : kRevealStep};
    if (auto* r = playerTopItems[i].Get()) r->GetGameObject()->SetActive(true);
  }
  reveal_ = {};
}

// The rows stay until the next OnOpen destroys them. A request still under way is not cancelled;
// OnRankingAnswer turns its answer away by testing isOpened.
void TopUsersTab::OnClose() {
  StopRoutine(reveal_);
  reveal_ = {};
}

// ---------------------------------------------------------------- screen

const Menu::WidgetTable AchievementView::kWidgets{
    "AchievementView",
    {
        {"tabsController", &AchievementView::tabsController, "Panel/Tabs"},
        {"tabsContent", &AchievementView::tabsContent, "Panel/Pages"},
    }};

void AchievementView::Configure(const engine::Json& v) {
  BaseView::Configure(v);
  widgets_.Read(v);
}

void AchievementView::Init(UIManager* manager, DataManager* models) {
  BaseView::Init(manager, models);
  widgets_.Resolve(*this);
  // The callback captures its own copy of the Ref and tests it on each tab change, so it does not
  // touch pages that are gone.
  engine::Ref<Menu::TabsContent> pages = tabsContent;
  if (auto* tabs = tabsController.Get())
    tabs->OnInit(
        [pages](Menu::Tab tab) {
          if (auto* p = pages.Get()) p->OnSelectTab(tab);
        },
        this);
  if (auto* p = tabsContent.Get()) p->OnInit(this);
}

void AchievementView::Open(OpenInfoPtr info, ParentViewPtr parent) {
  // Clears a lock left over from an earlier use of the screen, for example from a collect whose
  // answer never came.
  UnlockButtons();
  // Closing the tab first makes the later ClickAchievements a fresh opening, which builds the list
  // from the new progress. Without a progress model the screen still opens, but nothing here
  // selects a tab.
  if (auto* tabs = tabsController.Get()) tabs->ClickClose();
  if (auto* model = Progress()) model->LoadData(DataCallback::Bind(this, &AchievementView::OnProgressAnswer));
  else Logger::LogError("The achievements screen has no progress model");
  BaseView::Open(std::move(info), std::move(parent));
}

// The outcome of the request is not examined: the tab opens with whatever progress the model
// holds. An answer that arrives after the screen was closed selects nothing.
void AchievementView::OnProgressAnswer(IData*) {
  UnlockButtons();
  if (!isOpened) return;
  if (auto* tabs = tabsController.Get()) tabs->ClickAchievements();
}

int AchievementView::GetRedAlert() {
  auto* model = Progress();
  return model && model->HasReadyToCollect() ? 1 : 0;
}

engine::Json AchievementView::StateJson() const {
  engine::Json j = engine::Json::object();
  auto* tabs = tabsController.Get();
  j["tab"] = tabs ? static_cast<int>(tabs->CurrentTab()) : 0;
  auto* pages = tabsContent.Get();
  for (auto* page : pages ? pages->Pages() : std::vector<TabBase*>{}) {
    if (auto* list = dynamic_cast<AchievementTab*>(page)) {
      engine::Json rows = engine::Json::array();
      // DisplayOrder has already left out dead rows, so these need no test, unlike the ranking's
      // Items below. Rows not yet revealed are listed too, with "shown" false.
      for (auto* r : list->DisplayOrder())
        rows.push_back(engine::Json{{"id", r->Id()},
                                    {"progress", r->ProgressText()},
                                    {"ready", r->IsReady()},
                                    {"collected", r->Info().isCollected},
                                    {"shown", r->GetGameObject()->ActiveSelf()}});
      j["achievements"] = std::move(rows);
      j["count"] = list->TotalCountText();
    } else if (auto* top = dynamic_cast<TopUsersTab*>(page)) {
      engine::Json rows = engine::Json::array();
      for (auto& r : top->Items())
        if (r)
          rows.push_back(engine::Json{{"place", r->Record().Place},
                                      {"aid", r->Record().Aid},
                                      {"mine", r->IsMine()},
                                      {"fill", r->Fill()},
                                      {"shown", r->GetGameObject()->ActiveSelf()}});
      j["top"] = std::move(rows);
    }
  }
  return j;
}

}  // namespace Menu::Achievement
