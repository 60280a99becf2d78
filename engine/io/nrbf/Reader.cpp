/*
 * Turns a byte stream into a Document in one forward pass, then links the references. Parse reads
 * the header and loops over top-level records; ObjectRecord makes a node for each, and nested
 * values recurse through Members or Elements to RecordValue and back to ObjectRecord. A reference
 * may name an object that comes later, so it is held as a pending id until Resolve swaps it for a
 * node index. Reads share the cursor pos_ and move it only after a bounds check. Errors are thrown
 * as Failure and turned by Run into a message and offset, so a caller gets a whole graph or none.
 */
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "engine/io/nrbf/Nrbf.h"

namespace engine::nrbf {
namespace {

// The first byte of each record on the wire, so the numbers are fixed by the format.
enum Record : uint8_t {
  kHeader = 0,
  kClassWithId = 1,
  kSystemClassWithMembers = 2,
  kClassWithMembers = 3,
  kSystemClassWithMembersAndTypes = 4,
  kClassWithMembersAndTypes = 5,
  kBinaryObjectString = 6,
  kBinaryArray = 7,
  kMemberPrimitiveTyped = 8,
  kMemberReference = 9,
  kObjectNull = 10,
  kMessageEnd = 11,
  kBinaryLibrary = 12,
  kObjectNullMultiple256 = 13,
  kObjectNullMultiple = 14,
  kArraySinglePrimitive = 15,
  kArraySingleObject = 16,
  kArraySingleString = 17,
};

// A reference whose target is only known once the whole stream is read; kept in the value's
// node field until resolution.
constexpr ValueKind kPending = static_cast<ValueKind>(0xFF);

// Thrown from inside the recursion and caught in Run, so it does not leave the parser.
struct Failure {
  std::string message;
  size_t offset;
};

class Parser {
 public:
  // The bytes are only viewed and must outlive the parser; strings are copied out of them into the
  // document.
  Parser(std::span<const uint8_t> bytes, const ReadLimits& limits) : p_(bytes), limits_(limits) {
    // Each object takes at least five bytes; a typical record of small members about fifty.
    doc_.nodes.reserve(std::min(limits_.maxNodes, bytes.size() / 48 + 4));
  }

  // Usable once, since the document is moved out. On failure the half-built graph is dropped with
  // the parser. Only Failure is caught: an allocation failure reaches the caller.
  ReadResult Run() {
    ReadResult r;
    try {
      Parse();
      r.doc = std::move(doc_);
    } catch (const Failure& f) {
      r.error = f.message;
      r.offset = f.offset;
    }
    return r;
  }

 private:
  // Reports the cursor, which is already past the bytes just read; FailAt serves to point at the
  // start of the faulty item.
  [[noreturn]] void Fail(std::string msg) { throw Failure{std::move(msg), pos_}; }
  [[noreturn]] void FailAt(size_t at, std::string msg) { throw Failure{std::move(msg), at}; }

  // Cannot wrap, because pos_ never passes the end: each step forward is checked against this
  // first.
  size_t Remaining() const { return p_.size() - pos_; }
  void Need(size_t n) {
    if (Remaining() < n) Fail("stream ends inside a record");
  }
  uint8_t U8() {
    Need(1);
    return p_[pos_++];
  }
  template <class T>
  T Raw() {
    Need(sizeof(T));
    T v;
    // Copying avoids an unaligned read. The bytes keep the host's order, which matches the
    // little-endian stream on a little-endian machine.
    std::memcpy(&v, p_.data() + pos_, sizeof(T));
    pos_ += sizeof(T);
    return v;
  }
  int32_t I32() { return Raw<int32_t>(); }

  // Counts are signed in the stream; refusing negatives here lets callers cast to size_t without
  // getting a huge number.
  int32_t Count(const char* what) {
    int32_t n = I32();
    if (n < 0) Fail(std::string("negative ") + what);
    return n;
  }

