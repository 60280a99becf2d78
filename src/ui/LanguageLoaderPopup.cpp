#include "ui/LanguageLoaderPopup.h"

#include "core/Analytics.h"
#include "core/GameSettings.h"
#include "core/Logger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace Menu {

void LangLoaderItem::Configure(const engine::Json& v) {
  const engine::json::Reader r(v, "LangLoaderItem");
  if (auto* it = r.Find("langType")) {
    Localizer::Lang l;
    if (it->is_string() && Localizer::ParseLang(it->get<std::string>(), l)) langType = l;
    else if (it->is_number_integer()) langType = static_cast<Localizer::Lang>(it->get<int>());
    else Logger::LogError("Language item has an unknown language");
  }
  r.Read("flag", flag_);
  widgets_.Read(v);
}

// The whole item is the button: a tap on its flag or on its name chooses its language.
const WidgetTable LangLoaderItem::kWidgets{"LangLoaderItem",
                                           {
                                               {"rectFlag", &LangLoaderItem::rectFlag, "Flag"},
                                               {"nameLang", &LangLoaderItem::nameLang, "Name"},
                                               Menu::OnClick("itemBtn", &LangLoaderItem::ItemClick, "."),
                                           }};

// The popup labels its items before it is shown, when they have not woken yet: the parts are
// found on first use.
void LangLoaderItem::Awake() { widgets_.ResolveOnce(*this); }

void LangLoaderItem::Init(LanguageLoaderPopup* popup) { languagePopup = popup; }

void LangLoaderItem::SetNameLang(const std::string& text) {
  widgets_.ResolveOnce(*this);
  if (!nameLang) return;
  nameText_ = text;
  if (auto* label = nameLang->GetComponent<engine::Text>()) label->SetText(text);
}

engine::Transform* LangLoaderItem::GetRectItem() {
  widgets_.ResolveOnce(*this);
  if (auto* g = rectFlag.Get()) return &g->GetTransform();
  return &GetGameObject()->GetTransform();
}

void LangLoaderItem::ItemClick() {
  if (auto* p = languagePopup.Get()) p->SelectLanguageClick(langType);
}

const WidgetTable LanguageLoaderPopup::kWidgets{
    "LanguageLoaderPopup",
    {
        {"select", &LanguageLoaderPopup::select, "Select"},
        {"langItems", &LanguageLoaderPopup::langItems},
        Menu::OnClick("acceptBtn", &LanguageLoaderPopup::ApplayChangedClick, "AcceptButton"),
    }};

void LanguageLoaderPopup::Configure(const engine::Json& v) { widgets_.Read(v); }

// Start-up may set the popup up before it first shows: the parts are found on first use.
void LanguageLoaderPopup::Awake() { widgets_.ResolveOnce(*this); }

void LanguageLoaderPopup::Init(Localizer::Lang lang) {
  widgets_.ResolveOnce(*this);
  for (auto& i : langItems)
    if (auto* item = i.Get()) item->Init(this);
  selectedLang = lang;
}

void LanguageLoaderPopup::Open(engine::Action<> cb) {
  widgets_.ResolveOnce(*this);
  onCloseCallback = cb;
  isLockBtns = false;
  NameItems();
  GetGameObject()->SetActive(true);
  SelectLanguageClick(selectedLang);
}

void LanguageLoaderPopup::NameItems() {
  for (auto& i : langItems)
    if (auto* item = i.Get()) item->SetNameLang(Localizer::GetTextLocalize("sett_lang_name", item->GetLangType()));
}

bool LanguageLoaderPopup::IsOpen() const { return GetGameObject()->ActiveInHierarchy(); }

void LanguageLoaderPopup::SelectLanguageClick(Localizer::Lang lang) {
  // A popup that has just been shown has not been laid out yet: its tiles would still stand
  // where they were authored, and the marker would go there.
  if (auto* ui = engine::UiSystem::Find()) ui->Layout();
  for (auto& i : langItems) {
    auto* item = i.Get();
    if (!item || item->GetLangType() != lang) continue;
    if (auto* s = select.Get()) s->GetTransform().SetPosition(item->GetRectItem()->Position());
    Logger::Log("YEP:", Localizer::LangName(lang));
    break;
  }
  selectedLang = lang;
}

void LanguageLoaderPopup::ApplayChangedClick() {
  if (isLockBtns) return;
  isLockBtns = true;
  Localizer::Lang before = GameSettings::gameSettingSaves.Language();
  Localizer::currentLanguageType = selectedLang;
  GameSettings::gameSettingSaves.SetLanguage(selectedLang);
  engine::Prefs::SetInt(kLanguageChosenKey, 1);
  engine::Prefs::Save();
  Close();
  if (before != selectedLang) {
    Analytics::Send("loader7_changelang_" + Localizer::LangName(selectedLang));
    Logger::Log("selected language:", Localizer::LangName(selectedLang));
  }
}

void LanguageLoaderPopup::Close() {
  if (onCloseCallback && !isLockBtns) return;  // no leaving without a choice
  auto cb = onCloseCallback;
  onCloseCallback = nullptr;
  cb();
  GetGameObject()->SetActive(false);
}

std::string LanguageLoaderPopup::GetLangSprite(Localizer::Lang lang) const {
  for (auto& i : langItems)
    if (auto* item = i.Get(); item && item->GetLangType() == lang) return item->GetFlagSprite();
  return {};
}

engine::Vector3 LanguageLoaderPopup::SelectPosition() const {
  auto* s = select.Get();
  return s ? s->GetTransform().Position() : engine::Vector3{};
}

}  // namespace Menu
