#pragma once
// The persistent system-message overlay (request notice, full-screen waiter, one modal message
// with a single action) and the menu's achievement toast strip.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/WidgetBinding.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "net/TransportOverlay.h"

namespace Menu {

struct NotificationOpenInfo;

/// The language chooser that the overlay holds, which the settings screens provide
/// (engine::Hook<ILanguagePopupOpener>); without it the request is logged.
class ILanguagePopupOpener {
 public:
  virtual ~ILanguagePopupOpener() = default;
  /// onClose runs when the popup closes after a language was applied.
  virtual void Open(std::function<void()> onClose);
};

class NotificationCanv : public engine::Component {
 public:
  /// The modal messages.
  enum class NotifyType : int {
    ReloadGame = 0,
    Reconnect = 1,
    DownloadNewVersion = 2,
    DownloadNewVersionSoft = 3,
    TecnicalWorks = 4,
    Error = 5,
  };

  /// The live overlay, or null.
  static NotificationCanv* Instance() { return instance.Get(); }

  /// Shows the small request notice with a message.
  void OpenNotify(const std::string& message);
  void CloseNotify();
  /// Shows the full-screen waiter tinted with color; an open waiter keeps its first colour.
  void OpenWaiter(const std::string& message, engine::Color color);
  void CloseWaiter();
  /// Shows a modal message (replacing the one shown); a null request is stored and shows nothing.
  void OpenMessage(std::shared_ptr<NotificationOpenInfo> info);
  /// The message's action: the request's callback with its own type, then waiter and message hide.
  void MessageClick();
  /// Hides the message without calling back.
  void CloseMessage();
  /// Opens the language chooser (through ILanguagePopupOpener).
  void OpenLanguagePopup(std::function<void()> onClose);

  // --- what is shown (tests, the state report)
  bool IsNotifyShown() const { return notifyShown_; }
  const std::string& NotifyText() const { return notifyText_; }
  bool IsWaiterShown() const { return waiterShown_; }
  engine::Color WaiterColor() const { return waiterColor_; }
  bool IsMessageShown() const { return messageShown_; }
  bool IsNoInternetShown() const { return noInternetShown_; }
  bool IsNewVersionShown() const { return newVersionShown_; }
  bool IsErrorShown() const { return errorShown_; }
  bool IsCloseShown() const { return closeShown_; }
  const std::string& ErrorTitle() const { return errorTitle_; }
  const std::string& ErrorDescription() const { return errorDescription_; }
  const std::shared_ptr<NotificationOpenInfo>& OpenInfo() const { return notificationOpenInfo; }
  /// What the overlay shows, as written to the run's state file.
  engine::Json StateJson() const;

  /// The waiter's colour while a request is retried after an unexpected status.
  static constexpr engine::Color kYellow = ITransportOverlay::kYellow;

  void Configure(const engine::Json& values) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void Show(const engine::Ref<engine::GameObject>& obj, bool shown);
  void SetLabel(const engine::Ref<engine::GameObject>& obj, const std::string& text);
  /// Writes the authored labels of the message from their localisation keys.
  void LocaliseTexts(NotifyType type);

  /// The authored parts inside the overlay's template.
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
  /// Labels of the message and their keys; the action button's label key per message kind
  /// (by kind name, or "default").
  std::vector<std::pair<std::string, std::string>> texts_, actionTexts_;

  engine::Ref<engine::GameObject> notifyLoader, notifyMessage, waiterScreen, notificationMessage, noInternetGO,
      newVersionGO, errorGO, errorGOTitleTxt, errorGODescriptionTxt, closeGO, actionGO, actionLabel;
  std::shared_ptr<NotificationOpenInfo> notificationOpenInfo;

  bool notifyShown_ = false, waiterShown_ = false, messageShown_ = false, noInternetShown_ = false,
       newVersionShown_ = false, errorShown_ = false, closeShown_ = false;
  std::string notifyText_, errorTitle_, errorDescription_;
  engine::Color waiterColor_ = engine::Color::White();
  bool registered_ = false;

  static engine::Ref<NotificationCanv> instance;
};

/// One modal message request.
struct NotificationOpenInfo {
  NotificationCanv::NotifyType notifyType = NotificationCanv::NotifyType::ReloadGame;
  /// The title; may be absent.
  std::optional<std::string> message;
  /// The description; may be absent.
  std::optional<std::string> descript;
  engine::Action<NotificationCanv::NotifyType> callback;

  NotificationOpenInfo(NotificationCanv::NotifyType type, engine::Action<NotificationCanv::NotifyType> callback,
                       std::optional<std::string> message, std::optional<std::string> descript)
      : notifyType(type), message(std::move(message)), descript(std::move(descript)), callback(std::move(callback)) {}
};

}  // namespace Menu

/// The kinds of toast.
enum class NotifyType : int { Achievement = 0 };

/// One toast.
struct NotificationInfo {
  std::string title;
  NotifyType notifyType = NotifyType::Achievement;
};

namespace Menu::Notifications {

class BaseNotification : public engine::Component {
 public:
  virtual void Set(const NotificationInfo& info) { notificationInfo = info; }
  const NotificationInfo& Info() const { return notificationInfo; }

 protected:
  NotificationInfo notificationInfo;
};

/// The achievement toast: one title label.
class NotifyAchievement : public BaseNotification {
 public:
  void ShowNotification(const std::string& title);
  const std::string& Title() const { return title_; }
  void Configure(const engine::Json& values) override;

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::GameObject> titleTxt;
  static const WidgetTable kWidgets;
  WidgetBinding widgets_{kWidgets};
  std::string title_;
};

/// The strip that slides toasts in from the top edge, one after another, oldest first.
class Notifications : public engine::Component {
 public:
  /// Vertical anchored position out of view and shown.
  static constexpr float kHiddenY = 175.f;
  static constexpr float kShownY = 0.f;

  void AddNotification(const NotificationInfo& info);
  /// The strip's tap: the toast slides out over half the hiding time.
  void OnClick();
  /// Moves the strip out of view and stops its routines.
  void ForceClose();

  NotifyAchievement* GetNotifyAchievement() const { return notifyAchievement.Get(); }
  bool IsFreeBoard() const { return isFreeBoard; }
  size_t Pending() const { return stackNotifications.size(); }
  /// The strip's vertical anchored position.
  float PositionY() const { return y_; }

  /// seconds to slide in
  float showingTime = 0.3f;
  /// seconds a toast stays
  float showTime = 2.f;
  /// seconds to slide out
  float hidingTime = 0.3f;

  void Configure(const engine::Json& values) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::Routine ShowRoutine();
  engine::Routine HideRoutine(float duration);
  void SetY(float y);

  engine::Ref<NotifyAchievement> notifyAchievement;
  static const WidgetTable kWidgets;
  WidgetBinding widgets_{kWidgets};
  std::vector<NotificationInfo> stackNotifications;
  bool isFreeBoard = true;
  float y_ = kHiddenY;
};

}  // namespace Menu::Notifications
