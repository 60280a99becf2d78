#pragma once
// The Java bridge: how game code reaches Java objects on a phone build and how Java calls game
// code back. Game code creates an object from a class name and typed arguments, calls its
// methods by name (with or without a typed result), calls static methods and reads static
// fields; a Proxy implements a named Java interface, so that Java calling a method of that
// interface reaches the game's handler of the same name.
//
// The desktop build has no Java side: until a bridge is installed, every call logs and fails
// (null objects, empty results), so callers take their safe path. Tests install a recording
// bridge. Calls go out on the main thread; proxies may be called on any thread (Java's own), so
// a proxy's handlers must only hand their work on (see Proxy).
//
// The bridge never logs argument values: they can carry credentials.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine::java {

/// The Java types that cross the bridge.
enum class Type { Void, Boolean, Int, Float, String, Object, Proxy };

class Object;
class Proxy;

/// One value crossing the bridge, with its Java type. Made only through the named factories or
/// Box, so that a C++ value never lands in the wrong Java type by an implicit conversion.
class Value {
 public:
  /// No value (the result of a void method).
  Value() = default;
  static Value Boolean(bool v);
  static Value Int(int32_t v);
  static Value Float(float v);
  static Value String(std::string v);
  /// A Java object (null stands for Java's null of type Object).
  static Value Of(std::shared_ptr<Object> object);
  /// A proxy handed to Java as an implementation of its interface.
  static Value Of(std::shared_ptr<Proxy> proxy);

  Type GetType() const { return type_; }
  bool AsBoolean() const { return b_; }
  int32_t AsInt() const { return i_; }
  float AsFloat() const { return f_; }
  const std::string& AsString() const { return s_; }
  const std::shared_ptr<Object>& AsObject() const { return object_; }
  const std::shared_ptr<Proxy>& AsProxy() const { return proxy_; }

  /// The Java type as Java spells it: "boolean", "int", "float", "String", the object's class
  /// name ("Object" for null), the proxy's interface name, "void".
  std::string JavaType() const;

 private:
  Type type_ = Type::Void;
  bool b_ = false;
  int32_t i_ = 0;
  float f_ = 0;
  std::string s_;
  std::shared_ptr<Object> object_;
  std::shared_ptr<Proxy> proxy_;
};

using Args = std::vector<Value>;

/// C++ values to Java values: bool is boolean, int32_t is int, float is float, text is String.
inline Value Box(bool v) { return Value::Boolean(v); }
inline Value Box(int32_t v) { return Value::Int(v); }
inline Value Box(float v) { return Value::Float(v); }
inline Value Box(std::string v) { return Value::String(std::move(v)); }
inline Value Box(const char* v) { return Value::String(v ? v : ""); }
inline Value Box(std::shared_ptr<Object> v) { return Value::Of(std::move(v)); }
inline Value Box(std::shared_ptr<Proxy> v) { return Value::Of(std::move(v)); }
inline Value Box(Value v) { return v; }
// Types with no Java counterpart of their own would be converted silently (a char to an int, a
// double to a float); say which one is meant instead.
Value Box(char) = delete;
Value Box(double) = delete;
Value Box(int64_t) = delete;
Value Box(uint32_t) = delete;

/// An argument list from C++ values, each boxed as Box says.
template <class... T>
Args MakeArgs(T&&... values) {
  Args a;
  a.reserve(sizeof...(T));
  (a.push_back(Box(std::forward<T>(values))), ...);
  return a;
}

/// The C++ type a typed result is read as: bool, int32_t, float, std::string or an Object.
template <class R>
constexpr Type TypeOf() {
  if constexpr (std::is_same_v<R, bool>) return Type::Boolean;
  else if constexpr (std::is_same_v<R, int32_t>) return Type::Int;
  else if constexpr (std::is_same_v<R, float>) return Type::Float;
  else if constexpr (std::is_same_v<R, std::string>) return Type::String;
  else if constexpr (std::is_same_v<R, std::shared_ptr<Object>>) return Type::Object;
  else static_assert(sizeof(R) == 0, "a Java result is read as bool, int32_t, float, std::string or an Object");
}

/// The value read as R; nullopt when it has another Java type.
template <class R>
std::optional<R> Unbox(const Value& v) {
  if (v.GetType() != TypeOf<R>()) return std::nullopt;
  if constexpr (std::is_same_v<R, bool>) return v.AsBoolean();
  else if constexpr (std::is_same_v<R, int32_t>) return v.AsInt();
  else if constexpr (std::is_same_v<R, float>) return v.AsFloat();
  else if constexpr (std::is_same_v<R, std::string>) return v.AsString();
  else return v.AsObject();
}

