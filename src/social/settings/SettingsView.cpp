/*
 * Fills and runs the settings screen with its switches, avatar and language choosers, inline
 * nickname field and links. Init links the widgets and hands the screen to its two inner popups;
 * Open then copies the profile, the saved settings and the car and campaign totals into the
 * widgets before the base shows the view. Button handlers, apart from the account one, pass
 * through MayAct, which refuses taps on a closed or locked screen. A nickname sent from the field
 * locks the screen until the answer, and the last tap made during that wait is kept in
 * afterNameAnswer_ and replayed by OnNameChanged.
 */
#include "social/settings/SettingsView.h"

#include <utility>

#include "core/Analytics.h"
#include "core/GameSettings.h"
#include "core/Localizer.h"
#include "core/Logger.h"
#include "core/SoundController.h"
#include "data/AvatarImagesDatabase.h"
#include "data/DataManager.h"
#include "data/DataUserData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "engine/platform/Application.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextCase.h"
#include "garage/CarDatabase.h"
#include "modes/DataCompain.h"
#include "social/DataProfile.h"
#include "social/settings/AvatarsPopup.h"
#include "social/settings/LanguagePopup.h"
#include "social/widgets/WidgetParts.h"
#include "ui/UIManager.h"

namespace {

Menu::User::User* Myself(const DataUserData* user) { return user ? user->Myself() : nullptr; }

/// The knob's anchored x in each position.
constexpr float kKnobX = 17.5f;

}  // namespace

// ---------------------------------------------------------------- switch

const Menu::WidgetTable SettingsButton::kWidgets{"SettingsButton",
                                                 {
                                                     {"bgImage", &SettingsButton::bgImage, "."},
                                                     {"tumblerImage", &SettingsButton::tumblerImage, "Tumbler"},
                                                     {"tumbler", &SettingsButton::tumbler, "Tumbler"},
                                                 }};

void SettingsButton::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "SettingsButton");
  onColor = r.Colour("onColor", onColor);
  offColor = r.Colour("offColor", offColor);
  disabledColor = r.Colour("disabledColor", disabledColor);
  innerOnColor = r.Colour("innerOnColor", innerOnColor);
  innerOffColor = r.Colour("innerOffColor", innerOffColor);
  innerDisabledColor = r.Colour("innerDisabledColor", innerDisabledColor);
  widgets_.Read(v);
}

void SettingsButton::SetIsOn(bool on) {
  isOn = on;
  // Paint comes before the knob moves because it resolves the widgets on first use; with the order
  // swapped, the first call could find tumbler still unset and leave the knob in place. On puts it
  // at x = 17.5, off at x = -17.5.
  Paint();
  if (auto* t = tumbler.Get()) t->SetAnchoredPosition({on ? kKnobX : -kKnobX, 0});
}

// Repaints only; the knob keeps its side, so a disabled switch still shows whether it was on.
void SettingsButton::SetIsDisabled(bool disabled) {
  isDisabled = disabled;
  Paint();
}

void SettingsButton::Paint() {
  widgets_.ResolveOnce(*this);
  if (auto* bg = bgImage.Get()) bg->SetColor(isDisabled ? disabledColor : isOn ? onColor : offColor);
  if (auto* knob = tumblerImage.Get())
    knob->SetColor(isDisabled ? innerDisabledColor : isOn ? innerOnColor : innerOffColor);
}

// ---------------------------------------------------------------- screen

