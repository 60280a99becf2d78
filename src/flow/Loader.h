#pragma once
// Drives start-up from scene 0: clears the survivors of an earlier run, creates the persistent
// managers, gets consent to the terms, starts the publisher kit, logs in with the device data,
// lets a first-time player choose a language, waits for the player's data and the static
// tables, and lets the loading screen switch to the next scene.
#include <cstdint>
#include <string>
#include <vector>

#include "core/StartupBackend.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class Loader : public engine::Component {
 public:
  /// The device record sent with the login; its JSON keys keep these names and this order.
  struct OSData {
    std::string Bundle;
    std::string ApkVerion;
    std::string OS;
    int DeviceType = 0;
    std::string Brand;
    std::string Model;
    int Language = 42;
    int EStoreType = 0;
    std::string SDKVersionFull;
    std::string InstallReferer;
    int IsGaidRND = 0;
    std::string StoreId;
    /// One compact JSON object.
    std::string ToJson() const;
  };

  /// Where one start-up is.
  enum class State {
    Created,
    ConsentPending,
    KitStarting,
    DeviceDataPending,
    PlayerInitPending,
    Stopped,
    UserDataPending,
    WaitingForData,
    Done
  };

  void Configure(const engine::Json& values) override;

  /// The device's local time: "yyyy-MM-dd HH:mm:ss +hhmm".
  static std::string TimeZoneUtc();

  State CurrentState() const { return state_; }
  bool IsLangSelected() const { return isLangSelected; }
  /// The last device record built (empty before the device data arrives).
  const std::string& LastDeviceRecord() const { return lastRecord_; }

  // The steps, public so tests can drive start-up from any point.
  void DarvInit();
  void InitGame();
  void DarvDeviceDataCallback(const std::string& packageName, const std::string& clientId, bool isClientIdRnd,
                              const std::string& sdkVersionFull, int storeType, const std::string& osVersion,
                              int deviceType, const std::string& brand, const std::string& model, int language,
                              const std::string& installRefferer);
  void WebInitCallback(const PlayerInitResult& result);
  void StartLoader();
  void StartHardTutorial();
  void WebUserDataCallback();

  static constexpr const char* kClientIdKey = "ClientId1111111";

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine WaitForUserDataAndStaticLoaded();
  void EndOfLoading();

  std::string screenLoaderInst_, netManagerInst_, gameCoreInst_, notifiInst_, termsOfUseInst_, languagePopup_;
  std::string logConsole_;
  bool isLangSelected = false;
  engine::RoutineHandle userDataWaitCorutine;
  State state_ = State::Created;
  std::string lastRecord_;
};
