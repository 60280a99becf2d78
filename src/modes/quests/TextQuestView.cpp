/*
 * Drives the quests screen from the quest model down to its rows. A model change, a finished
 * reward or a reload after the countdown leads to ResetTQuestDatas, which refills the rows, sorts
 * them and selects the top one, and then RestartShow brings them in one at a time. Taps on rows
 * and on the info panel come back to the view by quest id and are dropped while it is locked. A
 * take or a jump holds that lock until its answer, its popup or the next opening releases it. Init
 * comes before Open, since it binds widgets and callbacks.
 */
#include "modes/quests/TextQuestView.h"

#include <algorithm>
#include <climits>

#include "core/Analytics.h"
#include "core/GameCore.h"
#include "core/Localizer.h"
#include "core/Logger.h"
#include "core/SoundController.h"
#include "core/Timer.h"
#include "core/UIWidgets.h"
#include "data/DataManager.h"
#include "data/DataPlayerInit.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/io/JsonAccess.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "modes/DataQuest7Week.h"
#include "modes/campaign/CompainView.h"
#include "modes/events/EventsView.h"
#include "modes/quests/Quest7Week.h"
#include "modes/quests/QuestWidgets.h"
#include "ui/MarathonOpenInfo.h"
#include "ui/MenuChrome.h"
#include "ui/NotConfirmed.h"
#include "ui/PartTutorialHost.h"
#include "ui/RewardThings.h"
#include "ui/SharedPopupInfos.h"
#include "ui/Tabs.h"
#include "ui/UIManager.h"

