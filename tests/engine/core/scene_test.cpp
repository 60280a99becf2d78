/*
 * Covers how scenes are loaded and how object trees are built from template files. A scene is a
 * builder function registered under a name, and an asynchronous load replaces the active scene
 * during a later Step, keeping only the roots marked to persist. Templates are read below an
 * assets root that is shared by the whole process, so each template test points it at its own
 * folder and sets it back at the end. Counters of Awake and OnDestroy calls show which objects
 * really came and went.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "support/io/LogCapture.h"
#include "support/io/TempDir.h"

using namespace engine;

namespace {
// Global because the builders create the counting components out of the test's reach; the fixture
// sets both to zero before each test.
int gAwakes = 0;
int gDestroys = 0;
class Counter : public Component {
 protected:
  void Awake() override { ++gAwakes; }
  void OnDestroy() override { ++gDestroys; }
};

struct SceneTest : ::testing::Test {
  Runtime rt;
  void SetUp() override {
    gAwakes = gDestroys = 0;
    // The position in this list is the scene's index: Loader is 0, Menu 1 and Race 2. The tests
    // load by either index or name.
    rt.Scenes().SetBuildList({"Loader", "Menu", "Race"});
    rt.Scenes().RegisterBuilder("Loader", [] { GameObject::Create("LoaderRoot")->AddComponent<Counter>(); });
    rt.Scenes().RegisterBuilder("Menu", [] { GameObject::Create("MenuRoot")->AddComponent<Counter>(); });
    rt.Scenes().RegisterBuilder("Race", [] { GameObject::Create("RaceRoot"); });
  }
};
}  // namespace

TEST_F(SceneTest, PersistentObjectsSurviveALoadAndOthersDoNot) {
  rt.Scenes().LoadSceneImmediate(0);
  GameObject* keep = GameObject::Create("Core");
  keep->SetTag("Initgame");
  GameObject* keepChild = GameObject::Create("Child", &keep->GetTransform());
  // Called on the child, yet the tag lookup further down finds the parent, which has moved to the
  // persistent scene.
  GameObject::DontDestroyOnLoad(keepChild);  // keeps the whole root
  Ref<GameObject> loaderRoot = GameObject::Find("LoaderRoot");
  ASSERT_TRUE(loaderRoot);

  auto op = rt.Scenes().LoadSceneAsync("Menu");
  // The request alone changes nothing; the swap happens in the Step that follows.
  EXPECT_FALSE(op->isDone);
  rt.Step(0.0);
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.f);
  EXPECT_EQ(rt.Scenes().ActiveSceneIndex(), 1);
  EXPECT_FALSE(loaderRoot);
  // Only LoaderRoot's counter was destroyed: MenuRoot has one too, but it is new and alive.
  EXPECT_EQ(gDestroys, 1);
  EXPECT_EQ(GameObject::FindWithTag("Initgame"), keep);
  EXPECT_NE(GameObject::Find("MenuRoot"), nullptr);
  EXPECT_EQ(keep->GetScene(), &rt.Scenes().PersistentScene());
}

TEST_F(SceneTest, ActivationCanBeHeldAt90Percent) {
  rt.Scenes().LoadSceneImmediate(0);
  auto op = rt.Scenes().LoadSceneAsync(2);
  op->allowSceneActivation = false;
  // Three frames are more than the load needs, so it is the flag that holds progress at 0.9 and
  // leaves scene 0 active.
  rt.RunFrames(3, 0.1);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_EQ(rt.Scenes().ActiveSceneIndex(), 0);
  op->allowSceneActivation = true;
  rt.Step(0.1);
  EXPECT_EQ(rt.Scenes().ActiveSceneIndex(), 2);
}

TEST_F(SceneTest, LoadResetsTimeScaleAndRejectsUnknownScenes) {
  // A game paused at scale 0 would otherwise carry its pause into the next scene.
  Time::SetTimeScale(0);
  rt.Scenes().LoadSceneImmediate(1);
  EXPECT_FLOAT_EQ(Time::TimeScale(), 1.f);
  // Index 7 is outside the list of three. The caller still gets an operation, already done, so
  // code that waits on it does not hang, and the active scene stays 1.
  auto bad = rt.Scenes().LoadSceneAsync(7);
  EXPECT_TRUE(bad->isDone);
  rt.Step(0.0);
  EXPECT_EQ(rt.Scenes().ActiveSceneIndex(), 1);
}

TEST_F(SceneTest, FindSkipsInactiveObjectsAndFindsAllTagged) {
  GameObject* a = GameObject::Create("a");
  a->SetTag("Map");
  GameObject* b = GameObject::Create("b", &a->GetTransform());
  b->SetTag("Map");
  GameObject* c = GameObject::Create("c");
  c->SetTag("Map");
  c->SetActive(false);
  // The child b is found as well as the root a, in that order, while the inactive c is left out.
  EXPECT_EQ(GameObject::FindObjectsWithTag("Map"), (std::vector<GameObject*>{a, b}));
  EXPECT_EQ(GameObject::Find("c"), nullptr);
}

// ------------------------------------------------------------ templates

namespace {
// Stands for a component that a template file sets up: the label comes from the file's values, and
// the button is looked up by path when the component wakes.
struct Wired : Component {
  std::string label;
  Ref<GameObject> button;
  bool childAwakeBeforeMe = false;
  void Configure(const Json& v) override { label = v.value("label", ""); }
  void Awake() override {
    // The whole tree is built before anyone wakes, so a path inside it always resolves.
    if (Transform* t = GetTransform().Find("Panel/Ok")) button = t->GetGameObject();
  }
};
}  // namespace

TEST(TemplatesTest, InstantiateBuildsTheWholeTreeThenWakes) {
  Runtime rt;
  // The macro must be a string literal, as it is joined to the folder name when compiled.
  Templates::SetAssetsRoot(RACING_TEST_DIR "/fixtures");
  Templates::RegisterComponent<Wired>("Wired");
  GameObject* g = Templates::Instantiate("test/dialog");
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->Name(), "Dialog(Clone)");
  auto* w = g->GetComponent<Wired>();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->label, "hello");
  ASSERT_TRUE(w->button);
  EXPECT_EQ(w->button->Name(), "Ok");
  EXPECT_EQ(g->Layer(), 5);
  Transform* panel = g->GetTransform().Find("Panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_FALSE(panel->Find("Hidden")->GetGameObject()->ActiveSelf());
  EXPECT_FLOAT_EQ(panel->LocalPosition().x, 10.f);

  // Instantiates from a live object instead of a file: the copy takes the children along and gets
  // the same "(Clone)" ending.
  GameObject* copy = Templates::Instantiate(g->GetTransform().Find("Panel")->GetGameObject());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Name(), "Panel(Clone)");
  EXPECT_NE(copy->GetTransform().Find("Ok"), nullptr);
  Templates::SetAssetsRoot(RACING_ASSETS_DIR);
}

TEST(TemplatesTest, MissingOrUnsafePathsGiveNull) {
  Runtime rt;
  Templates::SetAssetsRoot(RACING_TEST_DIR "/fixtures");
  EXPECT_EQ(Templates::Instantiate("test/nothing-here"), nullptr);
  EXPECT_EQ(Templates::Instantiate("../../etc/passwd"), nullptr);
  // An absolute path is refused with an empty path, so it never replaces the assets root.
  EXPECT_EQ(Templates::AssetPath("/etc/passwd"), std::filesystem::path());
  Templates::SetAssetsRoot(RACING_ASSETS_DIR);
}

// A package file nested past the reader's cap (a damaged or hostile install) used to overflow the
// stack; it reads as a file that is not JSON: a log line naming it, and no document.
TEST(TemplatesTest, AFileNestedTooDeepIsNoDocument) {
  testio::TempDir dir;
  std::filesystem::create_directories(dir.Path() / "cars");
  // 100000 brackets deep against 200 in the other file, so the two lie on either side of the cap.
  // Each stream is a temporary that closes at the end of its statement, so the files are complete
  // before they are read.
  std::ofstream(dir.Path() / "cars" / "deep.json") << std::string(100000, '[') << std::string(100000, ']');
  std::ofstream(dir.Path() / "cars" / "fine.json") << std::string(200, '[') << std::string(200, ']');
  Templates::SetAssetsRoot(dir.Path());
  testio::LogCapture log;
  EXPECT_EQ(Templates::LoadJson("cars/deep.json"), nullptr);
  // Exactly one error line that holds both the file's name and the reason.
  EXPECT_EQ(log.Count(LogLevel::Error, {"cars/deep.json", "not valid JSON"}), 1);
  EXPECT_NE(Templates::LoadJson("cars/fine.json"), nullptr) << "nesting within the cap reads";
  Templates::SetAssetsRoot(RACING_ASSETS_DIR);
}