const Menu::WidgetTable SettingsView::kWidgets{
    "SettingsView",
    {
        {"avatar", &SettingsView::avatar, "Content/Profile/AvatarButton/Avatar"},
        {"avatarsPopup", &SettingsView::avatarsPopup, "Avatars"},
        {"langFlag", &SettingsView::langFlag, "Content/Options/Language/LanguageButton/Flag"},
        {"langName", &SettingsView::langName, "Content/Options/Language/LanguageButton/Name"},
        {"languagePopup", &SettingsView::languagePopup, "LanguagePopup"},
        {"musicButton", &SettingsView::musicButton, "Content/Options/Music/Switch"},
        {"soundButton", &SettingsView::soundButton, "Content/Options/Sound/Switch"},
        {"nickName", &SettingsView::nickName, "Content/Profile/NickName"},
        {"shareInviteButton", &SettingsView::shareInviteButton, "Content/Buttons/InviteButton"},
        {"racesCountTxt", &SettingsView::racesCountTxt, "Content/Profile/Races/Count"},
        {"carsInGarageTxt", &SettingsView::carsInGarageTxt, "Content/Profile/Cars/Count"},
        Menu::OnClick("closeButton", &SettingsView::CloseClick, "Content/CloseButton"),
        Menu::OnClick("musicButton", &SettingsView::OnMusicChange, "Content/Options/Music/Switch"),
        Menu::OnClick("soundButton", &SettingsView::OnSoundChange, "Content/Options/Sound/Switch"),
        Menu::OnClick("changeNameButton", &SettingsView::ChangeNameClick, "Content/Profile/ChangeNameButton"),
        Menu::OnClick("avatarButton", &SettingsView::ChangeAvatarClick, "Content/Profile/AvatarButton"),
        Menu::OnClick("languageButton", &SettingsView::LanguageClick, "Content/Options/Language/LanguageButton"),
        Menu::OnClick("giftCodeButton", &SettingsView::OnGiftCodeClick, "Content/Buttons/GiftCodeButton"),
        Menu::OnClick("shareInviteButton", &SettingsView::InviteFriendClick, "Content/Buttons/InviteButton"),
        Menu::OnClick("rateUsButton", &SettingsView::RateUsClick, "Content/Buttons/RateButton"),
        Menu::OnClick("facebookButton", &SettingsView::FacebookLoginClick, "Content/Buttons/FacebookButton"),
        Menu::OnClick("privacyButton", &SettingsView::PrivacyPolicyClick, "Content/Links/PrivacyButton"),
        Menu::OnClick("termsButton", &SettingsView::TermsOfUseClick, "Content/Links/TermsButton"),
        Menu::OnClick("youtubeButton", &SettingsView::OnYouTubeClick, "Content/Links/VideoButton"),
        Menu::OnClick("instagramButton", &SettingsView::OnInstagramClick, "Content/Links/PicturesButton"),
        Menu::OnClick("siteButton", &SettingsView::OnSuiteClick, "Content/Links/SiteButton"),
    }};

void SettingsView::Configure(const engine::Json& v) {
  BaseView::Configure(v);
  widgets_.Read(v);
}

// Resolve has to run first, since the popups and the nickname field are reached through the
// references it fills. nicknameChanged_ is built here and kept, which lets Open find the same
// handler in the profile's list and not add it twice.
void SettingsView::Init(Menu::UIManager* manager, DataManager* data) {
  widgets_.Resolve(*this);
  modelUserData = data ? data->GetDataModel<DataUserData>() : nullptr;
  if (auto* popup = languagePopup.Get()) popup->Init(this);
  if (auto* popup = avatarsPopup.Get()) popup->Init(this, data);
  if (auto* field = nickName.Get()) {
    endEdit_ = engine::Action<const std::string&>(engine::WhileAlive(this, &SettingsView::OnNickEndEdit));
    field->onEndEdit.Add(endEdit_);
  }
  nicknameChanged_ = engine::Action<const std::string&>(engine::WhileAlive(this, &SettingsView::OnNicknameChanged));
  BaseView::Init(manager, data);
}

