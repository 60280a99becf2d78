// The Java bridge's own rules: C++ values keep their Java types, a build without a Java side
// fails every call safely, typed results are checked, and a proxy only runs handlers it has for
// the exact argument types.
#include "engine/platform/JavaBridge.h"

#include <gtest/gtest.h>

#include <thread>

#include "support/io/LogCapture.h"
#include "support/platform/FakeJavaBridge.h"

namespace {

namespace java = engine::java;
using testsupport::FakeJavaBridge;

TEST(JavaBridge, ValuesKeepTheirJavaTypes) {
  // A string literal must not become a boolean, nor a bool an int.
  const java::Args args = java::MakeArgs(true, false, 0, 7, 0.5f, "text", std::string("more"), std::string());
  std::vector<std::string> described;
  for (auto& a : args) described.push_back(FakeJavaBridge::Describe(a));
  EXPECT_EQ(described, (std::vector<std::string>{"boolean true", "boolean false", "int 0", "int 7", "float 0.5",
                                                 "String text", "String more", "String "}));
  auto object = std::make_shared<java::Object>("com.example.Thing", 4);
  auto proxy = std::make_shared<java::Proxy>("com.example.ICallback");
  auto refs = java::MakeArgs(object, proxy, std::shared_ptr<java::Object>());
  // An object reports the class it was made with and a proxy its interface, while a null object
  // has no class to report and falls back to "Object".
  EXPECT_EQ(refs[0].JavaType(), "com.example.Thing");
  EXPECT_EQ(refs[1].JavaType(), "com.example.ICallback");
  EXPECT_EQ(refs[2].JavaType(), "Object");
  EXPECT_EQ(java::MakeArgs().size(), 0u);
}

TEST(JavaBridge, WithoutAJavaSideEveryCallFailsAndIsLogged) {
  testio::LogCapture log;
  // The failures below mean something only while no bridge is installed, so the test stops here
  // otherwise.
  ASSERT_FALSE(java::Bridge::IsInstalled());
  EXPECT_EQ(java::Object::New("com.example.Thing", {}), nullptr);
  EXPECT_FALSE(java::Object::CallStatic("com.example.Thing", "Reset", {}));
  EXPECT_FALSE(java::Object::CallStatic<int32_t>("com.example.Thing", "Count", {}));
  EXPECT_FALSE(java::Object::GetStatic<std::string>("com.example.Thing", "NAME"));
  // New gives null without a bridge, so the object is built directly to reach the instance calls.
  java::Object orphan("com.example.Thing", 9);
  EXPECT_FALSE(orphan.Call("Run", {}));
  EXPECT_FALSE(orphan.Call<bool>("IsReady", {}));
  // One error for each of the six calls above, each naming the class; the typed calls add no
  // second error for their missing result.
  EXPECT_EQ(log.Count(engine::LogLevel::Error, {"com.example.Thing"}), 6);
}

TEST(JavaBridge, TypedResultsAreCheckedAgainstTheAnswer) {
  testio::LogCapture log;
  auto fake = FakeJavaBridge::Install();
  auto thing = java::Object::New("com.example.Thing", java::MakeArgs(3));
  ASSERT_NE(thing, nullptr);
  EXPECT_EQ(thing->ClassName(), "com.example.Thing");
  fake->Answer("Height", java::Value::Float(88.5f));
  fake->Answer("IsReady", java::Value::Int(1));  // not a boolean
  fake->Answer("Name", java::Value::String("plugin"));
  EXPECT_EQ(thing->Call<float>("Height", {}), 88.5f);
  // The int 1 is not converted to true. Comparing with nullopt also tells a refused result from a
  // valid answer of false.
  EXPECT_EQ(thing->Call<bool>("IsReady", {}), std::nullopt);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, {"IsReady", "int", "boolean"}), 1);
  EXPECT_EQ(thing->Call<std::string>("Name", {}), "plugin");
  // The fake finds answers by member name alone, so the static field gets what was prepared for
  // the method.
  EXPECT_EQ(java::Object::GetStatic<std::string>("com.example.Thing", "Name"), "plugin");
  fake->Fail("Run");
  EXPECT_FALSE(thing->Call("Run", {}));
  // No answer was prepared for Walk, yet an untyped call needs none: it fails only when told to,
  // as Run was.
  EXPECT_TRUE(thing->Call("Walk", {}));
  auto calls = fake->Calls();
  // New, Height, IsReady, Name, the static Name, Run and Walk make seven, so the mistyped and the
  // failed call are recorded too. The indexes below follow that order, with the field read at 4.
  ASSERT_EQ(calls.size(), 7u);
  EXPECT_EQ(calls[0].kind, "new");
  EXPECT_EQ(calls[0].args, (std::vector<std::string>{"int 3"}));
  EXPECT_EQ(calls[4].kind, "field");
  EXPECT_EQ(calls[6].member, "Walk");
}

