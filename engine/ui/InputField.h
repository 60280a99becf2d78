#pragma once
// A one-line text field: a click focuses it, and while focused it takes the keyboard's typed
// text and Backspace (one code point at a time). Return ends the editing, and so do a press
// anywhere else, another field taking the focus, and the field being disabled or made not
// interactable: one field edits at a time. The value shows in a label of its own, literally (no
// mark-up), with a placeholder label while it is empty.
#include <string>

#include "engine/core/Action.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Text;

class InputField : public Selectable {
 public:
  const std::string& GetText() const { return text_; }
  /// Sets the value (cut to the character limit) and raises onValueChanged when it changes.
  void SetText(std::string text);
  void SetTextWithoutNotify(std::string text);
  bool IsFocused() const { return focused_; }
  /// Starts editing (ending any other field's) or ends it, which raises onEndEdit.
  void Focus(bool focused);
  /// Most code points the field takes; 0 for no limit.
  int CharacterLimit() const { return characterLimit_; }

  /// Raised with the new value whenever it changes.
  Event<const std::string&> onValueChanged;
  /// Raised with the value when editing ends (Return, or the focus moves away).
  Event<const std::string&> onEndEdit;

  void OnPointerClick(PointerEventData& e) override;
  /// Authored: "textComponent" and "placeholder" (paths of labels), "text", "characterLimit".
  void Configure(const Json& values) override;

 protected:
  void Awake() override;
  void Update() override;
  void OnDisable() override;

 private:
  void Set(std::string text, bool notify);
  void ShowValue();
  void BindLabels(bool warn);
  std::string text_;
  std::string textPath_, placeholderPath_;
  Ref<Text> textComponent_, placeholder_;
  int characterLimit_ = 0;
  bool focused_ = false;
  bool bound_ = false;
};

}  // namespace engine
