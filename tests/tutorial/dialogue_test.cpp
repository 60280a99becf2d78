// The dialogue window: letter-by-letter typing on the virtual clock, the two taps, the portraits
// of consecutive lines, an empty side, and a window hidden and shown again mid-line.
#include "tutorial/story/Dialogue.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ObjectPath.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "support/core/StartupFixture.h"

namespace {

using engine::Json;
using Menu::Story::Dialog;
using Menu::Story::Dialogue;
using Menu::Story::Personage;
using Menu::Story::Side;

// Builds a small dialogue window from JSON and plays it as its owner and its player would.
// ShowDialogue puts up a line, Seconds runs frames so that letters appear, Tap presses the click
// zone, and the labels, portraits and active flags show the result. The callback given to Init
// only counts requests for a further line and never supplies one, so each test shows the next line
// itself. The window lives from SetUp to TearDown and is destroyed before the base fixture shuts
// down.
class DialogueWindow : public testsupport::StartupFixture {
 protected:
  void SetUp() override {
    StartupFixture::SetUp();
    // The registrations must precede Build, which turns the type strings of the tree into these
    // components.
    engine::Templates::RegisterComponent<Dialogue>("Menu::Story::Dialogue");
    engine::Templates::RegisterComponent<Menu::Story::DPerson>("Menu::Story::DPerson");
    engine::Templates::RegisterComponent<Menu::Story::DSideController>("Menu::Story::DSideController");
    // Registered without a namespace, unlike the three above; the tree has to spell the name the
    // same way.
    engine::Templates::RegisterComponent<Menu::Story::DialogueAnimation>("DialogueAnimation");
    // One component list serves both portraits, each with an image and its DPerson on the same
    // object.
    Json person = Json::array({{{"type", "RectTransform"}}, {{"type", "Image"}}, {{"type", "Menu::Story::DPerson"}}});
    // Paths in the Dialogue component start at the window, while those of the components on Body
    // start at Body, so the same portrait is Body/Left in one and Left in the other. Body begins
    // inactive, which leaves it to the window to turn it on. The print time of 0.05 s is three
    // frames of 1/60 s, and the waits in the tests are worked out from it.
    Json tree = {
        {"name", "Window"},
        {"components",
         Json::array({{{"type", "RectTransform"}},
                      {{"type", "Menu::Story::Dialogue"},
                       {"latterPrintTime", 0.05},
                       {"sideController", "Body"},
                       {"dialogueAnimation", "Body"},
                       {"clickZone", "Zone"},
                       {"leftPerson", "Body/Left"},
                       {"rightPerson", "Body/Right"},
                       {"nameTxt", "Body/Name"},
                       {"messageTxt", "Body/Message"},
                       {"tapTxt", "Body/Tap"},
                       {"personagesInfo",
                        Json::array({{{"name", "name_anna"}, {"personage", "Anna"}, {"sprite", "story/anna"}},
                                     {{"name", "name_james"}, {"personage", "James"}, {"sprite", "story/james"}}})}}})},
        {"children",
         Json::array(
             {{{"name", "Zone"}, {"components", Json::array({{{"type", "RectTransform"}}, {{"type", "Button"}}})}},
              {{"name", "Body"},
               {"active", false},
               {"components", Json::array({{{"type", "RectTransform"}},
                                           {{"type", "Menu::Story::DSideController"},
                                            {"dialogueTailRect", "Tail"},
                                            {"leftDialoguesPositions", {{"dialogueTailPosition", {-100, 0}}}},
                                            {"rightDialoguesPositions", {{"dialogueTailPosition", {100, 0}}}}},
                                           {{"type", "DialogueAnimation"},
                                            {"leftPersonRect", "Left"},
                                            {"rightPersonRect", "Right"},
                                            {"dialogueRoot", "."},
                                            {"uiGradient", "."}},
                                           {{"type", "Gradient"}}})},
               {"children", Json::array({{{"name", "Left"}, {"components", person}},
                                         {{"name", "Right"}, {"components", person}},
                                         {{"name", "Tail"}, {"components", Json::array({{{"type", "RectTransform"}}})}},
                                         {{"name", "Name"}, {"components", Json::array({{{"type", "Text"}}})}},
                                         {{"name", "Message"}, {"components", Json::array({{{"type", "Text"}}})}},
                                         {{"name", "Tap"}, {"components", Json::array({{{"type", "Text"}}})}}})}}})}};
    root = engine::Templates::Build(tree);
    // A fatal failure in SetUp skips the test body, so the tests may use root and window
    // unchecked. TearDown still runs, hence its own null check.
    ASSERT_NE(root, nullptr);
    window = root->GetComponent<Dialogue>();
    ASSERT_NE(window, nullptr);
    // The callback captures the fixture, which is sound because TearDown destroys the window while
    // the fixture still exists.
    window->Init(engine::Action<>([this] { ++nextRequests; }));
  }
  void TearDown() override {
    if (root) engine::GameObject::DestroyImmediate(root);
    StartupFixture::TearDown();
  }
  // The side passed here names the speaker; the two personages fill the portraits whoever speaks.
  static Dialog Line(const char* message, Side side, Personage left, Personage right) {
    Dialog d;
    d.message = message;
    d.mainSide = side;
    d.leftPerson = left;
    d.rightPerson = right;
    return d;
  }
  engine::GameObject* Child(const char* path) { return engine::FindRelative(*root, path); }
  std::string Shown() { return Child("Body/Message")->GetComponent<engine::Text>()->GetText(); }
  // Reads the label's own flag, so a hidden parent would not make the hint count as off.
  bool TapHint() { return Child("Body/Tap")->ActiveSelf(); }
  void Tap() { Child("Zone")->GetComponent<engine::Button>()->Press(); }
  /// Runs the frames of that many seconds of game time (frames of 1/60 s).
  void Seconds(double s) { runtime->RunFrames(static_cast<int>(s * 60 + 0.5)); }

