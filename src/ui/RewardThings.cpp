/*
 * Turns loot elements into visible tiles. A block's SetLoot gets its tiles ready and hidden, pairs
 * element i with tile i, lets the tile's SetData fill it, and activates it last. SetData takes
 * icons, tier colours and owned amounts from the DataManager tables and CarDatabase, and skips
 * whatever part or table is absent. Tiles are reused from one bundle to the next, so SetData
 * switches the optional parts off as well as on. Widget references are resolved on first use,
 * because a tile can be filled before it wakes.
 */
#include "ui/RewardThings.h"

#include <algorithm>

#include "core/Logger.h"
#include "data/DataManager.h"
#include "data/DataMoney.h"
#include "data/IngredientDatabase.h"
#include "data/LookupTables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hook.h"
#include "engine/core/Json.h"
#include "engine/core/Statics.h"
#include "engine/core/Templates.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "garage/CarDatabase.h"
#include "garage/CarInfo.h"
#include "ui/FormatIntText.h"

namespace {

/// The tier's colour row; a tier without one takes the default row (tier -1).
const IngredientTirDatabase::TirColors* TierColours(int32_t tier) {
  // The result is null when there is no data manager, no table, or neither the tier's row nor the
  // default one; SetData then leaves the colours untouched. With rows -1, 1 and 2, tier 5 gives
  // row -1 and a warning.
  auto* dm = DataManager::Instance();
  auto* table = dm ? dm->tirColorsDatabase.get() : nullptr;
  if (!table) return nullptr;
  if (auto* row = table->GetTirColors(tier)) return row;
  // When the caller already asked for -1, this repeats the failed lookup, and the warning about
  // the missing default is the one logged.
  auto* fallback = table->GetTirColors(-1);
  if (!fallback) Logger::LogWarning("The tier-colour table has neither tier ", tier, " nor the default tier -1");
  else if (tier != -1) Logger::LogWarning("The tier-colour table has no tier ", tier, "; the default colours are used");
  return fallback;
}
}  // namespace

// ---------------------------------------------------------------- tile

void ISmallOfferOpener::Open(const Menu::LootElement& element) {
  Logger::Log("The small offer popup is not in the game yet; the tile of kind ", static_cast<int>(element.resType),
              " id ", element.elId, " opens nothing");
}

// A tile's parts may sit beside it; the tile is its own button when it has one.
const Menu::WidgetTable ThingItem::kWidgets{
    "ThingItem",
    {
        {"iconRes", &ThingItem::iconRes, "", Menu::WidgetFlags::Relative},
        {"shardBlock", &ThingItem::shardBlock, "", Menu::WidgetFlags::Relative},
        {"countTxt", &ThingItem::countTxt, "", Menu::WidgetFlags::Relative},
        {"frameImg", &ThingItem::frameImg, "", Menu::WidgetFlags::Relative},
        {"rankImage", &ThingItem::rankImage, "", Menu::WidgetFlags::Relative},
        {"rangText", &ThingItem::rangText, "", Menu::WidgetFlags::Relative},
        {"iconShards", &ThingItem::iconShards, "", Menu::WidgetFlags::Relative},
        {"greenAlert", &ThingItem::greenAlert, "", Menu::WidgetFlags::Relative},
        Menu::OnClick("button", &ThingItem::OnClick, ".", Menu::WidgetFlags::Relative | Menu::WidgetFlags::IfPresent),
    }};

void ThingItem::Configure(const engine::Json& v) { widgets_.Read(v); }

void ThingItem::Awake() { Bind(); }

// Binds first, so the label can be reached before Awake has run; null when the template has no
// such part.
engine::Text* ThingItem::CountTxt() {
  Bind();
  return countTxt.Get();
}

engine::Image* ThingItem::FrameImg() {
  Bind();
  return frameImg.Get();
}

engine::Image* ThingItem::RankImage() {
  Bind();
  return rankImage.Get();
}