namespace Menu::TextQuest {

namespace {

// Quest 1's progress comes from the server alone: it has no jump and sorts last in its group.
constexpr int32_t kServerQuest = 1;
// The buy-fuel quest, whose jump opens the fuel popup over the quests.
constexpr int32_t kFuelQuest = 16;
// How far a selected row's content moves to the right.
constexpr float kSelectedShift = 10;

using widgets::SetText;
using widgets::Show;
using widgets::Shown;
using widgets::TextOf;

void Tutorial() {
  if (auto* core = GameCore::Instance()) core->NextStepTutorial(TutorialBase::TutorType::Original, -1, -1);
}

std::shared_ptr<Menu::ShopOpenInfo> ShopTab(Menu::ShopTabType tab, bool scrollDown) {
  auto info = std::make_shared<Menu::ShopOpenInfo>();
  info->defoultTab = tab;
  info->isScrollDown = scrollDown;
  return info;
}

std::shared_ptr<Menu::Compain::CompaignOpenInfo> Campaign(Menu::Compain::SeasonMode mode) {
  auto info = std::make_shared<Menu::Compain::CompaignOpenInfo>();
  info->isFromRace = false;
  info->seasonMode = mode;
  return info;
}

}  // namespace

// ---------------------------------------------------------------- rules

QuestItemState StateOf(const DataTextQuest::TextQuest& q) {
  // The finished flag is tested first: a collected quest at 5 of 5 would otherwise count as ready
  // again. An unfinished quest with a target of 0 is ready at once, since 0 >= 0.
  if (q.isFinish) return QuestItemState::Collected;
  if (q.Progress() >= q.progressMax) return QuestItemState::Ready;
  if (q.Progress() > 0) return QuestItemState::InProgress;
  return QuestItemState::Reset;
}

int32_t ProgressPercent(int32_t progress, int32_t target, bool collected) {
  if (collected) return -1;
  // A quest without a target has nothing left to do.
  if (target <= 0) return 100;
  // Multiplied in 64 bits, as progress * 100 leaves the int32 range from about 21.5 million on.
  // The division drops the fraction, so 3 of 8 gives 37, and nothing caps the result: 5 of 3 gives
  // 166 and sorts ahead of an exact 100.
  return static_cast<int32_t>(static_cast<int64_t>(progress) * 100 / target);
}

// Sorts all indices by percentage once, then picks them out group by group, so each group inherits
// that order. Ready quests 1 and 7 at 100, quest 5 not started, and quests 8 and 2 in progress at
// 40 and 75, given in that order, come out as 7, 1, 2, 8, 5.
std::vector<size_t> QuestsOrder(const std::vector<SortEntry>& entries) {
  std::vector<size_t> byPercent(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) byPercent[i] = i;
  // The stable sort keeps entries of equal percentage in the order they came in, so tied rows do
  // not swap places between two rebuilds of the same list.
  std::stable_sort(byPercent.begin(), byPercent.end(),
                   [&](size_t a, size_t b) { return entries[a].percent > entries[b].percent; });
  std::vector<size_t> out;
  for (QuestItemState group : {QuestItemState::Ready, QuestItemState::InProgress, QuestItemState::Reset}) {
    const size_t start = out.size();
    for (size_t i : byPercent)
      if (entries[i].state == group) out.push_back(i);
    // The search begins where this group began, so the rotation below moves quest 1 behind its own
    // group only and leaves the groups already placed alone. The entries after it each move up one
    // place and keep their order.
    auto one = std::find_if(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(),
                            [&](size_t i) { return entries[i].id == kServerQuest; });
    if (one != out.end()) std::rotate(one, one + 1, out.end());
  }
  return out;
}

// The open info is built anew on each call, so a caller may change it, as ClickJump does with the
// fuel popup's onClose. Ids without a case, such as 1 or 3, have no jump, and ClickJump then just
// unlocks the view.
std::optional<QuestJump> JumpOf(int32_t questId) {
  using Menu::ViewType;
  switch (questId) {
    case 2:
    case 4:
    case 15:
    case 17:
      return QuestJump{ViewType::Compaingns, Campaign(Menu::Compain::SeasonMode::Regular)};
    case 19:
      return QuestJump{ViewType::Compaingns, Campaign(Menu::Compain::SeasonMode::Heroic)};
    case 5:
      return QuestJump{ViewType::Garage, nullptr};
    case 7:
    case 21: {
      auto info = std::make_shared<Menu::Marathon::MarathonOpenInfo>();
      info->isFromRace = false;
      return QuestJump{ViewType::Marathon, info};
    }
    case 8:
      return QuestJump{ViewType::Friends, nullptr};
    case 10:
      return QuestJump{ViewType::AutoRace, nullptr};
    case 11:
      return QuestJump{ViewType::Tournament, nullptr};
    case 12:
      return QuestJump{ViewType::Shop, ShopTab(Menu::ShopTabType::Chest, true)};
    case 13:
    case 14:
      return QuestJump{ViewType::Shop, ShopTab(Menu::ShopTabType::Daily, false)};
    case 18:
      return QuestJump{ViewType::Shop, ShopTab(Menu::ShopTabType::MarathonCoin, false)};
    case 20: {
      auto info = std::make_shared<Menu::Events::EventOpenInfo>();
      info->locationId = 1;
      return QuestJump{ViewType::Events, info};
    }
    case kFuelQuest: {
      auto info = std::make_shared<PopupFuelEmptyOpenInfo>();
      info->eventLog = "textQuest_buyFuel";
      // The only jump with overQuests set: the quests view stays open underneath and remains
      // locked until the popup closes.
      return QuestJump{ViewType::PopupFuelEmpty, info, true};
    }
    default:
      return std::nullopt;
  }
}

// ---------------------------------------------------------------- row

const Menu::WidgetTable TextQuestItem::kWidgets{"Menu::TextQuest::TextQuestItem",
                                                {
                                                    {"title", &TextQuestItem::title},
                                                    {"desc", &TextQuestItem::desc},
                                                    {"progressTitle", &TextQuestItem::progressTitle},
                                                    {"borderImg", &TextQuestItem::borderImg},
                                                    {"progressImg", &TextQuestItem::progressImg},
                                                    {"sliderProgress", &TextQuestItem::sliderProgress},
                                                    {"checkMarkGO", &TextQuestItem::checkMarkGO},
                                                    {"selectMarkGO", &TextQuestItem::selectMarkGO},
                                                    Menu::OnClick("button", &TextQuestItem::OnClick, "."),
                                                }};

void TextQuestItem::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "Menu::TextQuest::TextQuestItem");
  if (auto* list = r.Find("questItemsColors"); list && list->is_array())
    for (const auto& c : *list) {
      const engine::json::Reader e(c, "Menu::TextQuest::TextQuestItem colours");
      // Colours missing from an entry stay white. The entry's place in the list is its state's
      // number, so an entry left out in the middle would shift the colours of the states after it.
      QuestItemsColor colours;
      colours.bgColor = e.Colour("bgColor", colours.bgColor);
      colours.bgColorSelected = e.Colour("bgColorSelected", colours.bgColorSelected);
      colours.progressColor = e.Colour("progressColor", colours.progressColor);
      colours.descColor = e.Colour("descColor", colours.descColor);
      colours.descColorSelected = e.Colour("descColorSelected", colours.descColorSelected);
      questItemsColors.push_back(colours);
    }
  widgets_.Read(v);
}

