#pragma once
// The tiles that show one reward element (its icon, tier plate and count, with the doubled mark
// or the green badge) and the blocks that lay a reward bundle out in such tiles: a fixed set
// placed in a template, or tiles made from a template as needed.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/WidgetBinding.h"
#include "data/Loot.h"
#include "data/ResType.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
class Transform;
}  // namespace engine

/// What an ingredient or shard tile's click opens: the small offer popup for that one element
/// (engine::Hook<ISmallOfferOpener>, installed by the shop); without it the click is logged.
class ISmallOfferOpener {
 public:
  virtual ~ISmallOfferOpener() = default;
  virtual void Open(const Menu::LootElement& element);
};

class ThingItem : public engine::Component {
 public:
  /// How the count is written: the count, a range (minimum x 100000 + maximum), or what the
  /// player has against what is needed.
  enum class ThingType { simple = 0, random = 1, current = 2 };

  /// Authored values: "iconRes", "shardBlock", "countTxt", "frameImg", "rankImage", "rangText",
  /// "iconShards", "greenAlert" (paths of the tile's parts, "." for the tile itself; each may be
  /// absent) and "button" (the path of the button that clicks the tile; "." by default, nothing
  /// when the tile has no button there).
  void Configure(const engine::Json& values) override;

  /// Fills the tile: the kind's icon (the car's shard icon in the shard block for shards), the
  /// tier plate of an ingredient, the colours of its tier (the default tier -1 for other kinds)
  /// and the count in the way of the mode.
  void SetData(const Menu::LootElement& element, ThingType mode);
  void SetData(Menu::ResType kind, int32_t id, int32_t count, ThingType mode);
  /// Silver in the short form (one decimal, 3 digits); every other kind in plain decimal.
  static std::string GetCountString(Menu::ResType kind, int32_t count);
  /// The count text of a mode (have: the player's amount, for the current mode).
  static std::string CountText(Menu::ResType kind, int32_t count, ThingType mode, int32_t have);

  /// Ingredient and shard tiles offer that element in the small offer popup; other tiles do
  /// nothing.
  void OnClick();
  /// Tiles have no glow.
  void SetGlow(bool) {}

  Menu::ResType ResType() const { return type; }
  int32_t ResId() const { return id; }
  int32_t Count() const { return count; }
  ThingType Mode() const { return thingType; }
  bool IsGreenAlert() const;
  engine::Text* CountTxt();
  engine::Image* FrameImg();
  engine::Image* RankImage();


 protected:
  void Awake() override;
  /// Finds the tile's parts (once): a tile is filled before it wakes.
  void Bind() { widgets_.ResolveOnce(*this); }
  ThingType thingType = ThingType::simple;
  Menu::ResType type = Menu::ResType::Free;
  int32_t id = 0, count = 0;
  engine::Ref<engine::Image> iconRes, frameImg, rankImage, iconShards;
  engine::Ref<engine::GameObject> shardBlock, greenAlert;
  engine::Ref<engine::Text> countTxt, rangText;

 private:
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

/// A tile without behaviour of its own: the small tiles' template.
class ThingItemSmall : public ThingItem {};

/// A tile with the doubled-reward mark.
class ThingItemX2 : public ThingItem {
 public:
  /// Authored values, besides the tile's: "x2GO" (path of the mark), "outlineColor".
  void Configure(const engine::Json& values) override;
  /// Fills the tile; the mark (and the outline colour of the frame) shows only for a doubled
  /// silver, gold or experience reward.
  void SetData(const Menu::LootElement& element, ThingType mode, bool isX2);
  void SetData(Menu::ResType kind, int32_t id, int32_t count, ThingType mode, bool isX2);
  bool IsX2Shown() const;

 private:
  engine::Ref<engine::GameObject> x2GO;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  engine::Color outlineColor = {1, 0.85f, 0.2f, 1};
};

/// What the blocks share: the mode and scale given to every tile, the tile template of the
/// dynamic blocks, the layout parent and the tiles the block owns.
class BlockThingsBase : public engine::Component {
 public:
  ThingItem::ThingType thingType = ThingItem::ThingType::simple;
  engine::Vector2 itemScale = {1, 1};

  /// Authored values: "thingType", "itemScale", "instThingItem" (tile template),
  /// "containetParent" (path of the layout parent, "." for this object) and "rewardItems"
  /// (paths of the tiles placed in the template).
  void Configure(const engine::Json& values) override;
  /// Sets the local scale of every tile to itemScale.
  void Init();
  void SetThingType(ThingItem::ThingType mode) { thingType = mode; }
  /// Hides every tile.
  void Clear();
  /// Puts the layout parent back at the top (y 0), keeping its x.
  void ToDefoultPosision();

  const std::vector<engine::Ref<ThingItem>>& RewardItems() const;
  /// The tiles that show now, in sibling order.
  std::vector<ThingItem*> ShownItems() const;

 protected:
  void Awake() override;
  engine::Transform* Container();
  /// Makes tiles from the template until there are n; a template without a tile of type T is
  /// logged and makes none.
  template <class T>
  void SpawnTiles(size_t n);
  void BindAuthored() const;

  mutable std::vector<engine::Ref<ThingItem>> rewardItems;
  mutable engine::Ref<engine::GameObject> containetParent;
  std::string instThingItem_;

 private:
  static const Menu::WidgetTable kWidgets;
  mutable Menu::WidgetBinding widgets_{kWidgets};
};

namespace Menu::Reward {

/// A fixed set of tiles placed in the template; ingredient tiles move to the front.
class StaticBlockThings : public BlockThingsBase {
 public:
  /// Shows one tile per element in bundle order; with fewer tiles than elements it shows
  /// nothing and logs a warning.
  void SetLoot(ILoot& loot);
};

/// Tiles made from the template as needed, in bundle order; tiles are never destroyed, so the
/// block keeps the largest number it ever needed.
class DynamicBlockThings : public BlockThingsBase {
 public:
  void SetLoot(ILoot& loot);
  void SetLoot(const std::vector<LootElementPtr>& elements);
  /// Makes tiles until there are n.
  void SpawnItem(size_t n);
};

/// Doubled-mark tiles made as needed.
class DynamicX2BlockThings : public BlockThingsBase {
 public:
  void SetLoot(ILoot& loot, bool isX2);
  void SetLoot(const std::vector<LootElementPtr>& elements, bool isX2);
  void SpawnItem(size_t n);
  std::vector<ThingItemX2*> ShownX2Items() const;
};

}  // namespace Menu::Reward

/// Small tiles made as needed; tiles with the green badge, and a selected kind and id, move to
/// the front.
class WithSelectDynamicBlockThings : public BlockThingsBase {
 public:
  void SetLoot(Menu::ILoot& loot);
  /// Moves every tile of that kind and id to the first place.
  void SetSelectItem(Menu::ResType kind, int32_t id);
};
