/*
 * Runs two small popups that each send one typed string to a data model and act on the answer.
 * Init links the authored widgets and subscribes to the text field, Open resets what is visible,
 * and a button handler passes the text to LoadData with a bound callback. The rename popup locks
 * its buttons for the wait and closes on the answer, while the gift popup switches between a code
 * stage and a reward stage inside one view. Both test the base view's open flag, so a tap or an
 * answer that comes after closing is ignored.
 */
#include "social/settings/NameGiftPopups.h"

#include "core/Localizer.h"
#include "core/Logger.h"
#include "core/SoundController.h"
#include "data/DataManager.h"
#include "data/DataUserData.h"
#include "engine/core/GameObject.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextCase.h"
#include "social/DataProfile.h"
#include "social/settings/LanguagePopup.h"
#include "social/widgets/WidgetParts.h"
#include "ui/RewardThings.h"
#include "ui/UIManager.h"

namespace {

// Gives an empty name while there is no profile, so the rename field opens blank.
std::string CurrentNickname() {
  auto* me = Menu::Social::Myself();
  return me ? me->NickName() : std::string();
}

}  // namespace

// ---------------------------------------------------------------- change name

const Menu::WidgetTable PopupChangeName::kWidgets{
    "PopupChangeName",
    {
        {"inputField", &PopupChangeName::inputField, "Panel/NickName"},
        {"message", &PopupChangeName::message, "Panel/Message"},
        Menu::OnClick("confirmButton", &PopupChangeName::ConfirmNewName, "Panel/ConfirmButton"),
        Menu::OnClick("closeButton", &PopupChangeName::CloseClick, "Panel/CloseButton"),
    }};

void PopupChangeName::Configure(const engine::Json& v) {
  BaseView::Configure(v);
  const engine::json::Reader r(v, "PopupChangeName");
  goodColor = r.Colour("goodColor", goodColor);
  badColor = r.Colour("badColor", badColor);
  widgets_.Read(v);
}

void PopupChangeName::Init(Menu::UIManager* manager, DataManager* data) {
  BaseView::Init(manager, data);
  widgets_.Resolve(*this);
  if (auto* field = inputField.Get()) {
    changed_ = engine::Action<const std::string&>(engine::WhileAlive(this, &PopupChangeName::OnValueChanged));
    field->onValueChanged.Add(changed_);
  }
}

void PopupChangeName::Open(OpenInfoPtr info, ParentViewPtr parent) {
  BaseView::Open(info, parent);
  if (auto* field = inputField.Get()) {
    // Filling the field this way raises no change event, so no typing sound plays on opening; the
    // explicit ValidateText below sets the message for the filled-in name.
    field->SetTextWithoutNotify(CurrentNickname());
    field->Focus(true);
  }
  ValidateText();
}

void PopupChangeName::OnValueChanged(const std::string&) {
  OnPrintText();
  ValidateText();
}

void PopupChangeName::OnPrintText() { Menu::SoundController::PlaySingle(Menu::SoundClipType::TextPrint); }

void PopupChangeName::ValidateText() {
  auto* m = message.Get();
  if (!m) return;
  // Code points are counted, not bytes: a single Cyrillic letter takes two bytes in UTF-8 but
  // counts as 1, so it still gets the short message. A missing field counts as too short.
  const bool good = inputField && engine::CodePointCount(inputField->GetText()) >= 2;
  m->SetText(good ? Localizer::GetTextLocalizeOr("popup_change_name_good", "Good")
                  : Localizer::GetTextLocalizeOr("popup_change_name_short", "Minimum 2 letters"));
  m->SetColor(good ? goodColor : badColor);
}

std::string PopupChangeName::MessageText() const { return message ? message->GetText() : std::string(); }

// The lock is set before the request, so a second tap during the wait returns at the first check
// and the name is sent once.
void PopupChangeName::ConfirmNewName() {
  if (!isOpened || isViewLock) return;
  auto* dm = dataManager.Get();
  auto* change = dm ? dm->GetDataModel<DataNickChange>() : nullptr;
  if (!change || !inputField) {
    Logger::LogError("No nickname change model; the nickname stays");
    return;
  }
  LockButtons();
  change->LoadData(DataCallback::Bind(this, &PopupChangeName::OnNameChanged), DataArgs{inputField->GetText()});
}

// The model passed in is not examined: any answer closes the popup, without asking for the
// previous view to reopen.
void PopupChangeName::OnNameChanged(IData*) {
  if (!isOpened) return;
  Menu::Social::CloseView(*this, false);
}

void PopupChangeName::CloseClick() {
  if (!isOpened || isViewLock) return;
  Menu::Social::CloseView(*this, true);
}

// ---------------------------------------------------------------- gift code

