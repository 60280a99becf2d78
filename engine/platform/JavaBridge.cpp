/*
 * Routes the game's Java calls to the installed Bridge and Java's calls back to the game's
 * handlers. Object's methods fetch Bridge::Current() for each call and turn an empty answer into a
 * log line and a null or false result. With nothing installed they reach AbsentBridge, which fails
 * them all, so callers need no separate check. In the other direction, Proxy::Invoke finds the
 * handler by method name and drops calls that do not fit.
 */
#include "engine/platform/JavaBridge.h"

#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"

namespace engine::java {

namespace {

const char* TypeName(Type t) {
  switch (t) {
    case Type::Void:
      return "void";
    case Type::Boolean:
      return "boolean";
    case Type::Int:
      return "int";
    case Type::Float:
      return "float";
    case Type::String:
      return "String";
    case Type::Object:
      return "Object";
    case Type::Proxy:
      return "proxy";
  }
  // Reached just by a value outside the enum; leaving out a default case lets the compiler warn
  // when a new Type has no name here.
  return "?";
}

/// Where no Java side exists: nothing can be made or called.
class AbsentBridge : public Bridge {
 public:
  std::shared_ptr<Object> New(const std::string&, const Args&) override { return nullptr; }
  std::optional<Value> Call(const Object&, const std::string&, Type, const Args&) override { return std::nullopt; }
  std::optional<Value> CallStatic(const std::string&, const std::string&, Type, const Args&) override {
    return std::nullopt;
  }
  std::optional<Value> GetStatic(const std::string&, const std::string&, Type) override { return std::nullopt; }
};

// Installed once at start (or by a test before it runs); read by the main thread's calls.
std::mutex gMutex;
std::shared_ptr<Bridge>& Installed() {
  static std::shared_ptr<Bridge> bridge;
  return bridge;
}

[[maybe_unused]] const bool kStaticsReset = Statics::OnReset([] { Bridge::Install(nullptr); });

}  // namespace

Value Value::Boolean(bool v) {
  // A new Value is Void with every field at its default, and each factory sets the tag and one
  // field. Reading the wrong field therefore gives a default, as Int(5).AsFloat() gives 0, which
  // is why Unbox compares the tag first.
  Value x;
  x.type_ = Type::Boolean;
  x.b_ = v;
  return x;
}
Value Value::Int(int32_t v) {
  Value x;
  x.type_ = Type::Int;
  x.i_ = v;
  return x;
}
Value Value::Float(float v) {
  Value x;
  x.type_ = Type::Float;
  x.f_ = v;
  return x;
}
Value Value::String(std::string v) {
  Value x;
  x.type_ = Type::String;
  x.s_ = std::move(v);
  return x;
}
Value Value::Of(std::shared_ptr<Object> object) {
  Value x;
  x.type_ = Type::Object;
  x.object_ = std::move(object);
  return x;
}
Value Value::Of(std::shared_ptr<Proxy> proxy) {
  Value x;
  x.type_ = Type::Proxy;
  x.proxy_ = std::move(proxy);
  return x;
}

std::string Value::JavaType() const {
  // A null object keeps the tag Object and falls through to the plain type name.
  if (type_ == Type::Object && object_) return object_->ClassName();
  if (type_ == Type::Proxy && proxy_) return proxy_->InterfaceName();
  return TypeName(type_);
}

void Bridge::Install(std::shared_ptr<Bridge> bridge) {
  std::lock_guard lock(gMutex);
  // If this drops the last owner of the old bridge, its destructor runs with the lock held, so it
  // must not call Install, IsInstalled or Current.
  Installed() = std::move(bridge);
}

bool Bridge::IsInstalled() {
  std::lock_guard lock(gMutex);
  return Installed() != nullptr;
}

Bridge& Bridge::Current() {
  static AbsentBridge absent;
  std::lock_guard lock(gMutex);
  auto& b = Installed();
  // The reference outlives the lock and owns nothing, so a bridge must not be replaced while a
  // call through it may still be running.
  return b ? *b : absent;
}

std::shared_ptr<Object> Object::New(const std::string& className, const Args& args) {
  auto o = Bridge::Current().New(className, args);
  if (!o) Log::Error("java: cannot create an object of ", className, " (", args.size(), " arguments)");
  return o;
}

bool Object::Call(const std::string& method, const Args& args) const {
  // Tests whether there is an answer, not what it holds: a void method that succeeds returns an
  // engaged optional with a Void value.
  if (Bridge::Current().Call(*this, method, Type::Void, args)) return true;
  Failed(className_, method);
  return false;
}

bool Object::CallStatic(const std::string& className, const std::string& method, const Args& args) {
  if (Bridge::Current().CallStatic(className, method, Type::Void, args)) return true;
  Failed(className, method);
  return false;
}

void Object::Failed(const std::string& owner, const std::string& member) {
  Log::Error("java: the call of ", owner, ".", member, " failed");
}

void Object::Mistyped(const std::string& owner, const std::string& member, Type wanted, const Value& got) {
  Log::Error("java: ", owner, ".", member, " answered ", got.JavaType(), " where ", TypeName(wanted),
             " was expected; the answer is ignored");
}

bool Proxy::Invoke(const std::string& method, const Args& args) const {
  auto it = handlers_.find(method);
  if (it == handlers_.end()) {
    Log::Warning("java: ", interfaceName_, ".", method, " was called, which the game does not implement; dropped");
    return false;
  }
  // False means the count or a type did not match, found before the game's handler ran. A handler
  // registered for an int and a String but called with one int ends here, and the log lists "int".
  if (!it->second(args)) {
    std::string types;
    for (auto& a : args) types += (types.empty() ? "" : ", ") + a.JavaType();
    Log::Warning("java: ", interfaceName_, ".", method, " was called with (", types,
                 "), which its handler does not take; dropped");
    return false;
  }
  return true;
}

}  // namespace engine::java
