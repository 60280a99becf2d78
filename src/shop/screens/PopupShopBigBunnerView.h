#pragma once
// The big offer popup: one offer shown as the banner of its mod, made from its template for this
// opening, with the offer's contents listed under it. It opens with an offer, or with a kind and
// an amount the player lacks; then it finds an offer that sells at least that much, loading the
// market first when none is known.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/UIWidgets.h"
#include "core/WidgetBinding.h"
#include "data/DataBase.h"
#include "engine/core/Ref.h"
#include "shop/DataShop.h"
#include "ui/BaseView.h"
#include "ui/RewardThings.h"
#include "ui/SharedPopupInfos.h"

namespace engine {
class GameObject;
class GridLayoutGroup;
class ScrollRect;
}  // namespace engine

namespace Menu::Shop {
class BunnerVarientBase;
}

/// How the reward list under a banner of one mod is laid out.
struct BunnerLootSettings {
  int32_t modId = 0;
  /// The grid's constraint count.
  int32_t rawsCount = 1;
  bool isGarantedReward = false;
  ThingItem::ThingType thingType = ThingItem::ThingType::simple;
};

/// The reward list under the banner.
class BannerLoot : public engine::Component {
 public:
  /// Authored: "takeAnimationEffect", "dynamicBlockThings", "scroll", "grid" (paths),
  /// "lootSettings" ([{"modId", "rawsCount", "isGarantedReward", "thingType"}]).
  void Configure(const engine::Json& values) override;
  /// Lists the bundle of the offer's static row, laid out by the settings of its mod; nothing
  /// shows for a mod without settings.
  void Show(const Menu::Shop::ShopProduct& offer);
  TakeAnimationEffect* Effect();

  std::vector<BunnerLootSettings> lootSettings;

 private:
  engine::Ref<TakeAnimationEffect> takeAnimationEffect;
  engine::Ref<Menu::Reward::DynamicBlockThings> dynamicBlockThings;
  engine::Ref<engine::ScrollRect> scroll;
  engine::Ref<engine::GridLayoutGroup> grid;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

class PopupShopBigBunnerView : public BaseView {
 public:
  Menu::ViewType GetViewType() const override { return Menu::ViewType::PopupShopBigBunner; }
  /// Authored, besides the base's: "goldTopPanel", "silverTopPanel", "marathonTopPanel",
  /// "bannerRoot", "bannerVarientBasePrefabs" (paths of the banner templates, kept inactive
  /// under the popup), "waitScreen", "notSoldGO" (shown where the banner would be when nothing
  /// here sells what was asked for), "bannerLoot", "closeButton".
  void Configure(const engine::Json& values) override;
  void Init(Menu::UIManager* uiManager, DataManager* dataManager) override;
  /// Needs a Menu::Shop::ShopBigBunnerOpenInfo.
  void Open(OpenInfoPtr openInfo, ParentViewPtr parentView) override;
  /// Reports the close, destroys the banner, runs the open-info's close action.
  void Close(bool isPreviousOpen) override;
  /// The close button: nothing while locked.
  void CloseClick();

  Menu::Shop::BunnerVarientBase* Banner() const { return bannerVariantBase.Get(); }
  const std::shared_ptr<Menu::Shop::ShopBigBunnerOpenInfo>& OpenInfo() const { return bannerOpenInfo; }
  bool IsWaiting() const { return waiting_; }
  /// Whether the popup says that nothing here sells what it was opened for.
  bool ShowsNotSold() const;

 private:
  void ShowOffer(const std::shared_ptr<Menu::Shop::ShopProduct>& offer);
  void MarketLoaded(IData* data);
  void ClearBanner();
  engine::Ref<engine::GameObject> goldTopPanel, silverTopPanel, marathonTopPanel;
  engine::Ref<engine::GameObject> bannerRoot;
  std::vector<engine::Ref<Menu::Shop::BunnerVarientBase>> bannerVarientBasePrefabs;
  engine::Ref<engine::GameObject> waitScreen, notSoldGO;
  engine::Ref<BannerLoot> bannerLoot;
  engine::Ref<Menu::Shop::BunnerVarientBase> bannerVariantBase;
  std::shared_ptr<Menu::Shop::ShopBigBunnerOpenInfo> bannerOpenInfo;
  bool waiting_ = false;
  /// Counts openings, so that a market answer for an earlier opening shows nothing.
  int opening_ = 0;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};
