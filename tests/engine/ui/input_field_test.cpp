// The one-line text field: a tap focuses it, typed text and Backspace edit it a code point at a
// time up to its limit, Return ends the editing, the placeholder shows only while it is empty,
// and the value shows without mark-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/render/SortingLayers.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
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