  std::string String() {
    // Length as 7 bits per byte, least significant first, at most five bytes.
    uint32_t len = 0;
    // The bytes AC 02 give 0x2C + (2 << 7) = 300. The fifth byte may carry just four bits, as 28 +
    // 4 fills the 32 of len, and a sixth byte is refused.
    for (int shift = 0;; shift += 7) {
      if (shift > 28) Fail("string length longer than five bytes");
      uint8_t b = U8();
      if (shift == 28 && (b & 0x70)) Fail("string length beyond 2^31");
      len |= static_cast<uint32_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) break;
    }
    // Checked before the string is made, so a false length cannot cause a large allocation.
    if (len > Remaining()) Fail("string longer than the rest of the stream");
    std::string s(reinterpret_cast<const char*>(p_.data() + pos_), len);
    pos_ += len;
    return s;
  }

  void Parse() {
    if (U8() != kHeader) FailAt(0, "no stream header");
    // The root may be defined at a later point in the stream, so its id is only looked up in
    // Resolve.
    rootId_ = I32();
    I32();  // header id: only meaningful for remoting messages
    int32_t major = I32(), minor = I32();
    if (major != 1 || minor != 0) Fail("unsupported stream version");
    for (;;) {
      size_t at = pos_;
      uint8_t rt = U8();
      if (rt == kMessageEnd) break;
      if (rt == kBinaryLibrary) {
        Library();
        continue;
      }
      // A null, a reference or a lone primitive has no member or element to go to at this level.
      if (!DefinesObject(rt)) FailAt(at, "record type " + std::to_string(rt) + " not allowed at top level");
      ObjectRecord(rt, 0);
    }
    if (pos_ != p_.size()) Fail("bytes after the message end");
    Resolve();
  }

  static bool DefinesObject(uint8_t rt) {
    switch (rt) {
      case kClassWithId:
      case kSystemClassWithMembers:
      case kClassWithMembers:
      case kSystemClassWithMembersAndTypes:
      case kClassWithMembersAndTypes:
      case kBinaryObjectString:
      case kBinaryArray:
      case kArraySinglePrimitive:
      case kArraySingleObject:
      case kArraySingleString:
        return true;
      default:
        return false;
    }
  }

  void Library() {
    size_t at = pos_;
    int32_t id = I32();
    std::string name = String();
    if (!libraries_.emplace(id, std::move(name)).second)
      FailAt(at, "library id " + std::to_string(id) + " defined twice");
  }

  const std::string& LibraryName(int32_t id) {
    auto it = libraries_.find(id);
    if (it == libraries_.end()) Fail("library id " + std::to_string(id) + " not defined before use");
    return it->second;
  }

  // Members are read after this call, so a parent has a lower index than the objects nested in it.
  // Callers keep the index and not a reference, because later nodes may move the vector.
  int32_t NewNode(NodeKind kind, int32_t objectId, size_t at) {
    if (doc_.nodes.size() >= limits_.maxNodes) FailAt(at, "more objects than the limit");
    if (objectId == 0) FailAt(at, "object id 0");
    int32_t index = static_cast<int32_t>(doc_.nodes.size());
    if (!AddId(objectId, index)) FailAt(at, "object id " + std::to_string(objectId) + " defined twice");
    doc_.nodes.emplace_back();
    doc_.nodes.back().kind = kind;
    doc_.nodes.back().objectId = objectId;
    return index;
  }

  // Ids are usually small and dense (the writer counts up from 1): a table serves those, a
  // hash map the rest. An id beyond the stream's length cannot be dense.
  bool AddId(int32_t id, int32_t index) {
    // FindId must split ids by this same test, or an id stored in one place would be sought in the
    // other. The bound also keeps the table in proportion to the stream: in 1000 bytes, id 5 goes
    // to the table, while 5000000 and negative ids go to the map.
    if (id > 0 && static_cast<size_t>(id) <= p_.size()) {
      size_t i = static_cast<size_t>(id);
      // Growing at least twofold keeps ascending ids cheap. -1 marks a free slot, as node indexes
      // start at 0.
      if (dense_.size() <= i) dense_.resize(std::max(i + 1, dense_.size() * 2), -1);
      if (dense_[i] >= 0) return false;
      dense_[i] = index;
      return true;
    }
    return ids_.emplace(id, index).second;
  }
  int32_t FindId(int32_t id) const {
    if (id > 0 && static_cast<size_t>(id) <= p_.size()) {
      size_t i = static_cast<size_t>(id);
      return i < dense_.size() ? dense_[i] : -1;
    }
    auto it = ids_.find(id);
    return it == ids_.end() ? -1 : it->second;
  }

