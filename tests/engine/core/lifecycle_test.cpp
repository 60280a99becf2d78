/*
 * Pins down the order in which components are woken, started, updated and destroyed, by letting
 * probes write each callback into one shared log and comparing the whole log. Creation and
 * activation act at once, inside the call, while Destroy takes effect at the end of the next Step.
 * Tests clear the log between stages so that each comparison covers one stage. Most steps use a
 * time of 0, which runs a frame without a FixedUpdate.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {
// Shared by all probes, so their entries interleave in the true order of the calls. It outlives
// each test, which is why SetUp empties it.
std::vector<std::string> gLog;

class Probe : public Component {
 public:
  std::string id;
  // Runs after the probe has logged its own Update, so whatever it causes appears in the log
  // behind that entry.
  std::function<void(Probe&)> onUpdate;
  explicit Probe(std::string i = "p") : id(std::move(i)) {}

 protected:
  void Awake() override { gLog.push_back(id + ".Awake"); }
  void OnEnable() override { gLog.push_back(id + ".OnEnable"); }
  void Start() override { gLog.push_back(id + ".Start"); }
  void FixedUpdate() override { gLog.push_back(id + ".FixedUpdate"); }
  void Update() override {
    gLog.push_back(id + ".Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { gLog.push_back(id + ".LateUpdate"); }
  void OnDisable() override { gLog.push_back(id + ".OnDisable"); }
  void OnDestroy() override { gLog.push_back(id + ".OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { gLog.clear(); }
  Runtime rt;
};
}  // namespace

TEST_F(LifecycleTest, CallbacksRunInFrameOrder) {
  GameObject* g = GameObject::Create("a");
  g->AddComponent<Probe>("a");
  EXPECT_EQ(gLog, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  gLog.clear();
  rt.Step(0.02);  // exactly one fixed step
  EXPECT_EQ(gLog, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
  gLog.clear();
  GameObject::Destroy(g);
  EXPECT_TRUE(gLog.empty()) << "Destroy is deferred to the end of the frame";
  // A frame of no length: Update and LateUpdate still run on the object marked for destruction,
  // and its OnDisable and OnDestroy come after them.
  rt.Step(0.0);
  EXPECT_EQ(gLog, (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, ObjectsCreatedAndDestroyedDuringAFrame) {
  GameObject* spawner = GameObject::Create("spawner");
  auto* p = spawner->AddComponent<Probe>("s");
  gLog.clear();
  Ref<GameObject> spawned;
  // The Ref is empty only before the first spawn, so later frames do not make another child.
  p->onUpdate = [&](Probe&) {
    if (!spawned) {
      spawned = GameObject::Create("child");
      spawned->AddComponent<Probe>("c");
    }
  };
  rt.Step(0.0);
  // The new component woke at once but does not update in the frame that made it.
  EXPECT_EQ(gLog, (std::vector<std::string>{"s.Start", "s.Update", "c.Awake", "c.OnEnable", "s.LateUpdate"}));
  gLog.clear();
  rt.Step(0.0);
  // c.Start stands before s.Update although s is older: waiting Starts run before the Updates of
  // the frame.
  EXPECT_EQ(gLog, (std::vector<std::string>{"c.Start", "s.Update", "c.Update", "s.LateUpdate", "c.LateUpdate"}));

  // Made and destroyed in the same frame: it wakes and goes at the end, never updating.
  gLog.clear();
  p->onUpdate = [&](Probe&) {
    GameObject* tmp = GameObject::Create("tmp");
    tmp->AddComponent<Probe>("t");
    GameObject::Destroy(tmp);
  };
  rt.Step(0.0);
  EXPECT_EQ(gLog, (std::vector<std::string>{"s.Update", "t.Awake", "t.OnEnable", "c.Update", "s.LateUpdate",
                                            "c.LateUpdate", "t.OnDisable", "t.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesWhenActivated) {
  GameObject* parent = GameObject::Create("parent");
  parent->SetActive(false);
  GameObject* child = GameObject::Create("child", &parent->GetTransform());
  // Awake waits because the parent is inactive, even though the child itself was never switched
  // off.
  child->AddComponent<Probe>("c");
  EXPECT_FALSE(child->ActiveInHierarchy());
  EXPECT_TRUE(gLog.empty());
  rt.Step(0.0);
  EXPECT_TRUE(gLog.empty());
  parent->SetActive(true);
  EXPECT_EQ(gLog, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  gLog.clear();
  // Switching the parent off again disables the child but does not destroy it.
  parent->SetActive(false);
  EXPECT_EQ(gLog, (std::vector<std::string>{"c.OnDisable"}));
}

TEST_F(LifecycleTest, DisabledComponentStartsOnlyWhenEnabled) {
  GameObject* g = GameObject::Create("g");
  auto* p = g->AddComponent<Probe>("p");
  // AddComponent has already woken and enabled the probe, so this adds an OnDisable. Start had not
  // run yet and stays pending through the frame.
  p->SetEnabled(false);
  rt.Step(0.0);
  EXPECT_EQ(gLog, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.OnDisable"}));
  gLog.clear();
  p->SetEnabled(true);
  rt.Step(0.0);
  // Awake is not repeated on enabling; the pending Start runs now, ahead of the first Update.
  EXPECT_EQ(gLog, (std::vector<std::string>{"p.OnEnable", "p.Start", "p.Update", "p.LateUpdate"}));
}

TEST_F(LifecycleTest, RefReadsNullOnlyAfterTheObjectIsGone) {
  GameObject* g = GameObject::Create("g");
  auto* p = g->AddComponent<Probe>("p");
  Ref<GameObject> rg = g;
  Ref<Probe> rp = p;
  // A reference to the base type made from one to the derived type must turn null along with it.
  Ref<Component> rc = rp;
  GameObject::Destroy(g);
  EXPECT_EQ(rg.Get(), g) << "still there until the end of the frame";
  rt.Step(0.0);
  EXPECT_FALSE(rg);
  EXPECT_FALSE(rp);
  EXPECT_FALSE(rc);
  EXPECT_EQ(rp.Get(), nullptr);

  GameObject* h = GameObject::Create("h");
  GameObject* hc = GameObject::Create("hc", &h->GetTransform());
  Ref<GameObject> rhc = hc;
  // Acts inside the call, so the child's reference is checked without a Step.
  GameObject::DestroyImmediate(h);
  EXPECT_FALSE(rhc) << "children go with their parent";
}

TEST_F(LifecycleTest, DestroyingAComponentLeavesTheObject) {
  GameObject* g = GameObject::Create("g");
  auto* p = g->AddComponent<Probe>("p");
  Component::Destroy(p);
  // Destroying a component is deferred like destroying an object, so the frame has to end before
  // it is gone.
  rt.Step(0.0);
  EXPECT_EQ(g->GetComponent<Probe>(), nullptr);
  EXPECT_TRUE(Ref<GameObject>(g));
}