// Does not bind: the answer is meaningful after SetData, which sets the badge. A tile without the
// part reads as having no alert.
bool ThingItem::IsGreenAlert() const {
  auto* g = greenAlert.Get();
  return g && g->ActiveSelf();
}

std::string ThingItem::GetCountString(Menu::ResType kind, int32_t n) {
  return kind == Menu::ResType::Silver ? KFormatIntText::Parse(n, true, 3) : std::to_string(n);
}

// Builds the text without touching the tile. In random mode 200005 splits into 2 and 5 and gives
// "2-5", while 300003 gives "3" and a bare 7, having no minimum, gives "7". The maximum must stay
// below 100000, or it would spill into the minimum. In current mode an owned 12 against a needed
// 10 gives "12/10"; any shortfall turns the owned part red.
std::string ThingItem::CountText(Menu::ResType kind, int32_t n, ThingType mode, int32_t have) {
  switch (mode) {
    case ThingType::random: {
      const int32_t lo = n / 100000, hi = n % 100000;
      return lo == hi || lo <= 0 ? GetCountString(kind, hi) : GetCountString(kind, lo) + "-" + GetCountString(kind, hi);
    }
    case ThingType::current: {
      // The red part is written in plain decimal even for silver, so the exact amount in hand
      // stays readable; a sufficient amount goes through the kind's usual format.
      const std::string part =
          have < n ? "<color=red>" + std::to_string(have) + "</color>" : GetCountString(kind, have);
      return part + "/" + GetCountString(kind, n);
    }
    case ThingType::simple:
      break;
  }
  return GetCountString(kind, n);
}

void ThingItem::SetData(const Menu::LootElement& e, ThingType mode) { SetData(e.resType, e.elId, e.elCount, mode); }

void ThingItem::SetData(Menu::ResType kind, int32_t elementId, int32_t n, ThingType mode) {
  // Needed here and not just in Awake, since blocks fill tiles before activating them.
  Bind();
  // Kept for OnClick, which rebuilds the element from them, and for the blocks, which order tiles
  // by kind and id.
  type = kind;
  id = elementId;
  count = n;
  thingType = mode;
  const bool shard = kind == Menu::ResType::Shard, ingredient = kind == Menu::ResType::Ingredient;
  CarDatabase* cars = CarDatabase::Current();
  // These four switches run for every kind, so a tile that last showed an ingredient loses its
  // badge and plate when it now shows gold. The ordinary icon and the shard block are exclusive:
  // exactly one of them is switched on.
  if (auto* g = greenAlert.Get()) g->SetActive(ingredient && cars && cars->CheckNeedIngredient(elementId));
  if (auto* plate = rankImage.Get()) plate->GetGameObject()->SetActive(ingredient);
  if (auto* icon = iconRes.Get()) icon->GetGameObject()->SetActive(!shard);
  if (auto* block = shardBlock.Get()) block->SetActive(shard);

  auto* dm = DataManager::Instance();
  const IngredientTirDatabase::TirColors* colours = nullptr;
  if (ingredient) {
    if (dm && dm->resIngrDatabase) {
      const auto record = dm->resIngrDatabase->GetIngredientIcon(elementId);
      // An empty icon name leaves the sprite as it is.
      if (iconRes && !record.icon.empty()) iconRes->SetSprite(record.icon);
      if (auto* label = rangText.Get()) label->SetText(std::to_string(record.tirNum));
      colours = TierColours(record.tirNum);
      // Only the ingredient branch colours the tier number, because the plate that goes with it is
      // hidden for other kinds.
      if (auto* label = rangText.Get(); label && colours) label->SetColor(colours->textColor);
    }
  } else {
    colours = TierColours(-1);
    if (shard) {
      CarInfo* car = cars ? cars->GetCarInfoAtId(elementId) : nullptr;
      if (car && iconShards) iconShards->SetSprite(car->shardIcon);
    } else if (const Menu::ResInfo* row =
                   dm && dm->resourceDatabase ? dm->resourceDatabase->GetResInfoAtType(kind) : nullptr) {
      if (iconRes) iconRes->SetSprite(row->icon);
    }
  }

  if (auto* label = countTxt.Get()) {
    // The owned amount matters in current mode only. Without a money model it stays 0, so a
    // positive need is shown as unmet.
    int32_t have = 0;
    if (mode == ThingType::current)
      if (auto* money = dm ? dm->GetDataModel<DataMoney>() : nullptr) have = money->GetResCount(kind, elementId);
    label->SetText(CountText(kind, n, mode, have));
  }
  // Frame and plate share the tier's background colour.
  if (colours) {
    if (auto* frame = frameImg.Get()) frame->SetColor(colours->bgColor);
    if (auto* plate = rankImage.Get()) plate->SetColor(colours->bgColor);
  }
}

