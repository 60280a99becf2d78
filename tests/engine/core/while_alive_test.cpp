// engine::WhileAlive: a stored callback that runs a component's method only while the component
// lives, with the method's own arguments or with values bound when it was made.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

namespace {

std::vector<std::string> gCalls;  // outside the component, so that calls after its end would show

// Holds a method that Counter only inherits, so taking its address through Counter gives a pointer
// to a member of Base.
class Base : public engine::Component {
 public:
  void Ping() { gCalls.push_back("ping"); }
};

class Counter : public Base {
 public:
  void Add(int n) { gCalls.push_back("add " + std::to_string(n)); }
  void Name(const std::string& s, bool loud) { gCalls.push_back(loud ? s + "!" : s); }
  // Returns a value so that the tests can store it where a void callback is expected.
  bool Check(int n) {
    gCalls.push_back("check " + std::to_string(n));
    return n > 0;
  }
};

// The runtime is a member and so exists before SetUp creates the component; each test gets a new
// pair.
class WhileAliveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The list is global and outlives a test, so entries of an earlier one must be cleared.
    gCalls.clear();
    counter = engine::GameObject::Create("c")->AddComponent<Counter>();
  }
  engine::Runtime rt;
  Counter* counter = nullptr;
};

TEST_F(WhileAliveTest, CallbacksRunWhileTheComponentLivesAndNotAfter) {
  std::function<void()> ping = engine::WhileAlive(counter, &Counter::Ping);  // a base class's method
  std::function<void(int)> add = engine::WhileAlive(counter, &Counter::Add);
  std::function<void(const std::string&, bool)> name = engine::WhileAlive(counter, &Counter::Name);
  std::function<void()> addSeven = engine::WhileAlive(counter, &Counter::Add, 7);
  // The bound text is a char literal while Name takes a std::string, so it has to be converted by
  // the time the call is made.
  std::function<void()> shout = engine::WhileAlive(counter, &Counter::Name, "go", true);
  std::function<void(int)> check = engine::WhileAlive(counter, &Counter::Check);  // the result is dropped
  ping();
  add(2);
  name("x", false);
  addSeven();
  shout();
  check(-1);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"ping", "add 2", "x", "add 7", "go!", "check -1"}));

  engine::GameObject::DestroyImmediate(counter->GetGameObject());
  // Cleared after the destruction, so whatever is recorded from here on comes from a callback that
  // ran too late.
  gCalls.clear();
  ping();
  add(3);
  name("y", true);
  addSeven();
  shout();
  // The argument 1 differs from the earlier -1 but must make no difference: Check is not entered
  // at all.
  check(1);
  EXPECT_TRUE(gCalls.empty()) << "every callback outlived its component and did nothing";
}

TEST_F(WhileAliveTest, AnEventKeepsCallingOnlyTheLiveSubscriber) {
  auto* other = engine::GameObject::Create("d")->AddComponent<Counter>();
  engine::Event<int> changed;
  // The Action wraps a plain callable here and is not made by Bind, so skipping the dead component
  // is up to WhileAlive.
  changed.Add(engine::Action<int>(engine::WhileAlive(counter, &Counter::Add)));
  changed.Add(engine::Action<int>(engine::WhileAlive(other, &Counter::Check)));
  changed.Invoke(1);
  engine::GameObject::DestroyImmediate(counter->GetGameObject());
  changed.Invoke(2);
  // Both subscribers see 1, and only the second sees 2; a dead subscriber does not stop the ones
  // after it.
  EXPECT_EQ(gCalls, (std::vector<std::string>{"add 1", "check 1", "check 2"}));
}

}  // namespace
