/*
 * Keeps a one-second tick shared by all Timers and formats durations with localized unit words.
 * Update feeds the frame time into a static accumulator, and onTick fires when a full second has
 * gathered. The unit formatters first follow the current language, then split the number by
 * integer division and join the parts to the stored words. Those words stay empty until a Start
 * has loaded them, so a text made earlier has bare numbers.
 */
#include "core/Timer.h"

#include <cmath>
#include <cstdio>

#include "core/Localizer.h"
#include "engine/core/Clock.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/io/Prefs.h"

SafeAction<> Timer::onTick;
std::string Timer::daysLocalized, Timer::hoursLocalized, Timer::minutesLocalized, Timer::secondsLocalized;
std::string Timer::minutesLongLocalized, Timer::secondsLongLocalized;
int32_t Timer::serverTime = 0;
float Timer::elapseTime_ = 0;
int64_t Timer::lastFrame_ = -1;
bool Timer::unitWordsLoaded_ = false;
Localizer::Lang Timer::unitWordsLang_ = Localizer::Lang::Non;

int64_t Timer::ServerTimeNow() {
  int64_t ms = engine::Clock::Current().UtcMilliseconds();
  // Whole seconds, dropping the fraction (towards zero, as for times before 1970 too).
  return ms / 1000;
}

void Timer::SetServerTime(int32_t seconds) {
  serverTime = seconds;
  // Only ever switches the stored flag off; an earlier time leaves it as it is.
  if (seconds > kHalloweenEndSeconds) engine::Prefs::SetInt(kHalloweenEnableKey, 0);
}

void Timer::LoadUnitWords() {
  daysLocalized = Localizer::GetTextLocalize("time_d");
  hoursLocalized = Localizer::GetTextLocalize("time_h");
  minutesLocalized = Localizer::GetTextLocalize("time_m");
  secondsLocalized = Localizer::GetTextLocalize("time_s");
  minutesLongLocalized = Localizer::GetTextLocalize("time_min");
  secondsLongLocalized = Localizer::GetTextLocalize("time_sec");
  unitWordsLoaded_ = true;
  unitWordsLang_ = Localizer::currentLanguageType;
}

// Does nothing before the first load, so formatting alone does not fetch the words.
void Timer::FollowLanguage() {
  // The first Timer starts in the loader scene, before the player's language is known; the
  // words are read again whenever the language has changed since.
  if (unitWordsLoaded_ && unitWordsLang_ != Localizer::currentLanguageType) LoadUnitWords();
}

void Timer::Start() { LoadUnitWords(); }

void Timer::Update() { Advance(engine::Time::DeltaTime()); }

void Timer::Advance(float seconds) {
  int64_t frame = engine::Time::FrameCount();
  // While the frame count is still 0 the check is skipped, and each call adds its time.
  if (frame == lastFrame_ && frame > 0) return;  // another Timer already counted this frame
  lastFrame_ = frame;
  elapseTime_ += seconds;
  if (elapseTime_ >= 1.f) {
    // One tick per frame at most: a long frame carries its excess, and later frames catch up.
    elapseTime_ -= 1.f;
    // With 0.5 gathered, a frame of 2.5 s makes 3.0: one tick now, 2.0 left, and one more tick in
    // each of the next two frames. The second is taken off before the listeners run, so a
    // ResetClock from one of them holds.
    onTick.Invoke();
  }
}

void Timer::ResetClock() {
  elapseTime_ = 0;
  lastFrame_ = -1;
  // The old words stay in place, but language changes are not followed until the next Start.
  unitWordsLoaded_ = false;
}

std::string Timer::GetTwoSignFormat(int32_t t) {
  std::string out = t > 9 ? std::string() : std::string("0");
  out += std::to_string(t);
  return out;
}

std::string Timer::GetTimerFormat(int32_t t) {
  FollowLanguage();
  int32_t d = t / 86400, h = (t / 3600) % 24, m = (t / 60) % 60, s = t % 60;
  // Shows the two largest units, and a second part of 0 hours or 0 minutes appears as 01: 86400
  // reads one day 01 hour. Seconds keep their zero, so 60 reads one minute 00 seconds.
  if (t >= 86400) return std::to_string(d) + daysLocalized + " " + GetTwoSignFormat(h == 0 ? 1 : h) + hoursLocalized;
  if (t >= 3600) return std::to_string(h) + hoursLocalized + " " + GetTwoSignFormat(m == 0 ? 1 : m) + minutesLocalized;
  if (t >= 60) return std::to_string(m) + minutesLocalized + " " + GetTwoSignFormat(s) + secondsLocalized;
  if (t >= 0) return std::to_string(s) + secondsLocalized;
  // Of the negative values, whole minutes such as -60 show as zero seconds; others, such as -5,
  // give an empty text.
  if (t % 60 == 0) return "0" + secondsLocalized;
  return {};
}