void ThingItem::OnClick() {
  // A tile that was never filled has kind Free, so clicking it also ends here.
  if (type != Menu::ResType::Ingredient && type != Menu::ResType::Shard) return;
  Menu::LootElement element{type, id, count};
  engine::Hook<ISmallOfferOpener>::Get().Open(element);
}

void ThingItemX2::Configure(const engine::Json& v) {
  // The base has its own private binding for the common parts, so both tables must read the
  // values; dropping this call would leave the icon, count and frame unbound.
  ThingItem::Configure(v);
  const engine::json::Reader r(v, "ThingItemX2");
  outlineColor = r.Colour("outlineColor", outlineColor);
  widgets_.Read(v);
}

const Menu::WidgetTable ThingItemX2::kWidgets{"ThingItemX2",
                                              {{"x2GO", &ThingItemX2::x2GO, "", Menu::WidgetFlags::Relative}}};

void ThingItemX2::SetData(const Menu::LootElement& e, ThingType mode, bool isX2) {
  SetData(e.resType, e.elId, e.elCount, mode, isX2);
}

void ThingItemX2::SetData(Menu::ResType kind, int32_t elementId, int32_t n, ThingType mode, bool isX2) {
  // Has to come first: it paints the frame in the tier colour, which the outline below then
  // replaces. It also takes the outline off a reused tile that is no longer doubled, provided a
  // colour row is found.
  ThingItem::SetData(kind, elementId, n, mode);
  // The base call resolves only the base's table; the mark belongs to this class's own.
  widgets_.ResolveOnce(*this);
  // A doubled bundle may mix kinds: with isX2 set, gold gets the mark and a shard in the same
  // bundle does not.
  const bool mark =
      isX2 && (kind == Menu::ResType::Silver || kind == Menu::ResType::Gold || kind == Menu::ResType::UserXP);
  if (auto* g = x2GO.Get()) g->SetActive(mark);
  if (auto* frame = frameImg.Get(); frame && mark) frame->SetColor(outlineColor);
}

bool ThingItemX2::IsX2Shown() const {
  auto* g = x2GO.Get();
  return g && g->ActiveSelf();
}

// ---------------------------------------------------------------- blocks

void BlockThingsBase::Configure(const engine::Json& v) {
  // The current value is passed as the fallback for mode and scale, so a template that omits them
  // keeps the defaults.
  const engine::json::Reader r(v, "BlockThings");
  r.Read("instThingItem", instThingItem_);
  // The mode by its number or by its value name ("simple", "random", "current").
  thingType = static_cast<ThingItem::ThingType>(
      r.Enum("thingType", {"simple", "random", "current"}, static_cast<int>(thingType)));
  itemScale = r.Vec2("itemScale", itemScale);
  widgets_.Read(v);
}

// The tiles placed in the template and the layout parent (the block's own object by default),
// which may sit beside the block.
const Menu::WidgetTable BlockThingsBase::kWidgets{
    "BlockThings",
    {
        {"rewardItems", &BlockThingsBase::rewardItems, "", Menu::WidgetFlags::Relative},
        {"containetParent", &BlockThingsBase::containetParent, ".", Menu::WidgetFlags::Relative},
    }};

