/*
 * Checks the reader and the writer of a binary object-graph format against each other and against
 * fixed bytes. Documents built in memory go through Write and, in the round-trip tests, back
 * through Read, and the results are compared as values and as bytes. Hand-assembled streams go the
 * other way: some use record forms that must be understood, others are broken at a chosen point
 * and must be refused with an error. The stored reference stream and the small track built in code
 * describe the same data, so a change to one needs the matching change in the other. The tests
 * share no changing state and can run in any order.
 */
#include "engine/io/nrbf/Nrbf.h"

#include <gtest/gtest.h>

#include "support/io/ByteWriter.h"
#include "support/io/TrackGraph.h"

using namespace engine::nrbf;
using testio::ByteWriter;

namespace {

// What the platform's standard serialiser wrote for a small track: carID 7, two pedal events
// (1.0 gas, 2.0 brake) in a list of capacity 4, one sample (0, 1, 2, identity rotation) in a
// list of capacity 3. Kept as bytes so the layout is checked without the peer at hand.
const std::vector<uint8_t> kStandardTrack = testio::FromHex(
    "0001000000ffffffff01000000000000000c0200000041526163696e6747616d652c2056657273696f6e3d302e302e302e30"
    "2c2043756c747572653d6e65757472616c2c205075626c69634b6579546f6b656e3d6e756c6c05010000001047616d65706c"
    "61792e426f74526f7574030000000563617249440a636172436f6e74726f6c0b636172426568617669757200030308775379"
    "7374656d2e436f6c6c656374696f6e732e47656e657269632e4c69737460315b5b4361725374616d70436f6e74726f6c2c20"
    "526163696e6747616d652c2056657273696f6e3d302e302e302e302c2043756c747572653d6e65757472616c2c205075626c"
    "69634b6579546f6b656e3d6e756c6c5d5d7853797374656d2e436f6c6c656374696f6e732e47656e657269632e4c69737460"
    "315b5b4361725374616d7042656861766975722c20526163696e6747616d652c2056657273696f6e3d302e302e302e302c20"
    "43756c747572653d6e65757472616c2c205075626c69634b6579546f6b656e3d6e756c6c5d5d020000000700000009030000"
    "00090400000004030000007753797374656d2e436f6c6c656374696f6e732e47656e657269632e4c69737460315b5b436172"
    "5374616d70436f6e74726f6c2c20526163696e6747616d652c2056657273696f6e3d302e302e302e302c2043756c74757265"
    "3d6e65757472616c2c205075626c69634b6579546f6b656e3d6e756c6c5d5d03000000065f6974656d73055f73697a65085f"
    "76657273696f6e040000114361725374616d70436f6e74726f6c5b5d02000000080809050000000200000002000000040400"
    "00007853797374656d2e436f6c6c656374696f6e732e47656e657269632e4c69737460315b5b4361725374616d7042656861"
    "766975722c20526163696e6747616d652c2056657273696f6e3d302e302e302e302c2043756c747572653d6e65757472616c"
    "2c205075626c69634b6579546f6b656e3d6e756c6c5d5d03000000065f6974656d73055f73697a65085f76657273696f6e04"
    "0000124361725374616d7042656861766975725b5d0200000008080906000000010000000100000007050000000001000000"
    "04000000040f4361725374616d70436f6e74726f6c02000000090700000009080000000d0207060000000001000000030000"
    "0004104361725374616d7042656861766975720200000009090000000d0205070000000f4361725374616d70436f6e74726f"
    "6c030000000974696d654163746f720f666f726365446972466f72776172640c666f7263654469724261636b0000000b0101"
    "020000000000803f01000108000000070000000000004000010509000000104361725374616d7042656861766975720b0000"
    "0001740178017902725802725902725a0272570366575303725753036657560372575600000000000000000000000b0b0b0b"
    "0b0b0b0b0b0b0b02000000000000000000803f000000400000000000000000000000000000803f0000000000000000000000"
    "00000000000b");

// Has to match kStandardTrack value for value, because one test compares written bytes with that
// stream and another compares the track read from it. Both capacities exceed the counts (4 for two
// control entries, 3 for one sample), so the unused slots at the end of each array are covered
// too.
testio::Track SmallTrack() {
  testio::Track t;
  t.carID = 7;
  t.control = {{1.f, true, false}, {2.f, false, true}};
  t.controlCapacity = 4;
  testio::BehaviourStamp s;
  // Indices 0 to 2 hold the 0, 1, 2 of the stored sample and index 6 the 1 of the identity
  // rotation. The entries not set here have to be zero for the bytes to match.
  s.v[1] = 1.f;
  s.v[2] = 2.f;
  s.v[6] = 1.f;
  t.behaviour = {s};
  t.behaviourCapacity = 3;
  return t;
}

// Compares the printed forms instead of the floats. With == on the floats a NaN would differ from
// itself, and 0 would equal -0.
bool SameFloats(const testio::Track& a, const testio::Track& b) { return TrackToText(a) == TrackToText(b); }

// Header with root id 1, then the given records, then message end.
std::vector<uint8_t> Stream(const std::vector<uint8_t>& body, int32_t root = 1) {
  // The body goes in unchecked, which lets the rejection tests wrap malformed records in an
  // otherwise complete stream.
  ByteWriter w;
  // The 1 after the -1 is the version: the "wrong version" case below differs from this header in
  // that number alone.
  w.U8(0).I32(root).I32(-1).I32(1).I32(0);
  w.b.insert(w.b.end(), body.begin(), body.end());
  w.U8(11);
  return w.b;
}

// A system class "C" (id) with one member "m" of Object type; the value record follows.
ByteWriter ObjectHolder(int32_t id) {
  ByteWriter w;
  // The result is unfinished on purpose: m is declared but has no value until the caller appends
  // one. Because its type is Object, that value can be a null, a reference, a string or another
  // object.
  w.U8(4).I32(id).Str("C").I32(1).Str("m").U8(2);
  return w;
}

}  // namespace

