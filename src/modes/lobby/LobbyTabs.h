#pragma once
// The lobby's three tab pages: the tab buttons with the marker under the selected one, and the
// page contents shown for the selected tab.
#include <functional>
#include <string>
#include <vector>

#include "core/WidgetBinding.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "ui/LobbyOpen.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
}  // namespace engine

namespace Menu::Lobby {

class LobbyTab : public engine::Component {
 public:
  /// Authored values: "tabType" (the tab's type; "type" names the component), "isSelected" (start state), "selectedGO",
  /// "unselectedGO", "redAlertGO" (paths), "button" (path of the tab's button, "." by default).
  void Configure(const engine::Json& values) override;
  /// Sets the objects from the authored start state and keeps the click action.
  void Init(std::function<void(LobbyTabType)> onClick);
  void SetState(bool selected);
  /// Raises the click action with the tab's type.
  void OnClick();
  void SetRedAlert(bool active);
  LobbyTabType Type() const { return type; }
  bool IsSelected() const { return isSelected; }

 private:
  LobbyTabType type = LobbyTabType::Home;
  bool isSelected = false;
  engine::Ref<engine::GameObject> selectedGO, unselectedGO, redAlertGO;
  std::function<void(LobbyTabType)> onClick;
  static const WidgetTable kWidgets;
  WidgetBinding widgets_{kWidgets};
};

class LobbyTabs : public engine::Component {
 public:
  /// Authored values: "lobbyTabs" (paths of the tabs), "arrowTransform" (path of the marker).
  void Configure(const engine::Json& values) override;
  /// Initialises every tab with SelectTab as its click action; onChangeTab runs on every change.
  void Init(std::function<void(LobbyTabType)> onChangeTab);
  /// Selects exactly the tabs of that type, moves the marker under the selected one (keeping its
  /// height) and runs the change action.
  void SelectTab(LobbyTabType type);
  LobbyTab* GetTab(LobbyTabType type) const;
  engine::RectTransform* Arrow() const { return arrowTransform.Get(); }

 private:
  std::vector<engine::Ref<LobbyTab>> lobbyTabs;
  engine::Ref<engine::RectTransform> arrowTransform;
  std::function<void(LobbyTabType)> onChangeTab;
  static const WidgetTable kWidgets;
  WidgetBinding widgets_{kWidgets};
};

/// One tab page.
class LobbyTabContent : public engine::Component {
 public:
  /// Authored values: "lobbyTabType".
  void Configure(const engine::Json& values) override;
  void SetState(bool active);
  LobbyTabType Type() const { return lobbyTabType; }

 private:
  LobbyTabType lobbyTabType = LobbyTabType::Home;
};

class LobbyContentSelector : public engine::Component {
 public:
  /// Authored values: "contents" (paths of the pages).
  void Configure(const engine::Json& values) override;
  /// Shows exactly the pages of that type.
  void ShowContent(LobbyTabType type);
  LobbyTabContent* GetContent(LobbyTabType type) const;

 private:
  void Bind() const;
  mutable std::vector<engine::Ref<LobbyTabContent>> contents;
  static const WidgetTable kWidgets;
  mutable WidgetBinding widgets_{kWidgets};
};

}  // namespace Menu::Lobby
