/*
 * Keeps one shared record of opened and new skins and stores it as JSON text in the preferences.
 * GetSave reads that text once; SkinOpen and ClearSkinAsNew change the lists in memory and write
 * the whole record back through Save. Reading is strict: one malformed entry rejects the text, and
 * the record starts empty.
 */
#include "track/SkinsCarSave.h"

#include <algorithm>
#include <memory>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/io/JsonAccess.h"
#include "engine/io/Prefs.h"

namespace Gameplay {

namespace {
std::unique_ptr<SkinsCarSave>& Loaded() {
  static std::unique_ptr<SkinsCarSave> save;
  return save;
}

// The returned pointer goes into the vector, so a later insertion or erasure in the same list can
// invalidate it.
SkinsCarSave::SkinData* EntryOf(std::vector<SkinsCarSave::SkinData>& list, int32_t carId, bool add) {
  for (auto& e : list)
    if (e.carId == carId) return &e;
  if (!add) return nullptr;
  list.push_back({carId, {}});
  return &list.back();
}

bool Holds(const std::vector<int32_t>& ids, int32_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

engine::Json ListJson(const std::vector<SkinsCarSave::SkinData>& list) {
  engine::Json a = engine::Json::array();
  for (auto& e : list) a.push_back({{"carId", e.carId}, {"skinIds", e.skinIds}});
  return a;
}

// Reads one list; false when it is not a list of {"carId", "skinIds"} records.
bool ReadList(const engine::Json& doc, const char* key, std::vector<SkinsCarSave::SkinData>& out) {
  auto it = doc.find(key);
  // Text without one of the keys therefore still loads.
  if (it == doc.end()) return true;  // a missing list is an empty one
  if (!it->is_array()) return false;
  for (auto& e : *it) {
    if (!e.is_object()) return false;
    auto id = e.contains("carId") ? engine::json::AsInt64(e["carId"]) : std::nullopt;
    if (!id) return false;
    SkinsCarSave::SkinData d{static_cast<int32_t>(*id), {}};
    if (auto s = e.find("skinIds"); s != e.end()) {
      if (!s->is_array()) return false;
      for (auto& v : *s) {
        auto skin = engine::json::AsInt64(v);
        if (!skin) return false;
        // Repeated ids are dropped: [3, 3, 5] is read as 3 and 5.
        if (!Holds(d.skinIds, static_cast<int32_t>(*skin))) d.skinIds.push_back(static_cast<int32_t>(*skin));
      }
    }
    out.push_back(std::move(d));
  }
  return true;
}
}  // namespace

SkinsCarSave& SkinsCarSave::GetSave() {
  auto& save = Loaded();
  if (save) return *save;
  save = std::make_unique<SkinsCarSave>();
  // The fresh record's own JSON, two empty lists, is the fallback when nothing is stored, so a
  // first run parses like any other.
  std::string text = engine::Prefs::GetString(kKey, save->ToJson());
  // Loading never writes: a damaged text stays stored until the next Save replaces it.
  if (auto read = FromJson(text)) {
    *save = std::move(*read);
  } else {
    // A damaged record must not stop the race; the skins start again from none.
    engine::Log::Error("The stored skins (", kKey, ") cannot be read; starting with none");
  }
  return *save;
}

// References handed out by GetSave dangle after this.
void SkinsCarSave::Reset() { Loaded().reset(); }

void SkinsCarSave::SkinOpen(int32_t carId, int32_t skinId) {
  SkinData* opened = EntryOf(skins, carId, true);
  // Only a first opening marks a skin new. If car 1 opens skin 4 and the mark is then cleared,
  // opening 4 again leaves both lists alone.
  if (!Holds(opened->skinIds, skinId)) {
    opened->skinIds.push_back(skinId);
    SkinData* fresh = EntryOf(newSkins, carId, true);
    if (!Holds(fresh->skinIds, skinId)) fresh->skinIds.push_back(skinId);
  }
  Save();
}

void SkinsCarSave::ClearSkinAsNew(int32_t carId, int32_t skinId) {
  SkinData* fresh = EntryOf(newSkins, carId, false);
  if (!fresh) return;
  std::erase(fresh->skinIds, skinId);
  // A car whose last mark is gone loses its entry, so newSkins holds no empty entry from here;
  // fresh is invalid afterwards.
  if (fresh->skinIds.empty()) std::erase_if(newSkins, [carId](const SkinData& e) { return e.carId == carId; });
  Save();
}

// The pointer refers to the live list and should not be kept across SkinOpen, which may reallocate
// it.
const std::vector<int32_t>* SkinsCarSave::FindSkinsOpenedByCar(int32_t carId) const {
  for (auto& e : skins)
    if (e.carId == carId) return &e.skinIds;
  return nullptr;
}

bool SkinsCarSave::IsSkinOpened(int32_t carId, int32_t skinId) const {
  const auto* ids = FindSkinsOpenedByCar(carId);
  return ids && Holds(*ids, skinId);
}

void SkinsCarSave::Save() const {
  // The shared instance is what is stored, whichever record the call came through.
  const SkinsCarSave& stored = Loaded() ? *Loaded() : *this;
  engine::Prefs::SetString(kKey, stored.ToJson());
}

std::string SkinsCarSave::ToJson() const {
  engine::Json j = engine::Json::object();
  j["skins"] = ListJson(skins);
  j["newSkins"] = ListJson(newSkins);
  return j.dump();
}

std::optional<SkinsCarSave> SkinsCarSave::FromJson(const std::string& text) {
  auto doc = engine::json::Parse(text, "stored skins");
  if (!doc || !doc->is_object()) return std::nullopt;
  SkinsCarSave out;
  // ReadList may have filled part of a list before failing; returning none discards out, so
  // callers never see half a record.
  if (!ReadList(*doc, "skins", out.skins) || !ReadList(*doc, "newSkins", out.newSkins)) return std::nullopt;
  return out;
}

}  // namespace Gameplay
