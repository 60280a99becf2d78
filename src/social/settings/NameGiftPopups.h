#pragma once
// The change-name popup (a nickname field that says whether the name is long enough) and the
// gift-code popup (a code field; the server's reward shows in the popup, a refused code in the
// info popup, and an accepted code without a reward restarts the game).
#include <string>

#include "core/WidgetBinding.h"
#include "engine/core/Action.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "ui/BaseView.h"

class DataGiftCode;
class IData;
namespace engine {
class GameObject;
class InputField;
class Text;
}  // namespace engine
namespace Menu::Reward {
class DynamicBlockThings;
}

class PopupChangeName : public BaseView {
 public:
  /// Authored values, besides the base's (paths): "inputField", "message", "confirmButton",
  /// "closeButton"; colours "goodColor", "badColor".
  void Configure(const engine::Json& values) override;
  Menu::ViewType GetViewType() const override { return Menu::ViewType::PopupChangeName; }
  void Init(Menu::UIManager* uiManager, DataManager* dataManager) override;
  /// The field shows the current nickname and takes the keyboard.
  void Open(OpenInfoPtr openInfo, ParentViewPtr parentView) override;
  void OnPrintText();
  /// "Good" for two or more characters, "Minimum 2 letters" below; it never blocks confirming.
  void ValidateText();
  /// Sends the field's text; the answer closes the popup.
  void ConfirmNewName();
  void CloseClick();

  std::string MessageText() const;

 private:
  void OnValueChanged(const std::string&);
  void OnNameChanged(IData* model);

  engine::Ref<engine::InputField> inputField;
  engine::Ref<engine::Text> message;
  engine::Color goodColor{0.3f, 0.8f, 0.3f, 1}, badColor{0.9f, 0.25f, 0.2f, 1};
  engine::Action<const std::string&> changed_;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

class PopupGiftcode : public BaseView {
 public:
  /// Authored values, besides the base's (paths): "codeStage", "giftStage", "inputField",
  /// "enabledOkBtn", "disabledOkBtn", "dynamicBlockThings", "getButton", "closeButton".
  void Configure(const engine::Json& values) override;
  Menu::ViewType GetViewType() const override { return Menu::ViewType::PopupGiftCode; }
  void Init(Menu::UIManager* uiManager, DataManager* dataManager) override;
  /// The code stage with an empty field.
  void Open(OpenInfoPtr openInfo, ParentViewPtr parentView) override;
  /// Ignored while locked.
  void Close(bool isPreviousOpen) override;

  /// An empty text shows the disabled OK face, any other the enabled one.
  void OnTextChange(const std::string& text);
  /// Sends the typed code (nothing for an empty field).
  void OnOkClick();
  /// Back to the code stage for another code.
  void OnGetClick();
  void CloseClick();

  bool IsGiftStage() const;

 private:
  void ShowCodeStage();
  void OnOkClickCallback(IData* model);

  engine::Ref<engine::GameObject> codeStage, giftStage, enabledOkBtn, disabledOkBtn;
  engine::Ref<engine::InputField> inputField;
  engine::Ref<Menu::Reward::DynamicBlockThings> dynamicBlockThings;
  DataGiftCode* dataGiftCode = nullptr;
  engine::Action<const std::string&> changed_;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};
