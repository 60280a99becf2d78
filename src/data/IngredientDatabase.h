#pragma once
// The ingredient table that ships with the package: one row per ingredient (its tier and the
// kind that gives it its icon and name) holding the player's count of it for the whole run;
// and the text and background colours of each tier.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "data/Loot.h"
#include "engine/core/Json.h"
#include "engine/core/Math.h"

class GraphicsResourceDatabase;

class IngredientDatabase {
 public:
  struct IngrComponent {
    int32_t id = 0;
    /// tier, 1 to 8
    int32_t level = 0;
    /// The kind: icon number and name key.
    int32_t idSprite = 0;
    /// The player's count.
    int32_t count = 0;
  };
  /// What the icons of one ingredient show.
  struct RankIngr {
    std::string name;
    int32_t tirNum = -1;
    std::string icon, bg;
    int32_t count = -1;
  };

  /// Generation rule: (kinds, tiers) pairs.
  std::vector<std::pair<int32_t, int32_t>> listRule;
  std::vector<IngrComponent> resComponents;

  IngrComponent* GetIngredient(int32_t id);
  const IngrComponent* GetIngredient(int32_t id) const;
  /// The localised name ("ingr_id_" + kind); "" for an unknown id.
  std::string GetIngredientName(int32_t id) const;
  /// Icon from the ingredient icon set, background from the tier set; an unknown id gives no
  /// pictures and -1 for tier and count.
  RankIngr GetIngredientIcon(int32_t id) const;
  RankIngr GetShopIngredientIcon(int32_t id) const;
  /// Lays out the rows from the rule (22 kinds of 8 tiers: id = 8 x kind + tier).
  void GenerateIngredients();

  /// The icon sets the icon look-ups read (the registry's).
  void SetIconSets(const GraphicsResourceDatabase* ingredientIcons, const GraphicsResourceDatabase* tierBackgrounds) {
    ingredientIcons_ = ingredientIcons;
    tierBackgrounds_ = tierBackgrounds;
  }

  bool Load();
  /// {"listRule": [[kinds, tiers]], "resComponents": [{"id", "level", "idSprite"}]}; without rows
  /// the rule lays them out.
  void FromJson(const engine::Json& doc);

 private:
  const GraphicsResourceDatabase* ingredientIcons_ = nullptr;
  const GraphicsResourceDatabase* tierBackgrounds_ = nullptr;
};

class IngredientTirDatabase {
 public:
  struct TirColors {
    int32_t tirNum = 0;
    engine::Color textColor, bgColor;
  };
  std::vector<TirColors> tirColors;
  const TirColors* GetTirColors(int32_t tier) const;
  bool Load();
  void FromJson(const engine::Json& doc);
};