  void Budget(size_t values, size_t at) {
    // valuesUsed_ never exceeds the limit, so the subtraction cannot wrap. Callers charge before
    // they allocate.
    if (values > limits_.maxValues - valuesUsed_) FailAt(at, "more values than the limit");
    valuesUsed_ += values;
  }

  // Reads the rest of a record that defines an object (its type byte already read) and returns
  // the node it made.
  int32_t ObjectRecord(uint8_t rt, int depth) {
    // Bounds the recursion and so the call stack. Top-level records have depth 0 and each record
    // nested as a value adds 1, so a limit of 32 admits 33 levels; objects joined by reference do
    // not nest.
    if (depth > limits_.maxDepth) Fail("records nested deeper than the limit");
    switch (rt) {
      case kClassWithId:
        return ClassWithId(depth);
      case kSystemClassWithMembers:
        return ClassRecord(depth, false, false);
      case kClassWithMembers:
        return ClassRecord(depth, false, true);
      case kSystemClassWithMembersAndTypes:
        return ClassRecord(depth, true, false);
      case kClassWithMembersAndTypes:
        return ClassRecord(depth, true, true);
      case kBinaryObjectString: {
        size_t at = pos_;
        int32_t id = I32();
        std::string s = String();
        int32_t n = NewNode(NodeKind::String, id, at);
        doc_.nodes[static_cast<size_t>(n)].text = std::move(s);
        return n;
      }
      case kBinaryArray:
        return BinaryArray(depth);
      case kArraySinglePrimitive:
        return ArraySingle(depth, BinaryType::Primitive);
      case kArraySingleObject:
        return ArraySingle(depth, BinaryType::Object);
      case kArraySingleString:
        return ArraySingle(depth, BinaryType::String);
      default:
        Fail("record type " + std::to_string(rt) + " does not define an object");
    }
  }

  PrimitiveType Primitive(bool allowNullAndString = false) {
    size_t at = pos_;
    uint8_t t = U8();
    // 4 is a gap in the numbering. Null and String have type numbers but no bare form that
    // RawPrimitive could read.
    bool known = (t >= 1 && t <= 18 && t != 4);
    if (!known || (!allowNullAndString && (t == 17 || t == 18)))
      FailAt(at, "primitive type " + std::to_string(t) + " not allowed here");
    return static_cast<PrimitiveType>(t);
  }

  void TypeExtra(TypeInfo& t) {
    switch (t.type) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        t.primitive = Primitive();
        break;
      case BinaryType::SystemClass:
        t.className = String();
        break;
      case BinaryType::Class: {
        t.className = String();
        // The library record must have come earlier, because the name is copied here and not
        // linked afterwards.
        t.library = LibraryName(I32());
        break;
      }
      default:
        break;
    }
  }

  BinaryType TypeByte() {
    size_t at = pos_;
    uint8_t b = U8();
    if (b > 7) FailAt(at, "binary type " + std::to_string(b) + " unknown");
    return static_cast<BinaryType>(b);
  }

  // Describes a class and holds its first instance in one record: id, names, types, library, then
  // the member values.
  int32_t ClassRecord(int depth, bool withTypes, bool withLibrary) {
    size_t at = pos_;
    int32_t id = I32();
    auto cls = std::make_shared<ClassInfo>();
    cls->name = String();
    int32_t count = Count("member count");
    // Every member takes at least one byte for its name.
    if (static_cast<size_t>(count) > Remaining()) Fail("member count beyond the stream");
    Budget(static_cast<size_t>(count), at);
    cls->members.resize(static_cast<size_t>(count));
    for (auto& m : cls->members) m.name = String();
    cls->hasTypes = withTypes;
    if (withTypes) {
      // Two loops, because the stream lists the type bytes of all members first and the details
      // after: an Int32 member and a Class member give 0, 4, then 8, then the class name and
      // library id.
      for (auto& m : cls->members) m.type.type = TypeByte();
      for (auto& m : cls->members) TypeExtra(m.type);
    }
    if (withLibrary) cls->library = LibraryName(I32());
    int32_t n = NewNode(NodeKind::Object, id, at);
    ClassPtr shared = cls;
    // Filed before the members are read, since a nested object may be of the same class and refer
    // back to this id. NewNode has already ruled out a duplicate id.
    classes_.emplace(id, shared);
    doc_.nodes[static_cast<size_t>(n)].cls = shared;
    Members(n, *shared, depth);
    return n;
  }