  // Owns the whole tree; window is a component inside it and dies with it.
  engine::GameObject* root = nullptr;
  Dialogue* window = nullptr;
  int nextRequests = 0;
};

TEST_F(DialogueWindow, TypesALetterEveryIntervalThenShowsTheTapHint) {
  window->ShowDialogue(Line("0123456789", Side::Left, Personage::Anna, Personage::James));
  EXPECT_EQ(Shown(), "0");
  EXPECT_FALSE(TapHint());
  // Letter n is due at (n - 1) * 0.05 s. After 26 frames, about 0.433 s, the ninth (0.40 s) is
  // shown and the tenth (0.45 s) is not.
  Seconds(0.43);
  EXPECT_EQ(Shown(), "012345678");
  Seconds(0.04);  // 0.47 s: the last letter came at 0.45 s
  EXPECT_EQ(Shown(), "0123456789");
  EXPECT_TRUE(window->IsTyping());
  EXPECT_FALSE(TapHint());
  Seconds(0.05);  // 0.52 s: the hint follows the last letter's wait
  EXPECT_FALSE(window->IsTyping());
  EXPECT_TRUE(TapHint());
  EXPECT_EQ(nextRequests, 0);
}

// Polish and Russian letters take two bytes: each step shows whole letters, one more a step.
TEST_F(DialogueWindow, TypesWholeLettersOfEveryScript) {
  window->ShowDialogue(Line("Zażółć ёж", Side::Left, Personage::Anna, Personage::James));
  // The line has 9 letters in 15 bytes. A cut by bytes would show half of the third letter at the
  // third step, and would need 15 steps.
  const std::vector<std::string> steps = {"Z",      "Za",      "Zaż",      "Zażó",     "Zażół",
                                          "Zażółć", "Zażółć ", "Zażółć ё", "Zażółć ёж"};
  // The text is checked before the wait, so entry i is expected after exactly i * 3 frames; a
  // letter that came one frame late would fail.
  for (size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(Shown(), steps[i]) << "after " << i << " letters' waits";
    Seconds(0.05);
  }
  EXPECT_EQ(Shown(), "Zażółć ёж");
}

TEST_F(DialogueWindow, TheFirstTapCompletesTheLineAndOnlyTheSecondMovesOn) {
  window->ShowDialogue(Line("a long line", Side::Right, Personage::Anna, Personage::James));
  // Six frames bring about three of the eleven letters, so the tap lands while the line is still
  // being typed.
  Seconds(0.1);
  Tap();
  EXPECT_EQ(Shown(), "a long line");
  EXPECT_TRUE(TapHint());
  EXPECT_EQ(nextRequests, 0);
  Tap();
  EXPECT_EQ(nextRequests, 1);
  // The owner has no further line (the window closes): taps do nothing until a new line shows.
  Tap();
  Tap();
  EXPECT_EQ(nextRequests, 1);
  // A new line makes taps count again: the first completes it, the second raises the count from 1
  // to 2.
  window->ShowDialogue(Line("next", Side::Left, Personage::Anna, Personage::James));
  Tap();
  Tap();
  EXPECT_EQ(nextRequests, 2);
}

TEST_F(DialogueWindow, PortraitsNameAndSideFollowTheSpeaker) {
  auto* left = Child("Body/Left")->GetComponent<Menu::Story::DPerson>();
  auto* right = Child("Body/Right")->GetComponent<Menu::Story::DPerson>();
  auto* name = Child("Body/Name")->GetComponent<engine::Text>();
  auto* tail = Child("Body/Tail")->GetComponent<engine::RectTransform>();
  auto* gradient = Child("Body")->GetComponent<engine::Gradient>();
  // White first, so that the black checked below can only come from ShowDialogue and not from the
  // colour the component started with.
  gradient->SetColors(engine::Color::White(), engine::Color::White());
  window->ShowDialogue(Line("hello", Side::Left, Personage::Anna, Personage::James));
  EXPECT_EQ(gradient->Color2().r, 0.f);  // each line starts from the window's rest pose
  EXPECT_EQ(gradient->Color2().a, 1.f);
  EXPECT_EQ(left->personageImage->Sprite(), "story/anna");
  EXPECT_EQ(right->personageImage->Sprite(), "story/james");
  EXPECT_EQ(name->GetText(), "name_anna");
  EXPECT_EQ(left->personageImage->GetColor().r, 1.f);
  // The listener is dimmed to half brightness while the speaker keeps full brightness.
  EXPECT_EQ(right->personageImage->GetColor().r, 0.5f);
  // On the left side the tail is mirrored by a negative x scale and also moved to the -100 given
  // in leftDialoguesPositions.
  EXPECT_LT(tail->GetTransform().LocalScale().x, 0.f);
  EXPECT_EQ(tail->AnchoredPosition().x, -100.f);

  // Same characters, other speaker: the portraits stay (a changed sprite would be reloaded),
  // lighting, name and bubble side change.
  left->personageImage->SetSprite("marker");
  window->ShowDialogue(Line("answer", Side::Right, Personage::Anna, Personage::James));
  EXPECT_EQ(left->personageImage->Sprite(), "marker");
  EXPECT_EQ(name->GetText(), "name_james");
  EXPECT_EQ(left->personageImage->GetColor().r, 0.5f);
  EXPECT_EQ(right->personageImage->GetColor().r, 1.f);
  EXPECT_GT(tail->GetTransform().LocalScale().x, 0.f);
  EXPECT_EQ(tail->AnchoredPosition().x, 100.f);
}

TEST_F(DialogueWindow, ASideWithNobodyIsHidden) {
  window->ShowDialogue(Line("alone", Side::Right, Personage::none, Personage::James));
  EXPECT_FALSE(Child("Body/Left")->ActiveSelf());
  EXPECT_TRUE(Child("Body/Right")->ActiveSelf());
  // The left object was switched off by the line before, so showing a personage there must also
  // switch it on again.
  window->ShowDialogue(Line("both", Side::Right, Personage::Anna, Personage::James));
  EXPECT_TRUE(Child("Body/Left")->ActiveSelf());
}

TEST_F(DialogueWindow, AWindowShownAgainRetypesTheLineFromAnEmptyLabel) {
  window->ShowDialogue(Line("abcdef", Side::Left, Personage::Anna, Personage::James));
  Seconds(0.1);
  root->SetActive(false);
  // Longer than the 0.3 s the six letters need; typing that went on while hidden would have
  // finished the line by now.
  Seconds(0.5);
  root->SetActive(true);
  // The single letter shows that the line starts over: neither the three letters typed before
  // hiding nor the full line is kept.
  EXPECT_EQ(Shown(), "a");
  Seconds(0.4);
  EXPECT_EQ(Shown(), "abcdef");
}

TEST_F(DialogueWindow, ClosingRunsTheEndActionAndHidingTurnsTheWindowOff) {
  int closed = 0;
  // The lambda refers to a local variable, which works because the action runs before
  // EpisodeComplete returns.
  window->EpisodeComplete(engine::Action<>([&] { ++closed; }));
  // No animation controller in this window: the close ends at once.
  EXPECT_EQ(closed, 1);
  window->ShowDialogue(Line("x", Side::Left, Personage::Anna, Personage::none));
  EXPECT_TRUE(Child("Body")->ActiveSelf());
  // Body and the click zone are switched off one by one; the checks below read each object's own
  // flag, so hiding only the root would not satisfy them.
  window->HideDialoge();
  EXPECT_FALSE(Child("Body")->ActiveSelf());
  EXPECT_FALSE(Child("Zone")->ActiveSelf());
}

}  // namespace
