/*
 * Confirms a language change in the settings, saves it and restarts the game so that it takes
 * effect. The base popup holds the selection, which is compared here with the saved language: an
 * unchanged one just closes the popup, a changed one first raises a question. Init must supply the
 * settings view, since the restart depends on it.
 */
#include "social/settings/LanguagePopup.h"

#include "core/GameSettings.h"
#include "core/Logger.h"
#include "core/ScreenLoader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "social/settings/SettingsView.h"

namespace Menu::Settings {

namespace {
constexpr int kLoaderScene = 0;
}

void RestartFromLoader() {
  // The loading screen goes up first, because the scene loads asynchronously and the old screen
  // would stay in view meanwhile.
  if (auto* sl = ScreenLoader::Instance())
    sl->ActivateStaticScreen(ScreenLoader::SLType::ProgressBar, ScreenLoader::ScreenVariantType::LoaderGame);
  Logger::Log("The game restarts from the start-up scene");
  if (auto* rt = engine::Runtime::Current()) rt->Scenes().LoadSceneAsync(kLoaderScene);
}

const Menu::WidgetTable LanguagePopup::kWidgets{
    "Menu::Settings::LanguagePopup",
    {
        {"ynPopup", &LanguagePopup::ynPopup, "YN"},
        Menu::OnClick("confirmBtn", &LanguagePopup::OpenYNPopup, "ConfirmButton"),
        Menu::OnClick("refuseBtn", &LanguagePopup::CloseYNPopup, "YN/NoButton"),
        Menu::OnClick("closeBtn", &LanguagePopup::CloseClick, "CloseButton"),
    }};

void LanguagePopup::Configure(const engine::Json& v) {
  LanguageLoaderPopup::Configure(v);
  widgets_.Read(v);
}

void LanguagePopup::Awake() {
  LanguageLoaderPopup::Awake();
  widgets_.ResolveOnce(*this);
}

void LanguagePopup::Init(SettingsView* owner) {
  widgets_.ResolveOnce(*this);
  settingsView = owner;
  LanguageLoaderPopup::Init(selectedLang);
}

void LanguagePopup::Open(engine::Action<> cb) {
  widgets_.ResolveOnce(*this);
  onCloseCallback = cb;
  // ApplayChangedClick leaves this lock set, so a new opening has to clear it.
  isLockBtns = false;
  NameItems();
  if (auto* yn = ynPopup.Get()) yn->SetActive(false);
  const Localizer::Lang saved = GameSettings::gameSettingSaves.Language();
  GetGameObject()->SetActive(true);
  // With no saved language (Non), English is preselected. EN still differs from Non, so confirming
  // it asks the question as for a real change.
  SelectLanguageClick(saved == Localizer::Lang::Non ? Localizer::Lang::EN : saved);
}

bool LanguagePopup::IsYNShown() const { return ynPopup && ynPopup->ActiveSelf(); }

void LanguagePopup::OpenYNPopup() {
  if (selectedLang == GameSettings::gameSettingSaves.Language()) {
    Close();
    return;
  }
  if (auto* yn = ynPopup.Get()) yn->SetActive(true);
}

void LanguagePopup::CloseYNPopup() {
  if (auto* yn = ynPopup.Get()) yn->SetActive(false);
}

void LanguagePopup::ApplayChangedClick() {
  if (isLockBtns) return;
  if (selectedLang == GameSettings::gameSettingSaves.Language()) {
    Close();
    return;
  }
  isLockBtns = true;
  CloseYNPopup();
  Close();
  // Both the running and the saved language change before the restart, so the reloaded game starts
  // with the new one.
  Localizer::currentLanguageType = selectedLang;
  GameSettings::gameSettingSaves.SetLanguage(selectedLang);
  Logger::Log("The language is now ", Localizer::LangName(selectedLang));
  if (auto* owner = settingsView.Get()) {
    owner->UpdateLanguage();
    RestartFromLoader();
  }
}

}  // namespace Menu::Settings