  // meta must be the id of the object whose record carried the description. Objects made here are
  // not entered in classes_, so their ids do not serve.
  int32_t ClassWithId(int depth) {
    size_t at = pos_;
    int32_t id = I32();
    int32_t meta = I32();
    auto it = classes_.find(meta);
    if (it == classes_.end()) FailAt(at, "class of object " + std::to_string(meta) + " not described before");
    ClassPtr cls = it->second;
    // Each instance is charged anew: its values take memory even though the description is shared.
    Budget(cls->members.size(), at);
    int32_t n = NewNode(NodeKind::Object, id, at);
    doc_.nodes[static_cast<size_t>(n)].cls = cls;
    Members(n, *cls, depth);
    return n;
  }

  void Members(int32_t n, const ClassInfo& cls, int depth) {
    std::vector<Value> values(cls.members.size());
    for (size_t i = 0; i < values.size(); ++i) {
      const TypeInfo& t = cls.members[i].type;
      // Typed primitives are bare bytes. Other members, and all members of a class described
      // without types, begin with a record type byte.
      if (cls.hasTypes && t.type == BinaryType::Primitive) {
        values[i] = RawPrimitive(t.primitive);
      } else {
        // Required by the call but not used: null runs are refused outside arrays, so each value
        // fills exactly one member.
        int32_t run = 0;
        values[i] = RecordValue(depth, &run, false);
      }
    }
    // Nested records may have grown the node vector; index again.
    doc_.nodes[static_cast<size_t>(n)].values = std::move(values);
  }

  Value RawPrimitive(PrimitiveType t) {
    Value v;
    v.kind = ValueKind::Primitive;
    v.type = t;
    switch (t) {
      case PrimitiveType::Boolean:
        v.bits.b = U8() != 0;
        break;
      case PrimitiveType::Byte:
        v.bits.u = U8();
        break;
      case PrimitiveType::SByte:
        // The cast keeps the sign when widening: byte FF becomes -1, not 255.
        v.bits.i = static_cast<int8_t>(U8());
        break;
      case PrimitiveType::Int16:
        v.bits.i = Raw<int16_t>();
        break;
      case PrimitiveType::UInt16:
        v.bits.u = Raw<uint16_t>();
        break;
      case PrimitiveType::Int32:
        v.bits.i = Raw<int32_t>();
        break;
      case PrimitiveType::UInt32:
        v.bits.u = Raw<uint32_t>();
        break;
      case PrimitiveType::Int64:
      case PrimitiveType::TimeSpan:
      case PrimitiveType::DateTime:
        v.bits.i = Raw<int64_t>();
        break;
      case PrimitiveType::UInt64:
        v.bits.u = Raw<uint64_t>();
        break;
      case PrimitiveType::Single:
        v.bits.f = Raw<float>();
        break;
      case PrimitiveType::Double:
        v.bits.d = Raw<double>();
        break;
      case PrimitiveType::Char:
        v.bits.u = Utf8Char();
        break;
      // The text gets a node of its own. It has no object id, so it bypasses NewNode and no
      // reference can name it, but it still counts against maxNodes.
      case PrimitiveType::Decimal: {
        size_t at = pos_;
        std::string text = String();
        int32_t node = static_cast<int32_t>(doc_.nodes.size());
        if (doc_.nodes.size() >= limits_.maxNodes) FailAt(at, "more objects than the limit");
        doc_.nodes.emplace_back();
        doc_.nodes.back().kind = NodeKind::String;
        doc_.nodes.back().text = std::move(text);
        v.node = node;
        break;
      }
      default:
        Fail("primitive type cannot be read as a value");
    }
    return v;
  }

