#pragma once
// Game-wide settings: the player's settings record (kept on the server as JSON), the flags of
// one run, and the formulas that turn a car's level, stars, set-up and slots into a share.
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "core/CarFormulas.h"
#include "core/Localizer.h"
#include "engine/core/JsonFwd.h"

/// Flags that last for one run of the game.
class GameSessionData {
 public:
  /// False on the first read of a run, true on every later one.
  bool IsNewVersionPopupOpen();

 private:
  bool isNewVersionPopupOpen = false;
};

/// The player's settings record. Saving setters send the whole record to the server at once.
class GameSettingSaves {
 public:
  Localizer::Lang language = Localizer::Lang::Non;
  bool isGameRateReady = false;
  bool isHardTutorialComplete = false;
  bool isHardStoryComplete = false;
  bool isSoundOn = true;
  bool isMusicOn = true;

  bool IsMusicOn() const { return isMusicOn; }
  /// Does not save: the screen that changes it saves when it closes.
  void SetIsMusicOn(bool on) { isMusicOn = on; }
  bool IsSoundOn() const { return isSoundOn; }
  void SetIsSoundOn(bool on) { isSoundOn = on; }
  bool IsHardStoryComplete() const { return isHardStoryComplete; }
  void SetIsHardStoryComplete(bool v) { Save(v, isHardStoryComplete); }
  bool IsHardTutorialComplete() const { return isHardTutorialComplete; }
  void SetIsHardTutorialComplete(bool v) { Save(v, isHardTutorialComplete); }
  bool IsGameRateReady() const { return isGameRateReady; }
  void SetIsGameRateReady(bool v) { Save(v, isGameRateReady); }

  /// The chosen language; while none is stored, the one that the device's system language
  /// maps to (in memory only), or Non when it maps to none.
  Localizer::Lang Language() const;
  /// Makes it the localisation's current language, stores it and saves the record.
  void SetLanguage(Localizer::Lang lang);

  /// The record's JSON form: six keys in a fixed order, compact.
  std::string ToJson() const;
  /// Reads a record; keys that are absent or of the wrong type keep their defaults.
  static GameSettingSaves FromJson(const engine::Json& json);

  /// The game language a system language maps to (Non when none).
  static Localizer::Lang MapSystemLanguage();

 private:
  template <class T>
  void Save(const T& value, T& field);
};

/// What the settings need of the server data layer (engine::Hook<IGameSettingsStore>): where the
/// record goes and where the car-parameter formulas are.
class IGameSettingsStore {
 public:
  virtual ~IGameSettingsStore() = default;
  /// Sends the record's JSON with the server's settings request.
  virtual void SaveRecord(const std::string& json);
  /// A formula row by id (the car-formula static table); null when there is none.
  virtual const Database::CarFormulasInfo* FindFormula(int32_t id) {
    (void)id;
    return nullptr;
  }
};

class GameSettings {
 public:
  static GameSettingSaves gameSettingSaves;
  static GameSessionData gameSessionData;
  /// Shows the race preparation window's skip button (a developer switch).
  static bool isSkipMissionRace;
  /// Player levels at which features open; entry 8 gates the automatic-race badge.
  static const std::array<int, 19> buildsOpenLevel;

  /// A default record and fresh session flags.
  static void InitSettings();
  /// Sends the whole record to the server (no answer awaited).
  static void SaveSettings();
  /// Takes the player-init answer's settings text: a non-empty text replaces the record, a
  /// stored language of Non is resolved from the system language and saved back.
  static void ReadServerRecord(std::string_view extraText);

  /// Share of a car's level 1..80 (0 at level 1, the full rate at 80; 0 outside).
  static float CalcCarLevelValue(int32_t formulaId, int32_t level);
  /// Share of a car's stars 1..7.
  static float CalcCarStarsValue(int32_t formulaId, int32_t stars);
  /// Share of a car's set-up 0..10.
  static float CalcCarSetValue(int32_t formulaId, int32_t set);
  /// Share of one part slot: always rate / 100.
  static float CalcCarSlotValue(int32_t formulaId);
  /// influence in percent; number and max >= 0 (anything outside gives 0).
  static float GetResultByFormula(Database::FormulaType formula, int32_t number, int32_t max, int32_t influence);
  static float LinearFormula(int32_t number, int32_t max, int32_t influence);
  static float SQRFormula(int32_t number, int32_t max, int32_t influence);
  static float SQRTFormula(int32_t number, int32_t max, int32_t influence);
};
