#pragma once
// The tiles that show one reward element (its icon and count, with the doubled mark) and the
// block that lays a reward bundle out in tiles made from a template, as the result screens and
// reward popups show a reward.
#include <cstdint>
#include <string>
#include <vector>

#include "data/Loot.h"
#include "data/ResType.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

class ThingItem : public engine::Component {
 public:
  /// How the count is written: the count, a range (minimum x 100000 + maximum), or what the
  /// player has against what is needed.
  enum class ThingType { simple = 0, random = 1, current = 2 };

  /// Authored values: "iconRes", "shardBlock", "countTxt", "frameImg", "iconShards" (paths of
  /// the tile's parts; each may be absent).
  void Configure(const engine::Json& values) override;

  /// Fills the tile: the kind's icon (the car's shard icon in the shard block for shards), and
  /// the count in the way of the mode.
  void SetData(const Menu::LootElement& element, ThingType mode);
  void SetData(Menu::ResType kind, int32_t id, int32_t count, ThingType mode);
  /// Silver in the short form (one decimal, 3 digits); every other kind in plain decimal.
  static std::string GetCountString(Menu::ResType kind, int32_t count);
  /// The count text of a mode (have: the player's amount, for the current mode).
  static std::string CountText(Menu::ResType kind, int32_t count, ThingType mode, int32_t have);

  Menu::ResType ResType() const { return type; }
  int32_t ResId() const { return id; }
  int32_t Count() const { return count; }
  engine::Text* CountTxt();
  engine::Image* FrameImg();

 protected:
  void Bind();
  ThingType thingType = ThingType::simple;
  Menu::ResType type = Menu::ResType::Free;
  int32_t id = 0, count = 0;
  engine::Ref<engine::Image> iconRes, frameImg, iconShards;
  engine::Ref<engine::GameObject> shardBlock;
  engine::Ref<engine::Text> countTxt;

 private:
  bool bound_ = false;
  std::string iconPath_, shardBlockPath_, countPath_, framePath_, iconShardsPath_;
};

/// A tile with the doubled-reward mark.
class ThingItemX2 : public ThingItem {
 public:
  /// Authored values, besides the tile's: "x2GO" (path of the mark), "outlineColor".
  void Configure(const engine::Json& values) override;
  /// Fills the tile; the mark (and the outline colour of the frame) shows only for a doubled
  /// silver, gold or experience reward.
  void SetData(const Menu::LootElement& element, ThingType mode, bool isX2);
  bool IsX2Shown() const;

 private:
  engine::Ref<engine::GameObject> x2GO;
  std::string x2Path_;
  engine::Color outlineColor = {1, 0.85f, 0.2f, 1};
  engine::Color frameColor_ = engine::Color::White();
  bool frameColorKept_ = false;
};

namespace Menu::Reward {

/// A row of doubled-mark tiles made as needed from a template under a layout parent; tiles are
/// never destroyed, so the block keeps the largest number it ever needed.
class DynamicX2BlockThings : public engine::Component {
 public:
  ThingItem::ThingType thingType = ThingItem::ThingType::simple;
  engine::Vector2 itemScale = {1, 1};

  /// Authored values: "instThingItem" (tile template), "containetParent" (path of the layout
  /// parent, "." for this object), "thingType", "itemScale".
  void Configure(const engine::Json& values) override;

  /// Shows the bundle's elements, one tile each in bundle order; tiles beyond it are hidden.
  void SetLoot(ILoot& loot, bool isX2);
  void SetLoot(const std::vector<LootElementPtr>& elements, bool isX2);
  /// Makes tiles until there are n.
  void SpawnItem(size_t n);
  /// Hides every tile.
  void Clear();

  const std::vector<engine::Ref<ThingItemX2>>& RewardItems() const { return rewardItems; }
  /// The tiles that show now.
  std::vector<ThingItemX2*> ShownItems() const;

 private:
  engine::Transform* Container();
  std::vector<engine::Ref<ThingItemX2>> rewardItems;
  std::string instThingItem_, containerPath_ = ".";
};

}  // namespace Menu::Reward
