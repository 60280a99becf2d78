#pragma once
// The extras platform: one instance for the run; owns the client and one pending callback per
// kind of request.
#include <functional>
#include <memory>

#include "publisher/ExtraTypes.h"

namespace Darv::Extra::Platforms {

class Platform : public IOnPlatform {
 public:
  using ClientFactory = std::function<std::unique_ptr<IClient>(IOnPlatform& onPlatform)>;

  /// The run's one platform; the client is built on first use.
  static Platform& Instance();
  /// How the client is built: the desktop client by default; tests use the dummy or a recorder.
  static void SetClientFactory(ClientFactory factory);
  /// Forgets the client and pending callbacks (tests).
  static void Reset();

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
  void EnsureClient();
  std::unique_ptr<IClient> mi_client;
  dg_onRateDialog mDel_onRateDialog;
  dg_OnData mDel_onData;
};

}  // namespace Darv::Extra::Platforms