TEST(JavaBridge, AProxyRunsOnlyHandlersItHasForTheArgumentsGiven) {
  testio::LogCapture log(engine::LogLevel::Warning);
  java::Proxy proxy("com.example.IOnEvents");
  std::vector<std::string> got;
  proxy.On("OnStart", [&] { got.push_back("start"); });
  // The template types fix both the number of arguments and the exact Java type of each, which is
  // what the refused cases below are measured against.
  proxy.On<int32_t, std::string, bool>("OnResult", [&](int32_t code, std::string text, bool ok) {
    got.push_back(std::to_string(code) + " " + text + (ok ? " ok" : " no"));
  });
  struct Case {
    const char* method;
    java::Args args;
    bool taken;
  } cases[] = {
      {"OnStart", {}, true},
      {"OnResult", java::MakeArgs(4, "done", true), true},
      {"OnStop", {}, false},                                    // a method the game lacks
      {"OnStart", java::MakeArgs(1), false},                    // too many arguments
      {"OnResult", java::MakeArgs(4, "done"), false},           // too few
      {"OnResult", java::MakeArgs(true, "done", true), false},  // a boolean where an int belongs
      {"OnResult", java::MakeArgs(4, 5, true), false},          // an int where a String belongs
  };
  for (auto& c : cases) EXPECT_EQ(proxy.Invoke(c.method, c.args), c.taken) << c.method << " " << c.args.size();
  // Only the two accepted cases leave a trace: a refused call must not run its handler at all.
  EXPECT_EQ(got, (std::vector<std::string>{"start", "4 done ok"}));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, {"com.example.IOnEvents.OnStop", "does not implement"}), 1);
  // Five cases are refused. OnStop has no handler and gets the warning above; the other four have
  // one whose arguments do not match.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, {"which its handler does not take"}), 4);
  EXPECT_TRUE(proxy.Implements("OnResult"));
  EXPECT_FALSE(proxy.Implements("OnStop"));
}

TEST(JavaBridge, TheFakeAnswersAndRaisesFromOtherThreads) {
  auto fake = FakeJavaBridge::Install();
  auto proxy = std::make_shared<java::Proxy>("com.example.IOnEvents");
  // Four threads may run the handler at the same moment, so a plain int would be a data race.
  std::atomic<int> calls{0};
  proxy.get()->On<int32_t>("OnTick", [&](int32_t n) { calls += n; });
  // Passing the proxy as a constructor argument is what makes it known to the fake, which then
  // finds it by interface name when an event is raised.
  auto thing = java::Object::New("com.example.Thing", java::MakeArgs(proxy));
  ASSERT_EQ(fake->Proxy("com.example.IOnEvents"), proxy);
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i)
    threads.emplace_back([&] {
      for (int k = 0; k < 100; ++k) fake->Raise("com.example.IOnEvents", "OnTick", java::MakeArgs(1));
      // Answers are written here while the main thread is calling Count, so the fake's table is
      // read and changed at once.
      fake->Answer("Count", java::Value::Int(7));
    });
  // The results are ignored because no thread may have set the answer yet; the value is checked
  // only after the join.
  for (int k = 0; k < 100; ++k) thing->Call<int32_t>("Count", {});
  // The threads use the fake and the counter by reference, and the total of 4 x 100 ticks of 1 is
  // certain only once all have ended.
  for (auto& t : threads) t.join();
  EXPECT_EQ(calls, 400);
  EXPECT_EQ(thing->Call<int32_t>("Count", {}), 7);
  EXPECT_FALSE(fake->Raise("com.example.IOther", "OnTick", java::MakeArgs(1)));
}

}  // namespace
