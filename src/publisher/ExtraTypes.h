#pragma once
// The extras kit's types: button answers, callback types and the interfaces between facade,
// platform and client.
#include <string>
#include <vector>

#include "engine/core/Action.h"

namespace Darv::Extra {

enum class EButtonResponse { _YES = 0, _NO = 1, _LAITER = 2, _ESC = 3 };

using dg_onRateDialog = engine::Action<int>;
using dg_OnPopups = engine::Action<EButtonResponse>;
using dg_OnCheckPermissionCamera = engine::Action<EButtonResponse>;
/// The device data, in this order: package name, client id, random-id flag, full kit version,
/// store type, operating-system version, device-type code, brand, model, system-language code,
/// install referrer.
using dg_OnData = engine::Action<std::string, std::string, bool, std::string, int, std::string, int, std::string,
                                 std::string, int, std::string>;

/// The eleven values of one device-data report.
struct DeviceData {
  std::string packageName, clientId;
  bool isClientIdRnd = false;
  std::string sdkVersionFull;
  int storeType = 0;
  std::string operatingSystemVersion;
  int deviceType = 0;
  std::string brand, model;
  int language = 42;
  std::string installRefferer;
};

/// A button answer from the plugin's number; an unknown number is logged and read as _ESC.
EButtonResponse ButtonFromPlugin(int value);

namespace Platforms {

/// The extras interface the game goes through.
class IDarvExtra {
 public:
  virtual ~IDarvExtra() = default;
  virtual int GetRateValue() = 0;
  /// The callback runs once, on the main thread, with the rate dialog's answer.
  virtual void ShowRate(dg_onRateDialog callback) = 0;
  /// Opens the publisher's page about this game.
  virtual void ShowSite() = 0;
  /// Opens the store search for the publisher's other games.
  virtual void ShowMoreGames() = 0;
  virtual void SharedLink(const std::string& title, const std::string& link) = 0;
  virtual void SharedImage(const std::string& titleOrUrl, const std::string& imageName,
                           const std::string& imageType) = 0;
  virtual void ShowToastShort(const std::string& message) = 0;
  virtual void ShowToastLong(const std::string& message) = 0;
  /// A native popup with one, two or three buttons; refused while another popup's answer is
  /// outstanding. The callback runs once, on the main thread.
  virtual void PopupsShow(dg_OnPopups callback, const std::string& title, const std::string& mess,
                          const std::string& butYes) = 0;
  virtual void PopupsShow(dg_OnPopups callback, const std::string& title, const std::string& mess,
                          const std::string& butYes, const std::string& butNo) = 0;
  virtual void PopupsShow(dg_OnPopups callback, const std::string& title, const std::string& mess,
                          const std::string& butYes, const std::string& butNo, const std::string& butLaiter) = 0;
  virtual void CheckPermissionCamera(dg_OnCheckPermissionCamera callback) = 0;
  virtual void ShowRequestPermissionCamera() = 0;
  virtual void ShowRequestPermissionMicrophone() = 0;
  virtual std::string GetRndUUID() = 0;
  /// The callback runs once, on the main thread, with the device data.
  virtual void GetData(dg_OnData callback) = 0;
  /// The native prompt that asks whether to quit; a yes quits the game.
  virtual void AppTryQuit() = 0;
};

/// What a client reports back, on any thread.
class IOnPlatform {
 public:
  virtual ~IOnPlatform() = default;
  virtual void OnRateDialogResult(int rateValue) = 0;
  virtual void OnPopupsResponse(EButtonResponse button) = 0;
  virtual void OnCheckPermissionCamera(EButtonResponse button) = 0;
  virtual void OnShowRequestPermissionCamera(EButtonResponse button) = 0;
  virtual void OnShowRequestPermissionMicrophone(EButtonResponse button) = 0;
  virtual void OnData(const DeviceData& data) = 0;
  virtual void OnAppTryQuit(EButtonResponse button) = 0;
};

/// What the platform calls on a client.
class IClient {
 public:
  virtual ~IClient() = default;
  virtual int GetRateValue() = 0;
  virtual void ShowRateDialog(int language) = 0;
  virtual void SendRateDialogAnalitics() = 0;
  virtual void SharedLink(const std::string& title, const std::string& link) = 0;
  virtual void SharedImage(const std::string& titleOrUrl, const std::string& imageName,
                           const std::string& imageType) = 0;
  /// showTime 1 is short, 0 long.
  virtual void ToastShow(int showTime, const std::string& message) = 0;
  /// Title, message and one to three button texts (yes, no, later).
  virtual void PopupsShow(const std::vector<std::string>& texts) = 0;
  virtual void CheckPermissionCamera() = 0;
  virtual void ShowRequestPermissionCamera() = 0;
  virtual void ShowRequestPermissionMicrophone() = 0;
  virtual std::string GetRndUUID() = 0;
  virtual void GetData() = 0;
  /// False when the prompt could not be asked for.
  virtual bool AppTryQuit(int systemLanguage) = 0;
};

}  // namespace Platforms
}  // namespace Darv::Extra
