/*
 * Converts a recorded track between a plain struct, an NRBF object graph and a text form.
 * TrackToDocument and TrackFromDocument are counterparts that share the class names and
 * kBehaviourMembers, so a rename has to reach both. TrackToText writes floats by their bits, which
 * lets two tracks be compared exactly. MakeTrack supplies repeatable input for all of these.
 */
#pragma once
// The recorded-track object graph as the interop peer and the benchmarks build it: the root
// "Gameplay.BotRout" with generic lists of "CarStampControl" and "CarStampBehaviur".
// Header-only so that the benchmarks can use it without the test support library.
#include <cstdint>
#include <cstring>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/io/nrbf/Nrbf.h"

namespace testio {

// Written as the library of the classes; TrackFromDocument does not check it.
inline const std::string kTrackLibrary = "RacingGame, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

struct ControlStamp {
  float timeActor = 0;
  bool forceDirForward = false, forceDirBack = false;
};
struct BehaviourStamp {
  // t, x, y, rX, rY, rZ, rW, fWS, rWS, fWV, rWV
  float v[11] = {};
};
// The capacities are kept apart from the vector sizes, because a list's backing array may be
// longer than its count and that length is part of what is compared.
struct Track {
  int32_t carID = 0;
  std::vector<ControlStamp> control;
  int32_t controlCapacity = 0;
  std::vector<BehaviourStamp> behaviour;
  int32_t behaviourCapacity = 0;
};

// The order must match the slots of BehaviourStamp::v, since both conversions pair name k with
// v[k].
inline const char* const kBehaviourMembers[11] = {"t", "x", "y", "rX", "rY", "rZ", "rW", "fWS", "rWS", "fWV", "rWV"};

inline engine::nrbf::Document TrackToDocument(const Track& track, const std::string& library = kTrackLibrary) {
  using namespace engine::nrbf;
  auto single = TypeInfo::Primitive(PrimitiveType::Single);
  auto boolean = TypeInfo::Primitive(PrimitiveType::Boolean);
  ClassPtr root = MakeClass("Gameplay.BotRout", library,
                            {{"carID", TypeInfo::Primitive(PrimitiveType::Int32)},
                             GenericListMember("carControl", "CarStampControl", library),
                             GenericListMember("carBehaviur", "CarStampBehaviur", library)});
  // The member order here fixes which position each value takes when the stamps are filled in
  // below.
  ClassPtr control = MakeClass("CarStampControl", library,
                               {{"timeActor", single}, {"forceDirForward", boolean}, {"forceDirBack", boolean}});
  std::vector<MemberInfo> bm;
  for (auto* name : kBehaviourMembers) bm.push_back({name, single});
  ClassPtr behaviour = MakeClass("CarStampBehaviur", library, std::move(bm));

  Document doc;
  // Room for one node per stamp, plus a few for the lists and the root.
  doc.nodes.reserve(track.control.size() + track.behaviour.size() + 8);
  std::vector<Value> items;
  items.reserve(track.control.size());
  for (auto& c : track.control) {
    int32_t n = doc.AddObject(control);
    // Take this reference only after AddObject, and afresh for each stamp: adding a node may move
    // the others.
    auto& v = doc.nodes[static_cast<size_t>(n)].values;
    v[0] = Value::Single(c.timeActor);
    v[1] = Value::Boolean(c.forceDirForward);
    v[2] = Value::Boolean(c.forceDirBack);
    items.push_back(Value::Ref(n));
  }
  int32_t controlList = AddGenericList(doc, GenericListClass("CarStampControl", library), items, track.controlCapacity,
                                       static_cast<int32_t>(track.control.size()));
  // The first list has been built by now, so the same buffer can collect the behaviour references.
  items.clear();
  items.reserve(track.behaviour.size());
  for (auto& b : track.behaviour) {
    int32_t n = doc.AddObject(behaviour);
    auto& v = doc.nodes[static_cast<size_t>(n)].values;
    for (int k = 0; k < 11; ++k) v[static_cast<size_t>(k)] = Value::Single(b.v[k]);
    items.push_back(Value::Ref(n));
  }
  int32_t behaviourList = AddGenericList(doc, GenericListClass("CarStampBehaviur", library), items,
                                         track.behaviourCapacity, static_cast<int32_t>(track.behaviour.size()));
  // The root comes last because it refers to both lists, whose node numbers are known only now.
  // doc.root then marks it as the starting point for readers.
  int32_t r = doc.AddObject(root);
  doc.Set(r, "carID", Value::Int32(track.carID));
  doc.Set(r, "carControl", Value::Ref(controlList));
  doc.Set(r, "carBehaviur", Value::Ref(behaviourList));
  doc.root = r;
  return doc;
}

/// Reads a track graph by class and member names; nullopt if it is not one.
inline std::optional<Track> TrackFromDocument(const engine::nrbf::Document& doc) {
  using namespace engine::nrbf;
  const Node* root = doc.Object(Value::Ref(doc.root));
  if (!root || root->cls->name != "Gameplay.BotRout") return std::nullopt;
  Track t;
  // A missing or differently typed carID is tolerated and leaves 0, whereas a missing list below
  // rejects the whole document.
  if (auto* id = Document::Member(*root, "carID"); id && id->Is(PrimitiveType::Int32))
    t.carID = static_cast<int32_t>(id->bits.i);
  auto* cc = Document::Member(*root, "carControl");
  auto* cb = Document::Member(*root, "carBehaviur");
  if (!cc || !cb) return std::nullopt;
  auto controls = GenericListItems(doc, *cc);
  auto samples = GenericListItems(doc, *cb);
  if (!controls || !samples) return std::nullopt;
  // The capacity is the length of the list's "_items" array, unused slots included. Call it only
  // for a list that GenericListItems has accepted, as the list object and its member are
  // dereferenced directly. Without an array the result is 0.
  auto capacity = [&](const Value& list) {
    const Node* arr = doc.Array(*Document::Member(*doc.Object(list), "_items"));
    return arr ? static_cast<int32_t>(arr->values.size()) : 0;
  };
  t.controlCapacity = capacity(*cc);
  t.behaviourCapacity = capacity(*cb);
  // Remembers the class description that idx was resolved for. Samples sharing it skip the eleven
  // name lookups, while a sample with another description triggers a new lookup, so members may be
  // stored in any order.
  const ClassInfo* known = nullptr;
  int idx[11] = {};
  for (const Value& v : *controls) {
    const Node* n = doc.Object(v);
    if (!n || n->cls->name != "CarStampControl") return std::nullopt;
    auto* ta = Document::Member(*n, "timeActor");
    auto* f = Document::Member(*n, "forceDirForward");
    auto* b = Document::Member(*n, "forceDirBack");
    // All three members must be present with the exact type, since the lines below read the raw
    // bits without converting.
    if (!ta || !f || !b || !ta->Is(PrimitiveType::Single) || !f->Is(PrimitiveType::Boolean) ||
        !b->Is(PrimitiveType::Boolean))
      return std::nullopt;
    t.control.push_back({ta->bits.f, f->bits.b, b->bits.b});
  }
  t.behaviour.reserve(samples->size());
  for (const Value& v : *samples) {
    const Node* n = doc.Object(v);
    if (!n || n->cls->name != "CarStampBehaviur") return std::nullopt;
    if (n->cls.get() != known) {  // member positions are resolved once per class description
      for (int k = 0; k < 11; ++k)
        if ((idx[k] = n->cls->IndexOf(kBehaviourMembers[k])) < 0) return std::nullopt;
      known = n->cls.get();
    }
    BehaviourStamp s;
    for (int k = 0; k < 11; ++k) {
      // Maps the stored position back to the fixed one: if "x" is the fourth member of the class,
      // idx[1] is 3 and values[3] goes to v[1].
      const Value& m = n->values[static_cast<size_t>(idx[k])];
      if (!m.Is(PrimitiveType::Single)) return std::nullopt;
      s.v[k] = m.bits.f;
    }
    t.behaviour.push_back(s);
  }
  return t;
}

// Gives eight hex digits of the float's bits: 1.0f is "3f800000" and -0.0f is "80000000". Unlike
// decimal text, this keeps zero signs and NaN payloads apart. The buffer holds the eight digits
// and the terminator.
inline std::string FloatHex(float f) {
  uint32_t u;
  std::memcpy(&u, &f, 4);
  char buf[9];
  std::snprintf(buf, sizeof buf, "%08x", u);
  return buf;
}

/// The interop peer's text form of a track (floats as the hex of their bits).
inline std::string TrackToText(const Track& t) {
  // Each list starts with a line of count and capacity, followed by one line per stamp. Five
  // controls in a capacity of 8 give "control 5 8", and a stamp at 1.0 with only the forward flag
  // set gives "c 3f800000 1 0".
  std::ostringstream s;
  s << "carID " << t.carID << "\n";
  s << "control " << t.control.size() << " " << t.controlCapacity << "\n";
  for (auto& c : t.control)
    s << "c " << FloatHex(c.timeActor) << (c.forceDirForward ? " 1" : " 0") << (c.forceDirBack ? " 1" : " 0") << "\n";
  s << "behaviour " << t.behaviour.size() << " " << t.behaviourCapacity << "\n";
  for (auto& b : t.behaviour) {
    s << "b";
    for (float f : b.v) s << " " << FloatHex(f);
    s << "\n";
  }
  return s.str();
}

/// A deterministic track of the given length with varied values (special floats included
/// when asked), capacities larger than the counts as a growing list leaves them.
inline Track MakeTrack(size_t samples, size_t controls, bool specialFloats = false) {
  Track t;
  // A fixed start value makes each call produce the same sequence. The unsigned arithmetic wraps
  // modulo 2^32, so the first draw is 87628868. Controls draw before samples, so changing their
  // number changes the sample values too.
  uint32_t state = 12345;
  auto next = [&] {
    state = state * 1664525u + 1013904223u;
    return state;
  };
  for (size_t i = 0; i < controls; ++i)
    t.control.push_back({0.37f * static_cast<float>(i), (next() & 1) != 0, (next() & 2) != 0});
  for (size_t i = 0; i < samples; ++i) {
    BehaviourStamp s;
    s.v[0] = 0.1f * static_cast<float>(i);
    // Reading the draw as signed and dividing by 65536 spreads values from -32768 to about 32768.
    // Without controls, the first sample's v[1] is 87628868 / 65536, about 1337.11.
    for (int k = 1; k < 11; ++k) s.v[k] = static_cast<float>(static_cast<int32_t>(next())) / 65536.f;
    t.behaviour.push_back(s);
  }
  // Overwrites x, y, rX and rY of the first sample with a NaN that carries a payload, negative
  // zero, infinity and the smallest denormal. The NaN and the denormal are copied as bits so that
  // exactly these patterns arrive.
  if (specialFloats && !t.behaviour.empty()) {
    float* v = t.behaviour[0].v;
    uint32_t nan = 0x7fc00001u, denorm = 0x00000001u;
    std::memcpy(&v[1], &nan, 4);
    v[2] = -0.0f;
    v[3] = 1.f / 0.f;
    std::memcpy(&v[4], &denorm, 4);
  }
  // Doubles from 4 until n fits: 0 stays 0, 3 gives 4, 5 gives 8 and 9 gives 16.
  auto cap = [](size_t n) {
    size_t c = n ? 4 : 0;
    while (c < n) c *= 2;
    return static_cast<int32_t>(c);
  };
  t.controlCapacity = cap(controls);
  t.behaviourCapacity = cap(samples);
  return t;
}

}  // namespace testio
