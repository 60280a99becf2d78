/*
 * Turns authored values into a working link: Configure keeps the target view and the button path,
 * Init hooks the press, and Click swaps the lobby for the target. Configure has to come before
 * Init, which reads the path as it attaches the handler; without Init, Click has no lobby and
 * returns.
 */
#include "modes/screens/LobbyButtonBase.h"

#include "core/ButtonBinding.h"
#include "core/Logger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Ref.h"
#include "engine/ui/Selectable.h"
#include "modes/screens/LobbyView.h"
#include "ui/UIManager.h"
#include "ui/ViewType.h"

namespace Menu::Lobby {

void LobbyLinkButton::Configure(const engine::Json& v) {
  if (auto it = v.find("openViewType"); it != v.end()) {
    std::optional<ViewType> t;
    // A number goes through the same lookup as a name, as decimal text: 7 becomes "7". An unknown
    // value is logged and leaves openViewType_ unchanged.
    if (it->is_string()) t = ViewTypeFromString(it->get<std::string>());
    else if (it->is_number_integer()) t = ViewTypeFromString(std::to_string(it->get<int>()));
    if (t) openViewType_ = static_cast<int>(*t);
    else Logger::LogError("Lobby link button with an unknown view type ", it->dump());
  }
  if (auto it = v.find("button"); it != v.end() && it->is_string()) buttonPath_ = it->get<std::string>();
}

void LobbyLinkButton::Init(LobbyView* lobby, Menu::UIManager*, const std::string&) {
  lobby_ = lobby;
  // The handler holds a Ref and checks it at each press, so a press does nothing once the
  // component is gone.
  engine::Ref<LobbyLinkButton> self(this);
  const std::string path = buttonPath_ == "." ? std::string() : buttonPath_;
  auto handler = [self] {
    if (auto* b = self.Get()) b->Click();
  };
  if (path.empty()) {
    if (auto* button = GetGameObject()->GetComponent<engine::Button>()) button->onClick.Add(engine::Action<>(handler));
    else Logger::LogError(Name(), " has no button");
  } else {
    BindButton(*this, path, handler);
  }
}

void LobbyLinkButton::Click() {
  auto* lobby = lobby_;
  if (!lobby || !lobby->IsOpened() || lobby->IsViewLock()) return;
  auto* ui = lobby->GetUIManager();
  if (!ui) return;
  ParentViewPtr own = lobby->GetParentView();
  ui->CloseWindow(ViewType::Lobby, false);
  ui->OpenWindow(static_cast<ViewType>(openViewType_), nullptr, own);
}

}  // namespace Menu::Lobby
