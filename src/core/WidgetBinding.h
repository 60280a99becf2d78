#pragma once
// The authored references of a component configured from a template, declared once as a table:
// the key its template uses, the path the key has when the template leaves it out, and the member
// the object found there fills (or the method its button calls). One call in Configure reads the
// paths, one call where the component used to look its parts up finds them.
//
//   const Menu::WidgetTable Popup::kWidgets{"Popup", {
//       {"title", &Popup::title, "Panel/Title"},        // engine::Ref<engine::Text>
//       {"rows", &Popup::rows},                         // std::vector<engine::Ref<Row>>
//       Menu::OnClick("okButton", &Popup::OnOkClick, "Panel/OkButton"),
//       Menu::OnClick("yesButton", &Popup::Answer, "Panel/Yes", true),
//   }};
//   Menu::WidgetBinding widgets_{kWidgets};             // a member of the component
//   void Popup::Configure(const engine::Json& v) { widgets_.Read(v); }
//   void Popup::Awake() { widgets_.Resolve(*this); }  // or ResolveOnce on first use
//
// Paths are found as the screens always have: "." is the component's own object, an empty path
// is no object, anything else is a path of child names below the component's own object (or,
// for an entry marked Relative, below the object and then below each of its ancestors). A path
// that is given but leads nowhere, or to an object without the wanted component, is one log
// line naming the component, the key and the path (an entry marked IfPresent takes an object
// without the component silently); a key left empty says nothing unless the entry is Required.
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonFwd.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeName.h"

namespace engine {
class Button;
}

