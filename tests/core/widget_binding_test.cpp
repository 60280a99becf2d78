// The declarative widget binding: paths read from template values with their table defaults,
// found by the screens' rules, one log line per path given but not found, button handlers that
// die with their component.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/WidgetBinding.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "support/io/LogCapture.h"

namespace {

using engine::Json;

// Exercises a table that ties JSON keys to component members and button handlers. Each component
// type has one static table and each instance its own WidgetBinding: Read takes paths from the
// values over the table's defaults, and Resolve looks the paths up below the host and fills the
// members or hooks up the buttons. The tests build a small object tree, run the two steps and
// check members, log lines and presses. This counter is global because the component it belongs to
// is destroyed in one test.
int gOkCalls = 0;  // counted outside the component, so that calls after its end are seen

class Panel : public engine::Component {
 public:
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};

  // Weak references filled by Resolve; they stay empty when a path is empty or leads nowhere.
  engine::Ref<engine::GameObject> self, box;
  engine::Ref<engine::Text> title;
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Text> required;
  engine::Ref<engine::GameObject> sibling;
  std::vector<engine::Ref<engine::Text>> rows;
  int ok = 0, choices = 0;
  std::vector<bool> chosen;

  void Ok() {
    ++ok;
    ++gOkCalls;
  }
  void Choose(bool yes) { chosen.push_back(yes); }
};

// An entry names the key, the member to fill, a default path and flags. Keys without a default,
// such as icon, stay empty without a log line unless they are marked Required. The yes and no
// buttons share one method and differ only in the fixed argument passed to it.
const Menu::WidgetTable Panel::kWidgets{
    "Panel",
    {
        {"self", &Panel::self},
        {"box", &Panel::box, "Box"},
        {"title", &Panel::title, "Box/Title"},
        {"icon", &Panel::icon},
        {"required", &Panel::required, "", Menu::WidgetFlags::Required},
        {"sibling", &Panel::sibling, "Other", Menu::WidgetFlags::Relative},
        {"rows", &Panel::rows},
        Menu::OnClick("okButton", &Panel::Ok, "Box/Ok"),
        Menu::OnClick("yesButton", &Panel::Choose, "Box/Yes", true),
        Menu::OnClick("noButton", &Panel::Choose, "Box/No", false),
    }};

// A component of another type that wrongly resolves Panel's table.
class Stranger : public engine::Component {};

// The rarer options: slots kept in a list, a button named apart from its object, a component
// that may be absent, a path from a scene root.
class Options : public engine::Component {
 public:
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};

  std::vector<engine::Ref<engine::Text>> slots;
  engine::Ref<engine::GameObject> up;
  engine::Ref<engine::Button> maybeButton;
  engine::Ref<engine::GameObject> elsewhere;
  int ups = 0;
  void Up() { ++ups; }
};

// The upButton entry has no default path of its own and borrows the one of upBtn. The dot makes
// maybeButton look on the host itself, which has no button, so IfPresent is what keeps the log
// quiet.
const Menu::WidgetTable Options::kWidgets{
    "Options",
    {
        {"slots", &Options::slots, "", Menu::WidgetFlags::KeepSlots},
        {"upBtn", &Options::up, "Box/Ok"},
        Menu::OnClick("upButton", &Options::Up).Or("upBtn"),
        {"maybeButton", &Options::maybeButton, ".", Menu::WidgetFlags::IfPresent},
        {"elsewhere", &Options::elsewhere, "", Menu::WidgetFlags::SceneRoot},
    }};

class WidgetBindingTest : public ::testing::Test {
 protected:
  // Host and Other are siblings under Root. Below Host, Box holds Title, Plain, three buttons and
  // two text rows; Plain has neither text nor button, for the cases where the object exists but
  // the component does not.
  void SetUp() override {
    root = engine::GameObject::Create("Root");
    host = engine::GameObject::Create("Host", &root->GetTransform());
    other = engine::GameObject::Create("Other", &root->GetTransform());
    auto* box = engine::GameObject::Create("Box", &host->GetTransform());
    engine::GameObject::Create("Title", &box->GetTransform())->AddComponent<engine::Text>();
    engine::GameObject::Create("Plain", &box->GetTransform());
    for (const char* name : {"Ok", "Yes", "No"})
      engine::GameObject::Create(name, &box->GetTransform())->AddComponent<engine::Button>();
    for (const char* name : {"Row0", "Row1"})
      engine::GameObject::Create(name, &box->GetTransform())->AddComponent<engine::Text>();
    panel = host->AddComponent<Panel>();
  }
  // Gives null for a missing object as well as for one without a text, whereas ButtonAt requires
  // the path to exist.
  engine::Text* TextAt(const std::string& path) {
    auto* t = host->GetTransform().Find(path);
    return t ? t->GetGameObject()->GetComponent<engine::Text>() : nullptr;
  }
  engine::Button* ButtonAt(const std::string& path) {
    return host->GetTransform().Find(path)->GetGameObject()->GetComponent<engine::Button>();
  }

