/*
 * Keeps the lobby's tab row and its pages in step. A click on a tab goes through the action
 * LobbyTabs gave it to SelectTab, which redraws the tabs, moves the marker and then reports the
 * type to the owner, who passes it to LobbyContentSelector to switch the page. The row must be
 * initialised before a selection can reach the pages, because Init stores the change action. Tabs
 * and pages are matched by LobbyTabType alone, never by position.
 */
#include "modes/lobby/LobbyTabs.h"

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Menu::Lobby {

// ---------------------------------------------------------------- tab

void LobbyTab::Configure(const engine::Json& v) {
  engine::json::Reader(v, "Menu::Lobby::LobbyTab").Read("tabType", type).Read("isSelected", isSelected);
  widgets_.Read(v);
}

// The parts are found on first use: the lobby may badge a tab before it is initialised.
const WidgetTable LobbyTab::kWidgets{"Menu::Lobby::LobbyTab",
                                     {
                                         {"selectedGO", &LobbyTab::selectedGO},
                                         {"unselectedGO", &LobbyTab::unselectedGO},
                                         {"redAlertGO", &LobbyTab::redAlertGO},
                                         Menu::OnClick("button", &LobbyTab::OnClick, ".", WidgetFlags::Required),
                                     }};

// Applies the authored start state without raising the click action, so initialising a tab does
// not change the page.
void LobbyTab::Init(std::function<void(LobbyTabType)> click) {
  widgets_.ResolveOnce(*this);
  onClick = std::move(click);
  SetState(isSelected);
}

// Changes the look and the flag but calls nobody back, which lets SelectTab use it on the whole
// row without starting another selection.
void LobbyTab::SetState(bool selected) {
  isSelected = selected;
  if (auto* g = selectedGO.Get()) g->SetActive(selected);
  if (auto* g = unselectedGO.Get()) g->SetActive(!selected);
}

// A click that arrives before Init finds an empty action and is ignored. The tab does not select
// itself: SelectTab sets its state.
void LobbyTab::OnClick() {
  if (onClick) onClick(type);
}

void LobbyTab::SetRedAlert(bool active) {
  widgets_.ResolveOnce(*this);
  if (auto* g = redAlertGO.Get()) g->SetActive(active);
}

// ---------------------------------------------------------------- tabs

const WidgetTable LobbyTabs::kWidgets{"Menu::Lobby::LobbyTabs",
                                      {
                                          {"lobbyTabs", &LobbyTabs::lobbyTabs},
                                          {"arrowTransform", &LobbyTabs::arrowTransform},
                                      }};

void LobbyTabs::Configure(const engine::Json& v) { widgets_.Read(v); }

// Selects nothing itself; the owner calls SelectTab afterwards to bring tabs, marker and page into
// agreement.
void LobbyTabs::Init(std::function<void(LobbyTabType)> change) {
  onChangeTab = std::move(change);
  widgets_.Resolve(*this);
  for (auto& tab : lobbyTabs)
    if (auto* t = tab.Get()) t->Init(engine::WhileAlive(this, &LobbyTabs::SelectTab));
}

// Choosing the selected tab again still runs the change action. If no tab has the type, all are
// shown unselected and the marker stays where it was.
void LobbyTabs::SelectTab(LobbyTabType type) {
  for (auto& tab : lobbyTabs) {
    auto* t = tab.Get();
    if (!t) continue;
    t->SetState(t->Type() == type);
    auto* rect = t->GetGameObject()->GetComponent<engine::RectTransform>();
    // For example, with the tab at x = 240 and the marker at (0, -12), the marker moves to (240,
    // -12).
    if (t->Type() == type && arrowTransform && rect) {
      // The marker and the tabs share a parent row, so the tab's x is the marker's x.
      arrowTransform->SetAnchoredPosition({rect->AnchoredPosition().x, arrowTransform->AnchoredPosition().y});
    }
  }
  // Runs last, so the owner's action sees the row already showing the new selection.
  if (onChangeTab) onChangeTab(type);
}

// With two tabs of one type the first in authored order is returned; null when there is none.
LobbyTab* LobbyTabs::GetTab(LobbyTabType type) const {
  for (auto& tab : lobbyTabs)
    if (auto* t = tab.Get(); t && t->Type() == type) return t;
  return nullptr;
}

// ---------------------------------------------------------------- pages

void LobbyTabContent::Configure(const engine::Json& v) {
  engine::json::Reader(v, "Menu::Lobby::LobbyTabContent").Read("lobbyTabType", lobbyTabType);
}

void LobbyTabContent::SetState(bool active) { GetGameObject()->SetActive(active); }

const WidgetTable LobbyContentSelector::kWidgets{"Menu::Lobby::LobbyContentSelector",
                                                 {{"contents", &LobbyContentSelector::contents}}};

void LobbyContentSelector::Configure(const engine::Json& v) { widgets_.Read(v); }

void LobbyContentSelector::Bind() const {
  // Asked for by the const lookup too; the pages it fills are mutable.
  widgets_.ResolveOnce(const_cast<LobbyContentSelector&>(*this));
}

// A type without a page hides them all.
void LobbyContentSelector::ShowContent(LobbyTabType type) {
  Bind();
  for (auto& c : contents)
    if (auto* page = c.Get()) page->SetState(page->Type() == type);
}

// Finds the page whether or not it is shown, and gives null if there is none.
LobbyTabContent* LobbyContentSelector::GetContent(LobbyTabType type) const {
  Bind();
  for (auto& c : contents)
    if (auto* page = c.Get(); page && page->Type() == type) return page;
  return nullptr;
}

}  // namespace Menu::Lobby
