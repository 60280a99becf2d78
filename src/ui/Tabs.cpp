#include "ui/Tabs.h"

#include <algorithm>

#include "core/Logger.h"
#include "core/WidgetFind.h"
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
  if (g && g->ActiveSelf() != shown) g->SetActive(shown);
}

// Components of type T at the authored paths, or every one below owner when there is no list.
template <class T>
std::vector<engine::Ref<T>> BindList(engine::Component& owner, bool hasList, const std::vector<std::string>& paths) {
  std::vector<engine::Ref<T>> out;
  if (!hasList) {
    for (auto* c : owner.GetGameObject()->GetComponentsInChildren<T>(true)) out.emplace_back(c);
    return out;
  }
  for (auto& p : paths) {
    if (auto* c = FindWidget<T>(owner, p)) out.emplace_back(c);
    else Logger::LogError(owner.GetGameObject()->Name(), " has nothing to bind at ", p);
  }
  return out;
}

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
  r.Read("title", titlePath_).Read("shineBg", shinePath_).Read("redAlert", redAlertPath_);
  colorPressed = engine::json::GetColour(v, "colorPressed", colorPressed, "ButtunTab");
}

void ButtunTab::Init(Tabs* bar, bool reverse) {
  tabs = bar;
  isReverse = reverse;
  if (auto* t = FindWidget<engine::Text>(*this, titlePath_)) defColor = t->GetColor();
  button = GetGameObject()->GetComponent<engine::Button>();
  if (auto* b = button.Get(); b && !wired_) {
    click_ = engine::Action<>::Bind(this, &ButtunTab::Click);
    b->onClick.Add(click_);
    wired_ = true;
  }
}

void ButtunTab::OnDestroy() {
  if (auto* b = button.Get(); b && wired_) b->onClick.Remove(click_);
}

void ButtunTab::Select(Status status) {
  SetInteractable(status != Status::Locked);
  // Without isReverse a locked button looks highlighted but cannot be pressed.
  const bool highlighted = isReverse ? status == Status::Unselected : status != Status::Unselected;
  if (auto* t = FindWidget<engine::Text>(*this, titlePath_)) t->SetColor(highlighted ? defColor : colorPressed);
  Show(FindObject(*this, shinePath_), highlighted);
}

void ButtunTab::Click() {
  if (auto* bar = tabs.Get()) bar->TabClick(idTab);
}

void ButtunTab::SetRedAlertStatus(int count) { Show(FindObject(*this, redAlertPath_), count > 0); }

// ---------------------------------------------------------------- numbered bar

void Tabs::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "Tabs");
  isReverse = r.Bool("isReverse", isReverse);
  paths_.clear();
  hasList_ = r.Find("tabsButtuns") && r.Find("tabsButtuns")->is_array();
  r.Read("tabsButtuns", paths_);
  bound_ = false;
}

void Tabs::Bind() {
  if (bound_) return;
  bound_ = true;
  tabsButtuns = BindList<TabsButtunBase>(*this, hasList_, paths_);
}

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
  SelectTab(id);
  if (onClick) onClick(id);
}

void Tabs::SelectTab(int id) {
  currentTab = id;
  using S = TabsButtunBase::Status;
  for (auto* b : Buttons()) b->Select(b->GetIdTab() == id ? S::Selected : (b->IsLock() ? S::Locked : S::Unselected));
}

void Tabs::SetAlertStatus(const std::map<int, int>& counts) {
  for (auto* b : Buttons())
    if (auto it = counts.find(b->GetIdTab()); it != counts.end()) b->SetRedAlertStatus(it->second);
}

void Tabs::SetInteractableStatus(bool interactable) {
  for (auto* b : Buttons()) b->SetInteractable(interactable);
}

void Tabs::SetTabsEnabled(const std::vector<int>& ids, bool enabled) {
  for (auto* b : Buttons())
    if (Contains(ids, b->GetIdTab())) Show(b->GetGameObject(), enabled);
}

void Tabs::SetTabsLock(const std::vector<int>& ids, bool flag) {
  for (auto* b : Buttons()) b->Lock(Contains(ids, b->GetIdTab()) ? flag : !flag);
}