namespace Menu {

enum class WidgetFlags : unsigned {
  None = 0,
  /// Looked for below the object and then below each ancestor (engine::FindRelative), for a
  /// widget that names a part of a sibling.
  Relative = 1,
  /// An empty path is worth a log line too.
  Required = 2,
  /// The object found may lack the component (a tile that is a button when it has one): no line.
  IfPresent = 4,
  /// Not found relatively, the path is tried from a scene root (engine::FindByPath), for the
  /// manager of a scene that names objects of other roots.
  SceneRoot = 8,
  /// A list keeps a null where a path leads nowhere, so that positions match the authored list.
  KeepSlots = 16,
};
constexpr WidgetFlags operator|(WidgetFlags a, WidgetFlags b) {
  return static_cast<WidgetFlags>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool Has(WidgetFlags set, WidgetFlags f) {
  return (static_cast<unsigned>(set) & static_cast<unsigned>(f)) != 0;
}

namespace detail {
template <class M>
struct WidgetMember : std::false_type {};
template <class C>
struct WidgetMember<engine::Ref<C>> : std::true_type {
  using Item = C;
  static constexpr bool list = false;
};
template <class C>
struct WidgetMember<std::vector<engine::Ref<C>>> : std::true_type {
  using Item = C;
  static constexpr bool list = true;
};
}  // namespace detail

/// One authored reference of a table.
class WidgetEntry {
 public:
  /// key → member: an engine::Ref<engine::GameObject>, an engine::Ref<C> of a component (or
  /// interface) C found on the object, or a std::vector of either for a list of paths (a path
  /// not found is left out of the list, or leaves a null with KeepSlots). path is the one used
  /// when the template has no key (a list has none).
  template <class T, class M>
    requires detail::WidgetMember<M>::value
  WidgetEntry(std::string key, M T::*member, std::string path = {}, WidgetFlags flags = WidgetFlags::None)
      : key_(std::move(key)), defaultPaths_(), flags_(flags) {
    using Item = typename detail::WidgetMember<M>::Item;
    static_assert(std::is_base_of_v<engine::Component, T>, "a widget table belongs to a component");
    list_ = detail::WidgetMember<M>::list;
    if (!path.empty()) defaultPaths_.push_back(std::move(path));
    if constexpr (!std::is_same_v<Item, engine::GameObject>) want_ = engine::TypeName(typeid(Item));
    owns_ = [](const engine::Component& owner) { return dynamic_cast<const T*>(&owner) != nullptr; };
    clear_ = [member](engine::Component& owner) {
      auto& field = static_cast<T&>(owner).*member;
      if constexpr (detail::WidgetMember<M>::list) field.clear();
      else field = nullptr;
    };
    fill_ = [member](engine::Component& owner, engine::GameObject& found) {
      Item* item = nullptr;
      if constexpr (std::is_same_v<Item, engine::GameObject>) item = &found;
      else item = found.GetComponent<Item>();
      if (!item) return false;
      auto& field = static_cast<T&>(owner).*member;
      if constexpr (detail::WidgetMember<M>::list) field.emplace_back(item);
      else field = item;
      return true;
    };
    if constexpr (detail::WidgetMember<M>::list)
      pad_ = [member](engine::Component& owner) { (static_cast<T&>(owner).*member).emplace_back(nullptr); };
  }

  /// key → the button at its path runs the handler that click makes for the owner (OnClick
  /// below makes it from a method; an empty handler means the owner is of another class).
  using ClickMaker = std::function<std::function<void()>(engine::Component&)>;
  WidgetEntry(std::string key, std::string path, WidgetFlags flags, ClickMaker click)
      : key_(std::move(key)), flags_(flags), want_("engine::Button"), click_(std::move(click)) {
    if (!path.empty()) defaultPaths_.push_back(std::move(path));
  }

  /// The entry with more flags (for OnClick with bound values, which takes none itself).
  WidgetEntry With(WidgetFlags flags) && {
    flags_ = flags_ | flags;
    return std::move(*this);
  }
  /// The entry takes the path read for another key when the template leaves its own key out
  /// (a button authored apart from the object it usually is).
  WidgetEntry Or(std::string otherKey) && {
    orKey_ = std::move(otherKey);
    return std::move(*this);
  }

  const std::string& Key() const { return key_; }
  bool IsList() const { return list_; }

 private:
  friend class WidgetBinding;

  std::string key_;
  std::vector<std::string> defaultPaths_;
  std::string orKey_;
  WidgetFlags flags_ = WidgetFlags::None;
  bool list_ = false;
  std::string want_;  // the component looked for; empty for the object itself
  std::function<bool(const engine::Component&)> owns_;  // the owner is of the member's class
  std::function<void(engine::Component&)> clear_;
  std::function<bool(engine::Component&, engine::GameObject&)> fill_;
  std::function<void(engine::Component&)> pad_;  // a list's empty slot
  ClickMaker click_;
};

/// key → the button at its path calls method while the component lives (and nothing after).
template <class T>
WidgetEntry OnClick(std::string key, void (T::*method)(), std::string path = {}, WidgetFlags flags = WidgetFlags::None) {
  static_assert(std::is_base_of_v<engine::Component, T>, "a widget table belongs to a component");
  return WidgetEntry(std::move(key), std::move(path), flags, [method](engine::Component& owner) -> std::function<void()> {
    auto* o = dynamic_cast<T*>(&owner);
    if (!o) return {};
    return engine::WhileAlive(o, method);
  });
}

/// The same with values for the method's arguments (a button that calls Choose(true)).
template <class T, class... Args, class... Bound>
  requires(sizeof...(Args) > 0 && sizeof...(Args) == sizeof...(Bound))
WidgetEntry OnClick(std::string key, void (T::*method)(Args...), std::string path, Bound&&... bound) {
  static_assert(std::is_base_of_v<engine::Component, T>, "a widget table belongs to a component");
  return WidgetEntry(std::move(key), std::move(path), WidgetFlags::None,
                     [method, ... values = std::decay_t<Args>(std::forward<Bound>(bound))](
                         engine::Component& owner) -> std::function<void()> {
                       auto* o = dynamic_cast<T*>(&owner);
                       if (!o) return {};
                       return engine::WhileAlive(o, method, values...);
                     });
}

/// The references of one component type; declared once, shared by all its objects.
class WidgetTable {
 public:
  /// context names the component type in the log lines and in the template reader's.
  WidgetTable(std::string context, std::vector<WidgetEntry> entries);
  const std::string& Context() const { return context_; }
  const std::vector<WidgetEntry>& Entries() const { return entries_; }

 private:
  std::string context_;
  std::vector<WidgetEntry> entries_;
};

/// The paths of one component and the button handlers it added.
class WidgetBinding {
 public:
  explicit WidgetBinding(const WidgetTable& table);
  ~WidgetBinding();
  WidgetBinding(const WidgetBinding&) = delete;
  WidgetBinding& operator=(const WidgetBinding&) = delete;

  /// Reads every key of the table from the component's template values; a key that is left out
  /// gets its table path. The next Resolve finds them again.
  void Read(const engine::Json& values);
  /// Finds every path below owner's object and fills owner's members (a path not found leaves its
  /// member null, with one log line); a button entry's handler is added to the button found,
  /// replacing the one an earlier Resolve added.
  void Resolve(engine::Component& owner);
  /// Resolve, unless it already ran since the last Read: for the parts found on first use.
  void ResolveOnce(engine::Component& owner) {
    if (!resolved_) Resolve(owner);
  }
  bool Resolved() const { return resolved_; }

  /// The path of key (the first one of a list); empty when the key is not in the table.
  const std::string& Path(std::string_view key) const;
  /// Every path of key.
  const std::vector<std::string>& Paths(std::string_view key) const;
  /// Sets the path of key as if the template had given it (for components made in code).
  void SetPath(std::string_view key, std::string path);

 private:
  int IndexOf(std::string_view key) const;
  void RemoveClicks();

  const WidgetTable& table_;
  std::vector<std::vector<std::string>> paths_;
  std::vector<std::pair<engine::Ref<engine::Button>, engine::Action<>>> clicks_;
  bool resolved_ = false;
};

/// The object at path below owner's object by the rules above; null for an empty path.
engine::GameObject* FindAuthored(engine::Component& owner, const std::string& path, WidgetFlags flags = WidgetFlags::None);

}  // namespace Menu
