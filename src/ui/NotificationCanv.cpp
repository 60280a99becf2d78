/*
 * Runs the overlay that covers the game with a notice, a waiter or a message box, and the strip
 * that slides toasts in one at a time. The first overlay to wake becomes the shared instance and
 * outlives scene changes; its open and close calls set flags next to the objects they show, and
 * the state report is built from those flags. The strip works from a queue: ShowRoutine slides the
 * oldest toast in and hands over to HideRoutine, which removes it and starts the next. A busy flag
 * keeps a second show from starting meanwhile.
 */
#include "ui/NotificationCanv.h"

#include "core/Localizer.h"
#include "core/Logger.h"
#include "engine/core/Hook.h"
#include "engine/core/Math.h"
#include "engine/core/StateReport.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/io/JsonAccess.h"
#include "engine/core/Statics.h"
#include "engine/core/Json.h"

namespace Menu {

engine::Ref<NotificationCanv> NotificationCanv::instance;

namespace {
// These names serve more than the log: LocaliseTexts matches them against the names in the
// configured action texts, so changing one here also breaks the match there.
const char* TypeName(NotificationCanv::NotifyType t) {
  switch (t) {
    case NotificationCanv::NotifyType::ReloadGame: return "ReloadGame";
    case NotificationCanv::NotifyType::Reconnect: return "Reconnect";
    case NotificationCanv::NotifyType::DownloadNewVersion: return "DownloadNewVersion";
    case NotificationCanv::NotifyType::DownloadNewVersionSoft: return "DownloadNewVersionSoft";
    case NotificationCanv::NotifyType::TecnicalWorks: return "TecnicalWorks";
    case NotificationCanv::NotifyType::Error: return "Error";
  }
  return "Unknown";
}


// A path that leads nowhere gives an empty reference, which SetLabel ignores, so a configured text
// without its object is skipped without a log line.
engine::Ref<engine::GameObject> FindChild(engine::GameObject* root, const std::string& path) {
  if (!root || path.empty()) return {};
  auto* t = root->GetTransform().Find(path);
  return t ? engine::Ref<engine::GameObject>(t->GetGameObject()) : engine::Ref<engine::GameObject>();
}
}  // namespace

void ILanguagePopupOpener::Open(std::function<void()>) { Logger::LogWarning("No language popup on the overlay"); }

// The action button runs the message's action, the close button hides it.
const Menu::WidgetTable NotificationCanv::kWidgets{
    "NotificationCanv",
    {
        {"notifyLoader", &NotificationCanv::notifyLoader, "Notify"},
        {"notifyMessage", &NotificationCanv::notifyMessage, "Notify/Text"},
        {"waiterScreen", &NotificationCanv::waiterScreen, "Waiter"},
        {"notificationMessage", &NotificationCanv::notificationMessage, "Message"},
        {"noInternetGO", &NotificationCanv::noInternetGO, "Message/NoInternet"},
        {"newVersionGO", &NotificationCanv::newVersionGO, "Message/NewVersion"},
        {"errorGO", &NotificationCanv::errorGO, "Message/Error"},
        {"errorGOTitleTxt", &NotificationCanv::errorGOTitleTxt, "Message/Error/Title"},
        {"errorGODescriptionTxt", &NotificationCanv::errorGODescriptionTxt, "Message/Error/Description"},
        {"closeGO", &NotificationCanv::closeGO, "Message/Close"},
        {"actionGO", &NotificationCanv::actionGO, "Message/Action"},
        {"actionLabel", &NotificationCanv::actionLabel, "Message/Action/Text"},
        Menu::OnClick("actionGO", &NotificationCanv::MessageClick, "Message/Action"),
        Menu::OnClick("closeGO", &NotificationCanv::CloseMessage, "Message/Close"),
    }};

// A list is replaced as a whole, and only when its key holds an object; otherwise the present
// entries stay. Values that are not strings are left out.
void NotificationCanv::Configure(const engine::Json& v) {
  widgets_.Read(v);
  auto pairs = [&](const char* key, std::vector<std::pair<std::string, std::string>>& out) {
    auto it = v.find(key);
    if (it == v.end() || !it->is_object()) return;
    out.clear();
    for (auto& [k, val] : it->items())
      if (val.is_string()) out.emplace_back(k, val.get<std::string>());
  };
  pairs("texts", texts_);
  pairs("actionTexts", actionTexts_);
}

void NotificationCanv::LocaliseTexts(NotifyType type) {
  // Written at every message, so that they follow the language chosen since the overlay was
  // made (it is made in the loader scene, before the player's language is known).
  auto* g = GetGameObject();
  for (auto& [path, key] : texts_) SetLabel(FindChild(g, path), Localizer::GetTextLocalize(key));
  const std::string* actionKey = nullptr;
  // An exact name beats "default" in either order. With "default" first, its key is taken and then
  // overwritten by the exact match; with the exact match first, "default" is passed over because a
  // key is already set.
  for (auto& [name, key] : actionTexts_)
    if (name == TypeName(type) || (name == "default" && !actionKey)) actionKey = &key;
  if (actionKey) SetLabel(actionLabel, Localizer::GetTextLocalize(*actionKey));
}

void NotificationCanv::Awake() {
  widgets_.Resolve(*this);
  // The copy returns before registered_ is set, and so its destruction leaves the shared instance
  // and the state report alone.
  if (instance) return;  // a second copy does nothing
  instance = this;
  registered_ = true;
  engine::GameObject::DontDestroyOnLoad(GetGameObject());
  // The report looks the instance up at each call instead of capturing this object, and gives an
  // empty object when there is none.
  engine::StateReport::Set("overlay", [] {
    auto* o = NotificationCanv::Instance();
    return o ? o->StateJson() : engine::Json::object();
  });
}

void NotificationCanv::OnDestroy() {
  // Without this check, destroying a second copy would clear the reference to the overlay still in
  // use.
  if (registered_) {
    engine::StateReport::Remove("overlay");
    instance.Reset();
  }
}

void NotificationCanv::Show(const engine::Ref<engine::GameObject>& obj, bool shown) {
  if (auto* g = obj.Get()) g->SetActive(shown);
}

void NotificationCanv::SetLabel(const engine::Ref<engine::GameObject>& obj, const std::string& text) {
  if (auto* g = obj.Get())
    if (auto* t = g->GetComponent<engine::Text>()) t->SetText(text);
}

void NotificationCanv::OpenNotify(const std::string& message) {
  notifyText_ = message;
  SetLabel(notifyMessage, message);
  notifyShown_ = true;
  Show(notifyLoader, true);
}

void NotificationCanv::CloseNotify() {
  notifyShown_ = false;
  Show(notifyLoader, false);
}

void NotificationCanv::OpenWaiter(const std::string& message, engine::Color color) {
  (void)message;  // the waiter shows no text
  // While the waiter is up, further calls change nothing: the first colour stays until
  // CloseWaiter. Calls are not counted, so one close ends the waiter however many opens came
  // before it.
  if (waiterShown_) return;
  // Kept as requested, before the transparency is replaced below, because StateJson compares it
  // with the named colours.
  waiterColor_ = color;
  waiterShown_ = true;
  if (auto* g = waiterScreen.Get())
    if (auto* img = g->GetComponent<engine::Image>()) {
      // The waiter dims the screen: the tint keeps the authored transparency.
      engine::Color c = color;
      c.a = img->GetColor().a;
      img->SetColor(c);
    }
  Show(waiterScreen, true);
}

void NotificationCanv::CloseWaiter() {
  waiterShown_ = false;
  Show(waiterScreen, false);
}

void NotificationCanv::OpenMessage(std::shared_ptr<NotificationOpenInfo> info) {
  notificationOpenInfo = info;
  if (!info) return;
  const auto t = info->notifyType;
  messageShown_ = true;
  Show(notificationMessage, true);
  // Three kinds share the no-internet panel and two share the new-version panel. Each flag is
  // worked out afresh and applied whether true or false, so a panel left from an earlier message
  // is hidden.
  noInternetShown_ = t == NotifyType::ReloadGame || t == NotifyType::Reconnect || t == NotifyType::TecnicalWorks;
  newVersionShown_ = t == NotifyType::DownloadNewVersion || t == NotifyType::DownloadNewVersionSoft;
  errorShown_ = t == NotifyType::Error;
  // Of the message kinds, only the soft version notice can be dismissed with the close button; the
  // others offer the player just the action button.
  closeShown_ = t == NotifyType::DownloadNewVersionSoft;
  Show(noInternetGO, noInternetShown_);
  Show(newVersionGO, newVersionShown_);
  Show(errorGO, errorShown_);
  Show(closeGO, closeShown_);
  if (auto* g = closeGO.Get())
    if (auto* b = g->GetComponent<engine::Button>()) b->SetInteractable(closeShown_);
  // Missing texts become empty strings, so that an earlier message's words do not remain on the
  // labels or in the state report.
  errorTitle_ = info->message.value_or("");
  errorDescription_ = info->descript.value_or("");
  SetLabel(errorGOTitleTxt, errorTitle_);
  SetLabel(errorGODescriptionTxt, errorDescription_);
  // Runs after the title and description are written, so a configured text whose path names one of
  // those labels replaces what the message brought.
  LocaliseTexts(t);
  Logger::Log("Overlay message ", TypeName(t), ": ", errorTitle_);
}

void NotificationCanv::MessageClick() {
  // The local copy keeps the info alive while its callback runs, even if the callback opens
  // another message and replaces the stored one.
  auto info = notificationOpenInfo;
  if (info && info->callback) info->callback(info->notifyType);
  CloseWaiter();
  CloseMessage();
}

// The stored info is kept, which is why StateJson also tests messageShown_ before it reports a
// message.
void NotificationCanv::CloseMessage() {
  messageShown_ = false;
  Show(notificationMessage, false);
}

void NotificationCanv::OpenLanguagePopup(std::function<void()> onClose) {
  engine::Hook<ILanguagePopupOpener>::Get().Open(std::move(onClose));
}

engine::Json NotificationCanv::StateJson() const {
  engine::Json j = engine::Json::object();
  j["notice"] = notifyShown_;
  if (notifyShown_) j["noticeText"] = notifyText_;
  j["waiter"] = waiterShown_;
  if (waiterShown_) j["waiterColor"] = waiterColor_ == engine::Color::White() ? "white" : waiterColor_ == kYellow ? "yellow" : "other";
  if (messageShown_ && notificationOpenInfo) {
    j["message"] = TypeName(notificationOpenInfo->notifyType);
    j["messageTitle"] = errorTitle_;
    j["messageDescription"] = errorDescription_;
  } else {
    j["message"] = nullptr;
  }
  return j;
}

}  // namespace Menu

