/*
 * Fills two modal popups from the open-info they are given and closes each through the UI manager.
 * Both take the same path: Configure reads the widget paths, Init resolves them, Open sets the
 * texts before the base class opens the view, and a button press locks the buttons and then
 * closes. The confirmation also keeps its open-info, because the callback to run is picked from it
 * only when the player answers.
 */
#include "ui/SharedPopups.h"

#include "core/Localizer.h"
#include "core/Logger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextCase.h"
#include "ui/TopPanel.h"
#include "ui/UIManager.h"

// ---------------------------------------------------------------- information

const Menu::WidgetTable PopupInfo::kWidgets{
    "PopupInfo",
    {
        {"titleTxt", &PopupInfo::titleTxt, "Panel/Title", Menu::WidgetFlags::Required},
        {"descTxt", &PopupInfo::descTxt, "Panel/Desc", Menu::WidgetFlags::Required},
        Menu::OnClick("okButton", &PopupInfo::OkClick, "Panel/OkButton", Menu::WidgetFlags::IfPresent),
    }};

void PopupInfo::Configure(const engine::Json& v) {
  BaseView::Configure(v);
  widgets_.Read(v);
}

void PopupInfo::Init(Menu::UIManager* manager, DataManager* data) {
  BaseView::Init(manager, data);
  widgets_.Resolve(*this);
  // Kept apart from the click binding so that Open can tell whether the panel has its own button;
  // the path comes from Configure, which therefore runs first.
  okButton = Menu::FindAuthored(*this, widgets_.Path("okButton"));
}

void PopupInfo::Open(OpenInfoPtr info, ParentViewPtr parent) {
  if (auto oi = std::dynamic_pointer_cast<PopupInfoOI>(info)) {
    if (auto* t = titleTxt.Get()) t->SetText(engine::ToUpperUnicode(Localizer::GetTextLocalize(oi->titleKey)));
    if (auto* d = descTxt.Get()) d->SetText(Localizer::GetTextLocalize(oi->descKey));
  } else {
    Logger::LogError("PopupInfo opened without its open-info; it shows what it showed before");
  }
  // Moves info and parent away, so everything needed from them is read above this line.
  BaseView::Open(std::move(info), std::move(parent));
  if (!okButton) return;
  if (auto* panel = topLeftPanel.Get())
    if (auto* back = panel->BackItem()) back->GetGameObject()->SetActive(false);
}

void PopupInfo::OkClick() {
  if (isViewLock || !isOpened) return;
  // Locked at once, so that a double tap closes it once.
  LockButtons();
  if (auto* m = uiManager.Get()) m->CloseWindow(GetViewType(), true);
}

// ---------------------------------------------------------------- confirmation

const Menu::WidgetTable PopupConfirmation::kWidgets{
    "PopupConfirmation",
    {
        {"questionTxt", &PopupConfirmation::questionTxt, "Panel/Question", Menu::WidgetFlags::Required},
        Menu::OnClick("yesButton", &PopupConfirmation::OnYesClick, "Panel/YesButton"),
        Menu::OnClick("noButton", &PopupConfirmation::OnNoClick, "Panel/NoButton"),
    }};

void PopupConfirmation::Configure(const engine::Json& v) {
  BaseView::Configure(v);
  widgets_.Read(v);
}

void PopupConfirmation::Init(Menu::UIManager* manager, DataManager* data) {
  BaseView::Init(manager, data);
  widgets_.Resolve(*this);
}

void PopupConfirmation::Open(OpenInfoPtr info, ParentViewPtr parent) {
  // Replaced at every opening, also by null when the type does not match, so an answer cannot run
  // the callbacks of an earlier question.
  confirmationOI = std::dynamic_pointer_cast<ConfirmationOI>(info);
  if (!confirmationOI) Logger::LogError("PopupConfirmation opened without its open-info; its buttons only close it");
  else if (auto* q = questionTxt.Get()) q->SetText(Localizer::GetTextLocalize(confirmationOI->questionKey));
  BaseView::Open(std::move(info), std::move(parent));
}

void PopupConfirmation::OnYesClick() { Answer(true); }
void PopupConfirmation::OnNoClick() { Answer(false); }

void PopupConfirmation::Answer(bool yes) {
  // One answer per opening: a second tap while the popup fades out does nothing.
  if (!isOpened || isViewLock) return;
  LockButtons();
  // This second owner keeps the callbacks alive while one of them runs, even if it opens the popup
  // again with other info.
  std::shared_ptr<ConfirmationOI> oi = confirmationOI;
  // The callback may destroy this popup; the reference is tested after it, before any member is
  // touched again.
  engine::Ref<PopupConfirmation> self(this);
  if (oi) {
    const auto& callback = yes ? oi->onYesClick : oi->onNoClick;
    if (callback) callback();
  }
  if (!self) return;
  if (auto* m = uiManager.Get()) m->CloseWindow(GetViewType(), false);
  else Close(false);
}
