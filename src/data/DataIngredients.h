#pragma once
// The player's ingredient counts, kept in the rows of the ingredient table
// ("/userdata/ingredients" and the "Ingredients" section of the user data).
#include "data/DataBase.h"
#include "data/Ingredient.h"
#include "engine/core/Action.h"

namespace Menu {
class Loot;
}
class IngredientDatabase;

class DataIngredients : public DataBase, public IDataRewardApply {
 public:
  RequestController::Request GetRequestType() const override { return RequestController::Request::Ingredients; }
  void ParseJson(const engine::Json& json) override;
  /// With isOnInit (the start-up section) every count is first set to 0 and no common tail
  /// runs; otherwise each count the answer names is logged against the local one. Counts are
  /// set from "Ingredients": [{"ID", "Count"}]; unknown ids are skipped. No event.
  void ParseJson(const engine::Json& json, bool isOnInit);
  /// Adds each {"ID", "Count"} of the answer's "Ingredients"; raises onIngredientChanged.
  void AddIngredient(const engine::Json& answer);
  void TakeIngredient(const Menu::Ingredient& ingredient);
  /// Sets the count of each known ingredient of the bundle.
  void UpdateAllIngredients(const Menu::Loot& loot);
  /// Sends the ingredient request without a callback.
  void SimpleLoadData() { LoadData(nullptr); }

  bool IsAddThing(Menu::ResType type) const override { return type == Menu::ResType::Ingredient; }
  void AddThing(const Menu::LootElement& element) override;

  /// Raised after every local change of a count.
  engine::Event<> onIngredientChanged;

 private:
  static IngredientDatabase* Table();
};