// ---------------------------------------------------------------- toast strip

namespace Menu::Notifications {

const WidgetTable NotifyAchievement::kWidgets{"NotifyAchievement", {{"titleTxt", &NotifyAchievement::titleTxt, "Title"}}};

void NotifyAchievement::Configure(const engine::Json& v) { widgets_.Read(v); }

void NotifyAchievement::Awake() { widgets_.Resolve(*this); }

void NotifyAchievement::ShowNotification(const std::string& title) {
  title_ = title;
  if (auto* g = titleTxt.Get())
    if (auto* t = g->GetComponent<engine::Text>()) t->SetText(title);
}

void Notifications::Configure(const engine::Json& v) {
  engine::json::Reader(v, "Notifications")
      .Read("showingTime", showingTime)
      .Read("showTime", showTime)
      .Read("hidingTime", hidingTime);
  widgets_.Read(v);
}

// Without a path that leads to it, the strip's toast is the first one below it.
const WidgetTable Notifications::kWidgets{"Notifications",
                                          {{"notifyAchievement", &Notifications::notifyAchievement, "Achievement"}}};

void Notifications::Awake() {
  // A tap on the strip sends its toast away early.
  if (auto* b = GetGameObject()->GetComponent<engine::Button>()) {
    // The handler holds a reference rather than a bare pointer, so a tap that arrives after the
    // strip is gone does nothing.
    engine::Ref<Notifications> self(this);
    b->onClick.Add(engine::Action<>([self] {
      if (auto* n = self.Get()) n->OnClick();
    }));
  }
  widgets_.Resolve(*this);
  if (!notifyAchievement) notifyAchievement = GetGameObject()->GetComponentInChildren<NotifyAchievement>(true);
  SetY(kHiddenY);
}

void Notifications::SetY(float y) {
  y_ = y;
  if (auto* rt = GetGameObject()->GetComponent<engine::RectTransform>()) {
    auto p = rt->AnchoredPosition();
    rt->SetAnchoredPosition({p.x, y});
  }
}

// New toasts enter at the front and are shown from the back, so the oldest goes first: adding A, B
// and C gives C, B, A, and A is shown. On a busy strip the toast just waits, and HideRoutine
// starts it in its turn.
void Notifications::AddNotification(const NotificationInfo& info) {
  stackNotifications.insert(stackNotifications.begin(), info);
  if (isFreeBoard) StartRoutine(ShowRoutine());
}

// Takes up toasts left in the queue while the strip was disabled, including one that ForceClose
// interrupted.
void Notifications::OnEnable() {
  if (!stackNotifications.empty() && isFreeBoard) StartRoutine(ShowRoutine());
}

void Notifications::OnDisable() { ForceClose(); }

void Notifications::OnDestroy() { ForceClose(); }

void Notifications::ForceClose() {
  SetY(kHiddenY);
  StopAllRoutines();
  // The toast that was on its way is shown again later: a strip left busy would never show
  // another one.
  isFreeBoard = true;
}

// Stopping the routines first matters: a ShowRoutine still waiting would later start a hide of its
// own, and the second hide would remove a toast that had not been shown.
void Notifications::OnClick() {
  StopAllRoutines();
  StartRoutine(HideRoutine(hidingTime / 2));
}

engine::Routine Notifications::ShowRoutine() {
  isFreeBoard = false;
  if (stackNotifications.empty()) {
    isFreeBoard = true;
    co_return;
  }
  // The toast is read but stays in the queue until HideRoutine ends, so an interrupted one is not
  // lost.
  const NotificationInfo info = stackNotifications.back();
  if (info.notifyType == NotifyType::Achievement) {
    if (auto* a = notifyAchievement.Get()) {
      a->Set(info);
      a->ShowNotification(info.title);
    }
  }
  float time = 0;
  // Time is added before the position is set, so the last step can pass the end: with a
  // showingTime of 0.5 and frames of 0.2, the ratios are 0.4, 0.8 and 1.2. The SetY after the loop
  // puts the strip exactly in place. A showingTime of 0 uses the ratio 1 and avoids a division by
  // zero.
  while (time <= showingTime) {
    time += engine::Time::DeltaTime();
    SetY(engine::Mathf::Lerp(kHiddenY, kShownY, showingTime > 0 ? time / showingTime : 1.f));
    co_await engine::NextFrame{};
  }
  co_await engine::NextFrame{};
  SetY(kShownY);
  co_await engine::WaitSeconds{showTime};
  StartRoutine(HideRoutine(hidingTime));
}

engine::Routine Notifications::HideRoutine(float duration) {
  float time = 0;
  while (time <= duration) {
    time += engine::Time::DeltaTime();
    SetY(engine::Mathf::Lerp(kShownY, kHiddenY, duration > 0 ? time / duration : 1.f));
    co_await engine::NextFrame{};
  }
  SetY(kHiddenY);
  // The back is still the toast that was shown, since those added meanwhile went in at the front.
  // The strip is marked free only after the removal, so that the next show does not pick the same
  // toast again.
  if (!stackNotifications.empty()) stackNotifications.pop_back();
  isFreeBoard = true;
  if (!stackNotifications.empty()) StartRoutine(ShowRoutine());
}

}  // namespace Menu::Notifications