void TextQuestItem::Init(TextQuestView* view) {
  widgets_.ResolveOnce(*this);
  questView = engine::Ref<TextQuestView>(view);
  // Taken while the row is unselected: SetSelected places the content relative to this point, and
  // recording it from a shifted row would make the shift part of the resting place.
  if (auto* first = GetTransform().ChildCount() > 0 ? GetTransform().GetChild(0) : nullptr)
    startPosition = first->LocalPosition();
}

void TextQuestItem::InitQuestInfo(int32_t questId) {
  id = questId;
  SetText(title, Localizer::GetTextLocalize("qst_" + std::to_string(questId) + "_title"));
  SetText(desc, Localizer::GetTextLocalize("qst_" + std::to_string(questId) + "_desc"));
}

void TextQuestItem::UpdateQuestInfo(const DataTextQuest::TextQuest& quest) {
  UpdateStatus(StateOf(quest));
  SetProgress(quest.Progress(), quest.progressMax);
}

// Also called by ResetTQuestDatas to bring a row back to neutral before it is filled again. The
// selection is left as it is; only SetSelected changes it.
void TextQuestItem::UpdateStatus(QuestItemState s) {
  state = s;
  Show(checkMarkGO, s == QuestItemState::Ready);
  ApplyColours();
}

void TextQuestItem::ApplyColours() {
  const auto at = static_cast<size_t>(state);
  // A state without authored colours keeps what the row showed before: with two entries, Ready (2)
  // is out of range and nothing is repainted.
  if (at >= questItemsColors.size()) return;
  const QuestItemsColor& c = questItemsColors[at];
  if (auto* b = borderImg.Get()) b->SetColor(selected_ ? c.bgColorSelected : c.bgColor);
  if (auto* p = progressImg.Get()) p->SetColor(c.progressColor);
  if (auto* d = desc.Get()) d->SetColor(selected_ ? c.descColorSelected : c.descColor);
}

// Keeps both numbers for ProgressLeft, which the sorting reads later. A negative target is raised
// to 0 for the slider's range only; the text shows the numbers as given.
void TextQuestItem::SetProgress(int32_t progress, int32_t target) {
  progress_ = progress;
  target_ = target;
  if (auto* s = sliderProgress.Get()) {
    s->SetRange(0, static_cast<float>(std::max(target, 0)));
    s->SetValueWithoutNotify(static_cast<float>(progress));
  }
  SetText(progressTitle, std::to_string(progress) + "/" + std::to_string(target));
}

int32_t TextQuestItem::ProgressLeft() const {
  return ProgressPercent(progress_, target_, state == QuestItemState::Collected);
}

// The position is set from startPosition and not added to the current one, so selecting a selected
// row again does not move it further: a content resting at x = 4 goes to 14 and stays there. The
// colours come last because they depend on selected_.
void TextQuestItem::SetSelected(bool on) {
  selected_ = on;
  Show(selectMarkGO, on);
  if (auto* first = GetTransform().ChildCount() > 0 ? GetTransform().GetChild(0) : nullptr)
    first->SetLocalPosition(on ? startPosition + engine::Vector3{kSelectedShift, 0, 0} : startPosition);
  ApplyColours();
}

void TextQuestItem::OnClick() {
  // The row changes nothing itself. The view opens the info panel and then sets the selection on
  // all rows, which keeps the two in step.
  if (auto* v = questView.Get(); v && !v->IsViewLock()) v->ClickOnQuest(id);
}

bool TextQuestItem::IsCheckShown() const { return Shown(checkMarkGO); }
std::string TextQuestItem::TitleText() const { return TextOf(title); }
std::string TextQuestItem::ProgressText() const { return TextOf(progressTitle); }

// ---------------------------------------------------------------- info panel

const Menu::WidgetTable PropertyTQuestItem::kWidgets{"Menu::TextQuest::PropertyTQuestItem",
                                                     {
                                                         {"blockThings", &PropertyTQuestItem::blockThings},
                                                         {"title", &PropertyTQuestItem::title},
                                                         {"buttonTake", &PropertyTQuestItem::buttonTake},
                                                         {"buttonJump", &PropertyTQuestItem::buttonJump},
                                                         Menu::OnClick("buttonTake", &PropertyTQuestItem::TakeClick),
                                                         Menu::OnClick("buttonJump", &PropertyTQuestItem::JumpClick),
                                                     }};

void PropertyTQuestItem::Configure(const engine::Json& v) { widgets_.Read(v); }

