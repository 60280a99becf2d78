#include "ui/RewardThings.h"

#include "core/Logger.h"
#include "data/DataManager.h"
#include "data/DataMoney.h"
#include "data/IngredientDatabase.h"
#include "data/LookupTables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Templates.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ObjectPath.h"
#include "engine/ui/Text.h"
#include "garage/CarDatabase.h"
#include "garage/CarInfo.h"
#include "ui/FormatIntText.h"

namespace {
engine::GameObject* Part(engine::GameObject& self, const std::string& path) {
  if (path.empty()) return nullptr;
  return path == "." ? &self : engine::FindRelative(self, path);
}

template <class T>
T* PartComponent(engine::GameObject& self, const std::string& path) {
  engine::GameObject* g = Part(self, path);
  return g ? g->GetComponent<T>() : nullptr;
}
}  // namespace

// ---------------------------------------------------------------- tile

void ThingItem::Configure(const engine::Json& v) {
  engine::json::Reader(v, "ThingItem")
      .Read("iconRes", iconPath_)
      .Read("shardBlock", shardBlockPath_)
      .Read("countTxt", countPath_)
      .Read("frameImg", framePath_)
      .Read("iconShards", iconShardsPath_);
  bound_ = false;
}

void ThingItem::Bind() {
  if (bound_) return;
  bound_ = true;
  engine::GameObject& self = *GetGameObject();
  iconRes = PartComponent<engine::Image>(self, iconPath_);
  frameImg = PartComponent<engine::Image>(self, framePath_);
  iconShards = PartComponent<engine::Image>(self, iconShardsPath_);
  shardBlock = Part(self, shardBlockPath_);
  countTxt = PartComponent<engine::Text>(self, countPath_);
}

engine::Text* ThingItem::CountTxt() {
  Bind();
  return countTxt.Get();
}

engine::Image* ThingItem::FrameImg() {
  Bind();
  return frameImg.Get();
}

std::string ThingItem::GetCountString(Menu::ResType kind, int32_t n) {
  return kind == Menu::ResType::Silver ? KFormatIntText::Parse(n, true, 3) : std::to_string(n);
}

std::string ThingItem::CountText(Menu::ResType kind, int32_t n, ThingType mode, int32_t have) {
  switch (mode) {
    case ThingType::random: {
      const int32_t lo = n / 100000, hi = n % 100000;
      return lo == hi || lo <= 0 ? GetCountString(kind, hi) : GetCountString(kind, lo) + "-" + GetCountString(kind, hi);
    }
    case ThingType::current: {
      const std::string part = have < n ? "<color=red>" + std::to_string(have) + "</color>" : GetCountString(kind, have);
      return part + "/" + GetCountString(kind, n);
    }
    case ThingType::simple: break;
  }
  return GetCountString(kind, n);
}

void ThingItem::SetData(const Menu::LootElement& e, ThingType mode) { SetData(e.resType, e.elId, e.elCount, mode); }

void ThingItem::SetData(Menu::ResType kind, int32_t elementId, int32_t n, ThingType mode) {
  Bind();
  type = kind;
  id = elementId;
  count = n;
  thingType = mode;
  const bool shard = kind == Menu::ResType::Shard;
  if (auto* icon = iconRes.Get()) icon->GetGameObject()->SetActive(!shard);
  if (auto* block = shardBlock.Get()) block->SetActive(shard);

  auto* dm = DataManager::Instance();
  if (shard) {
    CarDatabase* cars = CarDatabase::Current();
    CarInfo* car = cars ? cars->GetCarInfoAtId(elementId) : nullptr;
    if (car && iconShards) iconShards->SetSprite(car->shardIcon);
  } else if (kind == Menu::ResType::Ingredient) {
    if (dm && dm->resIngrDatabase && iconRes) iconRes->SetSprite(dm->resIngrDatabase->GetIngredientIcon(elementId).icon);
  } else if (const Menu::ResInfo* row = dm && dm->resourceDatabase ? dm->resourceDatabase->GetResInfoAtType(kind) : nullptr) {
    if (iconRes) iconRes->SetSprite(row->icon);
  }

  if (auto* label = countTxt.Get()) {
    int32_t have = 0;
    if (mode == ThingType::current)
      if (auto* money = dm ? dm->GetDataModel<DataMoney>() : nullptr) have = money->GetResCount(kind, elementId);
    label->SetText(CountText(kind, n, mode, have));
  }
}

