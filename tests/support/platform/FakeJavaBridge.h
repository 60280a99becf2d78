#pragma once
// A Java bridge with nothing behind it, for tests of the phone-build code: it records every call
// (kind, class, member, the arguments with their Java types), answers as the test says, and
// lets the test call the proxies the game handed out, from any thread.
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/platform/JavaBridge.h"

namespace testsupport {

class FakeJavaBridge : public engine::java::Bridge {
 public:
  struct Record {
    std::string kind;       ///< "new", "call", "static" or "field"
    std::string className;  ///< the class made or called (the target's class for "call")
    std::string member;     ///< method or field; empty for "new"
    std::vector<std::string>
        args;  ///< "boolean true", "int 3", "float 0.5", "String text", a class name, "proxy <interface>"
  };

  /// A fresh fake, installed as the bridge (a statics reset takes it away).
  static std::shared_ptr<FakeJavaBridge> Install();

  /// The answer of a method or field of that name, whichever class or object it is called on.
  /// Without one, typed results are the type's zero and objects a new object of the owner's
  /// class (the "currentActivity" field answers an android.app.Activity).
  void Answer(const std::string& member, engine::java::Value value);
  /// Calls of this member, or the creation of this class, fail from now on.
  void Fail(const std::string& memberOrClass);

  std::vector<Record> Calls() const;
  /// The calls of one member (or the creations of one class), in order.
  std::vector<Record> CallsOf(const std::string& memberOrClass) const;
  void ClearCalls();

  /// The last proxy handed over for the interface; null when none was.
  std::shared_ptr<engine::java::Proxy> Proxy(const std::string& interfaceName) const;
  /// Java calling a method on that proxy: false when there is no such proxy or the game dropped
  /// the call. Safe from any thread.
  bool Raise(const std::string& interfaceName, const std::string& method, const engine::java::Args& args) const;

  std::shared_ptr<engine::java::Object> New(const std::string& className, const engine::java::Args& args) override;
  std::optional<engine::java::Value> Call(const engine::java::Object& target, const std::string& method,
                                          engine::java::Type result, const engine::java::Args& args) override;
  std::optional<engine::java::Value> CallStatic(const std::string& className, const std::string& method,
                                                engine::java::Type result, const engine::java::Args& args) override;
  std::optional<engine::java::Value> GetStatic(const std::string& className, const std::string& field,
                                               engine::java::Type type) override;

  /// "int 3", "String text", ... as Calls() shows an argument.
  static std::string Describe(const engine::java::Value& v);

 private:
  std::optional<engine::java::Value> Respond(const std::string& kind, const std::string& className,
                                             const std::string& member, engine::java::Type result,
                                             const engine::java::Args& args);

  mutable std::mutex mutex_;
  std::vector<Record> calls_;
  std::unordered_map<std::string, engine::java::Value> answers_;
  std::unordered_set<std::string> failing_;
  std::vector<std::shared_ptr<engine::java::Proxy>> proxies_;
  uint64_t nextHandle_ = 1;
};

}  // namespace testsupport
