/*
 * Keeps the pending race's record between scenes and converts recorded car tracks to and from
 * bytes. A track is written as an object graph: each stamp becomes a node, two lists refer to the
 * nodes, and a root refers to the lists. The Base64 calls wrap that byte form, while the gzip pair
 * works on any bytes. Reading answers null when the stream, its root or a list is malformed, but
 * passes over single elements of a foreign class. The record forwards its questions and requests
 * to its mission object and has a fixed answer for when there is none.
 */
#include "race/missions/CrossSceneData.h"

#include <array>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/io/Base64.h"
#include "engine/io/Gzip.h"
#include "engine/io/nrbf/Nrbf.h"
#include "race/missions/GaragePrepareMissionBase.h"

namespace nrbf = engine::nrbf;

namespace {

// The order must match BehaviourField, since both are indexed by the same i; it is also the order
// in which the members are written.
constexpr const char* kBehaviourMembers[11] = {"t", "x", "y", "rX", "rY", "rZ", "rW", "fWS", "rWS", "fWV", "rWV"};

// Points into b, so writing through it fills the stamp; i must be 0 to 10, as it is not checked.
float* BehaviourField(CarStampBehaviur& b, int i) {
  float* f[11] = {&b.t, &b.x, &b.y, &b.rX, &b.rY, &b.rZ, &b.rW, &b.fWS, &b.rWS, &b.fWV, &b.rWV};
  return f[i];
}

struct Classes {
  nrbf::ClassPtr root, control, behaviour, controlList, behaviourList;
};

// Built once on first use and shared by every write. The member order set here fixes the value
// slots, for instance v[0] as timeActor in SerializeCarStampClassToByte, so the two must change
// together.
const Classes& TrackClasses() {
  static const Classes c = [] {
    const std::string& lib = CrossSceneData::TrackLibrary();
    auto single = nrbf::TypeInfo::Primitive(nrbf::PrimitiveType::Single);
    auto boolean = nrbf::TypeInfo::Primitive(nrbf::PrimitiveType::Boolean);
    Classes k;
    k.root = nrbf::MakeClass("Gameplay.BotRout", lib,
                             {{"carID", nrbf::TypeInfo::Primitive(nrbf::PrimitiveType::Int32)},
                              nrbf::GenericListMember("carControl", "CarStampControl", lib),
                              nrbf::GenericListMember("carBehaviur", "CarStampBehaviur", lib)});
    k.control = nrbf::MakeClass("CarStampControl", lib,
                                {{"timeActor", single}, {"forceDirForward", boolean}, {"forceDirBack", boolean}});
    std::vector<nrbf::MemberInfo> bm;
    for (auto* name : kBehaviourMembers) bm.push_back({name, single});
    k.behaviour = nrbf::MakeClass("CarStampBehaviur", lib, std::move(bm));
    k.controlList = nrbf::GenericListClass("CarStampControl", lib);
    k.behaviourList = nrbf::GenericListClass("CarStampBehaviur", lib);
    return k;
  }();
  return c;
}

// A list's capacity as the platform's list would have grown it (4, 8, 16, ...), so a stream
// looks like one the standard serialiser writes of a list filled by appending.
int32_t GrownCapacity(size_t count) {
  if (count == 0) return 0;
  // Doubles until the count fits: 4 elements give 4, 5 give 8 and 9 give 16.
  size_t cap = 4;
  while (cap < count) cap *= 2;
  return static_cast<int32_t>(cap);
}

float SingleOf(const nrbf::Value& v) {
  // A double is narrowed and any other kind reads as 0, so a wrongly typed number does not reject
  // the track.
  if (v.Is(nrbf::PrimitiveType::Single)) return v.bits.f;
  if (v.Is(nrbf::PrimitiveType::Double)) return static_cast<float>(v.bits.d);
  return 0;
}

}  // namespace

const std::string& CrossSceneData::TrackLibrary() {
  static const std::string lib = "RacingGame, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
  return lib;
}

