/*
 * Turns an in-memory object graph into a single .NET binary-format byte stream, or an error string
 * if the graph cannot be written. Work runs off a queue: writing one node's values hands out ids
 * to the nodes they refer to, and those are queued and written in turn until none are left.
 * Libraries, nodes and inline strings share one id counter, so the order of calls decides the
 * numbers in the output. The first error stops the queue, and the bytes made so far are then
 * dropped.
 */
#include <algorithm>
#include <cstring>
#include <deque>
#include <unordered_map>

#include "engine/io/nrbf/Nrbf.h"

namespace engine::nrbf {
namespace {

// Lays the graph out breadth-first from the root, as the standard serialiser does: an object
// gets its id when it is first referred to, and is written after those queued before it.
// Libraries take their ids from the same counter when first needed.
class Emitter {
 public:
  // Reserves a first guess of 256 bytes plus 56 per node, so 10 nodes start with 816 bytes. A low
  // guess costs a regrowth in Space, not correctness.
  explicit Emitter(const Document& doc) : doc_(doc) { out_.resize(256 + doc.nodes.size() * 56); }

  WriteResult Run() {
    WriteResult r;
    if (!Valid(doc_.root) || doc_.nodes[static_cast<size_t>(doc_.root)].kind == NodeKind::String) {
      // A bare string root is legal in the format but nothing here needs it; keep the writer simple.
      r.error = "root is not an object or an array";
      return r;
    }
    // Zero means "no id yet". The vector is sized once here and not resized afterwards, which lets
    // RecordValue hold a reference into it.
    ids_.assign(doc_.nodes.size(), 0);
    U8(0);
    // This is the root's id. It is right because nextId_ starts at 1 and the root is the first
    // thing scheduled; anything numbered before the root would break it.
    I32(1);
    I32(-1);
    I32(1);
    I32(0);
    Schedule(doc_.root);
    while (!queue_.empty() && error_.empty()) {
      int32_t n = queue_.front();
      queue_.pop_front();
      WriteNode(n);
    }
    U8(11);
    if (!error_.empty()) {
      r.error = error_;
      return r;
    }
    // Cuts off the slack that Space left beyond len_ before the buffer is handed over.
    out_.resize(len_);
    r.bytes = std::move(out_);
    return r;
  }

 private:
  bool Valid(int32_t n) const { return n >= 0 && static_cast<size_t>(n) < doc_.nodes.size(); }

  // The output grows by doubling and is cut to length at the end; values are copied in
  // place instead of through the vector's own growth on every byte.
  uint8_t* Space(size_t n) {
    // Relies on len_ never passing out_.size(), or the unsigned subtraction would wrap. The resize
    // may move the buffer, so a returned pointer is good only until the next call to Space.
    if (out_.size() - len_ < n) out_.resize(std::max(out_.size() * 2, len_ + n));
    uint8_t* p = out_.data() + len_;
    len_ += n;
    return p;
  }
  void U8(uint8_t b) { *Space(1) = b; }
  template <class T>
  void Raw(T v) {
    std::memcpy(Space(sizeof(T)), &v, sizeof(T));
  }
  void I32(int32_t v) { Raw(v); }
  // Writes the byte length in groups of seven bits, lowest first, with the high bit set while more
  // follow. A length of 300 becomes AC 02, and an empty string is a single zero byte.
  void String(std::string_view s) {
    uint32_t len = static_cast<uint32_t>(s.size());
    do {
      uint8_t b = len & 0x7F;
      len >>= 7;
      U8(len ? (b | 0x80) : b);
    } while (len);
    if (!s.empty()) std::memcpy(Space(s.size()), s.data(), s.size());
  }

  // Gives the node an id and queues it on the first call; later calls return the same id. A
  // reference can therefore be written before its target, and cycles end because no node is queued
  // twice.
  int32_t Schedule(int32_t n) {
    if (!ids_[static_cast<size_t>(n)]) {
      ids_[static_cast<size_t>(n)] = nextId_++;
      queue_.push_back(n);
    }
    return ids_[static_cast<size_t>(n)];
  }