// Comparing the whole vector also fixes the order of records, the numbering of objects and the way
// empty slots are written. A writer change that still reads back correctly can therefore fail
// here.
TEST(Nrbf, WriterMatchesTheStandardSerialiserByteForByte) {
  auto doc = testio::TrackToDocument(SmallTrack());
  auto written = Write(doc);
  ASSERT_TRUE(written) << written.error;
  EXPECT_EQ(written.bytes, kStandardTrack);
}

// The opposite direction to the test above. It starts from the stored bytes, so an error that Read
// and Write have in common cannot cancel itself out.
TEST(Nrbf, ReadsTheStandardSerialiserTrack) {
  auto r = Read(kStandardTrack);
  ASSERT_TRUE(r) << r.error << " at " << r.offset;
  auto track = testio::TrackFromDocument(*r.doc);
  ASSERT_TRUE(track);
  EXPECT_TRUE(SameFloats(*track, SmallTrack())) << TrackToText(*track);
  // The list keeps its first _size entries; the capacity is the array's length.
  EXPECT_EQ(track->control.size(), 2u);
  EXPECT_EQ(track->controlCapacity, 4);
  EXPECT_EQ(track->behaviour.size(), 1u);
  // Later instances of a class share the first one's description.
  auto items = GenericListItems(*r.doc, *Document::Member(*r.doc->Object(Value::Ref(r.doc->root)), "carControl"));
  ASSERT_TRUE(items);
  // Compares the description handles, not the class names, so a reader that built an equal copy
  // for the second item would fail.
  EXPECT_EQ(r.doc->Object((*items)[0])->cls, r.doc->Object((*items)[1])->cls);
}

