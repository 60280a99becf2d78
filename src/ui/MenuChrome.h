#pragma once
// What the menu's chrome (top-panel items, currency bars, the read-only info strip) needs of the
// parts of the game that sit above the menu framework or come with later models, and the few
// steps the items and the bars share.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "data/ResType.h"
#include "engine/core/Action.h"
#include "shop/DataShop.h"
#include "ui/IOpenInfo.h"
#include "ui/ParentView.h"
#include "ui/ViewType.h"

class BaseView;
class DataManager;

namespace Menu {

class UIManager;

/// The shop's open-info: the tab it opens on and whether that tab scrolls to its end.
class ShopOpenInfo : public IOpenInfo {
 public:
  ShopTabType defoultTab = ShopTabType::Daily;
  bool isScrollDown = false;
};

/// The real-money offers' tab, which the shop's tab list does not name.
inline constexpr ShopTabType kShopTabRealMoney = static_cast<ShopTabType>(3);

/// What the chrome needs of the menu root and of models not in the game yet
/// (engine::Hook<ChromeServices>, installed by the menu root's feature); each default logs and
/// the item goes on with a safe value.
class ChromeServices {
 public:
  using FuelTimerCallback = engine::Action<int, bool>;
  virtual ~ChromeServices() = default;
  /// The menu root's fuel-recovery event (seconds to the next unit, tank full), by fuel kind.
  virtual void SubscribeFuelTimer(ResType type, const FuelTimerCallback& callback);
  virtual void UnsubscribeFuelTimer(ResType type, const FuelTimerCallback& callback) {
    (void)type;
    (void)callback;
  }
};

/// The installed services (their defaults until the menu root's feature installs its own).
ChromeServices& Chrome();

/// The counters' short number form ("12k"; the full grouped form below 10^numCount).
std::string ShortCount(int32_t value, int32_t numCount);

/// True while the player may still buy this fuel kind today: the day's purchase counter is below
/// the rungs of the fuel price ladder. Without a counter it counts as 0 purchases, with a log line.
bool FuelPurchasesLeft(DataManager* data, ResType type);

/// Whether the marathon is open: the campaign reward table has no marathon row, or that row's
/// level is below the player's last mission of campaign 8.
bool IsMarathonUnlocked(DataManager* data);

/// Whether the scene has a view of that type (no log line when it has none).
bool HasView(UIManager* ui, ViewType type);

/// Opens target with parent as its back link, after (or before, with openFirst) closing the
/// owning view without reopening anything. When the menu has no view of that type yet the
/// request is logged and the owning view stays open and usable.
void SwitchView(UIManager* ui, BaseView* owner, ViewType target, OpenInfoPtr info, ParentViewPtr parent,
                bool openFirst = false);

/// The shop on a tab, opened from a counter: the owning view closes; the back link is the
/// owner's own link (skipLink false) or, for the top-panel items, the link before it, passing
/// over a shop link.
void OpenShopFromCounter(UIManager* ui, BaseView* owner, ShopTabType tab, bool isScrollDown, bool skipOwner,
                         const std::string& analyticsKey);

/// The buy-fuel popup over the owning view, when purchases are left.
void OpenFuelPopupFromCounter(UIManager* ui, DataManager* data, ResType type);

}  // namespace Menu
