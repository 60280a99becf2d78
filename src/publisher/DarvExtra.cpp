#include "publisher/DarvExtra.h"

#include "core/Logger.h"
#include "core/ResourceController.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/io/JsonAccess.h"
#include "engine/core/Json.h"
#include "publisher/DarvAds.h"

namespace Darv::Extra {

void Extra::Configure(const engine::Json& v) {
  engine::json::Reader(v, "DarvExtra").Read("m_urlYourSite", m_urlYourSite).Read("m_developerName", m_developerName);
}

void Extra::InitLocal() { mi_platform = &Platforms::Platform::Instance(); }

int Extra::GetRateValue() { return mi_platform ? mi_platform->GetRateValue() : 0; }
void Extra::ShowRate(dg_onRateDialog cb) {
  if (mi_platform) mi_platform->ShowRate(cb);
}
void Extra::SharedLink(const std::string& title, const std::string& link) {
  if (mi_platform) mi_platform->SharedLink(title, link);
}
std::string Extra::GetRndUUID() { return mi_platform ? mi_platform->GetRndUUID() : std::string(); }
void Extra::GetData(dg_OnData cb) {
  if (mi_platform) mi_platform->GetData(cb);
}
void Extra::AppTryQuit() {
  if (mi_platform) mi_platform->AppTryQuit();
  else DarvExtra::OnAppTryQuit(EButtonResponse::_YES);
}

void Extra::ShowSite() {
  auto* ads = DarvAds::get();
  engine::Application::OpenURL(m_urlYourSite + "/game/" +
                               (ads ? ads->GetGoogleAppID() : engine::Application::Identifier()));
}

void Extra::ShowMoreGames() { engine::Application::OpenURL("market://search?q=pub:" + m_developerName); }

}  // namespace Darv::Extra

engine::Ref<Darv::Extra::Extra> DarvExtra::mi_darvExtra;

bool DarvExtra::Init() {
  if (mi_darvExtra) return false;
  engine::GameObject* obj = ResourceController::Instantiate(kTemplate);
  Darv::Extra::Extra* extra = obj ? obj->GetComponent<Darv::Extra::Extra>() : nullptr;
  if (!extra) {
    Logger::LogError("Extras kit template has no kit component; default settings are used");
    if (!obj) obj = engine::GameObject::Create("_DarvExtra");
    extra = obj->AddComponent<DarvExtra>();
  }
  obj->SetName("_DarvExtra");
  engine::GameObject::DontDestroyOnLoad(obj);
  mi_darvExtra = extra;
  extra->InitLocal();
  Logger::LogWarning("Create ", obj->Name(), " ...");
  return true;
}

Darv::Extra::Platforms::IDarvExtra* DarvExtra::get() { return mi_darvExtra.Get(); }

void DarvExtra::OnAppTryQuit(Darv::Extra::EButtonResponse button) {
  if (button == Darv::Extra::EButtonResponse::_YES) {
    if (auto* ads = DarvAds::get()) ads->AppQuit();
    engine::Application::Quit(0);
  } else {
    Logger::LogError("pressed the button Continue");
  }
}
