#pragma once
// The menu scene's one view manager: finds views by type, opens and closes them, stacks their
// canvases with a running sorting order, runs the popup queue that opens queued popups one at a
// time, handles the back key, and opens the popups that callers all over the menu share.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/SafeAction.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/io/Curve.h"
#include "ui/BaseView.h"
#include "ui/IOpenInfo.h"
#include "ui/NotificationCanv.h"
#include "ui/ParentView.h"
#include "ui/ViewType.h"

namespace Menu {

class ILoot;

/// One queued open request of the popup queue.
struct Waterfall {
  ViewType viewType = ViewType::Lobby;
  /// May be null.
  OpenInfoPtr param;
};

class UIManager : public engine::Component {
 public:
  /// The manager of the current menu scene, or null.
  static UIManager* Instance() { return instance_.Get(); }

  /// Authored values: "views" (paths of every view, in lookup order; without it every view of
  /// the scene in hierarchy order), "windowOpenAnimationCurve", "windowCloseAnimationCurve"
  /// (curves, seconds to alpha), "helperSkipCanv" and "notifications" (paths).
  void Configure(const engine::Json& values) override;

  /// The first view of that type in list order; null and an error line when there is none.
  BaseView* GetViewController(ViewType type);
  /// Opens the view on top of everything opened before, or queues it when it is a waterfall
  /// view (queued views open without a parent). Returns the view found, also when it was only
  /// queued or was already open; null when there is none.
  BaseView* OpenWindow(ViewType type, OpenInfoPtr openInfo = nullptr, ParentViewPtr parent = nullptr);
  /// Opens the view in the place of the screen on display, as that screen's own button would:
  /// the screen on display closes and the new one takes over its back link. A popup on display,
  /// or the same view, is not replaced: the view then opens over it as OpenWindow does.
  BaseView* OpenInPlace(ViewType type, OpenInfoPtr openInfo = nullptr);
  /// Closes the first view of that type, open or not.
  void CloseWindow(ViewType type, bool isPreviousOpen);
  /// Closes every open view without reopening anything and restarts the sorting orders at 0;
  /// the queue and the opened view stay.
  void CloseAllWindows();
  /// Reserves n sorting orders (views that place extra canvases above themselves).
  void AddToMaxOrder(int n) { maxLayerIterator += n; }
  /// The next free sorting order.
  int GetMaxOrder() const { return maxLayerIterator; }
  /// The back link of the view opened last, or null before any view was opened.
  ParentViewPtr GetParentView() const;
  /// Queued requests of that type, then a request for every active waterfall view of that type
  /// with its current open-info.
  std::vector<Waterfall> GetWaterfallsAvailable(ViewType type) const;
  /// The popup queue, oldest first.
  const std::vector<Waterfall>& Waterfalls() const { return listWaterfalls; }

  // --- shared popups
  /// The buy-fuel popup; onClose runs when it closes.
  BaseView* OpenBuyFuelPopup(std::function<void()> onClose);
  /// The big offer of gold for a price the player cannot pay; onDone runs when it closes or the
  /// gold is bought.
  BaseView* OpenGoldOffer(int32_t count, std::function<void()> onDone);
  BaseView* OpenInfoView(const std::string& titleKey, const std::string& descKey, ParentViewPtr parent);
  BaseView* OpenConfirmationPopup(const std::string& questionKey, std::function<void()> onYes,
                                  std::function<void()> onNo);
  BaseView* OpenRewardPopup(const std::string& title, std::shared_ptr<ILoot> loot, bool isTakePossible,
                            std::function<void()> onTake);
  /// Hands a toast to the toast strip (nothing when the scene has none).
  void ShowNotification(NotifyType notifyType, const std::string& title);

  /// Raised by every BaseView::Close with the closing view's type.
  SafeAction<ViewType> actionViewClose;
  /// The fade curves of every view's fade animator (time in seconds to alpha).
  engine::AnimationCurve windowOpenAnimationCurve = engine::AnimationCurve::Linear(0, 0.1f, 0.2f, 1);
  engine::AnimationCurve windowCloseAnimationCurve = engine::AnimationCurve::Linear(0, 1, 0.15f, 0);

  /// The view most recently opened (or asked for while open) through OpenWindow.
  BaseView* OpenedView() const { return openedView.Get(); }
  /// The open view drawn on top (each opening takes the next sorting orders); queued popups,
  /// drawn on their own layer, do not count. Null when no view is open.
  BaseView* TopView() const { return Topmost(false); }
  /// The open view drawn in front of every other, a queued popup on its layer included: the one
  /// the back key acts on. Null when no view is open.
  BaseView* FrontView() const { return Topmost(true); }
  /// Every view of the scene, in lookup order.
  std::vector<BaseView*> Views() const;
  /// Every view initialised; the per-frame pump runs only from then on.
  bool IsActive() const { return isActive; }
  float TimerElapsed() const { return timerElapsed; }
  /// The overlay button that skips all tutorial hints (may be null).
  engine::GameObject* HelperSkipCanv() const { return helperSkipCanv.Get(); }
  Notifications::Notifications* GetNotifications() const { return notifications.Get(); }

  /// Seconds between two attempts of the popup queue.
  static constexpr float kWaterfallPeriod = 0.2f;
  /// Loading-screen progress from which the queue and the back key work.
  static constexpr int kMinLoaderProgress = 99;

  /// The next pending server reward, which the queue opens when it is empty: the ping model's
  /// first reward not yet shown, marked shown, as a request for its popup.
  static std::optional<Waterfall> PullPendingReward();

  /// What the run's state file shows of the menu.
  engine::Json StateJson() const;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  BaseView* FindView(ViewType type, const char* notFoundMessage);
  void CollectViews();
  void PumpWaterfall();
  void HandleBackKey();
  BaseView* Topmost(bool withQueuedPopups) const;
  static int LoaderProgress();

  std::vector<engine::Ref<BaseView>> listViewControllers;
  std::vector<Waterfall> listWaterfalls;
  engine::Ref<engine::GameObject> helperSkipCanv;
  engine::Ref<Notifications::Notifications> notifications;
  bool isActive = false;
  float timerElapsed = 0;
  engine::Ref<BaseView> openedView;
  int maxLayerIterator = 0;

  bool hasViewList_ = false;
  static const WidgetTable kWidgets;
  WidgetBinding widgets_{kWidgets};
  static engine::Ref<UIManager> instance_;
};

}  // namespace Menu