  uint32_t Utf8Char() {
    size_t at = pos_;
    uint8_t b0 = U8();
    // The leading bits tell how many bytes follow; -1 catches bytes that cannot start a character.
    // E2 82 AC has extra 2: 0xE2 & 0x0F = 2, then (2 << 6) | 2 = 0x82, then 0x20AC.
    int extra = b0 < 0x80 ? 0 : (b0 >> 5) == 0x6 ? 1 : (b0 >> 4) == 0xE ? 2 : (b0 >> 3) == 0x1E ? 3 : -1;
    if (extra < 0) FailAt(at, "malformed UTF-8 character");
    uint32_t cp = extra == 0 ? b0 : b0 & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
      uint8_t b = U8();
      if ((b & 0xC0) != 0x80) FailAt(at, "malformed UTF-8 character");
      cp = (cp << 6) | (b & 0x3F);
    }
    return cp;
  }

  // A value written as a record. A null run (only in arrays) sets *run to its length and
  // gives null.
  Value RecordValue(int depth, int32_t* run, bool inArray) {
    for (;;) {
      size_t at = pos_;
      uint8_t rt = U8();
      switch (rt) {
        case kBinaryLibrary:
          Library();
          continue;  // may precede the record that first uses it
        case kObjectNull:
          *run = 1;
          return Value::Null();
        case kObjectNullMultiple256:
        case kObjectNullMultiple: {
          if (!inArray) FailAt(at, "null run outside an array");
          int32_t n = rt == kObjectNullMultiple256 ? U8() : Count("null run");
          // Refusing 0 means that each record read by Elements fills at least one element.
          if (n == 0) FailAt(at, "empty null run");
          *run = n;
          return Value::Null();
        }
        case kMemberReference: {
          int32_t id = I32();
          if (id == 0) FailAt(at, "reference to object id 0");
          Value v;
          // Not looked up here even when the target is already known, so backward and forward
          // references take the same path through Resolve.
          v.kind = kPending;
          v.node = id;
          ++pending_;
          *run = 1;
          return v;
        }
        case kMemberPrimitiveTyped: {
          // A primitive in a place not declared as one, so it brings its own type byte.
          PrimitiveType t = Primitive();
          *run = 1;
          return RawPrimitive(t);
        }
        default:
          if (!DefinesObject(rt)) FailAt(at, "record type " + std::to_string(rt) + " not allowed as a value");
          *run = 1;
          return Value::Ref(ObjectRecord(rt, depth + 1));
      }
    }
  }

  // element must not refer into doc_.nodes, since nested records may move that vector while it is
  // in use. For the same reason the values are gathered locally and stored at the end.
  void Elements(int32_t n, const TypeInfo& element, size_t total, int depth) {
    std::vector<Value> values;
    if (element.type == BinaryType::Primitive) {
      size_t size = PrimitiveSize(element.primitive);
      // Dividing avoids the overflow that total * size could have. With 3999 bytes left, 1000
      // Int32 elements fail, because 3999 / 4 = 999.
      if (size && total > Remaining() / size) Fail("array longer than the rest of the stream");
      values.reserve(total);
      for (size_t i = 0; i < total; ++i) values.push_back(RawPrimitive(element.primitive));
    } else {
      // The count is not held against the remaining bytes, as a null run of five bytes may stand
      // for many elements; the Budget call in FinishArray bounds it instead.
      values.resize(total);
      for (size_t i = 0; i < total;) {
        int32_t run = 1;
        Value v = RecordValue(depth, &run, true);
        if (static_cast<size_t>(run) > total - i) Fail("null run past the end of the array");
        // A longer run needs no store, as the elements are null already. With 4 elements, a
        // reference and then a run of 3 take i from 0 to 1 to 4.
        if (run == 1) values[i] = v;
        i += static_cast<size_t>(run);
      }
    }
    doc_.nodes[static_cast<size_t>(n)].values = std::move(values);
  }

  static size_t PrimitiveSize(PrimitiveType t) {
    switch (t) {
      case PrimitiveType::Boolean:
      case PrimitiveType::Byte:
      case PrimitiveType::SByte:
      case PrimitiveType::Char:
      case PrimitiveType::Decimal:
        return 1;  // at least one byte each
      case PrimitiveType::Int16:
      case PrimitiveType::UInt16:
        return 2;
      case PrimitiveType::Int32:
      case PrimitiveType::UInt32:
      case PrimitiveType::Single:
        return 4;
      default:
        return 8;
    }
  }

  // The record type already gives the element kind, so only primitive arrays bring a type byte.
  int32_t ArraySingle(int depth, BinaryType kind) {
    size_t at = pos_;
    int32_t id = I32();
    int32_t length = Count("array length");
    TypeInfo element;
    element.type = kind;
    if (kind == BinaryType::Primitive) element.primitive = Primitive();
    return FinishArray(at, id, ArrayShape::Single, {length}, {}, std::move(element), depth);
  }

  int32_t BinaryArray(int depth) {
    size_t at = pos_;
    int32_t id = I32();
    uint8_t shapeByte = U8();
    if (shapeByte > 5) Fail("array shape " + std::to_string(shapeByte) + " unknown");
    auto shape = static_cast<ArrayShape>(shapeByte);
    int32_t rank = Count("array rank");
    // Checked before rank sizes the vectors below.
    if (rank == 0 || rank > 32) Fail("array rank out of range");
    if ((shape == ArrayShape::Single || shape == ArrayShape::Jagged || shape == ArrayShape::SingleOffset ||
         shape == ArrayShape::JaggedOffset) &&
        rank != 1)
      Fail("single-dimension array with rank " + std::to_string(rank));
    std::vector<int32_t> lengths(static_cast<size_t>(rank)), bounds;
    for (auto& l : lengths) l = Count("array length");
    // The offset shapes have the highest numbers, 3 to 5, so one comparison picks them.
    if (shape >= ArrayShape::SingleOffset) {
      bounds.resize(static_cast<size_t>(rank));
      // A lower bound may be negative, hence I32 and not Count.
      for (auto& b : bounds) b = I32();
    }
    TypeInfo element;
    element.type = TypeByte();
    TypeExtra(element);
    return FinishArray(at, id, shape, std::move(lengths), std::move(bounds), std::move(element), depth);
  }

  int32_t FinishArray(size_t at, int32_t id, ArrayShape shape, std::vector<int32_t> lengths,
                      std::vector<int32_t> bounds, TypeInfo element, int depth) {
    size_t total = 1;
    for (int32_t l : lengths) {
      // Tested before multiplying, so total cannot overflow. With a limit of 2097152, lengths 2000
      // and 2000 fail at the second, as 2000 > 2097152 / 2000 = 1048. A zero length skips the
      // division and makes the array empty.
      if (l != 0 && total > limits_.maxValues / static_cast<size_t>(l)) FailAt(at, "array larger than the limit");
      total *= static_cast<size_t>(l);
    }
    Budget(total, at);
    int32_t n = NewNode(NodeKind::Array, id, at);
    Node& node = doc_.nodes[static_cast<size_t>(n)];
    node.shape = shape;
    node.lengths = std::move(lengths);
    node.lowerBounds = std::move(bounds);
    // Copied, not moved, because Elements still needs it; node itself must not be used after that
    // call, which may add nodes.
    node.element = element;
    Elements(n, element, total, depth);
    return n;
  }

  // Runs after the last record, when all ids are known. The node field of a pending value holds an
  // object id until it is overwritten with the node index, so the kind must change along with it.
  void Resolve() {
    // A stream without references skips the walk over all values.
    if (pending_) {
      for (auto& node : doc_.nodes)
        for (auto& v : node.values) {
          if (v.kind != kPending) continue;
          int32_t target = FindId(v.node);
          if (target < 0) Fail("reference to object " + std::to_string(v.node) + " that the stream lacks");
          v.kind = ValueKind::Ref;
          v.node = target;
        }
    }
    int32_t root = FindId(rootId_);
    if (root < 0) Fail("root object " + std::to_string(rootId_) + " missing");
    doc_.root = root;
  }

  std::span<const uint8_t> p_;
  size_t pos_ = 0;
  ReadLimits limits_;
  Document doc_;
  int32_t rootId_ = 0;
  size_t valuesUsed_ = 0;
  size_t pending_ = 0;
  std::vector<int32_t> dense_;
  std::unordered_map<int32_t, int32_t> ids_;
  std::unordered_map<int32_t, ClassPtr> classes_;
  std::unordered_map<int32_t, std::string> libraries_;
};

}  // namespace

ReadResult Read(std::span<const uint8_t> bytes, const ReadLimits& limits) { return Parser(bytes, limits).Run(); }

}  // namespace engine::nrbf