// The tracks cover a default track, each list empty while the other is filled, and both filled at
// a larger size. Passing true to MakeTrack asks for the special floats.
TEST(Nrbf, TrackRoundTripsWithEmptyListsAndSpecialFloats) {
  for (auto t :
       {testio::Track{}, testio::MakeTrack(0, 3), testio::MakeTrack(37, 0, true), testio::MakeTrack(1800, 200, true)}) {
    auto w = Write(testio::TrackToDocument(t));
    ASSERT_TRUE(w) << w.error;
    auto r = Read(w.bytes);
    ASSERT_TRUE(r) << r.error;
    auto back = testio::TrackFromDocument(*r.doc);
    ASSERT_TRUE(back);
    EXPECT_TRUE(SameFloats(t, *back));
    // Reading and writing again gives the same bytes.
    auto again = Write(*r.doc);
    // This write starts from the document that Read built, so Read must have kept all that the
    // layout depends on, such as array lengths beyond the used entries and which objects are
    // shared.
    EXPECT_EQ(again.bytes, w.bytes);
  }
}

// Puts the kinds of member into one object: primitives, strings, a boxed value, a null, a cycle
// and four arrays. The document is written and read, and the members are then checked one by one
// through the new document. The member none is never set and must come back as null.
TEST(Nrbf, GeneralGraphRoundTrips) {
  Document doc;
  // The self member repeats this class name and library exactly, since its declared type has to
  // fit the object that it refers to.
  auto all = MakeClass("Ns.All", "Lib, Version=1.0.0.0",
                       {{"b", TypeInfo::Primitive(PrimitiveType::Boolean)},
                        {"u8", TypeInfo::Primitive(PrimitiveType::Byte)},
                        {"c", TypeInfo::Primitive(PrimitiveType::Char)},
                        {"dec", TypeInfo::Primitive(PrimitiveType::Decimal)},
                        {"d", TypeInfo::Primitive(PrimitiveType::Double)},
                        {"i16", TypeInfo::Primitive(PrimitiveType::Int16)},
                        {"i32", TypeInfo::Primitive(PrimitiveType::Int32)},
                        {"i64", TypeInfo::Primitive(PrimitiveType::Int64)},
                        {"i8", TypeInfo::Primitive(PrimitiveType::SByte)},
                        {"f", TypeInfo::Primitive(PrimitiveType::Single)},
                        {"ts", TypeInfo::Primitive(PrimitiveType::TimeSpan)},
                        {"dt", TypeInfo::Primitive(PrimitiveType::DateTime)},
                        {"u16", TypeInfo::Primitive(PrimitiveType::UInt16)},
                        {"u32", TypeInfo::Primitive(PrimitiveType::UInt32)},
                        {"u64", TypeInfo::Primitive(PrimitiveType::UInt64)},
                        {"s1", TypeInfo::String()},
                        {"s2", TypeInfo::String()},
                        {"boxed", TypeInfo::Object()},
                        {"self", TypeInfo::Class("Ns.All", "Lib, Version=1.0.0.0")},
                        {"none", TypeInfo::Object()},
                        {"objs", TypeInfo{BinaryType::ObjectArray, PrimitiveType::Null, {}, {}}},
                        {"strs", TypeInfo{BinaryType::StringArray, PrimitiveType::Null, {}, {}}},
                        {"ints", TypeInfo::PrimitiveArray(PrimitiveType::Int32)},
                        {"grid", TypeInfo::Object()}});
  int32_t o = doc.AddObject(all);
  doc.root = o;
  // One Value is used for s1, s2 and two array slots, so they share a single string node. The text
  // has 8 characters but takes 12 bytes in UTF-8, which exposes a length counted in characters.
  Value shared = doc.StringValue("ключ \"x\"");
  doc.Set(o, "b", Value::Boolean(true));
  doc.Set(o, "u8", Value::Byte(200));
  // A code point above 0xFFFF takes four bytes in UTF-8, so a char cannot be handled as a
  // fixed-width value.
  doc.Set(o, "c", Value::Char(0x1F600));
  // Decimals are kept as text. The trailing zero of -12.50 would be lost in a conversion through a
  // floating-point number.
  doc.Set(o, "dec", doc.DecimalValue("-12.50"));
  doc.Set(o, "d", Value::Double(-1e300));
  // Several of the integers sit at the ends of their ranges, where a wrong width or a missing sign
  // extension changes the value.
  doc.Set(o, "i16", Value::Int16(-32768));
  doc.Set(o, "i32", Value::Int32(-5));
  doc.Set(o, "i64", Value::Int64(INT64_MIN));
  doc.Set(o, "i8", Value::SByte(-128));
  doc.Set(o, "f", Value::Single(3.5f));
  doc.Set(o, "ts", Value::TimeSpan(10000000));
  // Bits 62 and 0 are both set, so a reader that masks off the high bits fails the comparison
  // below.
  doc.Set(o, "dt", Value::DateTime(0x4000000000000001LL));
  doc.Set(o, "u16", Value::UInt16(65535));
  doc.Set(o, "u32", Value::UInt32(4000000000u));
  doc.Set(o, "u64", Value::UInt64(UINT64_MAX));
  doc.Set(o, "s1", shared);
  doc.Set(o, "s2", shared);
  // The member is declared as Object, so the stream has to carry the value's own type. The check
  // after reading asks for Int64, not just for 42.
  doc.Set(o, "boxed", Value::Int64(42));
  doc.Set(o, "self", Value::Ref(o));  // a cycle
  // Setting slots 1, 5 and 6 leaves null runs of 1, 3 and 303 (slots 7 to 309). The last run is
  // longer than a one-byte count can hold, so it needs a wider form than the short runs.
  int32_t objs = doc.AddArray(TypeInfo::Object(), 310);
  doc.nodes[static_cast<size_t>(objs)].values[1] = Value::Ref(o);
  doc.nodes[static_cast<size_t>(objs)].values[5] = shared;
  doc.nodes[static_cast<size_t>(objs)].values[6] = Value::Double(0.25);
  doc.Set(o, "objs", Value::Ref(objs));
  int32_t strs = doc.AddArray(TypeInfo::String(), 3);
  // StringValue can add a node while the left side indexes nodes. In an assignment the right side
  // is evaluated first since C++17, so the index is applied after the nodes may have grown. A
  // reference to the node taken earlier would not have that protection.
  doc.nodes[static_cast<size_t>(strs)].values[0] = doc.StringValue("a");
  doc.nodes[static_cast<size_t>(strs)].values[2] = shared;
  doc.Set(o, "strs", Value::Ref(strs));
  int32_t ints = doc.AddArray(TypeInfo::Primitive(PrimitiveType::Int32), 4);
  for (int i = 0; i < 4; ++i)
    doc.nodes[static_cast<size_t>(ints)].values[static_cast<size_t>(i)] = Value::Int32(i * 1000);
  doc.Set(o, "ints", Value::Ref(ints));
  // AddArray makes a flat array of 6. The shape and lengths then turn it into a 2 by 3 grid, and
  // the product of the lengths has to stay equal to the number of values.
  int32_t grid = doc.AddArray(TypeInfo::Primitive(PrimitiveType::Double), 6);
  doc.nodes[static_cast<size_t>(grid)].shape = ArrayShape::Rectangular;
  doc.nodes[static_cast<size_t>(grid)].lengths = {2, 3};
  for (int i = 0; i < 6; ++i) doc.nodes[static_cast<size_t>(grid)].values[static_cast<size_t>(i)] = Value::Double(i);
  doc.Set(o, "grid", Value::Ref(grid));

  auto w = Write(doc);
  ASSERT_TRUE(w) << w.error;
  auto r = Read(w.bytes);
  ASSERT_TRUE(r) << r.error << " at " << r.offset;
  const Document& d = *r.doc;
  const Node* root = d.Object(Value::Ref(d.root));
  ASSERT_TRUE(root);
  // Dereferences the lookup without a check, so pass it only names that the class above declares.
  auto m = [&](const char* name) { return *Document::Member(*root, name); };
  EXPECT_TRUE(m("b").bits.b);
  EXPECT_EQ(m("u8").bits.u, 200u);
  EXPECT_EQ(m("c").bits.u, 0x1F600u);
  EXPECT_EQ(d.nodes[static_cast<size_t>(m("dec").node)].text, "-12.50");
  EXPECT_EQ(m("d").bits.d, -1e300);
  EXPECT_EQ(m("i16").bits.i, -32768);
  EXPECT_EQ(m("i64").bits.i, INT64_MIN);
  EXPECT_EQ(m("i8").bits.i, -128);
  EXPECT_EQ(m("f").bits.f, 3.5f);
  EXPECT_EQ(m("dt").bits.i, 0x4000000000000001LL);
  EXPECT_EQ(m("u32").bits.u, 4000000000u);
  EXPECT_EQ(m("u64").bits.u, UINT64_MAX);
  EXPECT_EQ(d.String(m("s1")), "ключ \"x\"");
  EXPECT_EQ(m("s1").node, m("s2").node);  // one string, referred to twice
  EXPECT_TRUE(m("boxed").Is(PrimitiveType::Int64));
  EXPECT_EQ(m("self").node, d.root);
  EXPECT_TRUE(m("none").IsNull());
  const Node* a = d.Array(m("objs"));
  ASSERT_TRUE(a);
  ASSERT_EQ(a->values.size(), 310u);
  EXPECT_TRUE(a->values[0].IsNull());
  EXPECT_EQ(a->values[1].node, d.root);
  EXPECT_EQ(d.String(a->values[5]), "ключ \"x\"");
  EXPECT_EQ(a->values[6].bits.d, 0.25);
  EXPECT_TRUE(a->values[309].IsNull());
  const Node* s = d.Array(m("strs"));
  ASSERT_TRUE(s);
  EXPECT_EQ(d.String(s->values[0]), "a");
  EXPECT_TRUE(s->values[1].IsNull());
  const Node* g = d.Array(m("grid"));
  ASSERT_TRUE(g);
  EXPECT_EQ(g->lengths, (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(g->values[5].bits.d, 5.0);
  EXPECT_EQ(Write(d).bytes, w.bytes);
}

TEST(Nrbf, ReadsFormsOtherWritersUse) {
  // Untyped class records (members as records), a library record in the middle of a member list,
  // an inline nested object, a forward reference, and a string referred to by id.
  ByteWriter w;
  // This record gives member names but no types, which is why hasTypes is false below. The reader
  // has to learn the type of each value from the record that holds it.
  w.U8(2).I32(1).Str("Sys.Untyped").I32(4).Str("a").Str("b").Str("c").Str("d");
  w.U8(8).U8(8).I32(99);                          // a: boxed Int32
  // A library record is not a value. The reader must take it in and go on waiting for b, or the
  // members after it would all shift by one.
  w.U8(12).I32(7).Str("Other, Version=0.0.0.0");  // a library just before its first use
  w.U8(3).I32(2).Str("Inner").I32(1).Str("x").I32(7);
  w.U8(6).I32(3).Str("hello");  // b: inline object whose x is a string
  // Object 5 comes after the root object is complete, so the reference has to stay open until the
  // whole stream has been read.
  w.U8(9).I32(5);               // c: forward reference
  w.U8(9).I32(3);               // d: the string again
  // The record names object 2 instead of repeating the member list, so the single value that
  // follows, a null, belongs to x.
  w.U8(1).I32(5).I32(2);        // object 5 shares Inner's description
  w.U8(10);
  auto r = Read(Stream(w.b));
  ASSERT_TRUE(r) << r.error << " at " << r.offset;
  const Document& d = *r.doc;
  const Node* root = d.Object(Value::Ref(d.root));
  ASSERT_TRUE(root);
  EXPECT_FALSE(root->cls->hasTypes);
  EXPECT_EQ(Document::Member(*root, "a")->bits.i, 99);
  const Node* inner = d.Object(*Document::Member(*root, "b"));
  ASSERT_TRUE(inner);
  EXPECT_EQ(inner->cls->library, "Other, Version=0.0.0.0");
  EXPECT_EQ(d.String(inner->values[0]), "hello");
  const Node* fwd = d.Object(*Document::Member(*root, "c"));
  ASSERT_TRUE(fwd);
  EXPECT_EQ(fwd->cls, inner->cls);
  EXPECT_TRUE(fwd->values[0].IsNull());
  EXPECT_EQ(d.String(*Document::Member(*root, "d")), "hello");
}

// Each row must give a failed result with a message and an offset inside the input. Those checks
// are shared, so a new case needs no more than a row.
TEST(Nrbf, RejectsBadStreams) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  // Wraps raw bytes as the value of m in object 1. Header, holder and end are well formed, which
  // leaves the value as the cause of the error.
  auto holder = [](std::initializer_list<uint8_t> value) {
    ByteWriter w = ObjectHolder(1);
    w.Bytes(value);
    return Stream(w.b);
  };
  std::vector<uint8_t> deep;
  {
    ByteWriter w;
    // Each object is the value of m in the one before it, giving 100 levels. The ids differ, so
    // the duplicate-id check cannot be what rejects the stream.
    for (int i = 1; i <= 100; ++i) w.U8(4).I32(i).Str("C").I32(1).Str("m").U8(2);
    w.U8(10);
    deep = Stream(w.b);
  }
  // The stream is complete and readable before the extra byte goes on, so the leftover byte alone
  // must cause the failure.
  std::vector<uint8_t> trailing = Stream(ObjectHolder(1).U8(10).b);
  trailing.push_back(0);
  // String lengths use 7 bits per byte, lowest first: 0xFF 0xFF 0x03 means 127 + 127 * 128 + 3 *
  // 16384 = 65535, with two bytes left to read. The 0x7FFFFFFF array is not short of data, since
  // one null run fills it in a few bytes. It takes a limit on values to stop it.
  const Case cases[] = {
      {"empty", {}},
      {"no header", {11}},
      {"wrong version", ByteWriter().U8(0).I32(1).I32(-1).I32(2).I32(0).U8(11).b},
      {"no message end", ByteWriter().U8(0).I32(1).I32(-1).I32(1).I32(0).b},
      {"root missing", Stream({}, 1)},
      {"unknown record at top", Stream({0x20})},
      {"method call record", Stream({21, 0, 0, 0, 0})},
      {"reference at top level", Stream({9, 1, 0, 0, 0})},
      {"reference to a missing object", holder({9, 2, 0, 0, 0})},
      {"unknown record as value", holder({0x30})},
      {"null run outside array", holder({13, 2})},
      {"string beyond the stream", holder({6, 2, 0, 0, 0, 0xFF, 0xFF, 0x03, 'a'})},
      {"string length of six bytes", holder({6, 2, 0, 0, 0, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01})},
      {"primitive array beyond the stream", Stream(ByteWriter().U8(15).I32(1).I32(100000).U8(8).b)},
      {"object array over the value limit",
       Stream(ByteWriter().U8(16).I32(1).I32(0x7FFFFFFF).U8(14).I32(0x7FFFFFFF).b)},
      {"member count beyond the stream", Stream(ByteWriter().U8(4).I32(1).Str("C").I32(100000).b)},
      {"negative length", Stream(ByteWriter().U8(15).I32(1).I32(-1).U8(8).b)},
      {"null run past array end", Stream(ByteWriter().U8(16).I32(1).I32(2).U8(13).U8(3).b)},
      {"duplicate object id", Stream(ByteWriter().U8(6).I32(1).Str("a").U8(6).I32(1).Str("b").b)},
      {"object id 0", Stream(ByteWriter().U8(6).I32(0).Str("a").b, 0)},
      {"library not defined", Stream(ByteWriter().U8(5).I32(1).Str("C").I32(0).I32(9).b)},
      {"class with unknown description", Stream(ByteWriter().U8(1).I32(1).I32(5).b)},
      {"bad primitive type", Stream(ByteWriter().U8(15).I32(1).I32(1).U8(4).b)},
      {"bad binary type", Stream(ByteWriter().U8(4).I32(1).Str("C").I32(1).Str("m").U8(9).b)},
      {"rank 0", Stream(ByteWriter().U8(7).I32(1).U8(2).I32(0).b)},
      {"single array with rank 2",
       Stream(ByteWriter().U8(7).I32(1).U8(0).I32(2).I32(1).I32(1).U8(0).U8(8).I32(0).I32(0).b)},
      {"malformed char", Stream(ByteWriter().U8(15).I32(1).I32(1).U8(3).U8(0xC3).U8(0x41).b)},
      {"nesting deeper than the limit", deep},
      {"bytes after the end", trailing},
  };
  for (const auto& c : cases) {
    auto r = Read(c.bytes);
    EXPECT_FALSE(r) << c.name;
    EXPECT_FALSE(r.error.empty()) << c.name;
    // The offset may equal the size, as it must for the empty input, where 0 is the one value that
    // passes.
    EXPECT_LE(r.offset, c.bytes.size()) << c.name;
    // This row also pins the message. The array claims 100000 four-byte values, and the length
    // must be compared with the remaining bytes instead of failing later on some element.
    if (std::string_view(c.name) == "primitive array beyond the stream") {
      EXPECT_EQ(r.error, "array longer than the rest of the stream");
    }
  }
}

// Tries each proper prefix, from no bytes to all but the last. A reader that accepts a stream
// before its end record fails, and the printed number is the length of the prefix.
TEST(Nrbf, EveryTruncationIsAnError) {
  for (size_t n = 0; n < kStandardTrack.size(); ++n) {
    auto r = Read(std::span(kStandardTrack.data(), n));
    ASSERT_FALSE(r) << n;
  }
}

TEST(Nrbf, LimitsAreConfigurable) {
  auto bytes = Write(testio::TrackToDocument(testio::MakeTrack(100, 10))).bytes;
  // Reading with the default limits first shows that the stream is good, so the two failures below
  // come from the limits. The 110 list entries are objects of their own, well over 50 nodes, and
  // the samples' floats exceed 500 values.
  EXPECT_TRUE(Read(bytes));
  ReadLimits few;
  few.maxNodes = 50;
  EXPECT_FALSE(Read(bytes, few));
  ReadLimits small;
  small.maxValues = 500;
  EXPECT_FALSE(Read(bytes, small));
  // Nesting within the limit reads.
  ByteWriter w;
  for (int i = 1; i <= 10; ++i) w.U8(4).I32(i).Str("C").I32(1).Str("m").U8(2);
  w.U8(10);
  EXPECT_TRUE(Read(Stream(w.b)));
}

// Covers a document with no root, a Single stored in an Int32 member and a reference to node 99,
// which does not exist. The write has to report failure instead of producing a stream that cannot
// be read.
TEST(Nrbf, WriterRefusesGraphsItCannotHold) {
  Document empty;
  EXPECT_FALSE(Write(empty));
  Document mismatch;
  auto c = MakeClass("C", "", {{"i", TypeInfo::Primitive(PrimitiveType::Int32)}});
  mismatch.root = mismatch.AddObject(c);
  mismatch.Set(mismatch.root, "i", Value::Single(1));
  EXPECT_FALSE(Write(mismatch));
  Document dangling;
  auto o = MakeClass("C", "", {{"o", TypeInfo::Object()}});
  dangling.root = dangling.AddObject(o);
  dangling.Set(dangling.root, "o", Value::Ref(99));
  EXPECT_FALSE(Write(dangling));
}

TEST(Nrbf, GenericListItemsChecksTheList) {
  Document doc;
  auto list = GenericListClass("E", "L");
  EXPECT_EQ(list->name, "System.Collections.Generic.List`1[[E, L]]");
  std::vector<Value> items = {Value::Int32(1)};
  int32_t l = AddGenericList(doc, list, items, 4, 1);
  auto got = GenericListItems(doc, Value::Ref(l));
  ASSERT_TRUE(got);
  EXPECT_EQ(got->size(), 1u);
  // The count is a plain member beside the array, so a stream can hold any number in it. It has to
  // lie between 0 and the array's length (4 here) before it is used to take entries.
  doc.Set(l, "_size", Value::Int32(5));  // more than the capacity
  EXPECT_FALSE(GenericListItems(doc, Value::Ref(l)));
  doc.Set(l, "_size", Value::Int32(-1));
  EXPECT_FALSE(GenericListItems(doc, Value::Ref(l)));
  EXPECT_FALSE(GenericListItems(doc, Value::Int32(3)));
}