void PropertyTQuestItem::Init(Menu::UIManager* manager, TextQuestView* view) {
  widgets_.ResolveOnce(*this);
  uiManager = engine::Ref<Menu::UIManager>(manager);
  questView = engine::Ref<TextQuestView>(view);
}

void PropertyTQuestItem::Open(const DataTextQuest::TextQuest& quest) {
  // Resolved here as well as in Init, so the widgets are bound whichever of the two runs first;
  // the later call finds the work done.
  widgets_.ResolveOnce(*this);
  id = quest.id;
  GetGameObject()->SetActive(true);
  SetText(title, Localizer::GetTextLocalize("qst_" + std::to_string(quest.id) + "_title"));
  if (auto* block = blockThings.Get()) {
    // A quest without loot clears the block, or the tiles of the previously selected quest would
    // stay on show.
    if (quest.loot) block->SetLoot(*quest.loot);
    else block->Clear();
  }
  // The two conditions exclude each other: 3 of 5 offers the jump, 5 of 5 the take, and a finished
  // quest neither. Quest 1 below its target also offers neither.
  const bool open = !quest.isFinish;
  Show(buttonTake, open && quest.Progress() >= quest.progressMax);
  Show(buttonJump, open && quest.Progress() < quest.progressMax && quest.id != kServerQuest);
}

void PropertyTQuestItem::TakeClick() {
  if (auto* v = questView.Get(); v && !v->IsViewLock()) v->PutRewardClick(id);
}

void PropertyTQuestItem::JumpClick() {
  if (auto* v = questView.Get(); v && !v->IsViewLock()) v->ClickJump(id);
}

// The panel's own flag is asked too, because ResetTQuestDatas hides the whole panel on an empty
// list and leaves the buttons' flags as they were.
bool PropertyTQuestItem::IsTakeShown() const { return GetGameObject()->ActiveSelf() && Shown(buttonTake); }
bool PropertyTQuestItem::IsJumpShown() const { return GetGameObject()->ActiveSelf() && Shown(buttonJump); }

std::vector<engine::GameObject*> PropertyTQuestItem::ShownTiles() const {
  std::vector<engine::GameObject*> out;
  if (auto* block = blockThings.Get())
    for (auto* t : block->ShownItems()) out.push_back(t->GetGameObject());
  return out;
}

// ---------------------------------------------------------------- panels

void QuestsPanelBase::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "Menu::TextQuest::QuestsPanelBase");
  idPanel = r.Int("idPanel", idPanel);
}

void QuestsPanelBase::Init(TextQuestView* view) { textQuestView = engine::Ref<TextQuestView>(view); }
void QuestsPanelBase::Open() { GetGameObject()->SetActive(true); }
void QuestsPanelBase::Close() { GetGameObject()->SetActive(false); }

void TextQuests::Open() {
  QuestsPanelBase::Open();
  // Sent on each opening of the panel, so going to another tab and back counts again.
  Menu::Analytics::Send("lobby_quest_daily");
}

// ---------------------------------------------------------------- screen

const Menu::WidgetTable TextQuestView::kWidgets{
    "Menu::TextQuest::TextQuestView",
    {
        {"questTabs", &TextQuestView::questTabs, "", Menu::WidgetFlags::Required},
        {"panels", &TextQuestView::panels},
        {"tQuestContainer", &TextQuestView::tQuestContainer, "", Menu::WidgetFlags::Required},
        {"questInfoPanel", &TextQuestView::questInfoPanel, "", Menu::WidgetFlags::Required},
        {"timerReset", &TextQuestView::timerReset},
        {"emptyQuestTxt", &TextQuestView::emptyQuestTxt},
        {"weeklyTabRedAlert", &TextQuestView::weeklyTabRedAlert},
        {"takeAnimationEffect", &TextQuestView::takeAnimationEffect},
    }};

void TextQuestView::Configure(const engine::Json& v) {
  BaseView::Configure(v);
  const engine::json::Reader r(v, "Menu::TextQuest::TextQuestView");
  tQuestItemInstance = r.String("tQuestItemInstance", tQuestItemInstance);
  widgets_.Read(v);
}

DataTextQuest* TextQuestView::Quests() const {
  auto* dm = GetDataManager();
  return dm ? dm->GetDataModel<DataTextQuest>() : nullptr;
}

