/*
 * Applies server answers, rewards and spending to the count field of the ingredient table's rows;
 * the model keeps no counts of its own. The table is looked up through the registry on every use,
 * and without it no count changes. The parsing overloads set the server's absolute counts
 * silently, while the other changes end by raising onIngredientChanged, even when no row matched.
 */
#include "data/DataIngredients.h"

#include "core/Logger.h"
#include "data/DataManager.h"
#include "data/IngredientDatabase.h"
#include "data/Loot.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"

namespace J = engine::json;

IngredientDatabase* DataIngredients::Table() {
  auto* dm = DataManager::Instance();
  return dm ? dm->resIngrDatabase.get() : nullptr;
}

void DataIngredients::ParseJson(const engine::Json& json) {
  ParseJson(json, false);
  DataBase::ParseJson(json);
}

void DataIngredients::ParseJson(const engine::Json& json, bool isOnInit) {
  constexpr const char* ctx = "\"Ingredients\"";
  IngredientDatabase* table = Table();
  if (!table) return;
  // The start-up section counts as the whole stock: an ingredient it does not name ends at 0, and
  // so do all of them when the list is missing. A later answer leaves the rows it does not name
  // alone.
  if (isOnInit)
    for (auto& row : table->resComponents) row.count = 0;
  const engine::Json* list = J::GetArray(json, "Ingredients", ctx);
  isSuccess = list != nullptr;
  if (!list) return;
  for (const auto& item : *list) {
    if (!item.is_object()) continue;
    const int32_t id = J::GetInt(item, "ID", -1, ctx);
    auto* row = table->GetIngredient(id);
    if (!row) continue;
    const int32_t server = J::GetCount(item, "Count", 0, ctx);
    if (!isOnInit) {
      if (row->count == server)
        Logger::LogError("Ingredient ID: ", id, " count on client - ", row->count, " | on server - ", server);
      else Logger::LogCritical("Ingredient ID: ", id, " count on client - ", row->count, " | on server - ", server);
    }
    row->count = server;
  }
}

void DataIngredients::AddIngredient(const engine::Json& answer) {
  IngredientDatabase* table = Table();
  const engine::Json* list = J::GetArray(answer, "Ingredients", "\"Ingredients\"");
  if (table && list)
    for (const auto& item : *list) {
      if (!item.is_object()) continue;
      if (auto* row = table->GetIngredient(J::GetInt(item, "ID", -1, "\"Ingredients\"")))
        row->count = Menu::AddCount(row->count, J::GetInt(item, "Count", 0, "\"Ingredients\""));
    }
  onIngredientChanged.Invoke();
}

void DataIngredients::TakeIngredient(const Menu::Ingredient& ingredient) {
  // Spending is an addition of the negated count, so it goes through the same AddCount as a gain.
  if (IngredientDatabase* table = Table())
    if (auto* row = table->GetIngredient(ingredient.ingrId)) row->count = Menu::AddCount(row->count, -ingredient.count);
  onIngredientChanged.Invoke();
}

void DataIngredients::UpdateAllIngredients(const Menu::Loot& loot) {
  // The bundle carries totals, not gains: a row at 5 and an elCount of 3 end at 3.
  if (IngredientDatabase* table = Table())
    for (const auto& e : loot.resOnTypes)
      if (e)
        if (auto* row = table->GetIngredient(e->elId)) row->count = e->elCount;
  onIngredientChanged.Invoke();
}

void DataIngredients::AddThing(const Menu::LootElement& e) {
  if (e.resType == Menu::ResType::Ingredient)
    if (IngredientDatabase* table = Table())
      if (auto* row = table->GetIngredient(e.elId)) row->count = Menu::AddCount(row->count, e.elCount);
  onIngredientChanged.Invoke();
}
