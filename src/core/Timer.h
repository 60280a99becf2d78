#pragma once
// The game's one clock: UTC seconds, a once-a-second tick for countdowns, and time-span texts
// with localised unit words.
#include <cstdint>
#include <string>

#include "core/Localizer.h"
#include "core/SafeAction.h"
#include "engine/core/Component.h"

class Timer : public engine::Component {
 public:
  /// Raised once per second of elapsed game time.
  static SafeAction<> onTick;

  static std::string daysLocalized, hoursLocalized, minutesLocalized, secondsLocalized;
  static std::string minutesLongLocalized, secondsLongLocalized;
  /// The server's time in seconds since 1970 as last reported.
  static int32_t serverTime;

  /// Whole seconds since 1970-01-01 UTC on the device clock.
  static int64_t ServerTimeNow();
  /// Stores the server's time; a time after the end of the autumn season hides its decoration.
  static void SetServerTime(int32_t seconds);
  /// Reads the six unit words from the localisation tables in the current language. The
  /// formats read them again when the language has changed since.
  static void LoadUnitWords();

  /// Countdown text with the two largest units ("1d 01h").
  static std::string GetTimerFormat(int32_t seconds);
  static std::string GetTimerFormatSimple(int32_t seconds);
  static std::string GetTimerFormatSecondsLong(int32_t seconds);
  static std::string GetTimerFormatSecondsShort(int32_t seconds);
  /// milliseconds as seconds with three decimals ("1.234s").
  static std::string GetTimerFormatMS(int32_t milliseconds);
  /// seconds, rounded to whole milliseconds (halves to even), as GetTimerFormatMS.
  static std::string GetTimerFormatMS(float seconds);
  /// milliseconds as seconds with one decimal.
  static std::string GetTimerFormatOneSimbolMS(int32_t milliseconds);
  /// Two digits for values 0..9 ("07"), plain decimal above.
  static std::string GetTwoSignFormat(int32_t value);

  /// Adds one frame of seconds to the shared accumulator and raises at most one tick. Every
  /// Timer in the loaded scenes feeds the same accumulator, but only once per frame, so a
  /// second Timer component does not make the game tick twice as fast.
  void Advance(float seconds);
  /// Seconds accumulated towards the next tick.
  static float ElapseTime() { return elapseTime_; }
  /// Clears the accumulator and forgets the language the unit words were read in (tests and a
  /// fresh start).
  static void ResetClock();

 protected:
  void Start() override;
  void Update() override;

 private:
  static void FollowLanguage();
  static float elapseTime_;
  static int64_t lastFrame_;
  static bool unitWordsLoaded_;
  static Localizer::Lang unitWordsLang_;
};

/// The device-store key that shows the autumn decoration of the loading screen (1 by default).
inline constexpr const char* kHalloweenEnableKey = "HalloweenEnable";
/// 2022-11-01 06:00 UTC: after this moment the seasonal decoration is off for good.
inline constexpr int64_t kHalloweenEndSeconds = 1667282400;
