/*
 * Keeps one persistent extras kit and forwards rating, sharing, toast, popup and permission
 * requests to the platform object. DarvExtra::Init builds the kit from its template, or with
 * default settings, and InitLocal then takes the platform. Before that, requests are dropped
 * together with their callbacks, and the getters answer zero or an empty string. Quitting has its
 * own path: AppTryQuit asks the player, and DarvExtra::OnAppTryQuit acts on the answer.
 */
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
  if (mi_platform) mi_platform->ShowRate(std::move(cb));
}
void Extra::ShowSite() {
  if (mi_platform) mi_platform->ShowSite(m_urlYourSite);
}
void Extra::ShowMoreGames() {
  if (mi_platform) mi_platform->ShowMoreGames(m_developerName);
}
void Extra::SharedLink(const std::string& title, const std::string& link) {
  if (mi_platform) mi_platform->SharedLink(title, link);
}
void Extra::SharedImage(const std::string& titleOrUrl, const std::string& imageName, const std::string& imageType) {
  if (mi_platform) mi_platform->SharedImage(titleOrUrl, imageName, imageType);
}
void Extra::ShowToastShort(const std::string& message) {
  if (mi_platform) mi_platform->ShowToastShort(message);
}
void Extra::ShowToastLong(const std::string& message) {
  if (mi_platform) mi_platform->ShowToastLong(message);
}
void Extra::PopupsShow(dg_OnPopups cb, const std::string& title, const std::string& mess, const std::string& yes) {
  // The number of texts tells the platform how many buttons there are: title, message and one
  // button make 3 here, and the two overloads below send 4 and 5. The Android client refuses other
  // lengths, so a fourth button would need a change there as well.
  if (mi_platform) mi_platform->PopupsShow(std::move(cb), {title, mess, yes});
}
void Extra::PopupsShow(dg_OnPopups cb, const std::string& title, const std::string& mess, const std::string& yes,
                       const std::string& no) {
  if (mi_platform) mi_platform->PopupsShow(std::move(cb), {title, mess, yes, no});
}
void Extra::PopupsShow(dg_OnPopups cb, const std::string& title, const std::string& mess, const std::string& yes,
                       const std::string& no, const std::string& later) {
  if (mi_platform) mi_platform->PopupsShow(std::move(cb), {title, mess, yes, no, later});
}
void Extra::CheckPermissionCamera(dg_OnCheckPermissionCamera cb) {
  if (mi_platform) mi_platform->CheckPermissionCamera(std::move(cb));
}
void Extra::ShowRequestPermissionCamera() {
  if (mi_platform) mi_platform->ShowRequestPermissionCamera();
}
void Extra::ShowRequestPermissionMicrophone() {
  if (mi_platform) mi_platform->ShowRequestPermissionMicrophone();
}
std::string Extra::GetRndUUID() { return mi_platform ? mi_platform->GetRndUUID() : std::string(); }
void Extra::GetData(dg_OnData cb) {
  if (mi_platform) mi_platform->GetData(std::move(cb));
}
void Extra::AppTryQuit() {
  // True means that the prompt was requested and the answer comes later, so nothing more happens
  // here. A missing platform and a refused prompt both fall through to a yes, so the request to
  // leave still ends the game.
  if (mi_platform && mi_platform->AppTryQuit()) return;
  Logger::LogError("The quit prompt could not be shown; the game quits");
  DarvExtra::OnAppTryQuit(EButtonResponse::_YES);
}

}  // namespace Darv::Extra

engine::Ref<Darv::Extra::Extra> DarvExtra::mi_darvExtra;

bool DarvExtra::Init() {
  if (mi_darvExtra) return false;
  engine::GameObject* obj = ResourceController::Instantiate(kTemplate);
  Darv::Extra::Extra* extra = obj ? obj->GetComponent<Darv::Extra::Extra>() : nullptr;
  if (!extra) {
    Logger::LogError("Extras kit template has no kit component; default settings are used");
    // Only a missing object is replaced. An object that lacks the component is kept, with its
    // children, and gets a DarvExtra added.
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
  // Only an explicit yes quits. Unknown plugin codes are read as escape by the Android client, so
  // they land in the other branch and the game goes on.
  if (button == Darv::Extra::EButtonResponse::_YES) {
    // The ads kit is told first, while the application is still running. When there is no ads kit,
    // the game quits all the same.
    if (auto* ads = DarvAds::get()) ads->AppQuit();
    engine::Application::Quit(0);
  } else {
    Logger::LogError("pressed the button Continue");
  }
}