void BlockThingsBase::Awake() { BindAuthored(); }

void BlockThingsBase::BindAuthored() const {
  // Asked for by the const readers of the tiles too; the references it fills are mutable.
  widgets_.ResolveOnce(const_cast<BlockThingsBase&>(*this));
}

const std::vector<engine::Ref<ThingItem>>& BlockThingsBase::RewardItems() const {
  BindAuthored();
  return rewardItems;
}

// Covers the tiles that exist at the time of the call. Tiles spawned later get their scale in the
// dynamic blocks' SetLoot.
void BlockThingsBase::Init() {
  BindAuthored();
  for (auto& item : rewardItems)
    if (auto* t = item.Get()) t->GetTransform().SetLocalScale(itemScale);
}

// Falls back to the block's own transform, so the result is never null.
engine::Transform* BlockThingsBase::Container() {
  BindAuthored();
  engine::GameObject* g = containetParent.Get();
  return g ? &g->GetTransform() : &GetTransform();
}

// Tiles are hidden, not destroyed, which keeps them for the next bundle.
void BlockThingsBase::Clear() {
  BindAuthored();
  for (auto& item : rewardItems)
    if (auto* t = item.Get()) t->GetGameObject()->SetActive(false);
}

void BlockThingsBase::ToDefoultPosision() {
  auto* rect = Container()->GetGameObject()->GetComponent<engine::RectTransform>();
  if (!rect) return;
  rect->SetAnchoredPosition({rect->AnchoredPosition().x, 0});
}

// Sorting is needed because rewardItems keeps creation order, while SetAsFirstSibling changes only
// the order on screen.
std::vector<ThingItem*> BlockThingsBase::ShownItems() const {
  BindAuthored();
  std::vector<ThingItem*> out;
  for (auto& item : rewardItems)
    if (auto* t = item.Get(); t && t->GetGameObject()->ActiveSelf()) out.push_back(t);
  std::sort(out.begin(), out.end(), [](ThingItem* a, ThingItem* b) {
    return a->GetTransform().GetSiblingIndex() < b->GetTransform().GetSiblingIndex();
  });
  return out;
}

// Only ever grows the pool: with 5 tiles, a request for 3 does nothing and a request for 7 makes
// 2. Callers must still check the size afterwards, since a failed template stops it short.
template <class T>
void BlockThingsBase::SpawnTiles(size_t n) {
  BindAuthored();
  while (rewardItems.size() < n) {
    engine::GameObject* tile = engine::Templates::Instantiate(instThingItem_, Container());
    auto* item = tile ? tile->GetComponent<T>() : nullptr;
    if (!item) {
      Logger::LogError(GetGameObject()->Name(), ": the reward tile template ", instThingItem_,
                       " has no tile of the block's kind");
      if (tile) engine::GameObject::Destroy(tile);
      // Leaving the loop is essential: the pool did not grow, so going on would try the same
      // template forever.
      return;
    }
    rewardItems.emplace_back(item);
  }
}