std::vector<uint8_t> CrossSceneData::SerializeCarStampClassToByte(const std::vector<CarStampBehaviur>& behaviurs,
                                                                  const std::vector<CarStampControl>& controls) {
  const Classes& k = TrackClasses();
  nrbf::Document doc;
  doc.nodes.reserve(controls.size() + behaviurs.size() + 8);
  std::vector<nrbf::Value> items;
  items.reserve(std::max(controls.size(), behaviurs.size()));
  for (auto& c : controls) {
    int32_t n = doc.AddObject(k.control);
    // Taken anew after each AddObject, because adding a node may move the others and leave an
    // older reference dangling.
    auto& v = doc.nodes[static_cast<size_t>(n)].values;
    v[0] = nrbf::Value::Single(c.timeActor);
    v[1] = nrbf::Value::Boolean(c.forceDirForward);
    v[2] = nrbf::Value::Boolean(c.forceDirBack);
    items.push_back(nrbf::Value::Ref(n));
  }
  int32_t controlList = nrbf::AddGenericList(doc, k.controlList, items, GrownCapacity(controls.size()),
                                             static_cast<int32_t>(controls.size()));
  items.clear();
  for (auto& b : behaviurs) {
    int32_t n = doc.AddObject(k.behaviour);
    auto& v = doc.nodes[static_cast<size_t>(n)].values;
    CarStampBehaviur copy = b;
    for (int i = 0; i < 11; ++i) v[static_cast<size_t>(i)] = nrbf::Value::Single(*BehaviourField(copy, i));
    items.push_back(nrbf::Value::Ref(n));
  }
  int32_t behaviourList = nrbf::AddGenericList(doc, k.behaviourList, items, GrownCapacity(behaviurs.size()),
                                               static_cast<int32_t>(behaviurs.size()));
  int32_t root = doc.AddObject(k.root);
  // Tracks written here carry car id 0, whichever car they belong to.
  doc.Set(root, "carID", nrbf::Value::Int32(0));
  doc.Set(root, "carControl", nrbf::Value::Ref(controlList));
  doc.Set(root, "carBehaviur", nrbf::Value::Ref(behaviourList));
  doc.root = root;
  nrbf::WriteResult out = nrbf::Write(doc);
  if (!out) {
    engine::Log::Error("track could not be written: ", out.error);
    // An empty result means failure: even a track without stamps has a root and two lists to
    // write.
    return {};
  }
  engine::Log::Debug("serialize ", out.bytes.size());
  return std::move(out.bytes);
}

std::shared_ptr<Gameplay::BotRout> CrossSceneData::DeserializeCarStampByteToClass(std::span<const uint8_t> bytes) {
  nrbf::ReadResult read = nrbf::Read(bytes);
  if (!read) {
    engine::Log::Warning("track is not a valid object stream: ", read.error, " at byte ", read.offset);
    return nullptr;
  }
  const nrbf::Document& doc = *read.doc;
  if (doc.root < 0 || static_cast<size_t>(doc.root) >= doc.nodes.size()) {
    engine::Log::Warning("track stream has no root object");
    return nullptr;
  }
  const nrbf::Node& root = doc.nodes[static_cast<size_t>(doc.root)];
  if (root.kind != nrbf::NodeKind::Object || !root.cls || root.cls->name != "Gameplay.BotRout") {
    engine::Log::Warning("track stream's root is not a Gameplay.BotRout",
                         root.cls ? std::string(": ") + root.cls->name : std::string());
    return nullptr;
  }
  auto rout = std::make_shared<Gameplay::BotRout>();
  if (auto* id = nrbf::Document::Member(root, "carID"); id && id->Is(nrbf::PrimitiveType::Int32))
    rout->carID = static_cast<int32_t>(id->bits.i);

  // An element of an unexpected class is skipped rather than trusted; a missing list is empty.
  if (auto* list = nrbf::Document::Member(root, "carControl"); list && !list->IsNull()) {
    auto items = nrbf::GenericListItems(doc, *list);
    // A member that is present but is no list means a different layout, so the whole track is
    // refused, unlike a single foreign element, which is skipped below.
    if (!items) {
      engine::Log::Warning("track's carControl is not a list");
      return nullptr;
    }
    rout->carControl->reserve(items->size());
    for (auto& item : *items) {
      const nrbf::Node* o = doc.Object(item);
      if (!o || !o->cls || o->cls->name != "CarStampControl") continue;
      CarStampControl c;
      // Members are looked up by name, so their order in the stream does not matter and a missing
      // one keeps the stamp's default.
      if (auto* v = nrbf::Document::Member(*o, "timeActor")) c.timeActor = SingleOf(*v);
      if (auto* v = nrbf::Document::Member(*o, "forceDirForward"); v && v->Is(nrbf::PrimitiveType::Boolean))
        c.forceDirForward = v->bits.b;
      if (auto* v = nrbf::Document::Member(*o, "forceDirBack"); v && v->Is(nrbf::PrimitiveType::Boolean))
        c.forceDirBack = v->bits.b;
      rout->carControl->push_back(c);
    }
  }
  if (auto* list = nrbf::Document::Member(root, "carBehaviur"); list && !list->IsNull()) {
    auto items = nrbf::GenericListItems(doc, *list);
    if (!items) {
      engine::Log::Warning("track's carBehaviur is not a list");
      return nullptr;
    }
    rout->carBehaviur->reserve(items->size());
    // Looking up eleven names for each stamp would repeat the same work, so the positions are kept
    // while consecutive stamps share a class description. If a stream stores x first, index[1]
    // becomes 0 and x still lands in its own field. A change of description refills all eleven.
    const nrbf::ClassInfo* lastClass = nullptr;
    std::array<int, 11> index{};
    for (auto& item : *items) {
      const nrbf::Node* o = doc.Object(item);
      if (!o || !o->cls || o->cls->name != "CarStampBehaviur") continue;
      if (o->cls.get() != lastClass) {  // member positions once per class description
        lastClass = o->cls.get();
        for (int i = 0; i < 11; ++i) index[static_cast<size_t>(i)] = lastClass->IndexOf(kBehaviourMembers[i]);
      }
      CarStampBehaviur b;
      for (int i = 0; i < 11; ++i) {
        int at = index[static_cast<size_t>(i)];
        // A negative position, or one past the object's values, leaves that field at its default.
        if (at >= 0 && static_cast<size_t>(at) < o->values.size())
          *BehaviourField(b, i) = SingleOf(o->values[static_cast<size_t>(at)]);
      }
      rout->carBehaviur->push_back(b);
    }
  }
  return rout;
}

