/*
 * Implements two separate ways of switching tabs. In the numbered bar a button press goes to its
 * bar, which restates the status of every button and then reports the id to its callback. In the
 * fixed switcher a press recolours the buttons and hands a Tab to the callback given at
 * initialisation, while the page host opens the page for a Tab and closes the rest. Bar and host
 * collect their children once, either from the authored list or from everything below them.
 */
#include "ui/Tabs.h"

#include <algorithm>

#include "core/Logger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "ui/BaseView.h"

namespace Menu {

namespace {

bool Contains(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

void Show(engine::GameObject* g, bool shown) {
  // Compares the object's own flag, so an object already set as wanted is not switched again.
  if (g && g->ActiveSelf() != shown) g->SetActive(shown);
}

// Without an authored list, every one below owner.
template <class T>
void AllBelow(engine::Component& owner, std::vector<engine::Ref<T>>& out) {
  for (auto* c : owner.GetGameObject()->GetComponentsInChildren<T>(true)) out.emplace_back(c);
}

// A name's position in the list is its Tab value, so the list must keep the order of the enum:
// "Result" is found at index 3 and becomes Tab::Result. A number is taken as it stands; anything
// else gives no value, and the caller keeps its old tab.
std::optional<Tab> ReadTab(const engine::Json& v) {
  if (v.is_number_integer()) return static_cast<Tab>(v.get<int>());
  if (!v.is_string()) return std::nullopt;
  static const char* const names[] = {"none", "Leaderboard", "Reward", "Result", "Achievements", "TopUsers"};
  for (int i = 0; i < 6; ++i)
    if (v.get<std::string>() == names[i]) return static_cast<Tab>(i);
  return std::nullopt;
}

}  // namespace

// ---------------------------------------------------------------- tab buttons

bool TabsButtunBase::Interactable() const {
  auto* b = button.Get();
  return b && b->Interactable();
}

void TabsButtunBase::SetInteractable(bool v) {
  if (auto* b = button.Get()) b->SetInteractable(v);
}

void ButtunTab::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "ButtunTab");
  idTab = r.Int("idTab", idTab);
  colorPressed = engine::json::GetColour(v, "colorPressed", colorPressed, "ButtunTab");
  widgets_.Read(v);
}

// Found on first use: a bar may select or badge a button before it is initialised.
const WidgetTable ButtunTab::kWidgets{"ButtunTab",
                                      {
                                          {"title", &ButtunTab::title},
                                          {"shineBg", &ButtunTab::shineBg},
                                          {"redAlert", &ButtunTab::redAlert},
                                      }};

void ButtunTab::Init(Tabs* bar, bool reverse) {
  tabs = bar;
  isReverse = reverse;
  widgets_.ResolveOnce(*this);
  // Takes the colour the title has at this moment, which is the authored one only while no Select
  // has recoloured it.
  if (auto* t = title.Get()) defColor = t->GetColor();
  button = GetGameObject()->GetComponent<engine::Button>();
  // wired_ keeps a second Init from adding a second handler, which would run Click twice per
  // press. click_ is stored so that OnDestroy removes the very action that was added.
  if (auto* b = button.Get(); b && !wired_) {
    click_ = engine::Action<>::Bind(this, &ButtunTab::Click);
    b->onClick.Add(click_);
    wired_ = true;
  }
}

void ButtunTab::OnDestroy() {
  if (auto* b = button.Get(); b && wired_) b->onClick.Remove(click_);
}

// Highlighted means defColor and a visible shineBg; otherwise the title gets colorPressed. With
// isReverse only Unselected is highlighted, so a locked button looks like the selected one and
// differs just in not being pressable.
void ButtunTab::Select(Status status) {
  SetInteractable(status != Status::Locked);
  // Without isReverse a locked button looks highlighted but cannot be pressed.
  const bool highlighted = isReverse ? status == Status::Unselected : status != Status::Unselected;
  widgets_.ResolveOnce(*this);
  if (auto* t = title.Get()) t->SetColor(highlighted ? defColor : colorPressed);
  Show(shineBg.Get(), highlighted);
}

void ButtunTab::Click() {
  if (auto* bar = tabs.Get()) bar->TabClick(idTab);
}

void ButtunTab::SetRedAlertStatus(int count) {
  widgets_.ResolveOnce(*this);
  Show(redAlert.Get(), count > 0);
}

// ---------------------------------------------------------------- numbered bar

void Tabs::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "Tabs");
  isReverse = r.Bool("isReverse", isReverse);
  // An authored but empty array still counts as a list, so Bind then collects nothing from below.
  hasList_ = r.Find("tabsButtuns") && r.Find("tabsButtuns")->is_array();
  widgets_.Read(v);
}

const WidgetTable Tabs::kWidgets{"Tabs", {{"tabsButtuns", &Tabs::tabsButtuns}}};

