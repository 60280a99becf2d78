#pragma once
// The two popups that every menu screen opens through the UI manager: an information popup
// (a title and a text) and a yes/no confirmation.
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "ui/BaseView.h"
#include "ui/SharedPopupInfos.h"

namespace engine {
class Text;
}

class PopupInfo : public BaseView {
 public:
  /// Authored values, besides the base's: "titleTxt", "descTxt" (paths of the labels),
  /// "okButton" (the panel's button, when authored).
  void Configure(const engine::Json& values) override;
  Menu::ViewType GetViewType() const override { return Menu::ViewType::PopupInfo; }
  void Init(Menu::UIManager* uiManager, DataManager* dataManager) override;
  /// Opened with a PopupInfoOI: the title's localised text in capitals, the description's
  /// localised text; it goes back along the parent link it was given when closed. With its
  /// panel's button the back item is hidden (it would stand over the screen under the popup)
  /// and stays the back key's.
  void Open(OpenInfoPtr openInfo, ParentViewPtr parentView) override;
  /// The panel's button: closes the popup as its back item does, back along its parent link.
  void OkClick();

 private:
  engine::Ref<engine::Text> titleTxt, descTxt;
  engine::Ref<engine::GameObject> okButton;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

class PopupConfirmation : public BaseView {
 public:
  /// Authored values, besides the base's: "questionTxt", "yesButton", "noButton" (paths).
  void Configure(const engine::Json& values) override;
  Menu::ViewType GetViewType() const override { return Menu::ViewType::PopupConfirmation; }
  void Init(Menu::UIManager* uiManager, DataManager* dataManager) override;
  /// Opened with a ConfirmationOI (the UI manager always gives one): the question's localised text.
  void Open(OpenInfoPtr openInfo, ParentViewPtr parentView) override;
  /// Runs the yes callback when there is one, then closes without reopening a previous view.
  void OnYesClick();
  /// The same with the no callback.
  void OnNoClick();

  const std::shared_ptr<ConfirmationOI>& GetConfirmationOI() const { return confirmationOI; }

 private:
  void Answer(bool yes);
  engine::Ref<engine::Text> questionTxt;
  std::shared_ptr<ConfirmationOI> confirmationOI;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};
