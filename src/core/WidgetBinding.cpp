/*
 * Turns a widget table's authored paths into live references and button handlers for one
 * component. Read fills paths_, which runs parallel to the table's entries, and Resolve walks both
 * by the same index to fill the owner's members and add clicks. Read and SetPath clear resolved_,
 * so ResolveOnce searches again after either. The table is held by reference and must outlive the
 * binding.
 */
#include "core/WidgetBinding.h"

#include <stdexcept>

#include "core/Logger.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/ObjectPath.h"
#include "engine/ui/Selectable.h"

namespace Menu {

namespace {
// Path and Paths return references, so their empty answers need storage that outlives the call.
const std::string kNoPath;
const std::vector<std::string> kNoPaths;

[[noreturn]] void WrongOwner(const std::string& context, const engine::Component& owner) {
  throw std::logic_error("the widget table of " + context + " resolved for a " + engine::TypeName(typeid(owner)));
}
}  // namespace

engine::GameObject* FindAuthored(engine::Component& owner, const std::string& path, WidgetFlags flags) {
  if (path.empty()) return nullptr;
  if (path == ".") return owner.GetGameObject();
  engine::GameObject* found = nullptr;
  if (Has(flags, WidgetFlags::Relative)) {
    found = engine::FindRelative(*owner.GetGameObject(), path);
  } else if (auto* t = owner.GetTransform().Find(path)) {
    found = t->GetGameObject();
  }
  // The scene-wide search is only a fallback: an object found from the owner wins over one at the
  // same path elsewhere.
  if (!found && Has(flags, WidgetFlags::SceneRoot)) found = engine::FindByPath(path);
  return found;
}

WidgetTable::WidgetTable(std::string context, std::vector<WidgetEntry> entries)
    : context_(std::move(context)), entries_(std::move(entries)) {}

WidgetBinding::WidgetBinding(const WidgetTable& table) : table_(table) {
  paths_.reserve(table.Entries().size());
  for (auto& e : table.Entries()) paths_.push_back(e.defaultPaths_);
}

WidgetBinding::~WidgetBinding() { RemoveClicks(); }

void WidgetBinding::Read(const engine::Json& values) {
  const engine::json::Reader r(values, table_.Context());
  const auto& entries = table_.Entries();
  for (size_t i = 0; i < entries.size(); ++i) {
    const WidgetEntry& e = entries[i];
    auto& paths = paths_[i];
    paths = e.defaultPaths_;
    if (e.list_) {
      r.Read(e.key_, paths);
    } else {
      // A single entry ends with exactly one path, possibly empty; an authored "" therefore
      // replaces the default and turns the reference off.
      std::string path = paths.empty() ? std::string{} : paths.front();
      r.Read(e.key_, path);
      paths.assign(1, std::move(path));
    }
  }
  // A second pass, so that the other key's path is already read wherever it stands in the table.
  for (size_t i = 0; i < entries.size(); ++i) {
    const WidgetEntry& e = entries[i];
    if (e.orKey_.empty() || r.Has(e.key_)) continue;
    if (int j = IndexOf(e.orKey_); j >= 0) paths_[i] = paths_[j];
  }
  resolved_ = false;
}

void WidgetBinding::RemoveClicks() {
  for (auto& [button, action] : clicks_)
    if (auto* b = button.Get()) b->onClick.Remove(action);
  clicks_.clear();
}

void WidgetBinding::Resolve(engine::Component& owner) {
  // Set even if paths turn out to be missing, so ResolveOnce does not repeat the search and its
  // warnings on each use.
  resolved_ = true;
  RemoveClicks();
  // One line per path not found, even when two entries (a toggle and its button) share it.
  std::vector<const std::string*> missing;
  auto where = [&] { return table_.Context() + " on '" + owner.Name() + "': "; };
  const auto& entries = table_.Entries();
  for (size_t i = 0; i < entries.size(); ++i) {
    const WidgetEntry& e = entries[i];
    if (e.owns_ && !e.owns_(owner)) WrongOwner(table_.Context(), owner);
    // Without this a second Resolve would append to lists that are already filled.
    if (e.clear_) e.clear_(owner);
    bool any = false;
    // With KeepSlots, paths "A", "", "C" where only A is found give A, null, null; without it the
    // list is just A.
    const bool keepSlots = e.pad_ && Has(e.flags_, WidgetFlags::KeepSlots);
    for (const std::string& path : paths_[i]) {
      if (path.empty()) {
        if (keepSlots) e.pad_(owner);
        continue;
      }
      any = true;
      engine::GameObject* found = FindAuthored(owner, path, e.flags_);
      if (!found) {
        bool told = false;
        for (auto* m : missing) told = told || *m == path;
        if (!told) Logger::LogWarning(where(), e.key_, " \"", path, "\" is not found");
        missing.push_back(&path);
        if (keepSlots) e.pad_(owner);
        continue;
      }
      // Click entries have no owns_ or fill_; an owner of the wrong class shows up here as an
      // empty handler.
      if (e.click_) {
        std::function<void()> handler = e.click_(owner);
        if (!handler) WrongOwner(table_.Context(), owner);
        auto* button = found->GetComponent<engine::Button>();
        if (!button) {
          if (!Has(e.flags_, WidgetFlags::IfPresent)) Logger::LogWarning(where(), e.key_, " \"", path, "\" has no ", e.want_);
          continue;
        }
        engine::Action<> action(std::move(handler));
        button->onClick.Add(action);
        // The same action is kept because RemoveClicks needs it to take the handler off again.
        clicks_.emplace_back(engine::Ref<engine::Button>(button), std::move(action));
      } else if (!e.fill_(owner, *found)) {
        if (!Has(e.flags_, WidgetFlags::IfPresent)) Logger::LogWarning(where(), e.key_, " \"", path, "\" has no ", e.want_);
        if (keepSlots) e.pad_(owner);
      }
    }
    if (!any && Has(e.flags_, WidgetFlags::Required)) Logger::LogWarning(where(), e.key_, " has no path");
  }
}

int WidgetBinding::IndexOf(std::string_view key) const {
  const auto& entries = table_.Entries();
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].key_ == key) return static_cast<int>(i);
  return -1;
}

const std::string& WidgetBinding::Path(std::string_view key) const {
  int i = IndexOf(key);
  return i < 0 || paths_[i].empty() ? kNoPath : paths_[i].front();
}

const std::vector<std::string>& WidgetBinding::Paths(std::string_view key) const {
  int i = IndexOf(key);
  return i < 0 ? kNoPaths : paths_[i];
}

void WidgetBinding::SetPath(std::string_view key, std::string path) {
  const auto& entries = table_.Entries();
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].key_ == key) paths_[i].assign(1, path);
  resolved_ = false;
}

}  // namespace Menu