  // Created together with the fixture, so it is there before SetUp makes the first object.
  engine::Runtime rt;
  engine::GameObject *root = nullptr, *host = nullptr, *other = nullptr;
  Panel* panel = nullptr;
};

TEST_F(WidgetBindingTest, PathsFollowTheScreensRules) {
  struct Case {
    const char* what;
    Json values;
    bool self, box, title, icon;
    int lines;  // log lines of paths given but not found
  };
  const std::vector<Case> cases{
      {"defaults of the table", Json::object(), false, true, true, false, 0},
      {"\".\" is the component's own object", {{"self", "."}}, true, true, true, false, 0},
      {"an empty path is no object and no line", {{"box", ""}, {"title", ""}}, false, false, false, false, 0},
      {"a path below the object", {{"title", "Box/Row0"}}, false, true, true, false, 0},
      {"a path that is not there", {{"title", "Box/Nothing"}}, false, true, false, false, 1},
      {"an object without the component", {{"title", "Box/Plain"}, {"icon", "Box/Title"}}, false, true, false, false, 2},
      {"only below the own object", {{"box", "Other"}}, false, false, true, false, 1},
  };
  for (const auto& c : cases) {
    testio::GameLogCapture log;
    // One panel serves all the rows, so Read and Resolve must also clear what an earlier row
    // found: self is set in the second row and has to be empty again in the third.
    panel->widgets_.Read(c.values);
    panel->widgets_.Resolve(*panel);
    EXPECT_EQ(panel->self.Get() == host, c.self) << c.what;
    EXPECT_EQ(static_cast<bool>(panel->box), c.box) << c.what;
    EXPECT_EQ(static_cast<bool>(panel->title), c.title) << c.what;
    EXPECT_EQ(static_cast<bool>(panel->icon), c.icon) << c.what;
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, {"Panel on 'Host'"}), c.lines + 1)
        << c.what << ": the lines of its paths and the one of the required key";
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, {"required has no path"}), 1) << c.what;
  }
}

TEST_F(WidgetBindingTest, AMissingPathIsOneLineNamingComponentKeyAndPath) {
  testio::GameLogCapture log;
  // Giving required a valid path removes its usual line, which leaves two: one for an object that
  // is not there and one for an object without an image.
  panel->widgets_.Read({{"title", "Box/Gone"}, {"icon", "Box/Title"}, {"required", "Box/Title"}});
  panel->widgets_.Resolve(*panel);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, {"Panel", "'Host'", "title", "\"Box/Gone\"", "not found"}), 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, {"Panel", "icon", "\"Box/Title\"", "has no engine::Image"}), 1);
  EXPECT_TRUE(panel->required);
}

TEST_F(WidgetBindingTest, ASiblingIsFoundOnlyByARelativeEntry) {
  // Nothing is read first, so the table's defaults apply. Other lies beside the host, where an
  // entry without the Relative flag does not look, as the box case of the path test shows.
  panel->widgets_.Resolve(*panel);
  EXPECT_EQ(panel->sibling.Get(), other) << "a relative entry looks below the ancestors too";
  EXPECT_EQ(panel->widgets_.Path("sibling"), "Other");
}

TEST_F(WidgetBindingTest, AListKeepsTheFoundOnesInOrder) {
  testio::GameLogCapture log;
  // The order comes from the list of paths, not from the tree, so Row1 precedes Row0. The two
  // paths between them are dropped, each with its own line.
  panel->widgets_.Read({{"rows", {"Box/Row1", "Box/Missing", "Box/Plain", "Box/Row0"}}});
  panel->widgets_.Resolve(*panel);
  ASSERT_EQ(panel->rows.size(), 2u);
  EXPECT_EQ(panel->rows[0].Get(), TextAt("Box/Row1"));
  EXPECT_EQ(panel->rows[1].Get(), TextAt("Box/Row0"));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, {"rows \"Box/Missing\""}), 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, {"rows \"Box/Plain\" has no engine::Text"}), 1);

  // A second resolve starts the list afresh; the new template's list replaces the old one.
  panel->widgets_.Read({{"rows", {"Box/Row0"}}});
  panel->widgets_.Resolve(*panel);
  ASSERT_EQ(panel->rows.size(), 1u);
  EXPECT_EQ(panel->widgets_.Paths("rows"), std::vector<std::string>{"Box/Row0"});
}

TEST_F(WidgetBindingTest, ButtonsCallTheirMethodsOnceEvenWhenResolvedAgain) {
  panel->widgets_.Resolve(*panel);
  panel->widgets_.ResolveOnce(*panel);  // already resolved: nothing happens
  panel->widgets_.Resolve(*panel);      // again: the handlers replace the earlier ones
  ButtonAt("Box/Ok")->Press();
  ButtonAt("Box/No")->Press();
  ButtonAt("Box/Yes")->Press();
  // Each button is pressed once after two full resolves; handlers that piled up would make this 2.
  EXPECT_EQ(panel->ok, 1);
  EXPECT_EQ(panel->chosen, (std::vector<bool>{false, true}));

  // A template that moves the button: the old one no longer calls.
  panel->widgets_.Read({{"okButton", "Box/Yes"}});
  panel->widgets_.Resolve(*panel);
  ButtonAt("Box/Ok")->Press();
  EXPECT_EQ(panel->ok, 1);
  ButtonAt("Box/Yes")->Press();
  EXPECT_EQ(panel->ok, 2);
}

