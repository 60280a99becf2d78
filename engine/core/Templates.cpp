/*
 * Turns JSON trees or registered builder functions into GameObjects. Instantiate and BuildScene
 * get their document from LoadJson, which checks the path, parses the file, runs the file checks
 * and caches the result; BuildNode then walks the tree recursively. The entry points hold a
 * Deferral while they build, so objects wake only when the whole tree stands. An object built from
 * data remembers its document and node, and a later copy is built from these.
 */
#include "engine/core/Templates.h"

#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/io/JsonAccess.h"

namespace engine {
namespace {
// Keys are unique within each list: Put replaces an earlier entry, and LoadJson looks again before
// it adds to the cache. Cached documents are shared, so one dropped from the cache lives on while
// an object's source holds it.
struct Registry {
  std::filesystem::path root = RACING_ASSETS_DIR;
  std::vector<std::pair<std::string, Templates::ComponentFactory>> factories;
  std::vector<std::pair<std::string, Templates::Builder>> builders;
  std::vector<std::pair<std::string, std::shared_ptr<const Json>>> cache;
  std::vector<std::pair<std::string, Templates::FileCheck>> checks;
};
Registry& R() {
  static Registry r;
  return r;
}
// Also stops a template that refers to itself, directly or through others, since each reference
// adds a level.
constexpr int kMaxDepth = 64;

// Allows a fixed set of ASCII characters, which rules out backslashes and colons, then compares
// each part between slashes. "a/../b" is refused at its second part, while "a/..b" passes because
// only a part equal to ".." counts.
bool SafeRelative(std::string_view p) {
  if (p.empty() || p.front() == '/' || p.size() > 512) return false;
  for (char c : p) {
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
              c == '.' || c == '/' || c == ' ' || c == '(' || c == ')';
    if (!ok) return false;
  }
  size_t start = 0;
  while (start <= p.size()) {
    size_t slash = p.find('/', start);
    std::string_view part = p.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part == "..") return false;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

// The first two entries must be numbers, or the whole fallback is returned. The third is optional:
// [3, 4] gives x 3, y 4 and the fallback's z.
Vector3 ReadVec(const Json& j, Vector3 fallback) {
  if (!j.is_array() || j.size() < 2 || !j[0].is_number() || !j[1].is_number()) return fallback;
  Vector3 v{j[0].get<float>(), j[1].get<float>(), fallback.z};
  if (j.size() > 2 && j[2].is_number()) v.z = j[2].get<float>();
  return v;
}

// Touches only fields that are present with the right type. A node that starts from another
// template therefore keeps that template's values for whatever it does not mention.
void ApplyRootFields(GameObject& g, const Json& tree) {
  if (auto it = tree.find("name"); it != tree.end() && it->is_string()) g.SetName(it->get<std::string>());
  if (auto it = tree.find("tag"); it != tree.end() && it->is_string()) g.SetTag(it->get<std::string>());
  if (auto it = tree.find("layer"); it != tree.end() && it->is_number_integer()) g.SetLayer(it->get<int>());
  Transform& t = g.GetTransform();
  if (auto it = tree.find("position"); it != tree.end()) t.SetLocalPosition(ReadVec(*it, t.LocalPosition()));
  if (auto it = tree.find("rotation"); it != tree.end() && it->is_number()) t.SetLocalRotation(it->get<float>());
  if (auto it = tree.find("scale"); it != tree.end()) {
    Vector3 s = ReadVec(*it, Vector3(t.LocalScale()));
    t.SetLocalScale({s.x, s.y});
  }
}

// Pairs Begin with End on every way out of the scope, early returns and exceptions included.
struct Deferral {
  Runtime* rt;
  explicit Deferral(Runtime* r) : rt(r) { rt->BeginAwakeDeferral(); }
  ~Deferral() { rt->EndAwakeDeferral(); }
};
}  // namespace

void Templates::SetAssetsRoot(std::filesystem::path root) {
  R().root = std::move(root);
  // The cache is keyed by relative path, so files read under the old root would otherwise be
  // served for the new one.
  ClearCache();
}
const std::filesystem::path& Templates::AssetsRoot() { return R().root; }

std::filesystem::path Templates::AssetPath(std::string_view relative) {
  if (!SafeRelative(relative)) {
    Log::Error("Asset path '", relative, "' is not a safe relative path");
    return {};
  }
  return R().root / std::filesystem::path(std::string(relative));
}

namespace {
std::shared_ptr<const Json> Cached(std::string_view relative) {
  for (auto& [k, v] : R().cache)
    if (k == relative) return v;
  return nullptr;
}

// Registers value under key; a later one of the same key takes the earlier's place.
template <class T>
void Put(std::vector<std::pair<std::string, T>>& list, const std::string& key, T value) {
  for (auto& entry : list)
    if (entry.first == key) {
      entry.second = std::move(value);
      return;
    }
  list.emplace_back(key, std::move(value));
}
}  // namespace

std::shared_ptr<const Json> Templates::LoadJson(std::string_view relative) {
  // A hit skips the path and file checks, which ran before the entry was made. Failures are not
  // cached, so a file that appears later is found by the next call.
  if (auto cached = Cached(relative)) return cached;
  auto path = AssetPath(relative);
  if (path.empty()) return nullptr;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    // Only a debug line, because Exists also asks for files that may be missing; the build methods
    // log their own error.
    Log::Debug("Asset '", relative, "' not found");
    return nullptr;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  // The capped reader: a file nested past its limit is refused like any text that is no JSON.
  auto doc = json::Parse(ss.str(), relative);
  if (!doc) {
    Log::Error("Asset '", relative, "' is not valid JSON");
    return nullptr;
  }
  // Every matching prefix runs, not just the longest: "cars/a.json" gets the checks of both
  // "cars/" and "cars/a", in the order the prefixes were first registered.
  for (auto& [prefix, check] : R().checks)
    if (relative.starts_with(prefix)) check(relative, *doc);
  // A check may read other files; one that read this file meanwhile has cached it already.
  if (auto cached = Cached(relative)) return cached;
  // Const from here on, because objects keep raw pointers to nodes inside the document and an edit
  // could invalidate them.
  auto shared = std::make_shared<const Json>(std::move(*doc));
  R().cache.emplace_back(std::string(relative), shared);
  return shared;
}

void Templates::RegisterFileCheck(const std::string& prefix, FileCheck check) {
  Put(R().checks, prefix, std::move(check));
}

void Templates::RegisterComponent(const std::string& type, ComponentFactory factory) {
  Put(R().factories, type, std::move(factory));
}

bool Templates::HasComponentType(std::string_view type) {
  for (auto& f : R().factories)
    if (f.first == type) return true;
  return false;
}

// Configure receives the whole entry, "type" included. BuildNode ignores a null result, so one
// unknown component costs a log line but not the rest of the tree.
Component* Templates::AddComponent(GameObject& g, const Json& values) {
  auto it = values.find("type");
  if (it == values.end() || !it->is_string()) {
    Log::Error("Template component on '", g.Name(), "' has no type");
    return nullptr;
  }
  const std::string type = it->get<std::string>();
  for (auto& f : R().factories)
    if (f.first == type) {
      Component* c = f.second(g);
      if (c) c->Configure(values);
      return c;
    }
  Log::Error("Unknown component type '", type, "' on '", g.Name(), "'");
  return nullptr;
}

void Templates::RegisterBuilder(const std::string& path, Builder builder) {
  Put(R().builders, path, std::move(builder));
}

// A builder answers without touching the disk. Otherwise the file is read, checked and cached, so
// a following Instantiate does not read it again; a malformed file counts as absent.
bool Templates::Exists(std::string_view path) {
  for (auto& b : R().builders)
    if (b.first == path) return true;
  return static_cast<bool>(LoadJson("templates/" + std::string(path) + ".json"));
}

// Builds one node, then its children depth first. The tree must lie inside doc, since the source
// stores a raw pointer to the node and relies on the shared document to keep it alive. Null means
// this node was not built; a parent carries on without a child that failed.
GameObject* Templates::BuildNode(const Json& tree, Transform* parent, const std::shared_ptr<const Json>& doc,
                                 const std::string& path, int depth) {
  if (depth > kMaxDepth) {
    Log::Error("Template '", path, "' nests deeper than ", kMaxDepth, " levels");
    return nullptr;
  }
  if (!tree.is_object()) {
    Log::Error("Template '", path, "' has a node that is not an object");
    return nullptr;
  }
  GameObject* g = nullptr;
  if (auto it = tree.find("template"); it != tree.end() && it->is_string()) {
    const std::string inner = it->get<std::string>();
    auto innerDoc = LoadJson("templates/" + inner + ".json");
    if (!innerDoc) {
      Log::Error("Template '", path, "' refers to missing template '", inner, "'");
      return nullptr;
    }
    // Hands on the inner document and path, so node pointers match the document that owns them and
    // log lines name the inner template. The components and children handled below are added to
    // the inner template's, not swapped for them.
    g = BuildNode(*innerDoc, parent, innerDoc, inner, depth + 1);
    if (!g) return nullptr;
  } else {
    g = GameObject::Create("GameObject", parent);
    g->SetSource(std::make_shared<TemplateSource>(TemplateSource{doc, &tree, path}));
  }
  ApplyRootFields(*g, tree);
  if (auto it = tree.find("components"); it != tree.end() && it->is_array())
    for (auto& c : *it) AddComponent(*g, c);
  if (auto it = tree.find("children"); it != tree.end() && it->is_array())
    for (auto& ch : *it) BuildNode(ch, &g->GetTransform(), doc, path, depth + 1);
  // Applied last, when the components and children it affects exist.
  if (auto it = tree.find("active"); it != tree.end() && it->is_boolean()) g->SetActive(it->get<bool>());
  return g;
}

GameObject* Templates::Build(const Json& tree, Transform* parent) {
  Runtime* rt = Runtime::Current();
  Deferral d(rt);
  // Copied because the built objects point into the document and may outlive the caller's tree.
  auto doc = std::make_shared<const Json>(tree);
  return BuildNode(*doc, parent, doc, "(inline)", 0);
}

GameObject* Templates::Instantiate(std::string_view path, Transform* parent) {
  Runtime* rt = Runtime::Current();
  std::string p(path);
  // The part after the last slash: "cars/wheel" gives "wheel", and a path without a slash is kept
  // whole.
  std::string leaf = p.substr(p.find_last_of('/') == std::string::npos ? 0 : p.find_last_of('/') + 1);
  for (auto& b : R().builders)
    if (b.first == p) {
      Deferral d(rt);
      GameObject* g = b.second(parent);
      if (g) g->SetName(leaf + "(Clone)");
      return g;
    }
  auto doc = LoadJson("templates/" + p + ".json");
  if (!doc) {
    Log::Error("Template '", p, "' not found");
    return nullptr;
  }
  Deferral d(rt);
  GameObject* g = BuildNode(*doc, parent, doc, p, 0);
  if (g) {
    // A name in the file wins over the leaf: "Car" in cars/basic.json gives "Car(Clone)". Only the
    // file's own name counts, not one from a template it refers to.
    std::string base = doc->contains("name") && (*doc)["name"].is_string() ? (*doc)["name"].get<std::string>() : leaf;
    g->SetName(base + "(Clone)");
  }
  return g;
}

GameObject* Templates::Instantiate(const GameObject* original, Transform* parent) {
  if (!original) {
    Log::Error("Instantiate of a null object");
    return nullptr;
  }
  auto& src = original->Source();
  if (!src || !src->tree) {
    Log::Error("Instantiate: '", original->Name(), "' was not built from a template and cannot be copied");
    return nullptr;
  }
  Runtime* rt = Runtime::Current();
  Deferral d(rt);
  // Rebuilt from the source tree, so component values changed and children added since then are
  // not copied. Only the root's name, local pose and active flag are taken from the original
  // below.
  GameObject* g = BuildNode(*src->tree, parent, src->document, src->path, 0);
  if (!g) return nullptr;
  g->SetName(original->Name() + "(Clone)");
  const Transform& ot = original->GetTransform();
  g->GetTransform().SetLocalPosition(ot.LocalPosition());
  g->GetTransform().SetLocalRotation(ot.LocalRotation());
  g->GetTransform().SetLocalScale(ot.LocalScale());
  g->SetActive(original->ActiveSelf());
  return g;
}

bool Templates::BuildScene(const std::string& name) {
  auto doc = LoadJson("scenes/" + name + ".json");
  if (!doc) {
    Log::Error("Scene '", name, "' has no file scenes/", name, ".json; it stays empty");
    return false;
  }
  auto it = doc->find("objects");
  if (it == doc->end() || !it->is_array()) {
    Log::Error("Scene '", name, "' has no object list");
    return false;
  }
  // One deferral spans all the trees, so every object of the scene exists before the first wakes.
  // A tree that fails is skipped and the result is still true.
  Deferral d(Runtime::Current());
  for (auto& tree : *it) BuildNode(tree, nullptr, doc, "scenes/" + name, 0);
  return true;
}

void Templates::ClearCache() { R().cache.clear(); }

}  // namespace engine