std::string Timer::GetTimerFormatSimple(int32_t t) {
  FollowLanguage();
  int32_t d = t / 86400, h = (t / 3600) % 24, m = (t / 60) % 60, s = t % 60;
  // Unpadded and with true zeros: 86400 reads one day 0 hours. Seconds appear only below a minute,
  // so 125 reads just 2 minutes.
  if (d > 0) return std::to_string(d) + daysLocalized + " " + std::to_string(h) + hoursLocalized;
  if (h > 0) return std::to_string(h) + hoursLocalized + " " + std::to_string(m) + minutesLocalized;
  if (m > 0) return std::to_string(m) + minutesLocalized;
  return std::to_string(s) + secondsLocalized;
}

namespace {
std::string SecondsParts(int32_t t, const std::string& minutesWord, const std::string& secondsWord) {
  int32_t d = t / 86400, h = (t / 3600) % 24, m = (t / 60) % 60, s = t % 60;
  std::string out;
  // Parts that are zero are left out: 3605 gives one hour and 5 seconds, and 0 gives an empty
  // text.
  if (t >= 86400) out += std::to_string(d) + Timer::daysLocalized + " ";
  if (h > 0) out += std::to_string(h) + Timer::hoursLocalized + " ";
  if (m > 0) out += std::to_string(m) + minutesWord + " ";
  if (s > 0) out += std::to_string(s) + secondsWord;
  return out;
}

// Fixed-point text with a point as separator, whatever the locale.
std::string Decimals(int64_t ms, int decimals) {
  bool negative = ms < 0;
  // In 64 bits even the smallest int32_t can be negated without overflow.
  int64_t a = negative ? -ms : ms;
  int64_t whole = a / 1000, frac = a % 1000;
  std::string out;
  if (negative) out += '-';
  out += std::to_string(whole);
  if (decimals == 3) {
    char buf[8];
    // The padding keeps the place value: 1005 ms is 1.005, not 1.5.
    std::snprintf(buf, sizeof buf, ".%03d", static_cast<int>(frac));
    out += buf;
  } else {
    // One decimal, rounded half away from zero as a formatted double would be.
    int64_t tenths = (a + 50) / 100;
    // Rounding can carry into the whole part, so the text is built anew from the tenths: 1960 ms
    // gives (1960 + 50) / 100 = 20 tenths, hence 2.0.
    out.clear();
    if (negative) out += '-';
    out += std::to_string(tenths / 10);
    out += '.';
    out += std::to_string(tenths % 10);
  }
  return out;
}
}  // namespace

std::string Timer::GetTimerFormatSecondsLong(int32_t t) {
  FollowLanguage();
  return SecondsParts(t, minutesLongLocalized, secondsLongLocalized);
}
std::string Timer::GetTimerFormatSecondsShort(int32_t t) {
  FollowLanguage();
  return SecondsParts(t, minutesLocalized, secondsLocalized);
}

std::string Timer::GetTimerFormatMS(int32_t ms) {
  FollowLanguage();
  return Decimals(ms, 3) + secondsLocalized;
}

std::string Timer::GetTimerFormatMS(float seconds) {
  double ms = std::nearbyint(static_cast<double>(seconds) * 1000.0);  // default rounding: halves to even
  // A NaN would pass through the clamp, and converting it to an integer is undefined. Infinities
  // become 0 too, not the range limits.
  if (!std::isfinite(ms)) ms = 0;
  // The clamp keeps the conversion in range, and the integer type selects the other overload, so
  // this does not call itself.
  return GetTimerFormatMS(static_cast<int32_t>(std::clamp(ms, -2147483648.0, 2147483647.0)));
}

std::string Timer::GetTimerFormatOneSimbolMS(int32_t ms) {
  FollowLanguage();
  return Decimals(ms, 1) + secondsLocalized;
}

namespace {
// Back to the start state (tests run every reset before each case).
[[maybe_unused]] const bool kStaticsReset = engine::Statics::OnReset([] {
  Timer::ResetClock();
  Timer::onTick.Clear();
});
}  // namespace