TEST_F(WidgetBindingTest, AButtonOutlivingItsComponentCallsNothing) {
  // Other tests press the same button, so the count starts from zero here.
  gOkCalls = 0;
  panel->widgets_.Resolve(*panel);
  engine::Button* ok = ButtonAt("Box/Ok");
  ok->onClick.Add(engine::Action<>([] {}));  // someone else's handler stays
  ok->Press();
  EXPECT_EQ(gOkCalls, 1);
  // Only the component goes; its object and the button below it live on, so the pointer ok stays
  // valid.
  engine::Component::DestroyImmediate(panel);
  EXPECT_EQ(ok->onClick.Count(), 1u) << "the binding took its handler off the button";
  ok->Press();
  EXPECT_EQ(gOkCalls, 1);
}

TEST_F(WidgetBindingTest, AnAbsentKeyKeepsTheTableDefaultAndASetPathOverrides) {
  panel->widgets_.Read({{"box", "Box/Plain"}});
  EXPECT_EQ(panel->widgets_.Path("title"), "Box/Title");
  EXPECT_EQ(panel->widgets_.Path("box"), "Box/Plain");
  panel->widgets_.Read(Json::object());
  EXPECT_EQ(panel->widgets_.Path("box"), "Box") << "each read starts from the table";
  panel->widgets_.SetPath("title", "Box/Row1");
  EXPECT_FALSE(panel->widgets_.Resolved());
  // No resolve has run in this test yet, so ResolveOnce does the full work and picks up the path
  // just set.
  panel->widgets_.ResolveOnce(*panel);
  EXPECT_EQ(panel->title.Get(), TextAt("Box/Row1"));
  EXPECT_EQ(panel->widgets_.Path("unknown"), "");
}

TEST_F(WidgetBindingTest, AMistypedPathKeepsTheDefaultWithTheReadersLine) {
  testio::GameLogCapture log;
  // A number stands where a path is expected, and a single text where a list is. Each costs one
  // line, and rows has no default to fall back on, so it stays empty. Without a Resolve the line
  // for required does not appear.
  panel->widgets_.Read({{"title", 3}, {"rows", "Box/Row0"}});
  EXPECT_EQ(panel->widgets_.Path("title"), "Box/Title");
  EXPECT_TRUE(panel->widgets_.Paths("rows").empty());
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, {"Panel"}), 2);
}

TEST_F(WidgetBindingTest, RarerOptions) {
  // Created without a parent, which makes it a scene root outside the host's tree.
  engine::GameObject::Create("Elsewhere");
  auto* options = host->AddComponent<Options>();
  testio::GameLogCapture log;
  options->widgets_.Read({{"slots", {"Box/Row0", "Box/Gone", "", "Box/Plain", "Box/Row1"}}, {"elsewhere", "Elsewhere"}});
  options->widgets_.Resolve(*options);
  // Kept slots: a path not found, an empty one and an object without the text hold their places.
  ASSERT_EQ(options->slots.size(), 5u);
  EXPECT_EQ(options->slots[0].Get(), TextAt("Box/Row0"));
  EXPECT_FALSE(options->slots[1] || options->slots[2] || options->slots[3]);
  EXPECT_EQ(options->slots[4].Get(), TextAt("Box/Row1"));
  EXPECT_TRUE(options->elsewhere) << "not below the object, but a scene root";
  EXPECT_FALSE(options->maybeButton);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2) << "the slot not found and the one without a text; the host "
                                                        "without a button is no line";
  // Without its own key the button is the one at upBtn's path.
  ButtonAt("Box/Ok")->Press();
  EXPECT_EQ(options->ups, 1);
  // Both keys now have a path of their own, so the fallback to upBtn must no longer apply and
  // Box/No becomes the button.
  options->widgets_.Read({{"upBtn", "Box/Yes"}, {"upButton", "Box/No"}});
  options->widgets_.Resolve(*options);
  ButtonAt("Box/Yes")->Press();
  EXPECT_EQ(options->ups, 1) << "its own key wins";
  ButtonAt("Box/No")->Press();
  EXPECT_EQ(options->ups, 2);
}

TEST_F(WidgetBindingTest, ATableResolvedForAnotherComponentTypeIsAProgrammingError) {
  auto* stranger = host->AddComponent<Stranger>();
  // The entries point to members of Panel. Applied to another type they would write into memory
  // that is not a Panel, so the binding checks the type and throws.
  Menu::WidgetBinding binding(Panel::kWidgets);
  EXPECT_THROW(binding.Resolve(*stranger), std::logic_error);
}

}  // namespace
