/*
 * Runs the consent view of the start-up: Open stores a callback and shows the object, and the OK
 * button records the consent, runs the callback and hides the view. The two link buttons only
 * report the click and open a configured address, leaving view and consent as they are.
 */
#include "ui/TermsPolicyView.h"

#include "core/Analytics.h"
#include "core/GameConfig.h"
#include "engine/core/GameObject.h"
#include "engine/io/Prefs.h"
#include "engine/platform/Application.h"
#include "engine/core/Json.h"

namespace Menu {

const WidgetTable TermsPolicyView::kWidgets{
    "TermsPolicyView",
    {
        Menu::OnClick("okButton", &TermsPolicyView::OnOkClick, "Panel/OkButton"),
        Menu::OnClick("privacyButton", &TermsPolicyView::PrivacyPolicyClick, "Panel/PrivacyButton"),
        Menu::OnClick("termsButton", &TermsPolicyView::TermsOfUseClick, "Panel/TermsButton"),
    }};

void TermsPolicyView::Configure(const engine::Json& v) { widgets_.Read(v); }

// Uses the paths that Configure has read, so Configure must come first.
void TermsPolicyView::Awake() { widgets_.Resolve(*this); }

void TermsPolicyView::Open(engine::Action<> cb) {
  callback = cb;
  GetGameObject()->SetActive(true);
}

void TermsPolicyView::Close() { GetGameObject()->SetActive(false); }

bool TermsPolicyView::IsOpen() const { return GetGameObject()->ActiveInHierarchy(); }

void TermsPolicyView::OnOkClick() {
  Analytics::Send("loader0_terms_ok");
  engine::Prefs::SetInt(kTermsOfUseKey, 1);
  // Saved before the callback runs, so the consent is already stored when start-up goes on.
  engine::Prefs::Save();
  // Once only: a second press before the view hides must not start the game twice.
  auto cb = callback;
  callback = nullptr;
  cb();
  Close();
}

void TermsPolicyView::PrivacyPolicyClick() {
  Analytics::Send("loader0_terms_clickprivacyurl");
  engine::Application::OpenURL(GameConfig::Get("privacyPolicyUrl"));
}

void TermsPolicyView::TermsOfUseClick() {
  Analytics::Send("loader0_clickterms_termsurl");
  engine::Application::OpenURL(GameConfig::Get("termsOfUseUrl"));
}

}  // namespace Menu