// The widgets are resolved first, since the tabs, the panels and the info panel used below are
// reached through them. Both actions are bound once and kept, so that the same action that was
// added to an event can be taken off it again.
void TextQuestView::Init(Menu::UIManager* manager, DataManager* data) {
  widgets_.Resolve(*this);
  BaseView::Init(manager, data);
  if (auto* info = questInfoPanel.Get()) info->Init(manager, this);
  if (auto* tabs = questTabs.Get()) {
    tabs->Init();
    tabs->SetTabsLock({3, 4}, true);
    tabs->SetOnClick(engine::WhileAlive(this, &TextQuestView::OnTabClick));
  }
  for (auto& p : panels)
    if (auto* panel = p.Get()) panel->Init(this);
  baseEmptyQstStr = Localizer::GetTextLocalize("qst_empty");
  onDataChange_ = engine::Action<>::Bind(this, &TextQuestView::OnTextQuestDataChange);
  tick_ = engine::Action<>::Bind(this, &TextQuestView::Tick);
}

void TextQuestView::Open(OpenInfoPtr info, ParentViewPtr parent) {
  // Read on each opening: the language may have changed since the menu was made.
  baseEmptyQstStr = Localizer::GetTextLocalize("qst_empty");
  UpdateRedAlerts();
  // The flag keeps a second Open without a Close between from adding the listener twice, which
  // would rebuild the list twice for one change.
  if (auto* q = Quests(); q && !listening_) {
    q->onTQuestDataChange += onDataChange_;
    listening_ = true;
  }
  if (auto* tabs = questTabs.Get()) tabs->TabClick(kDailyTab);
  ResetTQuestDatas();
  // Needed on each opening: a jump that closed this view left it locked, since ClickJump unlocks
  // only a view that is still open.
  isViewLock = false;
  OpenTutorIfDue();
  BaseView::Open(std::move(info), std::move(parent));
  // Comes after the base's Open because Tick does nothing until the view counts as opened. It
  // fills in the countdown at once instead of leaving the old text until the next timer tick.
  Tick();
}

void TextQuestView::OpenTutorIfDue() {
  auto* dm = GetDataManager();
  auto* init = dm ? dm->GetDataModel<DataPlayerInit>() : nullptr;
  // Migrated users, players who have the tutorial's key in the prefs, and a view whose tutorial is
  // still alive get no new one. The key is handed to the tutorial and not written here.
  if ((init && init->IsMigrateUser()) || engine::Prefs::HasKey(kTutorKey) || questTutor.Get()) return;
  bool ready = false;
  if (auto* q = Quests())
    for (const auto& quest : q->tQuests) ready = ready || StateOf(*quest) == QuestItemState::Ready;
  // Without a ready quest nothing is started or stored, so a later opening tries again.
  if (!ready) return;
  questTutor = Menu::Interactive::StartPartTutorial(kTutorTemplate, kTutorKey);
}

void TextQuestView::OpenAnimationCallback() { RestartShow(); }

// Undoes what Open set up: the model listener, the tabs, the tutorial object and the running row
// animation. The timer subscription is not ended here; it follows OnEnable and OnDisable.
void TextQuestView::Close(bool isPreviousOpen) {
  Tutorial();
  if (auto* q = Quests(); q && listening_) q->onTQuestDataChange -= onDataChange_;
  listening_ = false;
  if (auto* tabs = questTabs.Get()) tabs->Close();
  if (auto* t = questTutor.Get()) engine::GameObject::Destroy(t);
  questTutor = nullptr;
  StopShow();
  BaseView::Close(isPreviousOpen);
}

// Repeats the unsubscribing of Close and OnDisable for a view that is destroyed while open or
// enabled. The flags make it harmless when those have already run.
void TextQuestView::Destroy() {
  if (auto* q = Quests(); q && listening_) q->onTQuestDataChange -= onDataChange_;
  listening_ = false;
  Subscribe(false);
  BaseView::Destroy();
}

void TextQuestView::OnEnable() { Subscribe(true); }
void TextQuestView::OnDisable() { Subscribe(false); }

void TextQuestView::Subscribe(bool on) {
  // Repeated calls with the same value do nothing. Before Init tick_ is unbound, and the call
  // leaves subscribed_ unchanged, so a later enable still subscribes.
  if (on == subscribed_ || !tick_) return;
  if (on) Timer::onTick.Subscribe(tick_);
  else Timer::onTick.Unsubscribe(tick_);
  subscribed_ = on;
}

// Covers both tabs, whereas UpdateRedAlerts sets the badge of the weekly tab alone. The result is
// a flag and not a count: three ready quests still give 1.
int TextQuestView::GetRedAlert() {
  if (auto* q = Quests())
    for (const auto& quest : q->tQuests)
      if (StateOf(*quest) == QuestItemState::Ready) return 1;
  auto* week = DataQuest7Week::Registered();
  return week && week->isComplete ? 1 : 0;
}

