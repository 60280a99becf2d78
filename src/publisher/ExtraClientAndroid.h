#pragma once
// The phone-build extras client: the plugin's extras object reached through the Java bridge; its
// answers come back through the IOnClient proxy and go to the platform on the plugin's thread.
#include <memory>

#include "engine/platform/JavaBridge.h"
#include "publisher/ExtraTypes.h"
#include "publisher/JavaNames.h"

namespace Darv::Extra::Platforms::Android {

class ClientAndroid : public IClient {
 public:
  explicit ClientAndroid(IOnPlatform& onPlatform);

  int GetRateValue() override;
  void ShowRateDialog(int language) override;
  void SendRateDialogAnalitics() override;
  void SharedLink(const std::string& title, const std::string& link) override;
  void SharedImage(const std::string& titleOrUrl, const std::string& imageName, const std::string& imageType) override;
  void ToastShow(int showTime, const std::string& message) override;
  void PopupsShow(const std::vector<std::string>& texts) override;
  void CheckPermissionCamera() override;
  void ShowRequestPermissionCamera() override;
  void ShowRequestPermissionMicrophone() override;
  std::string GetRndUUID() override;
  void GetData() override;
  /// The plugin's "AppTryQuitShow".
  bool AppTryQuit(int systemLanguage) override;

 private:
  bool Send(const char* method, const engine::java::Args& args = {});

  std::shared_ptr<engine::java::Proxy> proxy_;
  Darv::Ads::Common::Utils::PluginObject mc_sdk;
};

}  // namespace Darv::Extra::Platforms::Android
