#pragma once
// The device's system language as the platform numbers it (the code the publisher kit and the
// login's device record carry).
#include <string>
#include <string_view>

enum class SystemLanguage {
  Afrikaans = 0,
  Arabic = 1,
  Basque = 2,
  Belarusian = 3,
  Bulgarian = 4,
  Catalan = 5,
  Chinese = 6,
  Czech = 7,
  Danish = 8,
  Dutch = 9,
  English = 10,
  Estonian = 11,
  Faroese = 12,
  Finnish = 13,
  French = 14,
  German = 15,
  Greek = 16,
  Hebrew = 17,
  Hungarian = 18,
  Icelandic = 19,
  Indonesian = 20,
  Italian = 21,
  Japanese = 22,
  Korean = 23,
  Latvian = 24,
  Lithuanian = 25,
  Norwegian = 26,
  Polish = 27,
  Portuguese = 28,
  Rumanian = 29,
  Russian = 30,
  SerboCroatian = 31,
  Slovak = 32,
  Slovenian = 33,
  Spanish = 34,
  Swedish = 35,
  Thai = 36,
  Turkish = 37,
  Ukrainian = 38,
  Vietnamese = 39,
  ChineseSimplified = 40,
  ChineseTraditional = 41,
  Unknown = 42
};

/// The system language from an English language name ("Russian"); Unknown for anything else.
SystemLanguage SystemLanguageFromName(std::string_view name);
/// The device's system language (from the environment).
SystemLanguage CurrentSystemLanguage();
/// Replaces the device's system language (tests) until ClearSystemLanguageOverride.
void OverrideSystemLanguage(SystemLanguage language);
void ClearSystemLanguageOverride();
