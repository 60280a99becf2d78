#pragma once
// MS-NRBF object streams: a record model of the object graph (classes with typed members,
// primitives, strings, arrays and references), a strict bounded reader and a writer that lays
// the graph out as the format's standard serialiser does.
//
// A Document owns every node (class instance, array, string); values refer to nodes by index,
// so shared and cyclic graphs need no ownership tricks. Class descriptions (ClassInfo) are
// shared by every instance of a class, so a reader of many instances can resolve member
// positions once per class.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::nrbf {

enum class PrimitiveType : uint8_t {
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

/// How a member or an array element is typed in the stream.
enum class BinaryType : uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class ArrayShape : uint8_t {
  Single = 0,
  Jagged = 1,
  Rectangular = 2,
  SingleOffset = 3,
  JaggedOffset = 4,
  RectangularOffset = 5
};

struct TypeInfo {
  BinaryType type = BinaryType::Object;
  /// For Primitive and PrimitiveArray.
  PrimitiveType primitive = PrimitiveType::Null;
  /// For SystemClass and Class: the class name ("CarStampControl[]" for an array of a class).
  std::string className;
  /// For Class: the library's full name.
  std::string library;

  static TypeInfo Primitive(PrimitiveType p) { return {BinaryType::Primitive, p, {}, {}}; }
  static TypeInfo String() { return {BinaryType::String, PrimitiveType::Null, {}, {}}; }
  static TypeInfo Object() { return {BinaryType::Object, PrimitiveType::Null, {}, {}}; }
  static TypeInfo SystemClass(std::string name) {
    return {BinaryType::SystemClass, PrimitiveType::Null, std::move(name), {}};
  }
  static TypeInfo Class(std::string name, std::string library) {
    return {BinaryType::Class, PrimitiveType::Null, std::move(name), std::move(library)};
  }
  static TypeInfo PrimitiveArray(PrimitiveType p) { return {BinaryType::PrimitiveArray, p, {}, {}}; }
  bool operator==(const TypeInfo&) const = default;
};

struct MemberInfo {
  std::string name;
  TypeInfo type;
};

struct ClassInfo {
  /// Full class name with its namespace ("Gameplay.BotRout").
  std::string name;
  /// The library's full name; empty for the system library.
  std::string library;
  std::vector<MemberInfo> members;
  /// False when the stream described the class without member types (every member then reads
  /// as Object); the writer always writes member types.
  bool hasTypes = true;

  /// Position of a member, or -1.
  int IndexOf(std::string_view member) const;
};
using ClassPtr = std::shared_ptr<const ClassInfo>;

ClassPtr MakeClass(std::string name, std::string library, std::vector<MemberInfo> members);

enum class ValueKind : uint8_t { Null, Primitive, Ref };

/// A member or element value: null, a primitive, or a reference to a node of the document.
struct Value {
  ValueKind kind = ValueKind::Null;
  PrimitiveType type = PrimitiveType::Null;
  /// The node for Ref (and the text node of a Decimal).
  int32_t node = -1;
  union {
    bool b;
    int64_t i;
    uint64_t u;
    float f;
    double d;
  } bits{.i = 0};

  static Value Null() { return {}; }
  static Value Ref(int32_t node) {
    Value v;
    v.kind = ValueKind::Ref;
    v.node = node;
    return v;
  }
  static Value Boolean(bool x) {
    return Prim(PrimitiveType::Boolean, [&](Value& v) { v.bits.b = x; });
  }
  static Value Byte(uint8_t x) {
    return Prim(PrimitiveType::Byte, [&](Value& v) { v.bits.u = x; });
  }
  static Value SByte(int8_t x) {
    return Prim(PrimitiveType::SByte, [&](Value& v) { v.bits.i = x; });
  }
  static Value Int16(int16_t x) {
    return Prim(PrimitiveType::Int16, [&](Value& v) { v.bits.i = x; });
  }
  static Value UInt16(uint16_t x) {
    return Prim(PrimitiveType::UInt16, [&](Value& v) { v.bits.u = x; });
  }
  static Value Int32(int32_t x) {
    return Prim(PrimitiveType::Int32, [&](Value& v) { v.bits.i = x; });
  }
  static Value UInt32(uint32_t x) {
    return Prim(PrimitiveType::UInt32, [&](Value& v) { v.bits.u = x; });
  }
  static Value Int64(int64_t x) {
    return Prim(PrimitiveType::Int64, [&](Value& v) { v.bits.i = x; });
  }
  static Value UInt64(uint64_t x) {
    return Prim(PrimitiveType::UInt64, [&](Value& v) { v.bits.u = x; });
  }
  static Value Single(float x) {
    return Prim(PrimitiveType::Single, [&](Value& v) { v.bits.f = x; });
  }
  static Value Double(double x) {
    return Prim(PrimitiveType::Double, [&](Value& v) { v.bits.d = x; });
  }
  /// A UTF-16 code unit or a code point, written as its UTF-8 bytes.
  static Value Char(uint32_t codePoint) {
    return Prim(PrimitiveType::Char, [&](Value& v) { v.bits.u = codePoint; });
  }
  /// Ticks of 100 ns.
  static Value TimeSpan(int64_t ticks) {
    return Prim(PrimitiveType::TimeSpan, [&](Value& v) { v.bits.i = ticks; });
  }
  /// Ticks of 100 ns with the kind in the top two bits, as the stream holds them.
  static Value DateTime(int64_t raw) {
    return Prim(PrimitiveType::DateTime, [&](Value& v) { v.bits.i = raw; });
  }