  // Writes a library record straight into the output the first time a name is seen. It must
  // therefore be called between records: a call halfway through a class or array record would put
  // the library record inside it.
  int32_t Library(const std::string& name) {
    auto it = libraries_.find(name);
    if (it != libraries_.end()) return it->second;
    int32_t id = nextId_++;
    libraries_.emplace(name, id);
    U8(12);
    I32(id);
    String(name);
    return id;
  }

  void NeedLibraries(const TypeInfo& t) {
    if (t.type == BinaryType::Class) Library(t.library);
  }

  // Writes the detail that follows a type byte for the types that need one. For Class, at() throws
  // if the library has no id yet, so NeedLibraries must have run for the same type.
  void TypeExtra(const TypeInfo& t) {
    switch (t.type) {
      case BinaryType::Primitive:
      case BinaryType::PrimitiveArray:
        U8(static_cast<uint8_t>(t.primitive));
        break;
      case BinaryType::SystemClass:
        String(t.className);
        break;
      case BinaryType::Class:
        String(t.className);
        I32(libraries_.at(t.library));
        break;
      default:
        break;
    }
  }

  void WriteNode(int32_t n) {
    const Node& node = doc_.nodes[static_cast<size_t>(n)];
    int32_t id = ids_[static_cast<size_t>(n)];
    if (node.kind == NodeKind::Object) WriteObject(node, id);
    else if (node.kind == NodeKind::Array) WriteArray(node, id);
    else {
      U8(6);
      I32(id);
      String(node.text);
    }
  }

  void WriteObject(const Node& node, int32_t id) {
    if (!node.cls) {
      error_ = "object without a class";
      return;
    }
    const ClassInfo& cls = *node.cls;
    // The values are matched to members by index further down, so the counts must agree before
    // anything is written.
    if (node.values.size() != cls.members.size()) {
      error_ = "object of " + cls.name + " has the wrong number of values";
      return;
    }
    // Classes are the same when their name and library are; the first instance describes it.
    // Instances usually share one description, so look that up first.
    int32_t described = 0;
    if (auto p = byPointer_.find(&cls); p != byPointer_.end()) {
      described = p->second;
    } else {
      // The zero character keeps the two names apart: without it, "AB" with "C" and "A" with "BC"
      // would give the same key.
      std::string key = cls.name + '\0' + cls.library;
      if (auto seen = classIds_.find(key); seen != classIds_.end()) described = seen->second;
      else classIds_.emplace(std::move(key), id);
      // Remembers the id of the describing instance under this pointer too, so that a second
      // ClassInfo with equal names skips building the key next time.
      byPointer_.emplace(&cls, described ? described : id);
    }
    // A class already described needs just this object's id and the id of the instance that
    // carries the description.
    if (described) {
      U8(1);
      I32(id);
      I32(described);
    } else {
      bool system = cls.library.empty();
      // Libraries come before the class record starts. If the root's class has a library, the root
      // is 1 and the library 2; with no other library among the members, a first string member
      // then gets 3.
      int32_t lib = system ? 0 : Library(cls.library);
      for (auto& m : cls.members) NeedLibraries(m.type);
      U8(system ? 4 : 5);
      I32(id);
      String(cls.name);
      I32(static_cast<int32_t>(cls.members.size()));
      for (auto& m : cls.members) String(m.name);
      // Without type information each member is declared as Object, which matches the loop below:
      // it then writes all values as full records, primitives included.
      for (auto& m : cls.members) U8(static_cast<uint8_t>(cls.hasTypes ? m.type.type : BinaryType::Object));
      if (cls.hasTypes)
        for (auto& m : cls.members) TypeExtra(m.type);
      if (!system) I32(lib);
    }
    // Members declared primitive are written as bare bytes, since the description already gives
    // their type. The others need a record that says what they are.
    for (size_t i = 0; i < cls.members.size(); ++i) {
      const TypeInfo& t = cls.members[i].type;
      if (cls.hasTypes && t.type == BinaryType::Primitive)
        RawPrimitive(node.values[i], t.primitive, cls.members[i].name);
      else RecordValue(node.values[i]);
    }
  }

