#pragma once
// The small surfaces of the events screen: the required-cars popup of an event level (which cars
// qualify, what each lacks, a jump to the workshop), the reward popup of an event (every reward
// its levels can give, merged into ranges) and a reward panel that grants a loot locally.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/WidgetBinding.h"
#include "data/Loot.h"
#include "data/ShopEventTables.h"
#include "engine/core/Component.h"
#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "modes/DataEvents.h"
#include "ui/BaseView.h"
#include "ui/IOpenInfo.h"
#include "ui/ParentView.h"

namespace engine {
class GameObject;
class ScrollRect;
class Text;
}  // namespace engine
namespace Menu::Reward {
class DynamicBlockThings;
}

namespace Menu::Events {

/// What the required-cars popup needs of the garage screens beside it (engine::Hook<
/// IEventGarageLinks>, installed by the composition root); the defaults log and show nothing.
class IEventGarageLinks {
 public:
  virtual ~IEventGarageLinks() = default;
  /// Shows the car on a tile made from the garage's tile template, with what it lacks of the
  /// requirement marked and its click going to click; false when the tile cannot show it.
  virtual bool ShowCarTile(engine::GameObject& tile, int32_t carId, const Menu::Static::EvMissionRquireCar& req,
                           std::function<void(int32_t)> click);
  /// Opens the workshop on the car, going back to parent.
  virtual void OpenWorkspace(Menu::UIManager& ui, int32_t carId, ParentViewPtr parent);
};

class PopupECROpenInfo : public IOpenInfo {
 public:
  Menu::Static::EvMissionRquireCar eventCarReq;
};

class PopupEventCarsRequire;

/// The required cars as garage tiles, scrolling sideways when there are more than three.
class ECRCarsScrollView : public engine::Component {
 public:
  /// Authored: "giPrefab" (the tile template), "tileScale" (a tile's scale, [0.5, 0.5] unless
  /// the template is drawn at the list's size), paths "giRoot", "scrollRect".
  void Configure(const engine::Json& values) override;
  /// One tile per required car the catalogue has (the others are skipped, logged).
  void Open(const Menu::Static::EvMissionRquireCar& req, PopupEventCarsRequire* popup);
  /// To the workshop on that car; coming back to the events screen reopens this popup.
  void OnCarClick(int32_t carId);

  size_t TileCount() const { return garageItems.size(); }
  engine::GameObject* Tile(size_t i) const { return i < garageItems.size() ? garageItems[i].Get() : nullptr; }
  bool IsHorizontal() const;

 private:
  std::string giPrefab = "menu/garage/GarageItem";
  engine::Vector2 tileScale{0.5f, 0.5f};
  engine::Ref<engine::GameObject> giRoot;
  engine::Ref<engine::ScrollRect> scrollRect;
  std::vector<engine::Ref<engine::GameObject>> garageItems;
  engine::Ref<PopupEventCarsRequire> popupEvCarReq;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

/// The requirement in words: how many cars qualify, and the level, stars and set asked for.
class ECRBottomBlock : public engine::Component {
 public:
  /// Authored: paths "necessaryTxt", "levelTxt", "starTxt", "detailTxt"; colours "enoughColor",
  /// "notEnoughColor".
  void Configure(const engine::Json& values) override;
  /// Reads the localised "ecr_req_cars".
  void Init();
  void Open(const Menu::Static::EvMissionRquireCar& req);

  engine::Color EnoughColor() const { return enoughColor; }
  engine::Color NotEnoughColor() const { return notEnoughColor; }

 private:
  engine::Ref<engine::Text> necessaryTxt, levelTxt, starTxt, detailTxt;
  engine::Color enoughColor{0.4f, 0.9f, 0.4f, 1}, notEnoughColor{0.95f, 0.3f, 0.25f, 1};
  std::string necessaryBuffer;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

class PopupEventCarsRequire : public BaseView {
 public:
  /// Authored values, besides the base's: paths "carsScroll", "bottomBlock", "closeButton".
  void Configure(const engine::Json& values) override;
  Menu::ViewType GetViewType() const override { return Menu::ViewType::PopupEventCarsRequire; }
  void Init(Menu::UIManager* uiManager, DataManager* dataManager) override;
  /// Needs a PopupECROpenInfo (anything else is logged and opens nothing).
  void Open(OpenInfoPtr openInfo, ParentViewPtr parentView) override;
  void ClickClose();

  ECRCarsScrollView* CarsScroll() const { return carsScroll.Get(); }
  const std::shared_ptr<PopupECROpenInfo>& EcrOpenInfo() const { return ecrOpenInfo; }

 private:
  engine::Ref<ECRCarsScrollView> carsScroll;
  engine::Ref<ECRBottomBlock> bottomBlock;
  std::shared_ptr<PopupECROpenInfo> ecrOpenInfo;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

class PopupEventRewardOpenInfo : public IOpenInfo {
 public:
  std::string eventName;
  EventDataPtr eventData;
  /// What the popup's button does besides closing it; may be empty.
  std::function<void()> clickCallback;
};

/// A count of the reward tables: up to 100000 a plain amount, above it minimum × 100000 + maximum.
struct RewardRange {
  int64_t min = 0, max = 0;
};
RewardRange DecodeRange(int32_t count);
/// The count that shows the range: the plain amount when both ends agree, the plain maximum
/// when the range cannot be written as a count (a maximum of 100000 or more, or past 32 bits).
int32_t EncodeRange(const RewardRange& range);

class PopupEventRewards : public BaseView {
 public:
  /// Authored values, besides the base's: paths "titleTxt", "dynamicBlockThings", "button" (runs
  /// the click callback and closes), "closeButton".
  void Configure(const engine::Json& values) override;
  Menu::ViewType GetViewType() const override { return Menu::ViewType::PopupEventReward; }
  void Init(Menu::UIManager* uiManager, DataManager* dataManager) override;
  /// Needs a PopupEventRewardOpenInfo (anything else is logged and opens nothing).
  void Open(OpenInfoPtr openInfo, ParentViewPtr parentView) override;
  void OnClick();
  void ClickClose();

  /// Every reward the event's levels can give, one element per kind and id in order of first
  /// appearance, its amounts merged into the range from the smallest to the largest.
  static Menu::LootPtr CalculateLoot(const Menu::Static::EvStatic& evStatic);
  const Menu::LootPtr& GetLoot() const { return loot; }

 private:
  engine::Ref<engine::Text> titleTxt;
  engine::Ref<Menu::Reward::DynamicBlockThings> dynamicBlockThings;
  EventDataPtr eventData;
  Menu::LootPtr loot;
  std::function<void()> onClickCallback;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

/// A panel inside a view that shows a loot and grants it locally when taken.
class PopupRewardEvent : public engine::Component {
 public:
  /// Authored: paths "rewardLoot", "takeButton".
  void Configure(const engine::Json& values) override;
  void Open(std::shared_ptr<Menu::ILoot> loot);
  /// Grants every element through the reward handler of its kind (those without one are
  /// skipped), then hides the panel.
  void TakeClick();
  void Close();

 private:
  engine::Ref<Menu::Reward::DynamicBlockThings> rewardLoot;
  std::shared_ptr<Menu::ILoot> loot;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

}  // namespace Menu::Events
