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
  /// hasData: the answer held the player's data (not a server-error answer).
  void WebUserDataCallback(bool hasData = true);
  /// Start-up again from the login, with the device data of the last one (the server-error
  /// message's button, when a server error has left start-up waiting for ever).
  void RestartFromPlayerInit();

  static constexpr const char* kClientIdKey = "ClientId1111111";
  /// The notice shown while another program keeps the device store from being read.
  static constexpr const char* kStoreBusyKey = "sys_store_busy";
  /// True while start-up waits for the device store to be readable.
  bool IsWaitingForStore() const { return waitingForStore_; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Routine WaitForUserDataAndStaticLoaded();
  void EndOfLoading();
  /// Sends the login with the kept client id and device record.
  void SendPlayerInit();
  /// Start-up from the consent on, once the device store can be read.
  void StartWithStore();
  /// Says on screen that the device store is held by another program, and runs then once it
  /// reads again (trying it once a second meanwhile).
  engine::Routine WaitForStore(std::function<void()> then);
  /// Asks the extras kit for the device data (again, after a wait for the store).
  void AskDeviceData();
  /// After a server-error answer at start-up: its message's button starts again from the login.
  void OfferRestart();

  std::string screenLoaderInst_, netManagerInst_, gameCoreInst_, notifiInst_, termsOfUseInst_, languagePopup_;
  std::string logConsole_;
  bool isLangSelected = false;
  engine::RoutineHandle userDataWaitCorutine;
  State state_ = State::Created;
  std::string lastRecord_, clientId_;
  /// A user-data request is out (or waits for the login) and has not been answered.
  bool userDataPending_ = false;
  /// The language popup and the first tutorial have been started in this start-up.
  bool languageStepStarted_ = false;
  bool waitingForStore_ = false;
};
