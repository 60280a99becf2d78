/*
 * These are read-only lookup tables that share one pattern: Load passes the table and its asset
 * name to AuthoredAsset, FromJson turns the document into rows, and the look-ups scan those rows
 * in order, so the first match wins. Misses are handled in different ways. Resource kinds,
 * currencies, tracks and text quests log an error and return null, car classes return null
 * silently, and icons and flags return an empty string. Returned pointers refer to elements of the
 * tables' vectors, so they must not be kept across a reload.
 */
#include "data/LookupTables.h"

#include "core/Logger.h"
#include "data/AuthoredAsset.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"

namespace J = engine::json;

namespace {

// Both helpers fix the fallback for an absent field, "" for text and 0 for numbers, so row readers
// need no presence checks. Callers for which 0 would be a real value pass their own def.
std::string Str(const engine::Json& o, const char* key, const char* ctx) { return J::GetString(o, key, "", ctx); }
int32_t Int(const engine::Json& o, const char* key, const char* ctx, int32_t def = 0) {
  return J::GetInt(o, key, def, ctx);
}

}  // namespace

std::string_view Menu::ToString(CurrencyType type) {
  // There is no default label, so a compiler with switch warnings can point out an enumerator that
  // has no name here.
  switch (type) {
    case CurrencyType::Free:
      return "Free";
    case CurrencyType::Silver:
      return "Silver";
    case CurrencyType::Gold:
      return "Gold";
    case CurrencyType::UserXP:
      return "UserXP";
    case CurrencyType::Powder:
      return "Powder";
    case CurrencyType::ClanPoint:
      return "ClanPoint";
    case CurrencyType::MaraphonePoint:
      return "MaraphonePoint";
    case CurrencyType::Compaign3Point:
      return "Compaign3Point";
    case CurrencyType::BigChestPoint:
      return "BigChestPoint";
    case CurrencyType::RealMoney:
      return "RealMoney";
  }
  // Reached for numbers that match no case, which can occur because the currency rows cast
  // whatever integer the document holds.
  return "Unknown";
}

// ---------------------------------------------------------------- resource kinds and currencies

const Menu::ResInfo* ResourceDatabase::GetResInfoAtType(Menu::ResType resType) const {
  // A linear scan: when two rows have the same type, the later one is never returned.
  for (const auto& r : questsInfos)
    if (r.resType == resType) return &r;
  Logger::LogError("Database don't find ResourceDatabase by type res ", Menu::ToString(resType));
  return nullptr;
}

const Menu::CurrencyInfo* ResourceDatabase::GetCurrencyInfoAtType(Menu::CurrencyType currencyType) const {
  for (const auto& c : currencyInfos)
    if (c.currencyType == currencyType) return &c;
  Logger::LogError("Database don't find ResourceDatabase by type currency ", Menu::ToString(currencyType));
  return nullptr;
}

bool ResourceDatabase::Load() { return AuthoredAsset::LoadInto(*this, "ResourceDatabase"); }

void ResourceDatabase::FromJson(const engine::Json& doc) {
  constexpr const char* ctx = "resource kinds";
  AuthoredAsset::ReadRows(doc, "questsInfos", questsInfos, [&](const engine::Json& r) {
    // The fallback is -1 so that a row without resType is not taken for the type numbered 0. The
    // cast does not check the range. Values are matched to fields by position, and most are
    // strings, so swapping two of them would still compile and put texts in the wrong fields.
    return Menu::ResInfo{Str(r, "titleEditor", ctx), static_cast<Menu::ResType>(Int(r, "resType", ctx, -1)),
                         Str(r, "icon", ctx),        Str(r, "bgIcon", ctx),
                         Str(r, "title", ctx),       Str(r, "desc", ctx)};
  });
  AuthoredAsset::ReadRows(doc, "currencyInfos", currencyInfos, [&](const engine::Json& r) {
    return Menu::CurrencyInfo{
        Str(r, "titleEditor", ctx), static_cast<Menu::CurrencyType>(Int(r, "currencyType", ctx, -1)),
        Str(r, "icon", ctx),        Str(r, "bgIcon", ctx),
        Str(r, "title", ctx),       Str(r, "desc", ctx)};
  });
}

// ---------------------------------------------------------------- tracks

template <class Pred>
const MapInfo* MapDatabase::Search(Pred pred) const {
  // The order of the lists is the order of precedence: if a sand track and a snow track had the
  // same mapID, the sand one would be returned. A new terrain list has to be added both here and
  // in FromJson, or its tracks would load without ever being found.
  for (const auto* list :
       {&sandMapInfos, &swampMapInfos, &snowMapInfos, &hillMapInfos, &sportMapInfos, &ramMapInfos, &simplyMapInfos})
    for (const auto& m : *list)
      if (pred(m)) return &m;
  return nullptr;
}

const MapInfo* MapDatabase::GetMapInfoAtId(int32_t mapId) const {
  // The search itself does not log, so each public look-up can report the key it was asked for.
  if (auto* m = Search([&](const MapInfo& i) { return i.mapID == mapId; })) return m;
  Logger::LogError("Database don't find MapInfo by mapID ", mapId);
  return nullptr;
}

const MapInfo* MapDatabase::GetMapInfoAtInstanceName(std::string_view name) const {
  if (auto* m = Search([&](const MapInfo& i) { return i.mapInstantiateName == name; })) return m;
  Logger::LogError("Database don't find MapInfo by name ", name);
  return nullptr;
}