void SettingsView::Open(OpenInfoPtr info, ParentViewPtr parent) {
  UnlockButtons();
  afterNameAnswer_ = {};
  auto* dm = dataManager.Get();
  if (auto* main = dm ? dm->GetDataModel<DataMain>() : nullptr)
    if (auto* popup = avatarsPopup.Get()) main->LoadData(DataCallback::Bind(popup, &AvatarsPopup::OnMainDataUpdated));
  Menu::Analytics::Send("lobby_settingsOpen");
  auto* me = Myself(modelUserData);
  if (auto* field = nickName.Get()) field->SetTextWithoutNotify(me ? me->NickName() : std::string());
  // Open runs on each visit and the handler is not removed on closing, so without the Contains
  // test it would be added again and fire several times per change.
  if (me && !me->onNickNameChange.Contains(nicknameChanged_)) me->onNickNameChange.Add(nicknameChanged_);
  if (auto* b = musicButton.Get()) b->SetIsOn(Menu::SoundController::IsMusicOn());
  if (auto* b = soundButton.Get()) b->SetIsOn(Menu::SoundController::IsSoundOn());
  if (auto* b = shareInviteButton.Get())
    b->SetInteractable(modelUserData && modelUserData->GetOptions().showInviteFriend == 1);
  UpdateLanguage();
  if (me) SetAvatarSpriteById(me->AvatarID());
  if (auto* popup = avatarsPopup.Get()) popup->Close();
  // The races counter shows gold cups added over the campaigns: three campaigns with 4, 0 and 7
  // give 11. Empty entries are skipped.
  int32_t cups = 0;
  if (auto* campaigns = dm ? dm->GetDataModel<DataCompain>() : nullptr)
    for (const auto& c : campaigns->Compains())
      if (c) cups += c->CountAllGoldCups();
  // A car counts as owned from one star up, so star values 0, 1 and 3 give 2.
  int32_t owned = 0;
  if (auto* cars = CarDatabase::Current())
    for (const auto& car : cars->carInfos) owned += car.stars > 0 ? 1 : 0;
  if (auto* t = racesCountTxt.Get()) t->SetText(std::to_string(cups));
  if (auto* t = carsInGarageTxt.Get()) t->SetText(std::to_string(owned));
  BaseView::Open(info, parent);
}

// Closes one layer per press and returns true when the key was used up; false leaves it to the
// caller. The avatar chooser is tried first, then the language chooser, whose confirmation closes
// before the chooser itself.
bool SettingsView::HandleBackKeyForPanelInFront() {
  if (auto* popup = avatarsPopup.Get(); popup && popup->IsOpen()) {
    popup->Close();
    return true;
  }
  if (auto* popup = languagePopup.Get(); popup && popup->IsOpen()) {
    // A language being applied restarts the game; the key waits for that.
    if (popup->IsLocked()) return true;
    if (popup->IsYNShown())
      popup->CloseYNPopup();
    else
      popup->CloseClick();
    return true;
  }
  return false;
}

void SettingsView::CloseClick() {
  if (!MayAct([this] { CloseClick(); })) return;
  LockButtons();
  // Opened from a top panel, the screen took the place of the view below it: that view comes
  // back, or the menu would be left with nothing open.
  bool reopen = false;
  // The lower view is asked to reopen only when the parent link names one, the manager finds it
  // and it is not open already; in other cases reopen stays false.
  if (auto link = GetParentView(); link && link->previous)
    if (auto* m = uiManager.Get())
      if (auto* below = m->GetViewController(link->previous->viewType)) reopen = !below->IsOpened();
  Menu::Social::CloseView(*this, reopen);
}

// The base's close may destroy this view, so a reference taken beforehand tells whether it is
// still there. Saving comes last and is skipped when the view is gone.
void SettingsView::Close(bool isPreviousOpen) {
  Menu::Analytics::Send("lobby_settingsClose");
  engine::Ref<SettingsView> self(this);
  BaseView::Close(isPreviousOpen);
  if (!self) return;
  GameSettings::SaveSettings();
}

void SettingsView::OnSoundChange() {
  if (!MayAct([this] { OnSoundChange(); })) return;
  auto& saves = GameSettings::gameSettingSaves;
  // The saved flag is flipped first because the switch and the sound controller both take their
  // new state from it. OnMusicChange keeps the same order.
  saves.SetIsSoundOn(!saves.IsSoundOn());
  Menu::Analytics::Send(std::string("lobby_settings_sound") + (saves.IsSoundOn() ? "True" : "False"));
  if (auto* b = soundButton.Get()) b->SetIsOn(saves.IsSoundOn());
  if (auto* sc = Menu::SoundController::getInstance()) sc->SetSoundFromSaves();
}

void SettingsView::OnMusicChange() {
  if (!MayAct([this] { OnMusicChange(); })) return;
  auto& saves = GameSettings::gameSettingSaves;
  saves.SetIsMusicOn(!saves.IsMusicOn());
  Menu::Analytics::Send(std::string("lobby_settings_music") + (saves.IsMusicOn() ? "True" : "False"));
  if (auto* b = musicButton.Get()) b->SetIsOn(saves.IsMusicOn());
  if (auto* sc = Menu::SoundController::getInstance()) sc->SetMusicFromSaves();
}

