/*
 * Builds and queries the object graph in memory. The Add methods append a node and return its
 * index; values link nodes by that index, which stays valid while the node vector grows, whereas
 * pointers into the vector may not. Deref is the checked way back from a value to its node, and
 * the list helpers rest on it: a list is an object plus a separate item array, read back only when
 * the two agree.
 */
#include "engine/io/nrbf/Nrbf.h"

namespace engine::nrbf {

int ClassInfo::IndexOf(std::string_view member) const {
  for (size_t i = 0; i < members.size(); ++i)
    if (members[i].name == member) return static_cast<int>(i);
  return -1;
}

ClassPtr MakeClass(std::string name, std::string library, std::vector<MemberInfo> members) {
  auto c = std::make_shared<ClassInfo>();
  c->name = std::move(name);
  c->library = std::move(library);
  c->members = std::move(members);
  return c;
}

int32_t Document::AddObject(ClassPtr cls) {
  Node n;
  n.kind = NodeKind::Object;
  // The size is read before cls is moved from below. A null class gives an object without values,
  // on which Set and Member find nothing.
  n.values.resize(cls ? cls->members.size() : 0);
  n.cls = std::move(cls);
  nodes.push_back(std::move(n));
  return static_cast<int32_t>(nodes.size() - 1);
}

int32_t Document::AddArray(TypeInfo element, int32_t length) {
  Node n;
  n.kind = NodeKind::Array;
  n.shape = ArrayShape::Single;
  n.lengths = {length < 0 ? 0 : length};
  Value fill;
  if (element.type == BinaryType::Primitive) {
    fill.kind = ValueKind::Primitive;
    fill.type = element.primitive;
  }
  n.values.assign(static_cast<size_t>(n.lengths[0]), fill);
  n.element = std::move(element);
  nodes.push_back(std::move(n));
  return static_cast<int32_t>(nodes.size() - 1);
}

int32_t Document::AddString(std::string text) {
  Node n;
  n.kind = NodeKind::String;
  n.text = std::move(text);
  nodes.push_back(std::move(n));
  return static_cast<int32_t>(nodes.size() - 1);
}

// The value stays of kind Primitive and only borrows the node field for its text, so String gives
// nullopt for it; the text is reached through node.
Value Document::DecimalValue(std::string text) {
  Value v;
  v.kind = ValueKind::Primitive;
  v.type = PrimitiveType::Decimal;
  v.node = AddString(std::move(text));
  return v;
}

bool Document::Set(int32_t node, std::string_view member, Value v) {
  if (node < 0 || static_cast<size_t>(node) >= nodes.size()) return false;
  Node& n = nodes[static_cast<size_t>(node)];
  if (n.kind != NodeKind::Object || !n.cls) return false;
  int i = n.cls->IndexOf(member);
  if (i < 0) return false;
  // In range because AddObject made one value per member; code that resizes values by hand must
  // keep that. The type of v is not compared with the member's.
  n.values[static_cast<size_t>(i)] = v;
  return true;
}

// The pointer may dangle once a node is added, since that can move the vector's storage.
const Node* Document::Deref(const Value& v, NodeKind kind) const {
  if (v.kind != ValueKind::Ref || v.node < 0 || static_cast<size_t>(v.node) >= nodes.size()) return nullptr;
  const Node& n = nodes[static_cast<size_t>(v.node)];
  return n.kind == kind ? &n : nullptr;
}

// The view must not outlive the next added node: a short text may be stored inside the string
// object and move with it.
std::optional<std::string_view> Document::String(const Value& v) const {
  const Node* n = Deref(v, NodeKind::String);
  if (!n) return std::nullopt;
  return std::string_view(n->text);
}

const Value* Document::Member(const Node& object, std::string_view member) {
  if (object.kind != NodeKind::Object || !object.cls) return nullptr;
  int i = object.cls->IndexOf(member);
  if (i < 0 || static_cast<size_t>(i) >= object.values.size()) return nullptr;
  return &object.values[static_cast<size_t>(i)];
}

std::string GenericListName(std::string_view elementClass, std::string_view library) {
  std::string s = "System.Collections.Generic.List`1[[";
  s += elementClass;
  s += ", ";
  s += library;
  s += "]]";
  return s;
}

// _items must stay first: AddGenericList takes the array's element type from member 0. The library
// is empty because the list class itself belongs to the system library.
ClassPtr GenericListClass(std::string_view elementClass, std::string_view library) {
  return MakeClass(GenericListName(elementClass, library), {},
                   {{"_items", TypeInfo::Class(std::string(elementClass) + "[]", std::string(library))},
                    {"_size", TypeInfo::Primitive(PrimitiveType::Int32)},
                    {"_version", TypeInfo::Primitive(PrimitiveType::Int32)}});
}

MemberInfo GenericListMember(std::string name, std::string_view elementClass, std::string_view library) {
  return {std::move(name), TypeInfo::SystemClass(GenericListName(elementClass, library))};
}

// Three object references with capacity 8 give an array of 8 whose last five entries are null, and
// _size 3.
int32_t AddGenericList(Document& doc, const ClassPtr& listClass, std::span<const Value> items, int32_t capacity,
                       int32_t version) {
  int32_t count = static_cast<int32_t>(items.size());
  if (capacity < count) capacity = count;
  // The element type is the array member's class without its "[]".
  TypeInfo element = listClass->members.at(0).type;
  if (element.className.ends_with("[]")) element.className.resize(element.className.size() - 2);
  int32_t array = doc.AddArray(std::move(element), capacity);
  std::copy(items.begin(), items.end(), doc.nodes[static_cast<size_t>(array)].values.begin());
  int32_t list = doc.AddObject(listClass);
  doc.Set(list, "_items", Value::Ref(array));
  doc.Set(list, "_size", Value::Int32(count));
  doc.Set(list, "_version", Value::Int32(version));
  return list;
}

std::optional<std::span<const Value>> GenericListItems(const Document& doc, const Value& list) {
  const Node* obj = doc.Object(list);
  if (!obj) return std::nullopt;
  const Value* items = Document::Member(*obj, "_items");
  const Value* size = Document::Member(*obj, "_size");
  if (!items || !size || !size->Is(PrimitiveType::Int32)) return std::nullopt;
  // An empty list may have no array at all.
  if (items->IsNull() && size->bits.i == 0) return std::span<const Value>();
  const Node* arr = doc.Array(*items);
  if (!arr || arr->lengths.size() != 1) return std::nullopt;
  int64_t n = size->bits.i;
  // Keeps the span inside values: a _size of 5 over 4 elements gives nullopt.
  if (n < 0 || static_cast<size_t>(n) > arr->values.size()) return std::nullopt;
  return std::span<const Value>(arr->values.data(), static_cast<size_t>(n));
}

}  // namespace engine::nrbf
