/*
 * Plays the Java side for a test. The four ways into the bridge (New, Call, CallStatic, GetStatic)
 * all end in Respond, which records the call, keeps any proxy among the arguments and then picks a
 * failure, a scripted answer or a default. The test sets this up through Answer and Fail, reads it
 * back through Calls and CallsOf, and plays Java calling back through Raise. One mutex guards the
 * shared state, so the game and the test may use the fake from different threads.
 */
#include "support/platform/FakeJavaBridge.h"

#include <sstream>

namespace testsupport {

namespace java = engine::java;

std::shared_ptr<FakeJavaBridge> FakeJavaBridge::Install() {
  auto fake = std::make_shared<FakeJavaBridge>();
  // Handle 0 stays apart from the handles Respond gives out, which count up from 1.
  fake->Answer("currentActivity", java::Value::Of(std::make_shared<java::Object>("android.app.Activity", 0)));
  java::Bridge::Install(fake);
  return fake;
}

void FakeJavaBridge::Answer(const std::string& member, java::Value value) {
  std::lock_guard lock(mutex_);
  answers_[member] = std::move(value);
}

void FakeJavaBridge::Fail(const std::string& memberOrClass) {
  std::lock_guard lock(mutex_);
  failing_.insert(memberOrClass);
}

std::vector<FakeJavaBridge::Record> FakeJavaBridge::Calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

std::vector<FakeJavaBridge::Record> FakeJavaBridge::CallsOf(const std::string& memberOrClass) const {
  std::vector<Record> out;
  // Calls() takes the lock and returns a copy, so this method must not hold the mutex itself: it
  // is not recursive. A creation has an empty member and is matched by its class instead.
  for (auto& c : Calls())
    if (c.kind == "new" ? c.className == memberOrClass : c.member == memberOrClass) out.push_back(c);
  return out;
}

// Forgets the record only: answers, failures and kept proxies stay in force.
void FakeJavaBridge::ClearCalls() {
  std::lock_guard lock(mutex_);
  calls_.clear();
}

std::shared_ptr<java::Proxy> FakeJavaBridge::Proxy(const std::string& interfaceName) const {
  std::lock_guard lock(mutex_);
  // Searched from the newest back, so a callback registered again replaces the earlier one.
  for (auto it = proxies_.rbegin(); it != proxies_.rend(); ++it)
    if ((*it)->InterfaceName() == interfaceName) return *it;
  return nullptr;
}

bool FakeJavaBridge::Raise(const std::string& interfaceName, const std::string& method, const java::Args& args) const {
  // Proxy() has released the lock by the time it returns, so the invoked callback may call into
  // this bridge again without a deadlock. The shared pointer keeps the proxy alive meanwhile.
  auto p = Proxy(interfaceName);
  return p && p->Invoke(method, args);
}

std::string FakeJavaBridge::Describe(const java::Value& v) {
  std::ostringstream s;
  switch (v.GetType()) {
    case java::Type::Boolean:
      s << "boolean " << (v.AsBoolean() ? "true" : "false");
      break;
    case java::Type::Int:
      s << "int " << v.AsInt();
      break;
    case java::Type::Float:
      s << "float " << v.AsFloat();
      break;
    case java::Type::String:
      s << "String " << v.AsString();
      break;
    case java::Type::Proxy:
      s << "proxy " << v.JavaType();
      break;
    default:
      s << v.JavaType();
      break;
  }
  return s.str();
}

std::optional<java::Value> FakeJavaBridge::Respond(const std::string& kind, const std::string& className,
                                                   const std::string& member, java::Type result,
                                                   const java::Args& args) {
  // Held to the end, since the handle counter, the answers and the failures are read or changed
  // below as well.
  std::lock_guard lock(mutex_);
  Record c{kind, className, member, {}};
  for (auto& a : args) {
    c.args.push_back(Describe(a));
    // Java keeps what it is handed, as the plugin keeps its callback objects.
    if (a.GetType() == java::Type::Proxy && a.AsProxy()) proxies_.push_back(a.AsProxy());
  }
  // Recorded before the failure check, so a call made to fail still shows up in Calls().
  calls_.push_back(std::move(c));
  // A failure wins over an answer for the same name. Creations fail by class and the rest by
  // member, so Fail("show") hits that method on whichever class it is called.
  if (failing_.count(kind == "new" ? className : member)) return std::nullopt;
  // A creation does not look at the answers: it yields a new object with its own handle.
  if (kind == "new") return java::Value::Of(std::make_shared<java::Object>(className, nextHandle_++));
  if (auto it = answers_.find(member); it != answers_.end()) return it->second;
  switch (result) {
    case java::Type::Void:
      return java::Value();
    case java::Type::Boolean:
      return java::Value::Boolean(false);
    case java::Type::Int:
      return java::Value::Int(0);
    case java::Type::Float:
      return java::Value::Float(0);
    case java::Type::String:
      return java::Value::String("");
    default:
      // The requested type names no class, so the object takes the class of the owner it was asked
      // from.
      return java::Value::Of(std::make_shared<java::Object>(className, nextHandle_++));
  }
}

std::shared_ptr<java::Object> FakeJavaBridge::New(const std::string& className, const java::Args& args) {
  auto v = Respond("new", className, "", java::Type::Object, args);
  // A failed creation has no value and comes out as null.
  return v ? v->AsObject() : nullptr;
}

std::optional<java::Value> FakeJavaBridge::Call(const java::Object& target, const std::string& method,
                                                java::Type result, const java::Args& args) {
  return Respond("call", target.ClassName(), method, result, args);
}

std::optional<java::Value> FakeJavaBridge::CallStatic(const std::string& className, const std::string& method,
                                                      java::Type result, const java::Args& args) {
  return Respond("static", className, method, result, args);
}

std::optional<java::Value> FakeJavaBridge::GetStatic(const std::string& className, const std::string& field,
                                                     java::Type type) {
  return Respond("field", className, field, type, {});
}

}  // namespace testsupport