void SettingsView::FacebookLoginClick() {
  Menu::Analytics::Send("lobby_settings_faceboolLogin");
  // No account service stands behind the button: the player is told so rather than left with a
  // tap that does nothing.
  if (auto* ui = Menu::UIManager::Instance())
    ui->ShowNotification(::NotifyType::Achievement, Localizer::GetTextLocalize("sett_account_unavailable"));
}

// Sends the name typed in the inline field. An empty text, an unchanged one, or a closed or locked
// screen puts the profile's name back and sends nothing: with "Racer" as the current name,
// clearing the field shows "Racer" again.
void SettingsView::OnChangeName() {
  auto* field = nickName.Get();
  auto* me = Myself(modelUserData);
  if (!field) return;
  const std::string current = me ? me->NickName() : std::string();
  if (!isOpened || isViewLock || field->GetText().empty() || field->GetText() == current) {
    field->SetTextWithoutNotify(current);
    return;
  }
  auto* dm = dataManager.Get();
  auto* change = dm ? dm->GetDataModel<DataNickChange>() : nullptr;
  if (!change) {
    Logger::LogError("No nickname change model; the nickname stays");
    field->SetTextWithoutNotify(current);
    return;
  }
  // The lock and nameAwaited_ are set before the request, so an answer delivered inside LoadData
  // would still find them and clear them; set afterwards, they would stay on.
  LockButtons();
  nameAwaited_ = true;
  Menu::Analytics::Send("lobby_settings_openpanelChangename");
  change->LoadData(DataCallback::Bind(this, &SettingsView::OnNameChanged), DataArgs{field->GetText()});
}

void SettingsView::OnNicknameChanged(const std::string& nickname) {
  auto* field = nickName.Get();
  // A focused field is left alone so that a name arriving from the profile does not overwrite what
  // the player is typing; a closed screen is refilled by Open.
  if (isOpened && field && !field->IsFocused()) field->SetTextWithoutNotify(nickname);
}

// Tells a handler whether to run now. While a nickname answer is awaited, the locked-out handler
// is stored for later; under another lock the tap is dropped. There is one slot, so tapping music
// and then close during the wait replays only close.
bool SettingsView::MayAct(std::function<void()> again) {
  if (!isOpened) return false;
  if (!isViewLock) return true;
  if (nameAwaited_) afterNameAnswer_ = std::move(again);
  return false;
}

void SettingsView::OnNameChanged(IData*) {
  // The answer's nickname reached the profile (or the old one stays): the field shows it.
  if (auto* me = Myself(modelUserData))
    if (auto* field = nickName.Get()) field->SetTextWithoutNotify(me->NickName());
  nameAwaited_ = false;
  UnlockButtons();
  // The flag and the lock are cleared before the replay, because the replayed handler calls MayAct
  // again and would otherwise be stored or refused. The exchange empties the slot first, so the
  // action runs once. If the screen has closed meanwhile, MayAct stops it.
  if (auto next = std::exchange(afterNameAnswer_, {})) next();
}

void SettingsView::ChangeAvatarClick() {
  if (!MayAct([this] { ChangeAvatarClick(); })) return;
  Menu::Analytics::Send("lobby_settings_openpanelChangeicon");
  // The callback holds a reference instead of a bare pointer, so an avatar picked after this
  // screen is destroyed does nothing.
  if (auto* popup = avatarsPopup.Get())
    popup->Open([self = engine::Ref<SettingsView>(this)](int32_t id) {
      if (auto* v = self.Get()) v->SetAvatarSpriteById(id);
    });
}

void SettingsView::ChangeNameClick() {
  if (!MayAct([this] { ChangeNameClick(); })) return;
  if (auto* m = uiManager.Get()) m->OpenWindow(Menu::ViewType::PopupChangeName, nullptr, GetParentView());
}

void SettingsView::OnGiftCodeClick() {
  if (!MayAct([this] { OnGiftCodeClick(); })) return;
  Menu::Analytics::Send("lobby_settings_clickGiftCode");
  if (auto* m = uiManager.Get()) m->OpenWindow(Menu::ViewType::PopupGiftCode, nullptr, GetParentView());
}

void SettingsView::OpenLink(const char* event, const std::string& url) {
  // A replay runs after the caller has returned, so url is copied into the lambda. event is kept
  // as a bare pointer, which holds because the callers pass string literals; a pointer into a
  // temporary string would dangle.
  if (!MayAct([this, event, url] { OpenLink(event, url); })) return;
  Menu::Analytics::Send(event);
  if (url.empty()) {
    Logger::LogWarning("The server gave no address for ", event, "; nothing opens");
    return;
  }
  engine::Application::OpenURL(url);
}