void TextQuestView::UpdateRedAlerts() {
  auto* week = DataQuest7Week::Registered();
  if (auto* badge = weeklyTabRedAlert.Get()) badge->Set(week && week->isComplete ? 1 : 0);
}

// Each panel is either opened or closed, so an id that no panel carries leaves them all closed.
void TextQuestView::OnTabClick(int idTab) {
  for (auto& p : panels)
    if (auto* panel = p.Get()) {
      if (panel->IdPanel() == idTab) panel->Open();
      else panel->Close();
    }
}

void TextQuestView::OnTextQuestDataChange() {
  ResetTQuestDatas();
  RestartShow();
}

// Refills the rows from the model and leaves them hidden; RestartShow, or the opening animation's
// callback, makes them visible. Rows are reused by index and made only when the list outgrows
// them: going from 5 quests to 3 and back to 5 creates nothing new.
void TextQuestView::ResetTQuestDatas() {
  // All rows are hidden first, including those beyond the new count, which the loop below does not
  // reach.
  for (auto& r : made_)
    if (auto* row = r.Get()) {
      row->GetGameObject()->SetActive(false);
      row->UpdateStatus(QuestItemState::Reset);
    }
  auto* q = Quests();
  const size_t count = q ? q->tQuests.size() : 0;
  auto* container = tQuestContainer.Get();
  for (size_t i = 0; i < count; ++i) {
    if (i >= made_.size()) {
      engine::GameObject* obj =
          container ? engine::Templates::Instantiate(tQuestItemInstance, &container->GetTransform()) : nullptr;
      auto* row = obj ? obj->GetComponent<TextQuestItem>() : nullptr;
      // One failure ends the loop, as every further row would come from the same template. The
      // rows already made are still sorted and shown, and an object without the row component is
      // destroyed so that it does not stay in the container.
      if (!row) {
        Logger::LogError("The quest row template ", tQuestItemInstance, " gives no row; ", count - i,
                         " quests are not shown");
        if (obj) engine::GameObject::Destroy(obj);
        break;
      }
      row->Init(this);
      made_.emplace_back(row);
    }
    auto* row = made_[i].Get();
    // A row whose object is gone keeps its slot in made_, so the quest at that index is not shown.
    if (!row) continue;
    row->GetGameObject()->SetActive(false);
    row->InitQuestInfo(q->tQuests[i]->id);
    row->UpdateQuestInfo(*q->tQuests[i]);
  }
  // Must follow the filling, as it reads each row's id, state and percentage, and must precede the
  // emptiness check, as it rebuilds tQuestItems. A list of collected quests only therefore counts
  // as empty too.
  QuestsSort();
  if (tQuestItems.empty()) {
    if (auto* t = emptyQuestTxt.Get()) t->GetGameObject()->SetActive(true);
    if (auto* info = questInfoPanel.Get()) info->GetGameObject()->SetActive(false);
  } else {
    if (auto* t = emptyQuestTxt.Get()) t->GetGameObject()->SetActive(false);
    ClickOnQuest(tQuestItems.front().Get()->Id());
  }
  UnlockButtons();
}

void TextQuestView::QuestsSort() {
  auto* q = Quests();
  // Only the rows that hold one of today's quests take part: rows left over from a longer list
  // stay hidden with their old texts.
  const size_t used = std::min(made_.size(), q ? q->tQuests.size() : 0);
  std::vector<SortEntry> entries;
  std::vector<TextQuestItem*> rows;
  // Entries and rows grow together, so an index from QuestsOrder fits both even when a missing row
  // was skipped.
  for (size_t i = 0; i < used; ++i)
    if (auto* row = made_[i].Get()) {
      entries.push_back({row->Id(), row->State(), row->ProgressLeft()});
      rows.push_back(row);
    }
  tQuestItems.clear();
  int sibling = 0;
  for (size_t i : QuestsOrder(entries)) {
    // Numbered from 0 in display order, which pushes collected and left-over rows behind the
    // visible ones. Collected rows are not in tQuestItems, so the animation never activates them.
    rows[i]->GetTransform().SetSiblingIndex(sibling++);
    tQuestItems.emplace_back(rows[i]);
  }
}

void TextQuestView::ClickOnQuest(int32_t questId) {
  auto* q = Quests();
  if (auto quest = q ? q->FindQuest(questId) : nullptr)
    if (auto* info = questInfoPanel.Get()) info->Open(*quest);
  // Goes over made_ and not tQuestItems, so a row that has just become collected loses its
  // selection as well.
  for (auto& r : made_)
    if (auto* row = r.Get()) row->SetSelected(row->Id() == questId);
}