bool MapDatabase::Load() { return AuthoredAsset::LoadInto(*this, "MapDatabase"); }

void MapDatabase::FromJson(const engine::Json& doc) {
  constexpr const char* ctx = "track list";
  editorSprite = Str(doc, "editorSprite", ctx);
  // One reader serves all seven lists, so a field added here is read for every terrain. A track
  // without a mapID gets 0 and would answer a look-up for id 0.
  auto row = [&](const engine::Json& r) {
    return MapInfo{Str(r, "titleEditor", ctx), Int(r, "mapID", ctx), Str(r, "mapInstantiateName", ctx),
                   Str(r, "shortDesc", ctx),   Str(r, "desc", ctx),  Str(r, "lagreIcon", ctx)};
  };
  AuthoredAsset::ReadRows(doc, "sandMapInfos", sandMapInfos, row);
  AuthoredAsset::ReadRows(doc, "swampMapInfos", swampMapInfos, row);
  AuthoredAsset::ReadRows(doc, "snowMapInfos", snowMapInfos, row);
  AuthoredAsset::ReadRows(doc, "hillMapInfos", hillMapInfos, row);
  AuthoredAsset::ReadRows(doc, "sportMapInfos", sportMapInfos, row);
  AuthoredAsset::ReadRows(doc, "ramMapInfos", ramMapInfos, row);
  AuthoredAsset::ReadRows(doc, "simplyMapInfos", simplyMapInfos, row);
}

// ---------------------------------------------------------------- car-class pictures

const MapData* MapsDatabase::GetMap(Menu::CarType carType) const {
  for (const auto& m : mapParameters)
    if (m.carType == carType) return &m;
  // Not logged, unlike a missing track, so the caller has to handle null itself.
  return nullptr;
}

bool MapsDatabase::Load() { return AuthoredAsset::LoadInto(*this, "MapsDatabase"); }

void MapsDatabase::FromJson(const engine::Json& doc) {
  AuthoredAsset::ReadRows(doc, "mapParameters", mapParameters, [](const engine::Json& r) {
    // The number goes through CarTypeFromInt instead of a plain cast, and an absent carType is
    // passed to it as 0.
    return MapData{Menu::CarTypeFromInt(Int(r, "carType", "car-class pictures")),
                   Str(r, "mapSprite", "car-class pictures")};
  });
}

// ---------------------------------------------------------------- icon lists

std::string GraphicsResourceDatabase::GetIconByNumber(int32_t n) const {
  // Numbers count from 0: with 8 icons, 0 to 7 are valid, and -1 or 8 gives an empty string.
  // IngredientDatabase relies on this when it passes tier - 1. The size is cast to a signed type
  // so that both comparisons are signed.
  if (n < 0 || n >= static_cast<int32_t>(listSprites.size())) return {};
  return listSprites[static_cast<size_t>(n)];
}

// The asset name belongs to the object, so one class can serve several icon lists.
bool GraphicsResourceDatabase::Load() { return AuthoredAsset::LoadInto(*this, name_); }

void GraphicsResourceDatabase::FromJson(const engine::Json& doc) {
  const engine::Json* list = J::GetArray(doc, "listSprites", name_);
  // Leaving before the clear keeps the icons already loaded when the document has no usable list.
  if (!list) return;
  listSprites.clear();
  // An entry that is not a string becomes an empty name instead of being skipped, because icons
  // are addressed by position. From ["a", null, "b"], number 2 still gives "b"; skipping the null
  // would move it to 1.
  for (const auto& s : *list) listSprites.push_back(s.is_string() ? s.get<std::string>() : std::string());
}

// ---------------------------------------------------------------- text quests

const Menu::TextQuest::TextQuestInfo* TextQuestsDatabase::GetTextQuestInfoAtID(int32_t questId) const {
  for (const auto& q : questsInfos)
    if (q.questId == questId) return &q;
  Logger::LogError("Database don't find TextQuestInfo by name ", questId);
  return nullptr;
}

bool TextQuestsDatabase::Load() { return AuthoredAsset::LoadInto(*this, "TextQuestsDatabase"); }

void TextQuestsDatabase::FromJson(const engine::Json& doc) {
  constexpr const char* ctx = "text quests";
  AuthoredAsset::ReadRows(doc, "questsInfos", questsInfos, [&](const engine::Json& r) {
    // A quest without a questId is stored under 0, so only a look-up for 0 can return it.
    return Menu::TextQuest::TextQuestInfo{Int(r, "questId", ctx), Str(r, "icon", ctx), Str(r, "titleQuest", ctx),
                                          Str(r, "descQuest", ctx)};
  });
}

// ---------------------------------------------------------------- country flags

std::string Menu::Static::CountryIconDatabase::GetFlagSpriteAtIdentity(std::string_view code) const {
  for (const auto& c : countries)
    if (c.identy == code) return c.flag;
  return {};
}

bool Menu::Static::CountryIconDatabase::Load() { return AuthoredAsset::LoadInto(*this, "CountryIconDatabase"); }

void Menu::Static::CountryIconDatabase::FromJson(const engine::Json& doc) {
  AuthoredAsset::ReadRows(doc, "countries", countries, [](const engine::Json& r) {
    return Country{Str(r, "identy", "country flags"), Str(r, "flag", "country flags")};
  });
}