/// What a bridge implementation provides: a phone build's native bridge, or a test's recorder.
class Bridge {
 public:
  virtual ~Bridge() = default;
  /// A new object of the class; null when it could not be made (no such class, a Java exception).
  virtual std::shared_ptr<Object> New(const std::string& className, const Args& args) = 0;
  /// Calls a method on the object and reads a result of the given type (Void for none); nullopt
  /// when the call failed.
  virtual std::optional<Value> Call(const Object& target, const std::string& method, Type result, const Args& args) = 0;
  virtual std::optional<Value> CallStatic(const std::string& className, const std::string& method, Type result,
                                          const Args& args) = 0;
  virtual std::optional<Value> GetStatic(const std::string& className, const std::string& field, Type type) = 0;

  /// Makes the bridge the one all calls go through (null takes it away again).
  static void Install(std::shared_ptr<Bridge> bridge);
  static bool IsInstalled();
  /// The installed bridge, or one without a Java side whose every call fails.
  static Bridge& Current();
};

/// A Java object that the bridge handed out. It names its class and the bridge's handle to it.
class Object {
 public:
  Object(std::string className, uint64_t handle) : className_(std::move(className)), handle_(handle) {}
  const std::string& ClassName() const { return className_; }
  uint64_t Handle() const { return handle_; }

  /// A new Java object of the class; null (logged) when the bridge could not make it.
  static std::shared_ptr<Object> New(const std::string& className, const Args& args);
  /// Calls a method without a result; false (logged) when the call failed.
  bool Call(const std::string& method, const Args& args) const;
  /// Calls a method with a result of type R; nullopt (logged) when the call failed or the
  /// answer has another type.
  template <class R>
  std::optional<R> Call(const std::string& method, const Args& args) const {
    return Read<R>(Bridge::Current().Call(*this, method, TypeOf<R>(), args), className_, method);
  }

  /// A static method of a class, without a result.
  static bool CallStatic(const std::string& className, const std::string& method, const Args& args);
  template <class R>
  static std::optional<R> CallStatic(const std::string& className, const std::string& method, const Args& args) {
    return Read<R>(Bridge::Current().CallStatic(className, method, TypeOf<R>(), args), className, method);
  }
  /// A static field of a class.
  template <class R>
  static std::optional<R> GetStatic(const std::string& className, const std::string& field) {
    return Read<R>(Bridge::Current().GetStatic(className, field, TypeOf<R>()), className, field);
  }

 private:
  template <class R>
  static std::optional<R> Read(const std::optional<Value>& v, const std::string& owner, const std::string& member) {
    if (!v) {
      Failed(owner, member);
      return std::nullopt;
    }
    auto r = Unbox<R>(*v);
    if (!r) Mistyped(owner, member, TypeOf<R>(), *v);
    return r;
  }
  static void Failed(const std::string& owner, const std::string& member);
  static void Mistyped(const std::string& owner, const std::string& member, Type wanted, const Value& got);

  std::string className_;
  uint64_t handle_ = 0;
};

/// Game code implementing a Java interface. Java calling a method of the interface reaches the
/// handler registered under that method's name, with the arguments converted to C++ types
/// (boolean to bool, int to int32_t, float to float, String to std::string). Calls may come on
/// any thread: handlers must not touch game state themselves, only post the work to the main
/// thread. Register every handler before the proxy is handed to Java; afterwards the table is
/// only read, so calls from several threads need no lock.
class Proxy {
 public:
  explicit Proxy(std::string interfaceName) : interfaceName_(std::move(interfaceName)) {}
  Proxy(const Proxy&) = delete;
  Proxy& operator=(const Proxy&) = delete;

  const std::string& InterfaceName() const { return interfaceName_; }

  /// Registers the handler of a method; A... are the C++ types of its Java arguments:
  ///   proxy.On<int32_t, std::string>("OnFailed", [](int32_t code, std::string text) { ... });
  template <class... A, class F>
  void On(const std::string& method, F handler) {
    static_assert(std::is_invocable_v<F&, A...>, "the handler takes the method's arguments");
    handlers_[method] = [handler = std::move(handler)](const Args& args) {
      if (args.size() != sizeof...(A)) return false;
      return Apply<A...>(handler, args, std::index_sequence_for<A...>{});
    };
  }
  bool Implements(const std::string& method) const { return handlers_.count(method) != 0; }

  /// Java's call of a method of the interface, from any thread. False (logged) when the game has
  /// no method of that name or the arguments do not match its types; the call is then dropped.
  bool Invoke(const std::string& method, const Args& args) const;

 private:
  template <class... A, class F, size_t... I>
  static bool Apply(const F& handler, const Args& args, std::index_sequence<I...>) {
    std::tuple<std::optional<std::decay_t<A>>...> values{Unbox<std::decay_t<A>>(args[I])...};
    if (!(std::get<I>(values).has_value() && ...)) return false;
    handler(std::move(*std::get<I>(values))...);
    return true;
  }

  std::string interfaceName_;
  std::unordered_map<std::string, std::function<bool(const Args&)>> handlers_;
};

}  // namespace engine::java