// Without the user model the address is empty, and OpenLink logs a warning instead of opening
// anything; the other link handlers below work alike.
void SettingsView::PrivacyPolicyClick() {
  OpenLink("lobby_settings_clickPolicy", modelUserData ? modelUserData->privacyPolicyUrl : "");
}
void SettingsView::TermsOfUseClick() {
  OpenLink("lobby_settings_clickTerms", modelUserData ? modelUserData->termsUrl : "");
}
void SettingsView::OnYouTubeClick() {
  OpenLink("lobby_settings_clickYoutube", modelUserData ? modelUserData->youtubeUrl : "");
}
void SettingsView::OnInstagramClick() {
  OpenLink("lobby_settings_clickInstagram", modelUserData ? modelUserData->instUrl : "");
}
void SettingsView::OnSuiteClick() { OpenLink("lobby_settings_clickWWW", modelUserData ? modelUserData->siteUrl : ""); }

void SettingsView::InviteFriendClick() {
  if (!MayAct([this] { InviteFriendClick(); })) return;
  Menu::Analytics::Send("lobby_settings_clickInvite");
  // The link is copied before this screen closes, so the invite popup gets the parent the screen
  // had.
  ParentViewPtr link = GetParentView();
  auto* m = uiManager.Get();
  if (!m) return;
  m->CloseWindow(GetViewType(), false);
  m->OpenWindow(Menu::ViewType::PopupInviteFriend, nullptr, link);
}

void SettingsView::RateUsClick() {
  if (!MayAct([this] { RateUsClick(); })) return;
  Menu::Analytics::Send("lobby_settings_clickRateUs");
  if (auto* m = uiManager.Get()) m->OpenWindow(Menu::ViewType::PopupRateGame, nullptr, nullptr);
}

void SettingsView::LanguageClick() {
  if (!MayAct([this] { LanguageClick(); })) return;
  if (auto* popup = languagePopup.Get()) popup->Open({});
}

void SettingsView::UpdateLanguage() {
  const Localizer::Lang lang = GameSettings::gameSettingSaves.Language();
  // The flag picture comes from the chooser, so without it, or with no sprite for the language,
  // the old flag stays while the name is still updated.
  if (auto* popup = languagePopup.Get())
    if (auto* flag = langFlag.Get()) {
      const std::string sprite = popup->GetLangSprite(lang);
      if (!sprite.empty()) flag->SetSprite(sprite);
    }
  if (auto* t = langName.Get()) t->SetText(engine::ToUpperUnicode(Localizer::LangName(lang)));
}

// The avatar id is a car id, passed in both when the screen opens and when the chooser reports a
// pick. Without a matching sprite the old picture stays, yet the profile still takes the id.
void SettingsView::SetAvatarSpriteById(int32_t carId) {
  auto* dm = dataManager.Get();
  const std::string sprite =
      dm && dm->avatarImagesDatabase ? dm->avatarImagesDatabase->GetAvatarByCarID(carId) : std::string();
  if (auto* a = avatar.Get(); a && !sprite.empty()) a->SetSprite(sprite);
  if (auto* me = Myself(modelUserData)) me->SetAvatarID(carId);
}

// Reads the widgets, not the models, so it reports what the screen displays, for example the
// language name in capitals. A missing widget gives an empty text or false.
engine::Json SettingsView::StateJson() const {
  engine::Json j = engine::Json::object();
  j["nickname"] = nickName ? nickName->GetText() : "";
  j["music"] = musicButton ? musicButton->IsOn() : false;
  j["sound"] = soundButton ? soundButton->IsOn() : false;
  j["language"] = langName ? langName->GetText() : "";
  j["inviteInteractable"] = shareInviteButton ? shareInviteButton->Interactable() : false;
  j["races"] = racesCountTxt ? racesCountTxt->GetText() : "";
  j["cars"] = carsInGarageTxt ? carsInGarageTxt->GetText() : "";
  j["avatarsOpen"] = avatarsPopup ? avatarsPopup->IsOpen() : false;
  j["languageOpen"] = languagePopup ? languagePopup->IsOpen() : false;
  return j;
}
