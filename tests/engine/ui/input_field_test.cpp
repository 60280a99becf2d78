// The one-line text field: a tap focuses it, typed text and Backspace edit it a code point at a
// time up to its limit, Return ends the editing, the placeholder shows only while it is empty,
// the value shows without mark-up, and only one field edits at a time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/SortingLayers.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "support/ui/UiFixture.h"

using namespace engine;

class InputFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(800, 600);
    SortingLayers::SetNames({"Default", "UI"});
    Canvas* canvas = uitest::MakeCanvas("Canvas");
    Image* box = uitest::MakeImage(&canvas->GetTransform(), "Field", {}, {300, 60}, Color::White());
    uitest::MakeRect(&box->GetTransform(), "Text", {0.5f, 0.5f}, {}, {300, 60})->GetGameObject()->AddComponent<Text>();
    uitest::MakeRect(&box->GetTransform(), "Placeholder", {0.5f, 0.5f}, {}, {300, 60})
        ->GetGameObject()
        ->AddComponent<Text>()
        ->SetText("Nickname");
    field = box->GetGameObject()->AddComponent<InputField>();
    field->Configure(Json::object({{"textComponent", "Text"}, {"placeholder", "Placeholder"}, {"characterLimit", 5}}));
    changes = Action<const std::string&>([this](const std::string& v) { seen.push_back(v); });
    field->onValueChanged.Add(changes);
    rt.RunFrames(1, 1.0 / 60);
  }
  void Type(const std::string& text) {
    Input::TypeText(text);
    rt.RunFrames(1, 1.0 / 60);
  }
  void Key(KeyCode k) {
    Input::Press(k);
    rt.RunFrames(1, 1.0 / 60);
    Input::Release(k);
    rt.RunFrames(1, 1.0 / 60);
  }
  bool PlaceholderShown() const {
    return field->GetGameObject()->GetTransform().Find("Placeholder")->GetGameObject()->ActiveSelf();
  }
  std::string Shown() const {
    return field->GetGameObject()->GetTransform().Find("Text")->GetGameObject()->GetComponent<Text>()->GetText();
  }

  Runtime rt;
  InputField* field = nullptr;
  Action<const std::string&> changes;
  std::vector<std::string> seen;
};

TEST_F(InputFieldTest, TypingNeedsFocusAndEditsByCodePointUpToTheLimit) {
  Type("ignored");
  EXPECT_EQ(field->GetText(), "") << "not focused";
  EXPECT_TRUE(PlaceholderShown());
  uitest::Tap(rt, {400, 300});
  EXPECT_TRUE(field->IsFocused());
  Type("Гон");
  Type("щик");
  EXPECT_EQ(field->GetText(), "Гонщи") << "five code points, the sixth cut whole";
  EXPECT_FALSE(PlaceholderShown());
  Key(KeyCode::Backspace);
  EXPECT_EQ(field->GetText(), "Гонщ") << "one code point, not one byte";
  EXPECT_EQ(seen, (std::vector<std::string>{"Гон", "Гонщи", "Гонщ"}));
  Key(KeyCode::Return);
  EXPECT_FALSE(field->IsFocused());
  Type("x");
  EXPECT_EQ(field->GetText(), "Гонщ");
}

TEST_F(InputFieldTest, SetTextNotifiesOnlyChangesAndShowsMarkupLiterally) {
  field->SetText("<b>x");
  EXPECT_EQ(Shown(), "<b>x");
  EXPECT_FALSE(
      field->GetGameObject()->GetTransform().Find("Text")->GetGameObject()->GetComponent<Text>()->SupportRichText());
  field->SetText("<b>x");
  field->SetTextWithoutNotify("");
  EXPECT_TRUE(PlaceholderShown());
  EXPECT_EQ(seen, (std::vector<std::string>{"<b>x"}));
}

// Two fields and a button side by side: whichever field was tapped last takes the typing alone,
// and a tap on the other field, on the button, outside everything, or another field taking the
// focus from code (a popup's field as it opens) ends the editing, with the value it had.
TEST(InputFieldFocus, OneFieldEditsAtATimeAndAnyPressElsewhereEndsTheEditing) {
  Screen::SetSize(800, 600);
  SortingLayers::SetNames({"Default", "UI"});
  std::vector<std::string> ended;  // outlives the runtime, whose teardown ends the last edit
  Runtime rt;
  Canvas* canvas = uitest::MakeCanvas("Canvas");
  auto makeField = [&](const char* name, float x) {
    Image* box = uitest::MakeImage(&canvas->GetTransform(), name, {x, 0}, {300, 60}, Color::White());
    uitest::MakeRect(&box->GetTransform(), "Text", {0.5f, 0.5f}, {}, {300, 60})->GetGameObject()->AddComponent<Text>();
    auto* f = box->GetGameObject()->AddComponent<InputField>();
    f->Configure(Json::object({{"textComponent", "Text"}}));
    return f;
  };
  InputField* a = makeField("A", -250);
  InputField* b = makeField("B", 250);
  int clicks = 0;
  uitest::MakeButton(&canvas->GetTransform(), "Button", {0, 0}, {100, 60}, &clicks);
  Action<const std::string&> endA([&](const std::string& v) { ended.push_back("A:" + v); });
  Action<const std::string&> endB([&](const std::string& v) { ended.push_back("B:" + v); });
  a->onEndEdit.Add(endA);
  b->onEndEdit.Add(endB);
  rt.RunFrames(1, 1.0 / 60);
  auto type = [&](const std::string& text) {
    Input::TypeText(text);
    rt.RunFrames(1, 1.0 / 60);
  };

  uitest::Tap(rt, {150, 300});
  type("Dü");
  uitest::Tap(rt, {650, 300});
  EXPECT_FALSE(a->IsFocused());
  EXPECT_TRUE(b->IsFocused());
  type("ne");
  EXPECT_EQ(a->GetText(), "Dü") << "the field left keeps what it had";
  EXPECT_EQ(b->GetText(), "ne");
  EXPECT_EQ(ended, (std::vector<std::string>{"A:Dü"}));

  // The press on the button ends the editing before the button acts, and the click still counts.
  uitest::Tap(rt, {400, 300});
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(b->IsFocused());
  type("x");
  EXPECT_EQ(a->GetText(), "Dü");
  EXPECT_EQ(b->GetText(), "ne") << "no field takes typing once none is focused";

  // A field taking the focus from code ends the other's editing; a press on nothing ends it too.
  a->Focus(true);
  b->Focus(true);
  EXPECT_FALSE(a->IsFocused());
  type("W");
  EXPECT_EQ(a->GetText(), "Dü");
  EXPECT_EQ(b->GetText(), "neW");
  uitest::Tap(rt, {400, 40});
  EXPECT_FALSE(b->IsFocused());
  EXPECT_EQ(UiSystem::Find()->FocusedField(), nullptr);
  EXPECT_EQ(ended, (std::vector<std::string>{"A:Dü", "B:ne", "A:Dü", "B:neW"}));

  // A press on the focused field itself keeps it editing.
  uitest::Tap(rt, {650, 300});
  uitest::Tap(rt, {650, 300});
  EXPECT_TRUE(b->IsFocused());
  EXPECT_EQ(ended.size(), 4u);
}