void Tabs::Bind() {
  // AllBelow appends to the list, so a second pass would enter every button twice.
  if (widgets_.Resolved()) return;
  widgets_.Resolve(*this);
  if (!hasList_) AllBelow(*this, tabsButtuns);
}

// Does not bind by itself: Init has to come first, or the methods that loop over the buttons may
// find none.
std::vector<TabsButtunBase*> Tabs::Buttons() const {
  std::vector<TabsButtunBase*> out;
  for (auto& r : tabsButtuns)
    if (auto* b = r.Get()) out.push_back(b);
  return out;
}

void Tabs::Init() {
  Bind();
  for (auto* b : Buttons()) b->Init(this, isReverse);
}

void Tabs::TabClick(int id) {
  if (id == currentTab) return;
  // Selected before the report, so the callback already sees the new CurrentTab.
  SelectTab(id);
  if (onClick) onClick(id);
}

// Has no check for the current id, so calling it again with the same id repaints the bar, which is
// how changed locks become visible. Being selected outranks being locked: a locked button whose id
// is chosen gets Selected. An id that no button has leaves none selected.
void Tabs::SelectTab(int id) {
  currentTab = id;
  using S = TabsButtunBase::Status;
  for (auto* b : Buttons()) b->Select(b->GetIdTab() == id ? S::Selected : (b->IsLock() ? S::Locked : S::Unselected));
}

// A button whose id is missing from the map keeps its badge; to hide one, pass its id with 0.
void Tabs::SetAlertStatus(const std::map<int, int>& counts) {
  for (auto* b : Buttons())
    if (auto it = counts.find(b->GetIdTab()); it != counts.end()) b->SetRedAlertStatus(it->second);
}

// Overrides what Select set, locked buttons included, until the next SelectTab decides again.
void Tabs::SetInteractableStatus(bool interactable) {
  for (auto* b : Buttons()) b->SetInteractable(interactable);
}

void Tabs::SetTabsEnabled(const std::vector<int>& ids, bool enabled) {
  for (auto* b : Buttons())
    if (Contains(ids, b->GetIdTab())) Show(b->GetGameObject(), enabled);
}

// No button is left out. With buttons 1, 2 and 3 and ids {2}, true locks 2 and unlocks 1 and 3,
// while false unlocks 2 and locks 1 and 3.
void Tabs::SetTabsLock(const std::vector<int>& ids, bool flag) {
  for (auto* b : Buttons()) b->Lock(Contains(ids, b->GetIdTab()) ? flag : !flag);
}

// ---------------------------------------------------------------- pages

void TabBase::Open() {
  if (isOpened) return;
  isOpened = true;
  GetGameObject()->SetActive(true);
  // Runs with the object already active, whereas OnClose runs after it has been hidden.
  OnOpen();
}

void TabBase::Close() {
  // A page that was never opened returns here, so its object stays as active or hidden as it was
  // authored.
  if (!isOpened) return;
  isOpened = false;
  GetGameObject()->SetActive(false);
  OnClose();
}

void PlainTab::Configure(const engine::Json& v) {
  if (auto it = v.find("tab"); it != v.end()) {
    if (auto t = ReadTab(*it)) tab_ = *t;
    else Logger::LogError("A tab page names an unknown tab ", it->dump());
  }
}

void TabsContent::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "TabsContent");
  hasList_ = r.Find("tabs") && r.Find("tabs")->is_array();
  widgets_.Read(v);
}

const WidgetTable TabsContent::kWidgets{"TabsContent",
                                        {
                                            {"tabs", &TabsContent::tabs},
                                            {"contentGO", &TabsContent::contentGO},
                                            {"canvas", &TabsContent::canvas},
                                        }};

void TabsContent::Bind() {
  if (widgets_.Resolved()) return;
  widgets_.Resolve(*this);
  if (!hasList_) AllBelow(*this, tabs);
}

std::vector<TabBase*> TabsContent::Pages() const {
  std::vector<TabBase*> out;
  for (auto& r : tabs)
    if (auto* p = r.Get()) out.push_back(p);
  return out;
}

void TabsContent::OnInit(BaseView* view) {
  Bind();
  for (auto* p : Pages()) p->OnInit(view);
}

void TabsContent::InitCanvas() {
  // OnEnable can bring this call before OnInit, hence the binding here as well.
  Bind();
  if (auto* c = canvas.Get()) {
    c->SetOverrideSorting(true);
    c->SetSortingLayerName("UI");
  }
}

void TabsContent::SetOrder(int order) {
  // Without an earlier Bind the canvas is not known yet and the order is not kept for later.
  if (auto* c = canvas.Get()) c->SetSortingOrder(order);
}