const Menu::WidgetTable PopupGiftcode::kWidgets{
    "PopupGiftcode",
    {
        {"codeStage", &PopupGiftcode::codeStage, "Panel/CodeStage"},
        {"giftStage", &PopupGiftcode::giftStage, "Panel/GiftStage"},
        {"inputField", &PopupGiftcode::inputField, "Panel/CodeStage/Code"},
        {"enabledOkBtn", &PopupGiftcode::enabledOkBtn, "Panel/CodeStage/OkButton"},
        {"disabledOkBtn", &PopupGiftcode::disabledOkBtn, "Panel/CodeStage/OkButtonOff"},
        {"dynamicBlockThings", &PopupGiftcode::dynamicBlockThings, "Panel/GiftStage/Rewards/Content"},
        Menu::OnClick("enabledOkBtn", &PopupGiftcode::OnOkClick, "Panel/CodeStage/OkButton"),
        Menu::OnClick("getButton", &PopupGiftcode::OnGetClick, "Panel/GiftStage/GetButton"),
        Menu::OnClick("closeButton", &PopupGiftcode::CloseClick, "Panel/CloseButton"),
    }};

void PopupGiftcode::Configure(const engine::Json& v) {
  BaseView::Configure(v);
  widgets_.Read(v);
}

void PopupGiftcode::Init(Menu::UIManager* manager, DataManager* data) {
  BaseView::Init(manager, data);
  widgets_.Resolve(*this);
  if (auto* field = inputField.Get()) {
    changed_ = engine::Action<const std::string&>(engine::WhileAlive(this, &PopupGiftcode::OnTextChange));
    field->onValueChanged.Add(changed_);
  }
}

// Clearing the field without notification skips OnTextChange, so it is called by hand; otherwise
// the enabled OK face from the last code would stay beside an empty field.
void PopupGiftcode::ShowCodeStage() {
  if (auto* field = inputField.Get()) field->SetTextWithoutNotify("");
  OnTextChange("");
  Menu::Social::Show(codeStage, true);
  Menu::Social::Show(giftStage, false);
}

void PopupGiftcode::Open(OpenInfoPtr info, ParentViewPtr parent) {
  // The stage is reset before the base opens the view, so a reward left from the previous visit is
  // not displayed again.
  ShowCodeStage();
  auto* dm = dataManager.Get();
  dataGiftCode = dm ? dm->GetDataModel<DataGiftCode>() : nullptr;
  BaseView::Open(info, parent);
}

bool PopupGiftcode::IsGiftStage() const { return giftStage && giftStage->ActiveSelf(); }

void PopupGiftcode::OnTextChange(const std::string& text) {
  Menu::Social::Show(disabledOkBtn, text.empty());
  Menu::Social::Show(enabledOkBtn, !text.empty());
}

void PopupGiftcode::OnOkClick() {
  if (!isOpened || isViewLock || !inputField || inputField->GetText().empty()) return;
  if (!dataGiftCode) {
    Logger::LogError("No gift-code model; the code is not sent");
    return;
  }
  dataGiftCode->LoadData(DataCallback::Bind(this, &PopupGiftcode::OnOkClickCallback), DataArgs{inputField->GetText()});
}

// Three outcomes, tested in order. Loot with at least one available resource fills the reward
// block and switches the stage, without looking at the error. Otherwise a non-zero error clears
// the field, reports the bad code and closes. A zero error with no loot falls through to the
// restart.
void PopupGiftcode::OnOkClickCallback(IData*) {
  if (!isOpened || !dataGiftCode) return;
  if (dataGiftCode->loot && !dataGiftCode->loot->GetAvailableRes().empty()) {
    if (auto* block = dynamicBlockThings.Get()) block->SetLoot(*dataGiftCode->loot);
    Menu::Social::Show(codeStage, false);
    Menu::Social::Show(giftStage, true);
    return;
  }
  auto* m = uiManager.Get();
  if (dataGiftCode->error != 0) {
    if (auto* field = inputField.Get()) field->SetTextWithoutNotify("");
    if (m) m->OpenInfoView("Error", "Gift code is invalid!", GetParentView());
    Menu::Social::CloseView(*this, false);
    return;
  }
  // Accepted without a reward: whatever the code changed is loaded again from the server.
  Menu::Settings::RestartFromLoader();
}

void PopupGiftcode::OnGetClick() {
  if (!isOpened) return;
  ShowCodeStage();
}

void PopupGiftcode::CloseClick() {
  if (!isOpened || isViewLock) return;
  Menu::Social::CloseView(*this, true);
}

// Covers callers other than CloseClick, which has its own check: while the lock is on, the base is
// not reached and the view stays open.
void PopupGiftcode::Close(bool isPreviousOpen) {
  if (isViewLock) return;
  BaseView::Close(isPreviousOpen);
}
