#pragma once
// The settings screen's language chooser: the first-run chooser's items and marker, with a
// confirmation before a new language is applied; applying it from the settings screen restarts
// the game from the start-up scene, so that every text is built again in the new language.
#include "core/WidgetBinding.h"
#include "engine/core/Ref.h"
#include "ui/LanguageLoaderPopup.h"

class SettingsView;

namespace Menu::Settings {

using LangItem = Menu::LangLoaderItem;

class LanguagePopup : public Menu::LanguageLoaderPopup {
 public:
  /// Authored values, besides the chooser's (whose "acceptBtn" is the confirmation's yes):
  /// "ynPopup", "confirmBtn", "refuseBtn", "closeBtn" (paths).
  void Configure(const engine::Json& values) override;
  /// Stores the owning settings screen (null for a popup of its own) and links the items.
  void Init(SettingsView* owner);
  /// Selects the saved language (English while none is saved) and shows the popup.
  void Open(engine::Action<> onCloseCallback) override;
  /// The confirm button: closes when the selection is the saved language, else asks.
  void OpenYNPopup();
  void CloseYNPopup();
  /// Saves the selection as the game's language (which sends the settings record) and, for the
  /// settings screen, restarts the game; the saved language itself only closes the popup.
  void ApplayChangedClick() override;
  /// The popup's own close button.
  void CloseClick() { Close(); }

  bool IsYNShown() const;

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::GameObject> ynPopup;
  engine::Ref<SettingsView> settingsView;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

/// Shows the loading screen at its start and loads the start-up scene, which runs the whole
/// start-up again (every model is loaded from the server anew).
void RestartFromLoader();

}  // namespace Menu::Settings
