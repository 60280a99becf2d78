#pragma once
// The extras platform: one instance for the run; owns the client and one pending callback per
// kind of request. The plugin answers on its own thread: every answer is re-posted to the main
// thread before a pending callback is read or cleared.
#include <functional>
#include <memory>

#include "publisher/ExtraTypes.h"
#include "publisher/KitPlatform.h"

namespace Darv::Extra::Platforms {

/// The client is chosen by the build's platform: a phone build speaks to the plugin through the
/// Java bridge, the desktop build uses the desktop client, unless a factory is installed (tests
/// use the dummy or a recorder).
class Platform : public KitPlatform<Platform, IOnPlatform, IClient> {
 public:
  /// The run's one platform; the client is built on first use.
  static Platform& Instance();

  int GetRateValue();
  void ShowRate(dg_onRateDialog callback);
  /// Opens site + "/game/" + the game's store id.
  void ShowSite(const std::string& site);
  /// Opens the store search for the developer's games.
  void ShowMoreGames(const std::string& developer);
  void SharedLink(const std::string& title, const std::string& link);
  void SharedImage(const std::string& titleOrUrl, const std::string& imageName, const std::string& imageType);
  void ShowToastShort(const std::string& message);
  void ShowToastLong(const std::string& message);
  /// Title, message and one to three button texts; ignored while a popup's answer is outstanding.
  void PopupsShow(dg_OnPopups callback, std::vector<std::string> texts);
  void CheckPermissionCamera(dg_OnCheckPermissionCamera callback);
  void ShowRequestPermissionCamera();
  void ShowRequestPermissionMicrophone();
  std::string GetRndUUID();
  void GetData(dg_OnData callback);
  /// False when the prompt could not be asked for.
  bool AppTryQuit();

  void OnRateDialogResult(int rateValue) override;
  void OnPopupsResponse(EButtonResponse button) override;
  void OnCheckPermissionCamera(EButtonResponse button) override;
  void OnShowRequestPermissionCamera(EButtonResponse button) override;
  void OnShowRequestPermissionMicrophone(EButtonResponse button) override;
  void OnData(const DeviceData& data) override;
  void OnAppTryQuit(EButtonResponse button) override;

  IClient* Client();
  /// The store page of the game ("market://details?id=..." or the other store's share page).
  static std::string GetUrlRate();
  static std::string GetUrlSite(const std::string& site);
  static std::string GetUrlMoreGames(const std::string& developer);

 private:
  friend class KitPlatform<Platform, IOnPlatform, IClient>;
  void EnsureClient();
  void ForgetPending();
  dg_onRateDialog mDel_onRateDialog;
  dg_OnPopups mDel_onPopups;
  dg_OnCheckPermissionCamera mDel_onCheckPermissionCamera;
  dg_OnData mDel_onData;
};

}  // namespace Darv::Extra::Platforms
