#pragma once
// The extras kit's types: button answers, callback types and the interfaces between facade,
// platform and client.
#include <string>

#include "engine/core/Action.h"

namespace Darv::Extra {

enum class EButtonResponse { _YES = 0, _NO = 1, _LAITER = 2, _ESC = 3 };

using dg_onRateDialog = engine::Action<int>;
using dg_OnPopups = engine::Action<EButtonResponse>;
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

namespace Platforms {

/// The extras interface the game goes through (the operations start-up and sharing use).
class IDarvExtra {
 public:
  virtual ~IDarvExtra() = default;
  virtual int GetRateValue() = 0;
  virtual void ShowRate(dg_onRateDialog callback) = 0;
  virtual void SharedLink(const std::string& title, const std::string& link) = 0;
  virtual std::string GetRndUUID() = 0;
  /// The callback runs once with the device data (possibly on the kit's thread).
  virtual void GetData(dg_OnData callback) = 0;
  virtual void AppTryQuit() = 0;
};

/// What a client reports back.
class IOnPlatform {
 public:
  virtual ~IOnPlatform() = default;
  virtual void OnRateDialogResult(int rateValue) = 0;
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
  virtual std::string GetRndUUID() = 0;
  virtual void GetData() = 0;
  virtual void AppTryQuit(int systemLanguage) = 0;
};

}  // namespace Platforms
}  // namespace Darv::Extra