// The first page with the wanted tab wins, and the others close before it opens. currentTab is
// empty while they close and already set when the target's OnOpen runs. Choosing the open page
// again does not run OnOpen, as TabBase::Open returns at once. If no page matches, all close and
// currentTab stays null, but contentGO is shown.
void TabsContent::OnSelectTab(Tab tab) {
  Bind();
  Show(contentGO.Get(), tab != Tab::none);
  currentTab = nullptr;
  if (tab == Tab::none) {
    CloseAll();
    return;
  }
  TabBase* target = nullptr;
  for (auto* p : Pages())
    if (p->GetTab() == tab) {
      target = p;
      break;
    }
  for (auto* p : Pages())
    if (p != target) p->Close();
  currentTab = target;
  if (target) target->Open();
}

// Leaves currentTab and contentGO alone; Close goes through OnSelectTab and resets both.
void TabsContent::CloseAll() {
  for (auto* p : Pages()) p->Close();
}

// ---------------------------------------------------------------- fixed switcher

void TabsController::Configure(const engine::Json& v) {
  selectedColor = engine::json::GetColour(v, "selectedColor", selectedColor, "TabsController");
  widgets_.Read(v);
}

const WidgetTable TabsController::kWidgets{
    "TabsController",
    {
        {"leaderboardBtn", &TabsController::leaderboardBtn},
        {"rewardBtn", &TabsController::rewardBtn},
        {"resultBtn", &TabsController::resultBtn},
        {"achievementsBtn", &TabsController::achievementsBtn},
        {"topBtn", &TabsController::topBtn},
        {"backBtn", &TabsController::backBtn},
        Menu::OnClick("leaderboardBtn", &TabsController::ClickLeaderboard),
        Menu::OnClick("rewardBtn", &TabsController::ClickReward),
        Menu::OnClick("resultBtn", &TabsController::ClickResult),
        Menu::OnClick("achievementsBtn", &TabsController::ClickAchievements),
        Menu::OnClick("topBtn", &TabsController::ClickTopUsers),
        Menu::OnClick("backBtn", &TabsController::ClickClose),
    }};

engine::Button* TabsController::ButtonOf(Tab tab) const {
  switch (tab) {
    case Tab::Leaderboard: return leaderboardBtn.Get();
    case Tab::Reward: return rewardBtn.Get();
    case Tab::Result: return resultBtn.Get();
    case Tab::Achievements: return achievementsBtn.Get();
    case Tab::TopUsers: return topBtn.Get();
    case Tab::none: break;
  }
  return nullptr;
}

std::optional<engine::Color> TabsController::ButtonColor(Tab tab) const {
  auto* b = ButtonOf(tab);
  auto* g = b ? b->TargetGraphic() : nullptr;
  if (!g) return std::nullopt;
  return g->GetColor();
}

// Reads the buttons' present colour as the one for unselected tabs; if neither button has a
// graphic, initBtnColor keeps its former value. The callback is only stored here, not run.
void TabsController::OnInit(std::function<void(Tab)> onSelectTab, BaseView* view) {
  onSelectTabCallback = std::move(onSelectTab);
  baseView = view;
  // A second initialisation replaces the buttons' handlers rather than adding to them.
  widgets_.Resolve(*this);
  // The achievements button's colour wins when both are present.
  for (Tab t : {Tab::Leaderboard, Tab::Achievements})
    if (auto c = ButtonColor(t)) initBtnColor = *c;
  currentTab = Tab::none;
}

// Reads currentTab, so ClickTab sets that first. For TopUsers the top button gets selectedColor
// and the achievements button initBtnColor, with the other three untouched. Tab::none falls into
// the result group and paints its three buttons unselected.
void TabsController::Recolor() {
  auto paint = [&](Tab t, engine::Color c) {
    auto* b = ButtonOf(t);
    if (auto* g = b ? b->TargetGraphic() : nullptr) g->SetColor(c);
  };
  // Two groups: the result pages and the achievement pages; a tab recolours only its own group.
  const bool achievementsGroup = currentTab == Tab::Achievements || currentTab == Tab::TopUsers;
  const std::vector<Tab> group = achievementsGroup ? std::vector<Tab>{Tab::Achievements, Tab::TopUsers}
                                                   : std::vector<Tab>{Tab::Leaderboard, Tab::Reward, Tab::Result};
  for (Tab t : group) paint(t, t == currentTab ? selectedColor : initBtnColor);
}

// Unlike Tabs::TabClick it does not compare with the current tab, so pressing the same tab again
// runs the callback again.
void TabsController::ClickTab(Tab tab) {
  if (auto* v = baseView.Get(); v && v->IsViewLock()) return;
  currentTab = tab;
  Recolor();
  Show(backBtn ? backBtn->GetGameObject() : nullptr, tab != Tab::none);
  if (onSelectTabCallback) onSelectTabCallback(tab);
}

void TabsController::ClickClose() {
  if (auto* v = baseView.Get(); v && v->IsViewLock()) return;
  ClickTab(Tab::none);
}

}  // namespace Menu