// Locks before any check so that a second tap cannot send the request twice; each way out without
// a request unlocks again. The quest is checked afresh here because the model may have changed
// since the button was shown.
void TextQuestView::PutRewardClick(int32_t questId) {
  if (isViewLock) return;
  LockButtons();
  auto* q = Quests();
  auto quest = q ? q->FindQuest(questId) : nullptr;
  auto* dm = GetDataManager();
  auto* complete = dm ? dm->GetDataModel<DataTextQuestComplete>() : nullptr;
  if (!quest || !complete || quest->isFinish || quest->Progress() < quest->progressMax) {
    UnlockButtons();
    return;
  }
  Menu::SoundController::PlaySingle(Menu::SoundClipType::ClickButton);
  Tutorial();
  Menu::Analytics::Send("textQuest_complete");
  q->SetQuestComplete(questId);
  // The answer may arrive after the view is gone, so the callback holds a reference it can test
  // and not the bare pointer.
  engine::Ref<TextQuestView> self(this);
  complete->LoadData(
      [self](IData* data) {
        if (auto* v = self.Get()) v->QuestFinishCallback(data);
      },
      {questId});
  OnTakeQuestReward.Invoke();
}

void TextQuestView::QuestFinishCallback(IData* data) {
  // The server may have paid: the quests (the row redraws from them), the money and the stock
  // come again as it holds them, and the screen is usable once they are in.
  engine::Ref<TextQuestView> waiting(this);
  if (Menu::NotConfirmed::Handled(data,
                                  [waiting] {
                                    if (auto* v = waiting.Get()) v->UnlockButtons();
                                  },
                                  {"Quests"}))
    return;
  // A null answer and one of another type both fail this cast and are treated like a refusal.
  auto* complete = dynamic_cast<DataTextQuestComplete*>(data);
  if (!complete || !complete->IsSuccess()) {
    Logger::LogWarning("The quest reward was refused; the quests screen is usable again");
    UnlockButtons();
    return;
  }
  // Granted before the effect starts, so the loot does not depend on the animation reaching its
  // end.
  if (complete->lootReward) Menu::GrantLoot(*complete->lootReward);
  engine::Ref<TextQuestView> self(this);
  auto rebuild = [self] {
    if (auto* v = self.Get()) {
      v->ResetTQuestDatas();
      v->RestartShow();
    }
  };
  auto* effect = takeAnimationEffect.Get();
  auto* info = questInfoPanel.Get();
  // The tiles are collected before the rebuild, which selects the new top quest and replaces them
  // in the panel. The view stays locked until the effect calls rebuild, whose ResetTQuestDatas
  // unlocks it.
  if (effect && info) effect->ShowEffect(info->ShownTiles(), rebuild);
  else rebuild();
}

void TextQuestView::ClickJump(int32_t questId) {
  if (isViewLock) return;
  LockButtons();
  auto* ui = GetUIManager();
  const auto jump = JumpOf(questId);
  if (!ui || !jump) {
    UnlockButtons();
    return;
  }
  Menu::SoundController::PlaySingle(Menu::SoundClipType::ClickButton);
  if (jump->overQuests) {
    if (auto fuel = std::dynamic_pointer_cast<PopupFuelEmptyOpenInfo>(jump->info)) {
      engine::Ref<TextQuestView> self(this);
      fuel->onClose = [self] {
        if (auto* v = self.Get()) v->UnlockButtons();
      };
    }
    // Checked before opening, because the unlock hangs on the popup's onClose, which would never
    // come from a popup that does not exist.
    if (!Menu::HasView(ui, jump->view)) {
      Logger::LogWarning("The ", Menu::ToString(jump->view), " popup is not in the game; the quests stay usable");
      UnlockButtons();
      return;
    }
    ui->OpenWindow(jump->view, jump->info, nullptr);
    return;
  }
  // The destination's way back leads to the quests again.
  Menu::SwitchView(ui, this, jump->view, jump->info, GetParentView());
  // If the switch left this view open, the lock must go now. If it closed the view, the next Open
  // clears it.
  if (IsOpened()) UnlockButtons();
}

