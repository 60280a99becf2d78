/*
 * Ingredient rows come from the authored document or, when it yields none, from a fixed generation
 * rule. Both ways start the player's count at 0, and callers then change it through the pointer
 * from the non-const GetIngredient. Names and pictures are not stored: they are composed on
 * request from a row's kind and tier, with the pictures taken from the sets given to SetIconSets.
 * Tier colours are a separate table, searched by tier number.
 */
#include "data/IngredientDatabase.h"

#include "core/Localizer.h"
#include "data/AuthoredAsset.h"
#include "data/LookupTables.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"

namespace J = engine::json;

IngredientDatabase::IngrComponent* IngredientDatabase::GetIngredient(int32_t id) {
  for (auto& r : resComponents)
    if (r.id == id) return &r;
  return nullptr;
}

const IngredientDatabase::IngrComponent* IngredientDatabase::GetIngredient(int32_t id) const {
  // Casting const away lets both overloads share one search, which changes nothing, and the result
  // becomes const again on return.
  return const_cast<IngredientDatabase*>(this)->GetIngredient(id);
}

std::string IngredientDatabase::GetIngredientName(int32_t id) const {
  const IngrComponent* r = GetIngredient(id);
  // The key uses the kind, not the id, so all tiers of a kind share a name: generated ids 1 to 8
  // all read "ingr_id_0".
  return r ? Localizer::GetTextLocalize("ingr_id_" + std::to_string(r->idSprite)) : std::string();
}

IngredientDatabase::RankIngr IngredientDatabase::GetIngredientIcon(int32_t id) const {
  RankIngr out;
  const IngrComponent* r = GetIngredient(id);
  if (!r) return out;
  if (ingredientIcons_) out.icon = ingredientIcons_->GetIconByNumber(r->idSprite);
  // Tiers count from 1 and pictures from 0, so tier 8 takes picture 7. A row without a level asks
  // for picture -1, which comes back as an empty name.
  if (tierBackgrounds_) out.bg = tierBackgrounds_->GetIconByNumber(r->level - 1);
  out.tirNum = r->level;
  out.count = r->count;
  return out;
}

IngredientDatabase::RankIngr IngredientDatabase::GetShopIngredientIcon(int32_t id) const {
  RankIngr out = GetIngredientIcon(id);
  out.name = GetIngredientName(id);
  return out;
}

void IngredientDatabase::GenerateIngredients() {
  // Clearing the rows also discards the counts they held.
  resComponents.clear();
  listRule = {{22, 8}};
  // Both counters run on across the rules, so ids and kinds stay unique if another pair is added.
  // Kind 2, tier 3 gets id 8 x 2 + 3 = 19, and the last row, kind 21, tier 8, gets 176.
  int32_t nextId = 1, kind = 0;
  for (auto [kinds, tiers] : listRule)
    for (int32_t k = 0; k < kinds; ++k, ++kind)
      for (int32_t t = 1; t <= tiers; ++t) resComponents.push_back({nextId++, t, kind, 0});
}

bool IngredientDatabase::Load() { return AuthoredAsset::LoadInto(*this, "IngredientDatabase"); }

void IngredientDatabase::FromJson(const engine::Json& doc) {
  constexpr const char* ctx = "ingredients";
  AuthoredAsset::ReadRows(doc, "resComponents", resComponents, [&](const engine::Json& r) {
    return IngrComponent{J::GetInt(r, "id", 0, ctx), J::GetInt(r, "level", 0, ctx), J::GetInt(r, "idSprite", 0, ctx),
                         0};
  });
  if (resComponents.empty()) GenerateIngredients();
}

const IngredientTirDatabase::TirColors* IngredientTirDatabase::GetTirColors(int32_t tier) const {
  for (const auto& c : tirColors)
    if (c.tirNum == tier) return &c;
  return nullptr;
}

bool IngredientTirDatabase::Load() { return AuthoredAsset::LoadInto(*this, "IngredientTirDatabase"); }

void IngredientTirDatabase::FromJson(const engine::Json& doc) {
  AuthoredAsset::ReadRows(doc, "tirColors", tirColors, [](const engine::Json& r) {
    // A tier row without colours falls back to white text on black.
    return TirColors{J::GetInt(r, "tirNum", 0, "tier colours"),
                     engine::json::Reader(r, "IngredientTirDatabase").Colour("textColor", engine::Color::White()),
                     engine::json::Reader(r, "IngredientTirDatabase").Colour("bgColor", engine::Color::Black())};
  });
}
