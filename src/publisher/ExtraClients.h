#pragma once
// Extras clients where no publisher plugin exists: the dummy with its fixed answers (tests),
// and the desktop client, which reports this machine and a client id made once per install.
#include "publisher/ExtraTypes.h"

namespace Darv::Extra::Platforms::Dummy {

class ClientDummy : public IClient {
 public:
  explicit ClientDummy(IOnPlatform& onPlatform) : mi_onPlatform(onPlatform) {}
  int GetRateValue() override { return 0; }
  void ShowRateDialog(int) override { mi_onPlatform.OnRateDialogResult(0); }
  void SendRateDialogAnalitics() override {}
  void SharedLink(const std::string&, const std::string&) override {}
  std::string GetRndUUID() override { return "random gaid test for now"; }
  void GetData() override;
  void AppTryQuit(int) override { mi_onPlatform.OnAppTryQuit(EButtonResponse::_YES); }

 private:
  IOnPlatform& mi_onPlatform;
};

}  // namespace Darv::Extra::Platforms::Dummy

namespace Darv::Extra::Platforms::Desktop {

class ClientDesktop : public IClient {
 public:
  explicit ClientDesktop(IOnPlatform& onPlatform) : mi_onPlatform(onPlatform) {}
  int GetRateValue() override { return 0; }
  /// No rating dialog on the desktop: answered as dismissed.
  void ShowRateDialog(int) override { mi_onPlatform.OnRateDialogResult(99); }
  void SendRateDialogAnalitics() override {}
  void SharedLink(const std::string&, const std::string&) override {}
  /// A fresh random identifier (RFC 4122 version 4 form).
  std::string GetRndUUID() override;
  void GetData() override;
  void AppTryQuit(int) override { mi_onPlatform.OnAppTryQuit(EButtonResponse::_YES); }

  /// This install's client id: made on first use and kept in the device store; "" while the
  /// store cannot be read (never a new id then).
  static std::string InstallClientId();
  /// The operating system's name and release ("Linux 6.1.0").
  static std::string OperatingSystemText();
  /// Who made the device ("Desktop": a desktop has no maker of its own to tell).
  static std::string DeviceMake();
  /// The machine's hardware name ("x86_64").
  static std::string DeviceModel();
  /// A random identifier in the RFC 4122 version 4 form.
  static std::string NewUuid();
  static constexpr const char* kClientIdKey = "DesktopClientId";

 private:
  IOnPlatform& mi_onPlatform;
};

}  // namespace Darv::Extra::Platforms::Desktop
