/*
 * Runs a row of tabs and the pages that go with them. A press travels from the button through the
 * tab's stored callback to SelectTab, which updates the tabs and the marker, then calls the
 * callback given to LobbyTabs::Init. SelectTab does not touch the pages: switching them with
 * ShowContent is left to that callback or another caller. Parts are found by authored paths, so
 * Configure has to run before Init or the first page lookup.
 */
#include "modes/screens/LobbyTabs.h"

#include "core/Logger.h"
#include "core/WidgetFind.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace Menu::Lobby {

namespace {
engine::GameObject* Part(engine::Component& owner, const std::string& path) {
  return path == "." ? owner.GetGameObject() : FindObject(owner, path);
}
}  // namespace

// ---------------------------------------------------------------- tab

void LobbyTab::Configure(const engine::Json& v) {
  engine::json::Reader(v, "Menu::Lobby::LobbyTab")
      .Read("tabType", type)
      .Read("isSelected", isSelected)
      .Read("selectedGO", selectedPath_)
      .Read("unselectedGO", unselectedPath_)
      .Read("redAlertGO", redAlertPath_)
      .Read("button", buttonPath_);
}

// Both Init and SetRedAlert come through here, and the flag keeps the button from getting a second
// listener. It is set before the lookups, so a part that was not found is not searched for again.
void LobbyTab::Bind() {
  if (bound_) return;
  bound_ = true;
  selectedGO = FindObject(*this, selectedPath_);
  unselectedGO = FindObject(*this, unselectedPath_);
  redAlertGO = FindObject(*this, redAlertPath_);
  engine::GameObject* g = Part(*this, buttonPath_);
  if (auto* b = g ? g->GetComponent<engine::Button>() : nullptr) {
    engine::Ref<LobbyTab> self(this);
    // Kept in a field because OnDestroy must hand the same action to Remove.
    click_ = engine::Action<>([self] {
      if (auto* t = self.Get()) t->OnClick();
    });
    b->onClick.Add(click_);
    button_ = b;
  } else {
    Logger::LogError(Name(), " has no tab button at ", buttonPath_);
  }
}

void LobbyTab::OnDestroy() {
  if (auto* b = button_.Get()) b->onClick.Remove(click_);
}

void LobbyTab::Init(std::function<void(LobbyTabType)> click) {
  Bind();
  onClick = std::move(click);
  // Applies the authored starting state without calling the callback.
  SetState(isSelected);
}

void LobbyTab::SetState(bool selected) {
  isSelected = selected;
  if (auto* g = selectedGO.Get()) g->SetActive(selected);
  if (auto* g = unselectedGO.Get()) g->SetActive(!selected);
}

void LobbyTab::OnClick() {
  if (onClick) onClick(type);
}

void LobbyTab::SetRedAlert(bool active) {
  // Binding here too lets the badge be set before Init has run.
  Bind();
  if (auto* g = redAlertGO.Get()) g->SetActive(active);
}

// ---------------------------------------------------------------- tabs

void LobbyTabs::Configure(const engine::Json& v) {
  engine::json::Reader(v, "Menu::Lobby::LobbyTabs").Read("lobbyTabs", tabPaths_).Read("arrowTransform", arrowPath_);
}

void LobbyTabs::Init(std::function<void(LobbyTabType)> change) {
  onChangeTab = std::move(change);
  // Clearing first lets a repeated Init rebuild the list without duplicates. A path with no tab is
  // skipped, so the list can be shorter than tabPaths_.
  lobbyTabs.clear();
  for (const auto& path : tabPaths_) {
    auto* tab = FindWidget<LobbyTab>(*this, path);
    if (!tab) {
      Logger::LogError(Name(), " has no lobby tab at ", path);
      continue;
    }
    lobbyTabs.emplace_back(tab);
  }
  arrowTransform = FindWidget<engine::RectTransform>(*this, arrowPath_);
  engine::Ref<LobbyTabs> self(this);
  for (auto& tab : lobbyTabs)
    if (auto* t = tab.Get()) t->Init([self](LobbyTabType type) {
        if (auto* tabs = self.Get()) tabs->SelectTab(type);
      });
}

// Selecting the current tab again still runs the callback. With a type no tab has, all tabs turn
// unselected, the marker stays put and the callback runs anyway.
void LobbyTabs::SelectTab(LobbyTabType type) {
  for (auto& tab : lobbyTabs) {
    auto* t = tab.Get();
    if (!t) continue;
    t->SetState(t->Type() == type);
    auto* rect = t->GetGameObject()->GetComponent<engine::RectTransform>();
    if (t->Type() == type && arrowTransform && rect) {
      // The marker and the tabs share a parent row, so the tab's x is the marker's x.
      arrowTransform->SetAnchoredPosition({rect->AnchoredPosition().x, arrowTransform->AnchoredPosition().y});
    }
  }
  if (onChangeTab) onChangeTab(type);
}

// Gives the first match if several tabs share a type, and null if there is none or Init has not
// filled the list.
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

void LobbyContentSelector::Configure(const engine::Json& v) {
  engine::json::Reader(v, "Menu::Lobby::LobbyContentSelector").Read("contents", contentPaths_);
  bound_ = false;
}

// Pages are looked up on first use, even from the const GetContent, so no separate Init is needed.
void LobbyContentSelector::Bind() const {
  if (bound_) return;
  bound_ = true;
  for (const auto& path : contentPaths_) {
    auto* c = FindWidget<LobbyTabContent>(*this, path);
    if (!c) {
      Logger::LogError(Name(), " has no tab page at ", path);
      continue;
    }
    contents.emplace_back(c);
  }
}

void LobbyContentSelector::ShowContent(LobbyTabType type) {
  Bind();
  // Pages sharing the type are shown together; if none has it, all are hidden.
  for (auto& c : contents)
    if (auto* page = c.Get()) page->SetState(page->Type() == type);
}

LobbyTabContent* LobbyContentSelector::GetContent(LobbyTabType type) const {
  Bind();
  for (auto& c : contents)
    if (auto* page = c.Get(); page && page->Type() == type) return page;
  return nullptr;
}

}  // namespace Menu::Lobby
