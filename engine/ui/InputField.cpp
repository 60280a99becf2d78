/*
 * Edits one string from keyboard input and mirrors it into two labels. Typing, SetText and
 * SetTextWithoutNotify all end in Set, which cuts, compares, stores and shows the value and, if
 * asked, raises onValueChanged; Configure writes the value directly and leaves showing it to
 * Awake. The UI system records which field has the focus, and Focus keeps that record and the
 * field's own flag in step.
 */
#include "engine/ui/InputField.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/ObjectPath.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextCase.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// UTF-8 continuation bytes have the form 10xxxxxx: in the pair C3 A9, A9 passes and C3 does not.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The first limit code points of s (all of it for 0).
std::string CutCodePoints(const std::string& s, int limit) {
  return limit <= 0 ? s : FirstCodePoints(s, static_cast<size_t>(limit));
}

Text* LabelAt(GameObject& from, const std::string& path, bool warn) {
  if (path.empty()) return nullptr;
  GameObject* g = FindRelative(from, path);
  Text* t = g ? g->GetComponent<Text>() : nullptr;
  if (!t && warn) Log::Warning("'", PathOf(from), "': input field label '", path, "' not found");
  return t;
}

}  // namespace

void InputField::Configure(const Json& v) {
  Selectable::Configure(v);
  const json::Reader r(v, "InputField");
  textPath_ = r.String("textComponent", textPath_);
  placeholderPath_ = r.String("placeholder", placeholderPath_);
  characterLimit_ = r.Int("characterLimit", characterLimit_);
  // The limit is read first, so a text from the same JSON is cut by the new limit.
  text_ = CutCodePoints(r.String("text", text_), characterLimit_);
  // The paths may have changed, so the labels have to be looked up again.
  bound_ = false;
}

void InputField::Awake() {
  Selectable::Awake();
  BindLabels(true);
  ShowValue();
}

void InputField::BindLabels(bool warn) {
  // Set even when a label is missing, so that a failed lookup is not repeated each time the value
  // is shown.
  bound_ = true;
  textComponent_ = LabelAt(*GetGameObject(), textPath_, warn);
  placeholder_ = LabelAt(*GetGameObject(), placeholderPath_, warn);
  // A typed value is shown as it was typed, never read as mark-up.
  if (auto* t = textComponent_.Get()) t->SetSupportRichText(false);
}

void InputField::SetText(std::string text) { Set(std::move(text), true); }
void InputField::SetTextWithoutNotify(std::string text) { Set(std::move(text), false); }

void InputField::Set(std::string text, bool notify) {
  text = CutCodePoints(text, characterLimit_);
  // Compared after the cut: with a limit of 3, setting "abcd" over "abc" is no change and raises
  // nothing.
  if (text == text_) return;
  text_ = std::move(text);
  ShowValue();
  if (notify) onValueChanged.Invoke(text_);
}

void InputField::ShowValue() {
  // Labels named after the field woke (set up from code) are found on first use.
  if (!bound_) BindLabels(false);
  if (auto* t = textComponent_.Get()) t->SetText(text_);
  if (auto* p = placeholder_.Get()) p->GetGameObject()->SetActive(text_.empty());
}

void InputField::Focus(bool focused) {
  if (focused == focused_) return;
  if (focused) {
    // One field edits at a time: the one that had the keyboard ends its editing first.
    UiSystem* ui = Runtime::Current() ? &UiSystem::Ensure() : nullptr;
    if (InputField* other = ui ? ui->FocusedField() : nullptr; other && other != this) other->Focus(false);
    focused_ = true;
    if (ui) ui->SetFocusedField(this);
    return;
  }
  // Cleared before the event, so a listener that calls Focus(false) again returns at once.
  focused_ = false;
  if (UiSystem* ui = UiSystem::Find(); ui && ui->FocusedField() == this) ui->SetFocusedField(nullptr);
  onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) Focus(true);
}

void InputField::OnDisable() {
  Focus(false);
  Selectable::OnDisable();
}

void InputField::Update() {
  if (!focused_) return;
  if (!IsInteractable()) {
    Focus(false);
    return;
  }
  std::string next = text_;
  if (Input::GetKeyDown(KeyCode::Backspace) && !next.empty()) {
    // Steps back from the last byte to the start of its code point: for the bytes 61 C3 A9, end
    // goes from 2 to 1 and only 61 stays.
    size_t end = next.size() - 1;
    while (end > 0 && IsContinuation(next[end])) --end;
    next.erase(end);
  }
  next += Input::TypedText();
  SetText(std::move(next));
  // Comes after SetText, so onEndEdit carries the text typed in the same frame.
  if (Input::GetKeyDown(KeyCode::Return)) Focus(false);
}

}  // namespace engine