  // Writes the bare value with no record or type byte in front. A mismatch writes nothing and sets
  // error_, keeping an earlier message if there is one; the output is then misaligned, but Run
  // discards it.
  void RawPrimitive(const Value& v, PrimitiveType t, std::string_view what) {
    if (v.kind != ValueKind::Primitive || v.type != t) {
      if (error_.empty()) error_ = "value of " + std::string(what) + " does not match its primitive type";
      return;
    }
    switch (t) {
      case PrimitiveType::Boolean:
        U8(v.bits.b ? 1 : 0);
        break;
      case PrimitiveType::Byte:
        U8(static_cast<uint8_t>(v.bits.u));
        break;
      case PrimitiveType::SByte:
        U8(static_cast<uint8_t>(static_cast<int8_t>(v.bits.i)));
        break;
      case PrimitiveType::Int16:
        Raw(static_cast<int16_t>(v.bits.i));
        break;
      case PrimitiveType::UInt16:
        Raw(static_cast<uint16_t>(v.bits.u));
        break;
      case PrimitiveType::Int32:
        Raw(static_cast<int32_t>(v.bits.i));
        break;
      case PrimitiveType::UInt32:
        Raw(static_cast<uint32_t>(v.bits.u));
        break;
      case PrimitiveType::Int64:
      case PrimitiveType::TimeSpan:
      case PrimitiveType::DateTime:
        Raw(v.bits.i);
        break;
      case PrimitiveType::UInt64:
        Raw(v.bits.u);
        break;
      case PrimitiveType::Single:
        Raw(v.bits.f);
        break;
      case PrimitiveType::Double:
        Raw(v.bits.d);
        break;
      case PrimitiveType::Char:
        Utf8(static_cast<uint32_t>(v.bits.u));
        break;
      // A decimal travels as text held in a String node. It is written in place without an id, so
      // the node is not marked as written by this use.
      case PrimitiveType::Decimal: {
        if (!Valid(v.node) || doc_.nodes[static_cast<size_t>(v.node)].kind != NodeKind::String) {
          if (error_.empty()) error_ = "decimal without its text";
          return;
        }
        String(doc_.nodes[static_cast<size_t>(v.node)].text);
        break;
      }
      default:
        if (error_.empty()) error_ = "primitive type cannot be written as a value";
    }
  }

