#pragma once
// Extras clients where no publisher plugin exists: the dummy with its fixed answers (tests),
// and the desktop client, which reports this machine and a client id made once per install.
#include <string>

#include "publisher/ExtraTypes.h"

namespace Darv::Extra::Platforms {

/// What both off-device clients answer alike: no share sheet, toast, popup or permission
/// request exists, so nothing is shown and no answer follows (a shared link is only logged,
/// unless the client puts it somewhere of its own); the quit prompt is answered yes.
class OffDeviceClient : public IClient {
 public:
  explicit OffDeviceClient(IOnPlatform& onPlatform) : mi_onPlatform(onPlatform) {}
  int GetRateValue() override { return 0; }
  void SendRateDialogAnalitics() override {}
  void SharedLink(const std::string& title, const std::string& link) override;
  void SharedImage(const std::string&, const std::string&, const std::string&) override {}
  void ToastShow(int, const std::string&) override {}
  void PopupsShow(const std::vector<std::string>&) override {}
  void CheckPermissionCamera() override {}
  void ShowRequestPermissionCamera() override {}
  void ShowRequestPermissionMicrophone() override {}
  bool AppTryQuit(int) override {
    mi_onPlatform.OnAppTryQuit(EButtonResponse::_YES);
    return true;
  }

 protected:
  IOnPlatform& mi_onPlatform;
};

}  // namespace Darv::Extra::Platforms

namespace Darv::Extra::Platforms::Dummy {

class ClientDummy : public OffDeviceClient {
 public:
  using OffDeviceClient::OffDeviceClient;
  void ShowRateDialog(int) override { mi_onPlatform.OnRateDialogResult(0); }
  std::string GetRndUUID() override { return "random gaid test for now"; }
  void GetData() override;
};

}  // namespace Darv::Extra::Platforms::Dummy

namespace Darv::Extra::Platforms::Desktop {

/// What the desktop player is told once a shared link is on the clipboard; the menu installs
/// its toast behind it (engine::Hook), and without one the copy is only logged.
class IShareNotice {
 public:
  virtual ~IShareNotice() = default;
  virtual void LinkCopied(const std::string& link);
};

class ClientDesktop : public OffDeviceClient {
 public:
  using OffDeviceClient::OffDeviceClient;
  /// No rating dialog on the desktop: answered as dismissed.
  void ShowRateDialog(int) override { mi_onPlatform.OnRateDialogResult(99); }
  /// A desktop has no share sheet: the link goes to the clipboard, to be pasted wherever the
  /// player shares it, and the player is told so (IShareNotice).
  void SharedLink(const std::string& title, const std::string& link) override;
  /// A fresh random identifier (RFC 4122 version 4 form).
  std::string GetRndUUID() override;
  void GetData() override;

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
};

}  // namespace Darv::Extra::Platforms::Desktop
