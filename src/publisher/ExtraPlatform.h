#pragma once
// The extras platform: one instance for the run; owns the client and one pending callback per
// kind of request.
#include <functional>
#include <memory>

#include "publisher/ExtraTypes.h"
#include "publisher/KitPlatform.h"

namespace Darv::Extra::Platforms {

/// The client is the desktop client unless a factory says otherwise (tests use the dummy or a
/// recorder).
class Platform : public KitPlatform<Platform, IOnPlatform, IClient> {
 public:
  /// The run's one platform; the client is built on first use.
  static Platform& Instance();

  int GetRateValue();
  void ShowRate(dg_onRateDialog callback);
  void SharedLink(const std::string& title, const std::string& link);
  std::string GetRndUUID();
  void GetData(dg_OnData callback);
  void AppTryQuit();

  void OnRateDialogResult(int rateValue) override;
  void OnData(const DeviceData& data) override;
  void OnAppTryQuit(EButtonResponse button) override;

  IClient* Client();
  /// The store page of the game ("market://details?id=..." or the other store's share page).
  static std::string GetUrlRate();

 private:
  friend class KitPlatform<Platform, IOnPlatform, IClient>;
  void EnsureClient();
  void ForgetPending();
  dg_onRateDialog mDel_onRateDialog;
  dg_OnData mDel_onData;
};

}  // namespace Darv::Extra::Platforms