namespace Menu::Reward {

void StaticBlockThings::SetLoot(ILoot& loot) {
  // Runs before the size check, so a refused bundle leaves an empty block and not the previous
  // reward.
  Clear();
  const auto& elements = loot.GetAvailableRes();
  if (rewardItems.size() < elements.size()) {
    std::string kinds;
    for (const auto& e : elements) kinds += " " + (e ? std::string(ToString(e->resType)) : std::string("null"));
    Logger::LogWarning("items less than rewards, rewards is ", elements.size(), " (", kinds, ") and items is ",
                       rewardItems.size());
    return;
  }
  for (size_t i = 0; i < elements.size(); ++i) {
    auto* tile = rewardItems[i].Get();
    // A null element leaves its tile hidden; later elements keep their own index and do not move
    // up.
    if (!tile || !elements[i]) continue;
    tile->SetData(*elements[i], thingType);
    // Each ingredient goes in front of those before it, so with tiles initially in index order,
    // gold, A, B is displayed as B, A, gold.
    if (tile->ResType() == ResType::Ingredient) tile->GetTransform().SetAsFirstSibling();
    tile->GetGameObject()->SetActive(true);
  }
}

void DynamicBlockThings::SpawnItem(size_t n) { SpawnTiles<ThingItem>(n); }

void DynamicBlockThings::SetLoot(ILoot& loot) { SetLoot(loot.GetAvailableRes()); }

void DynamicBlockThings::SetLoot(const std::vector<LootElementPtr>& elements) {
  // Spawning precedes Clear so that fresh tiles are hidden too, whatever active state the template
  // gives them.
  SpawnItem(elements.size());
  Clear();
  // The second bound matters when SpawnTiles gave up early: the elements that have a tile are
  // still shown.
  for (size_t i = 0; i < elements.size() && i < rewardItems.size(); ++i) {
    auto* tile = rewardItems[i].Get();
    if (!tile || !elements[i]) continue;
    tile->GetTransform().SetLocalScale(itemScale);
    tile->SetData(*elements[i], thingType);
    tile->GetGameObject()->SetActive(true);
  }
}

void DynamicX2BlockThings::SpawnItem(size_t n) { SpawnTiles<ThingItemX2>(n); }

void DynamicX2BlockThings::SetLoot(ILoot& loot, bool isX2) { SetLoot(loot.GetAvailableRes(), isX2); }

void DynamicX2BlockThings::SetLoot(const std::vector<LootElementPtr>& elements, bool isX2) {
  SpawnItem(elements.size());
  Clear();
  for (size_t i = 0; i < elements.size() && i < rewardItems.size(); ++i) {
    // The pool holds base references, and the SetData that takes isX2 exists only on ThingItemX2.
    // A plain tile placed in the template is skipped and stays hidden.
    auto* tile = dynamic_cast<ThingItemX2*>(rewardItems[i].Get());
    if (!tile || !elements[i]) continue;
    tile->GetTransform().SetLocalScale(itemScale);
    tile->SetData(*elements[i], thingType, isX2);
    tile->GetGameObject()->SetActive(true);
  }
}

// Keeps the sibling order that ShownItems establishes.
std::vector<ThingItemX2*> DynamicX2BlockThings::ShownX2Items() const {
  std::vector<ThingItemX2*> out;
  for (auto* t : ShownItems())
    if (auto* x2 = dynamic_cast<ThingItemX2*>(t)) out.push_back(x2);
  return out;
}

}  // namespace Menu::Reward

void WithSelectDynamicBlockThings::SetLoot(Menu::ILoot& loot) {
  const auto& elements = loot.GetAvailableRes();
  // Spawned as ThingItemSmall, so a template carrying only a plain ThingItem is rejected.
  SpawnTiles<ThingItemSmall>(elements.size());
  for (auto& item : rewardItems)
    if (auto* t = item.Get()) {
      t->GetGameObject()->SetActive(false);
      t->GetTransform().SetLocalScale(itemScale);
    }
  for (size_t i = 0; i < elements.size() && i < rewardItems.size(); ++i) {
    auto* tile = rewardItems[i].Get();
    if (!tile || !elements[i]) continue;
    tile->SetData(*elements[i], thingType);
    // Must follow SetData, which decides the badge for this element. Among several badged tiles
    // the last one handled ends up first.
    if (tile->IsGreenAlert()) tile->GetTransform().SetAsFirstSibling();
    tile->GetGameObject()->SetActive(true);
  }
}

// Call it after SetLoot, which gives the tiles their kind and id and moves badged tiles forward;
// that way the selected tile ends up ahead of them. With no match the order stays as it was.
void WithSelectDynamicBlockThings::SetSelectItem(Menu::ResType kind, int32_t selectedId) {
  for (auto& item : rewardItems)
    if (auto* t = item.Get(); t && t->ResType() == kind && t->ResId() == selectedId)
      t->GetTransform().SetAsFirstSibling();
}
