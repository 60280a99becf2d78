/*
 * Connects the extras platform to its Java plugin. Requests go out as calls by method name on one
 * plugin object, and answers come back through a proxy that turns them into calls on IOnPlatform.
 * Dialogs, permission checks and device data therefore return nothing at the call and report
 * later; only the rate value and the random UUID are read directly.
 */
#include "publisher/ExtraClientAndroid.h"

#include "core/Logger.h"
#include "publisher/JavaNames.h"

namespace Darv::Extra {

namespace java = engine::java;
namespace Utils = Darv::Ads::Common::Utils;

// Codes from 0 up to _ESC are converted as they are; anything else, such as -1, becomes _ESC, so
// callers get a known button. An enum value added after _ESC would also be read as escape until
// this bound is moved.
EButtonResponse ButtonFromPlugin(int value) {
  if (value >= 0 && value <= static_cast<int>(EButtonResponse::_ESC)) return static_cast<EButtonResponse>(value);
  Logger::LogWarning("The extras plugin answered the unknown button ", value, "; read as escape");
  return EButtonResponse::_ESC;
}

namespace Platforms::Android {

namespace {
// The method names and parameter types have to match the Java callback interface. They are matched
// at run time, so the C++ compiler does not notice a difference.
std::shared_ptr<java::Proxy> MakeCallbacks(IOnPlatform& onPlatform) {
  auto proxy = std::make_shared<java::Proxy>(Utils::kExtrasCallback);
  // The platform is the run's one instance: it outlives every answer the plugin can give.
  IOnPlatform* p = &onPlatform;
  // The rate result is passed on as the plain number, while the button answers below go through
  // ButtonFromPlugin first.
  proxy->On<int32_t>("OnRateDialogResult", [p](int32_t v) { p->OnRateDialogResult(v); });
  proxy->On<int32_t>("OnPopupsResponse", [p](int32_t b) { p->OnPopupsResponse(ButtonFromPlugin(b)); });
  proxy->On<int32_t>("OnCheckPermissionCamera", [p](int32_t b) { p->OnCheckPermissionCamera(ButtonFromPlugin(b)); });
  proxy->On<int32_t>("OnShowRequestPermissionCamera",
                     [p](int32_t b) { p->OnShowRequestPermissionCamera(ButtonFromPlugin(b)); });
  proxy->On<int32_t>("OnShowRequestPermissionMicrophone",
                     [p](int32_t b) { p->OnShowRequestPermissionMicrophone(ButtonFromPlugin(b)); });
  // The eleven values are matched by position three times: in this type list, in the lambda's
  // parameters and in DeviceData. Neighbours such as brand and model share a type, so swapping
  // them in one place would still compile.
  proxy->On<std::string, std::string, bool, std::string, int32_t, std::string, int32_t, std::string, std::string,
            int32_t, std::string>(
      "OnData", [p](std::string packageName, std::string clientId, bool isClientIdRnd, std::string sdkVersion,
                    int32_t storeType, std::string osVersion, int32_t deviceType, std::string brand, std::string model,
                    int32_t language, std::string installRefferer) {
        p->OnData(DeviceData{std::move(packageName), std::move(clientId), isClientIdRnd, std::move(sdkVersion),
                             storeType, std::move(osVersion), deviceType, std::move(brand), std::move(model), language,
                             std::move(installRefferer)});
      });
  proxy->On<int32_t>("OnAppTryQuit", [p](int32_t b) { p->OnAppTryQuit(ButtonFromPlugin(b)); });
  return proxy;
}
}  // namespace

// The plugin object is built with proxy_ as an argument, so proxy_ has to be declared before
// mc_sdk in the class: C++ initialises members in declaration order, whatever order is written
// here.
ClientAndroid::ClientAndroid(IOnPlatform& onPlatform)
    : proxy_(MakeCallbacks(onPlatform)),
      mc_sdk(java::Object::New(Utils::kExtrasClass, java::MakeArgs(Utils::CurrentActivity(), proxy_)),
             "The extras plugin object could not be made; device data, dialogs and sharing are missing") {}

// Of the methods that send through here, only AppTryQuit passes the result on; the others ignore
// it.
bool ClientAndroid::Send(const char* method, const java::Args& args) { return mc_sdk.Call(method, args); }

int ClientAndroid::GetRateValue() { return mc_sdk.Read<int32_t>("GetRateValue", 0); }

void ClientAndroid::ShowRateDialog(int language) {
  // The cast fixes the argument to 32 bits, the width of a Java int, so that the call matches the
  // plugin method's parameter.
  Send("ShowRateDialog", java::MakeArgs(static_cast<int32_t>(language)));
}
void ClientAndroid::SendRateDialogAnalitics() { Send("SendRateDialogAnalitics"); }
void ClientAndroid::SharedLink(const std::string& title, const std::string& link) {
  Send("SharedLink", java::MakeArgs(title, link));
}
void ClientAndroid::SharedImage(const std::string& titleOrUrl, const std::string& imageName,
                                const std::string& imageType) {
  Send("SharedImage", java::MakeArgs(titleOrUrl, imageName, imageType));
}
void ClientAndroid::ToastShow(int showTime, const std::string& message) {
  Send("ToastShow", java::MakeArgs(static_cast<int32_t>(showTime), message));
}

void ClientAndroid::PopupsShow(const std::vector<std::string>& texts) {
  // One Java method with three arities: title, message and one to three button texts.
  if (texts.size() < 3 || texts.size() > 5) {
    Logger::LogError("A popup needs a title, a message and one to three buttons, not ", texts.size(), " texts");
    return;
  }
  java::Args args;
  for (const auto& t : texts) args.push_back(java::Value::String(t));
  Send("PopupsShow", args);
}

void ClientAndroid::CheckPermissionCamera() { Send("CheckPermissionCamera"); }
void ClientAndroid::ShowRequestPermissionCamera() { Send("ShowRequestPermissionCamera"); }
void ClientAndroid::ShowRequestPermissionMicrophone() { Send("ShowRequestPermissionMicrophone"); }

// An empty string stands for a UUID that could not be read.
std::string ClientAndroid::GetRndUUID() { return mc_sdk.Read<std::string>("GetRndUUID", ""); }

void ClientAndroid::GetData() { Send("GetData"); }

bool ClientAndroid::AppTryQuit(int systemLanguage) {
  // The Java method is named AppTryQuitShow, unlike this one, and the player's choice arrives
  // later through OnAppTryQuit. The result here only concerns the request.
  return Send("AppTryQuitShow", java::MakeArgs(static_cast<int32_t>(systemLanguage)));
}

}  // namespace Platforms::Android
}  // namespace Darv::Extra