void TextQuestView::Tick() {
  auto* q = Quests();
  if (!q || !IsOpened()) return;
  // The two extra seconds delay the reload past the reset: with an end time of 1000, second 1001
  // still shows 1 left, and second 1002 gives 0 and reloads. The 64-bit type keeps the subtraction
  // from overflowing.
  const int64_t left = static_cast<int64_t>(q->endQuestsTime) - Timer::ServerTimeNow() + 2;
  if (left > 0) {
    const std::string time = Timer::GetTimerFormat(static_cast<int32_t>(std::min<int64_t>(left, INT32_MAX)));
    SetText(timerReset, time);
    SetText(emptyQuestTxt, baseEmptyQstStr + " " + time);
    return;
  }
  // The end time is moved before the request goes out, and the sum is formed in 64 bits and capped
  // so that it cannot wrap to a negative time.
  q->endQuestsTime =
      static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(q->endQuestsTime) + kReloadHold, INT32_MAX));
  Logger::Log("The daily quests have reset; the list is reloaded");
  engine::Ref<TextQuestView> self(this);
  q->LoadData([self](IData*) {
    // A view closed in the meantime skips the rebuild; its next Open reads the model anyway.
    if (auto* v = self.Get(); v && v->IsOpened()) {
      v->ResetTQuestDatas();
      v->RestartShow();
    }
  });
}

void TextQuestView::StopShow() {
  if (animCourutine) StopRoutine(*animCourutine);
  animCourutine.reset();
}

void TextQuestView::RestartShow() {
  // The old routine is stopped before a new one starts, and also when the view is inactive, so two
  // never walk the rows at once. Rows that are already visible are not hidden here; that is left
  // to ResetTQuestDatas.
  StopShow();
  if (!GetGameObject()->ActiveInHierarchy()) return;
  animCourutine = StartRoutine(AnimateItemsShows());
}

engine::Routine TextQuestView::AnimateItemsShows() {
  while (!GetGameObject()->ActiveInHierarchy()) co_await engine::WaitSeconds{kShowDelay};
  // The rows in container order, each after the one above it.
  for (size_t i = 0; i < tQuestItems.size(); ++i) {
    if (auto* row = tQuestItems[i].Get()) row->GetGameObject()->SetActive(true);
    // The wait follows each row, so the first appears at once, the second after 0.15 s and the
    // fourth after 0.45 s. The loop uses an index and reads the size again each time, because
    // tQuestItems can be rebuilt during a wait.
    co_await engine::WaitSeconds{kShowDelay};
  }
}

// While the rows are still coming in, this holds only those that have appeared so far.
std::vector<TextQuestItem*> TextQuestView::ShownOrder() const {
  std::vector<TextQuestItem*> out;
  for (const auto& r : tQuestItems)
    if (auto* row = r.Get(); row && row->GetGameObject()->ActiveSelf()) out.push_back(row);
  return out;
}

bool TextQuestView::IsEmptyShown() const {
  auto* t = emptyQuestTxt.Get();
  return t && t->GetGameObject()->ActiveSelf();
}

std::string TextQuestView::EmptyText() const { return TextOf(emptyQuestTxt); }
std::string TextQuestView::TimerText() const { return TextOf(timerReset); }

engine::Json TextQuestView::StateJson() const {
  // Indexed by the numeric value of QuestItemState, so the names must keep the order of the enum,
  // and a new state needs its name here.
  static const char* const kStates[] = {"reset", "inProgress", "ready", "collected"};
  engine::Json rows = engine::Json::array();
  for (const auto& r : tQuestItems)
    if (auto* row = r.Get())
      rows.push_back({{"id", row->Id()},
                      {"state", kStates[static_cast<int>(row->State())]},
                      {"shown", row->GetGameObject()->ActiveSelf()},
                      {"selected", row->IsSelected()},
                      {"title", row->TitleText()},
                      {"progress", row->ProgressText()}});
  auto* info = questInfoPanel.Get();
  // Stays null when none of the panels is the seven-day one.
  engine::Json week = nullptr;
  for (const auto& p : panels)
    if (auto* panel = dynamic_cast<Quest7Week*>(p.Get())) week = panel->StateJson();
  auto* tabs = questTabs.Get();
  return {{"open", IsOpened()},
          {"locked", IsViewLock()},
          {"tab", tabs ? tabs->CurrentTab() : -1},
          {"rows", rows},
          {"empty", IsEmptyShown()},
          {"emptyText", EmptyText()},
          {"timer", TimerText()},
          {"info",
           {{"shown", info && info->GetGameObject()->ActiveSelf()},
            {"id", info ? info->Id() : 0},
            {"take", info && info->IsTakeShown()},
            {"jump", info && info->IsJumpShown()}}},
          {"week", week}};
}

}  // namespace Menu::TextQuest