std::string CrossSceneData::SerializeCarStampClassToBase64(const std::vector<CarStampBehaviur>& behaviurs,
                                                           const std::vector<CarStampControl>& controls) {
  // A failed write gives an empty string, since no bytes encode to no text.
  return engine::Base64::Encode(SerializeCarStampClassToByte(behaviurs, controls));
}

std::shared_ptr<Gameplay::BotRout> CrossSceneData::DeserializeCarStampBase64ToClass(std::string_view text) {
  auto bytes = engine::Base64::Decode(text);
  if (!bytes) {
    engine::Log::Warning("track is not Base64 text");
    return nullptr;
  }
  engine::Log::Debug("deserialize ", bytes->size());
  return DeserializeCarStampByteToClass(*bytes);
}

// ---------------------------------------------------------------- the pending race record

std::shared_ptr<CrossGameplayData> CrossSceneData::crossGameplay;

// Both parts exist from the start, and the two adders below swap a null for a fresh empty one, so
// neither path leaves a null behind.
CrossGameplayData::CrossGameplayData()
    : listRace(std::make_shared<RaceInfo>()), raceComplete(std::make_shared<RaceFinish>()) {}

void CrossGameplayData::AddRaceInfo(std::shared_ptr<RaceInfo> info) {
  listRace = info ? std::move(info) : std::make_shared<RaceInfo>();
}

void CrossGameplayData::AddRaceFinish(std::shared_ptr<RaceFinish> finish) {
  raceComplete = finish ? std::move(finish) : std::make_shared<RaceFinish>();
}

Menu::GameplayModType CrossGameplayData::GetGameplayModeType() const {
  // Without a mission the race counts as a campaign race here, though GetMissionPrepareType
  // answers None for the same record.
  return garagePrepareMission ? garagePrepareMission->GetGameplayModType() : Menu::GameplayModType::Compaign;
}

Menu::MissionPrepareType CrossGameplayData::GetMissionPrepareType() const {
  // A record without a mission (the developer sandbox) is not a campaign race: no map skins.
  return garagePrepareMission ? garagePrepareMission->GetMissionPrepareType() : Menu::MissionPrepareType::None;
}

bool CrossGameplayData::IsRecordTrack() const {
  return garagePrepareMission ? garagePrepareMission->IsRecordTrack() : true;
}

void CrossGameplayData::StartRequestToServer(std::function<void(bool)> callback) {
  if (!garagePrepareMission) {
    engine::Log::Error("The race record has no mission object; the start request is not sent");
    // Answers at once, before this call returns, so that a caller waiting for the callback is not
    // left hanging.
    if (callback) callback(false);
    return;
  }
  garagePrepareMission->StartRequestToServer(std::move(callback));
}

std::shared_ptr<ParentView> CrossGameplayData::GetParentViewToOpen() const {
  return garagePrepareMission ? garagePrepareMission->GetParentView() : nullptr;
}

void CrossGameplayData::FinishRequestToServer(std::function<void(bool)> callback) {
  if (!garagePrepareMission) {
    engine::Log::Error("The race record has no mission object; no result is sent");
    if (callback) callback(false);
    return;
  }
  // The mission may answer after the record has been replaced; keep it alive until then.
  auto mission = garagePrepareMission;
  mission->FinishRequestToServer(std::move(callback));
}

void CrossSceneData::CreateGameplayData(std::shared_ptr<CrossGameplayData> record) {
  // Lets go of the previous record; pointers from the two getters below die with it unless
  // something else still owns it. A null record leaves none pending.
  crossGameplay = std::move(record);
}

// Both getters expose the same record through different interfaces and give null while none is
// pending; the caller does not own the pointer.
ICrossToGameplayData* CrossSceneData::GetToGameplayData() { return crossGameplay.get(); }

ICrossFromGameplayData* CrossSceneData::GetFromGameplayData() { return crossGameplay.get(); }

void CrossSceneData::DeleteCrossGameplayData() { crossGameplay.reset(); }

std::vector<uint8_t> CrossSceneData::Compress(std::span<const uint8_t> bytes) {
  // Level 9 is gzip's highest: the smallest output for the longest packing time.
  return engine::Gzip::Compress(bytes, 9);
}

std::optional<std::vector<uint8_t>> CrossSceneData::Decompress(std::span<const uint8_t> bytes) {
  auto r = engine::Gzip::Decompress(bytes);
  if (!r) {
    engine::Log::Error("Not gzip data: ", r.message);
    // No value marks the failure, so that data which unpacks to nothing stays a valid empty
    // result.
    return std::nullopt;
  }
  return std::move(r.bytes);
}

namespace {
// Back to the start state (tests run every reset before each case).
[[maybe_unused]] const bool kStaticsReset = engine::Statics::OnReset([] { CrossSceneData::DeleteCrossGameplayData(); });
}  // namespace