void ThingItemX2::Configure(const engine::Json& v) {
  ThingItem::Configure(v);
  const engine::json::Reader r(v, "ThingItemX2");
  r.Read("x2GO", x2Path_);
  outlineColor = r.Colour("outlineColor", outlineColor);
}

void ThingItemX2::SetData(const Menu::LootElement& e, ThingType mode, bool isX2) {
  ThingItem::SetData(e, mode);
  if (!x2GO && !x2Path_.empty()) x2GO = Part(*GetGameObject(), x2Path_);
  const bool mark = isX2 && (e.resType == Menu::ResType::Silver || e.resType == Menu::ResType::Gold ||
                             e.resType == Menu::ResType::UserXP);
  if (auto* g = x2GO.Get()) g->SetActive(mark);
  if (auto* frame = frameImg.Get()) {
    if (!frameColorKept_) {
      frameColor_ = frame->GetColor();
      frameColorKept_ = true;
    }
    frame->SetColor(mark ? outlineColor : frameColor_);
  }
}

bool ThingItemX2::IsX2Shown() const {
  auto* g = x2GO.Get();
  return g && g->ActiveSelf();
}

// ---------------------------------------------------------------- block

namespace Menu::Reward {

void DynamicX2BlockThings::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "Menu::Reward::DynamicX2BlockThings");
  r.Read("instThingItem", instThingItem_).Read("containetParent", containerPath_).Read("thingType", thingType);
  itemScale = r.Vec2("itemScale", itemScale);
}

engine::Transform* DynamicX2BlockThings::Container() {
  engine::GameObject* g = Part(*GetGameObject(), containerPath_.empty() ? "." : containerPath_);
  return g ? &g->GetTransform() : &GetTransform();
}

void DynamicX2BlockThings::SpawnItem(size_t n) {
  while (rewardItems.size() < n) {
    engine::GameObject* tile = engine::Templates::Instantiate(instThingItem_, Container());
    auto* item = tile ? tile->GetComponent<ThingItemX2>() : nullptr;
    if (!item) {
      Logger::LogError(GetGameObject()->Name(), ": the reward tile template ", instThingItem_, " has no ThingItemX2");
      if (tile) engine::GameObject::Destroy(tile);
      return;
    }
    rewardItems.emplace_back(item);
  }
}

void DynamicX2BlockThings::Clear() {
  for (auto& item : rewardItems)
    if (auto* t = item.Get()) t->GetGameObject()->SetActive(false);
}

void DynamicX2BlockThings::SetLoot(ILoot& loot, bool isX2) { SetLoot(loot.GetAvailableRes(), isX2); }

void DynamicX2BlockThings::SetLoot(const std::vector<LootElementPtr>& elements, bool isX2) {
  SpawnItem(elements.size());
  Clear();
  for (size_t i = 0; i < elements.size() && i < rewardItems.size(); ++i) {
    auto* tile = rewardItems[i].Get();
    if (!tile || !elements[i]) continue;
    tile->GetTransform().SetLocalScale(itemScale);
    tile->SetData(*elements[i], thingType, isX2);
    tile->GetGameObject()->SetActive(true);
  }
}

std::vector<ThingItemX2*> DynamicX2BlockThings::ShownItems() const {
  std::vector<ThingItemX2*> out;
  for (auto& item : rewardItems)
    if (auto* t = item.Get(); t && t->GetGameObject()->ActiveSelf()) out.push_back(t);
  return out;
}

}  // namespace Menu::Reward