// ---------------------------------------------------------------- pages

void TabBase::Open() {
  if (isOpened) return;
  isOpened = true;
  GetGameObject()->SetActive(true);
  OnOpen();
}

void TabBase::Close() {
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
  paths_.clear();
  hasList_ = r.Find("tabs") && r.Find("tabs")->is_array();
  r.Read("tabs", paths_).Read("contentGO", contentPath_).Read("canvas", canvasPath_);
  bound_ = false;
}

void TabsContent::Bind() {
  if (bound_) return;
  bound_ = true;
  tabs = BindList<TabBase>(*this, hasList_, paths_);
  contentGO = contentPath_ == "." ? GetGameObject() : FindObject(*this, contentPath_);
  canvas = canvasPath_ == "." ? GetGameObject()->GetComponent<engine::Canvas>() : FindWidget<engine::Canvas>(*this, canvasPath_);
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
  Bind();
  if (auto* c = canvas.Get()) {
    c->SetOverrideSorting(true);
    c->SetSortingLayerName("UI");
  }
}

void TabsContent::SetOrder(int order) {
  if (auto* c = canvas.Get()) c->SetSortingOrder(order);
}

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

void TabsContent::CloseAll() {
  for (auto* p : Pages()) p->Close();
}

// ---------------------------------------------------------------- fixed switcher

void TabsController::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "TabsController");
  r.Read("leaderboardBtn", paths_[0])
      .Read("rewardBtn", paths_[1])
      .Read("resultBtn", paths_[2])
      .Read("achievementsBtn", paths_[3])
      .Read("topBtn", paths_[4])
      .Read("backBtn", paths_[5]);
  selectedColor = engine::json::GetColour(v, "selectedColor", selectedColor, "TabsController");
}

engine::Button* TabsController::ButtonOf(Tab tab) const {
  const int i = static_cast<int>(tab) - 1;
  return i >= 0 && i < 5 ? FindWidget<engine::Button>(*this, paths_[i]) : nullptr;
}

std::optional<engine::Color> TabsController::ButtonColor(Tab tab) const {
  auto* b = ButtonOf(tab);
  auto* g = b ? b->TargetGraphic() : nullptr;
  if (!g) return std::nullopt;
  return g->GetColor();
}

void TabsController::OnInit(std::function<void(Tab)> onSelectTab, BaseView* view) {
  onSelectTabCallback = std::move(onSelectTab);
  baseView = view;
  // The achievements button's colour wins when both are present.
  for (Tab t : {Tab::Leaderboard, Tab::Achievements})
    if (auto c = ButtonColor(t)) initBtnColor = *c;
  currentTab = Tab::none;
  using Handler = void (TabsController::*)();
  const std::pair<Tab, Handler> clicks[] = {{Tab::Leaderboard, &TabsController::ClickLeaderboard},
                                            {Tab::Reward, &TabsController::ClickReward},
                                            {Tab::Result, &TabsController::ClickResult},
                                            {Tab::Achievements, &TabsController::ClickAchievements},
                                            {Tab::TopUsers, &TabsController::ClickTopUsers}};
  for (auto& [tab, handler] : clicks)
    if (auto* b = ButtonOf(tab)) {
      auto action = engine::Action<>::Bind(this, handler);
      b->onClick.Remove(action);
      b->onClick.Add(action);
    }
  if (auto* back = FindWidget<engine::Button>(*this, paths_[5])) {
    auto action = engine::Action<>::Bind(this, &TabsController::ClickClose);
    back->onClick.Remove(action);
    back->onClick.Add(action);
  }
}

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

void TabsController::ClickTab(Tab tab) {
  if (auto* v = baseView.Get(); v && v->IsViewLock()) return;
  currentTab = tab;
  Recolor();
  Show(FindObject(*this, paths_[5]), tab != Tab::none);
  if (onSelectTabCallback) onSelectTabCallback(tab);
}

void TabsController::ClickClose() {
  if (auto* v = baseView.Get(); v && v->IsViewLock()) return;
  ClickTab(Tab::none);
}

}  // namespace Menu