  bool IsNull() const { return kind == ValueKind::Null; }
  bool Is(PrimitiveType t) const { return kind == ValueKind::Primitive && type == t; }

 private:
  template <class F>
  static Value Prim(PrimitiveType t, F&& set) {
    Value v;
    v.kind = ValueKind::Primitive;
    v.type = t;
    set(v);
    return v;
  }
};

enum class NodeKind : uint8_t { Object, Array, String };

struct Node {
  NodeKind kind = NodeKind::Object;
  /// The object id the stream gave it (0 for nodes built in memory).
  int32_t objectId = 0;
  /// Objects: their class.
  ClassPtr cls;
  /// Object members in class order, or array elements in row-major order.
  std::vector<Value> values;
  /// Strings (and Decimal texts): UTF-8.
  std::string text;
  /// Arrays: shape, lengths per dimension, lower bounds (offset shapes), element type.
  ArrayShape shape = ArrayShape::Single;
  std::vector<int32_t> lengths;
  std::vector<int32_t> lowerBounds;
  TypeInfo element;
};

class Document {
 public:
  std::vector<Node> nodes;
  /// The root node, or -1.
  int32_t root = -1;

  /// A class instance with every member null.
  int32_t AddObject(ClassPtr cls);
  /// A single-dimension array of length nulls (or zeros for primitive elements).
  int32_t AddArray(TypeInfo element, int32_t length);
  int32_t AddString(std::string text);
  Value StringValue(std::string text) { return Value::Ref(AddString(std::move(text))); }
  /// A Decimal value in its text form ("1.5").
  Value DecimalValue(std::string text);

  /// Sets member name of object node; false if it has no such member.
  bool Set(int32_t node, std::string_view member, Value v);

  /// The node a value refers to, if it is a reference to a node of the given kind.
  const Node* Deref(const Value& v, NodeKind kind) const;
  const Node* Object(const Value& v) const { return Deref(v, NodeKind::Object); }
  const Node* Array(const Value& v) const { return Deref(v, NodeKind::Array); }
  /// The text of a string value, or nullopt.
  std::optional<std::string_view> String(const Value& v) const;
  /// A member of an object node by name, or null.
  static const Value* Member(const Node& object, std::string_view member);
};

// --- The generic list of the platform's collections library, as the standard serialiser
// stores it: "_items" (array whose length is the capacity, nulls after the count), "_size"
// (the count) and "_version" (the change counter).

/// "System.Collections.Generic.List`1[[<element>, <library>]]".
std::string GenericListName(std::string_view elementClass, std::string_view library);
/// The list class bound to an element class of a library.
ClassPtr GenericListClass(std::string_view elementClass, std::string_view library);
/// A member of that list type (for a class that holds a list).
MemberInfo GenericListMember(std::string name, std::string_view elementClass, std::string_view library);
/// Adds a list whose elements are the given values; capacity is raised to the count if smaller.
int32_t AddGenericList(Document& doc, const ClassPtr& listClass, std::span<const Value> items, int32_t capacity,
                       int32_t version);
/// The first _size entries of a list's _items, or nullopt when the value is not a well-formed
/// list (not an object with an array "_items" and an Int32 "_size" within its length).
std::optional<std::span<const Value>> GenericListItems(const Document& doc, const Value& list);

// --- Reading

struct ReadLimits {
  /// Deepest nesting of records written inside other records.
  int maxDepth = 32;
  /// Objects, arrays and strings in one stream.
  size_t maxNodes = 1 << 18;
  /// Array elements and members over the whole stream (each costs memory even when a short
  /// null-run record stands for many of them).
  size_t maxValues = 1 << 21;
};

struct ReadResult {
  std::optional<Document> doc;
  /// What was wrong and the byte offset where it was found.
  std::string error;
  size_t offset = 0;
  explicit operator bool() const { return doc.has_value(); }
};

/// Parses a whole stream (header to message end). Unknown or misplaced records, references to
/// missing objects, duplicate ids, counts beyond the stream, truncation, trailing bytes and
/// nesting beyond the limit are errors.
ReadResult Read(std::span<const uint8_t> bytes, const ReadLimits& limits = {});

// --- Writing

struct WriteResult {
  std::vector<uint8_t> bytes;
  std::string error;
  explicit operator bool() const { return error.empty(); }
};

/// Writes doc from its root: the root first, then the objects it refers to in the order they
/// were first met; the first instance of a class with its members and types, later ones by id;
/// strings inline where first met. Fails only for a graph the format cannot hold (a value whose
/// type does not match its member, a dangling node index).
WriteResult Write(const Document& doc);

}  // namespace engine::nrbf