  // Encodes one code point in one to four bytes: U+00E9 gives C3 A9 and U+20AC gives E2 82 AC.
  // Values above the Unicode range become the replacement character.
  void Utf8(uint32_t cp) {
    if (cp > 0x10FFFF) cp = 0xFFFD;
    if (cp < 0x80) U8(static_cast<uint8_t>(cp));
    else if (cp < 0x800) {
      U8(static_cast<uint8_t>(0xC0 | (cp >> 6)));
      U8(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      U8(static_cast<uint8_t>(0xE0 | (cp >> 12)));
      U8(static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
      U8(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
    } else {
      U8(static_cast<uint8_t>(0xF0 | (cp >> 18)));
      U8(static_cast<uint8_t>(0x80 | ((cp >> 12) & 0x3F)));
      U8(static_cast<uint8_t>(0x80 | ((cp >> 6) & 0x3F)));
      U8(static_cast<uint8_t>(0x80 | (cp & 0x3F)));
    }
  }

  void RecordValue(const Value& v) {
    switch (v.kind) {
      case ValueKind::Null:
        U8(10);
        return;
      case ValueKind::Primitive:
        // A primitive in a slot not declared primitive carries its own type byte, so a reader
        // knows how many bytes follow.
        U8(8);
        U8(static_cast<uint8_t>(v.type));
        RawPrimitive(v, v.type, "a boxed value");
        return;
      case ValueKind::Ref:
        break;
      default:
        if (error_.empty()) error_ = "unknown value kind";
        return;
    }
    if (!Valid(v.node)) {
      if (error_.empty()) error_ = "reference to a node the document lacks";
      return;
    }
    const Node& target = doc_.nodes[static_cast<size_t>(v.node)];
    // Held by reference, so that the id given to an inline string below is stored for later uses.
    int32_t& id = ids_[static_cast<size_t>(v.node)];
    if (target.kind == NodeKind::String && !id) {
      // Strings go inline where first met; later uses refer to them.
      id = nextId_++;
      U8(6);
      I32(id);
      String(target.text);
      return;
    }
    U8(9);
    // A string that gets here already has an id, so Schedule returns it without queueing. An
    // object or array met for the first time is queued now.
    I32(Schedule(v.node));
  }

  // Picks the shortest record for a run of nulls: one null takes 1 byte, 5 take 2 bytes, and 300
  // take 5. Expects run to be at least 1.
  void Nulls(int32_t run) {
    if (run == 1) U8(10);
    else if (run < 256) {
      U8(13);
      U8(static_cast<uint8_t>(run));
    } else {
      U8(14);
      I32(run);
    }
  }

  void WriteArray(const Node& node, int32_t id) {
    size_t total = 1;
    // The values of all dimensions are stored flat, so lengths of 2 and 3 need exactly 6 values.
    for (int32_t l : node.lengths) total *= static_cast<size_t>(l < 0 ? 0 : l);
    if (node.lengths.empty() || total != node.values.size()) {
      error_ = "array lengths do not match its values";
      return;
    }
    const TypeInfo& e = node.element;
    bool single = node.shape == ArrayShape::Single && node.lengths.size() == 1;
    if (single && e.type == BinaryType::Primitive) {
      U8(15);
      I32(id);
      I32(node.lengths[0]);
      // One-dimensional primitive, object and string arrays have compact records that imply the
      // rank and lower bound. Everything else takes the general record below, which spells them
      // out.
      U8(static_cast<uint8_t>(e.primitive));
    } else if (single && (e.type == BinaryType::Object || e.type == BinaryType::String)) {
      U8(e.type == BinaryType::Object ? 16 : 17);
      I32(id);
      I32(node.lengths[0]);
    } else {
      NeedLibraries(e);
      U8(7);
      I32(id);
      U8(static_cast<uint8_t>(node.shape));
      I32(static_cast<int32_t>(node.lengths.size()));
      for (int32_t l : node.lengths) I32(l);
      // Shapes from SingleOffset upwards carry one lower bound per dimension, so this test depends
      // on the order of the ArrayShape values.
      if (node.shape >= ArrayShape::SingleOffset) {
        if (node.lowerBounds.size() != node.lengths.size()) {
          error_ = "array lower bounds do not match its rank";
          return;
        }
        for (int32_t b : node.lowerBounds) I32(b);
      }
      U8(static_cast<uint8_t>(e.type));
      TypeExtra(e);
    }
    if (e.type == BinaryType::Primitive) {
      for (const Value& v : node.values) RawPrimitive(v, e.primitive, "an array element");
      return;
    }
    // Nulls are counted and written once a non-null value or the end is reached. Null, null, A,
    // null becomes a run of 2, then A, then a single null.
    int32_t run = 0;
    for (const Value& v : node.values) {
      if (v.IsNull()) {
        ++run;
        continue;
      }
      if (run) Nulls(run);
      run = 0;
      RecordValue(v);
    }
    if (run) Nulls(run);
  }

  const Document& doc_;
  std::vector<uint8_t> out_;
  // Bytes in use; what lies beyond it in out_ is unwritten room.
  size_t len_ = 0;
  std::vector<int32_t> ids_;
  std::deque<int32_t> queue_;
  std::unordered_map<std::string, int32_t> libraries_;
  // Maps name and library to the id of the first instance, whose record holds the class
  // description.
  std::unordered_map<std::string, int32_t> classIds_;
  std::unordered_map<const ClassInfo*, int32_t> byPointer_;
  int32_t nextId_ = 1;
  std::string error_;
};

}  // namespace

// Each call gets a fresh Emitter, so ids start again at 1 and nothing carries over between
// documents.
WriteResult Write(const Document& doc) { return Emitter(doc).Run(); }

}  // namespace engine::nrbf
