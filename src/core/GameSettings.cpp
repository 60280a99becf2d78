/*
 * Holds the player's settings record and the flags of one run, converts the record to and from
 * JSON, and turns car formula rows into shares. A saving setter writes its field, then the whole
 * record goes out through the IGameSettingsStore hook; a text from the server is parsed and
 * replaces the record. The Calc methods fetch a row through the same hook and scale a number
 * within its range.
 */
#include "core/GameSettings.h"

#include <cmath>

#include "core/Logger.h"
#include "core/SystemLanguage.h"
#include "engine/core/Hook.h"
#include "engine/core/Json.h"
#include "engine/core/Statics.h"
#include "engine/io/JsonAccess.h"

GameSettingSaves GameSettings::gameSettingSaves;
GameSessionData GameSettings::gameSessionData;
bool GameSettings::isSkipMissionRace = false;
// Entries are found by position, so inserting one shifts all that follow; entry 8, counted from 0,
// is 7.
const std::array<int, 19> GameSettings::buildsOpenLevel = {1, 1,  1,  4, 60, 65, 30, 65, 7, 1,
                                                           9, 15, 14, 2, 2,  70, 3,  0,  5};

namespace {

// A missing row is logged here and comes back as null, which the Calc methods turn into a share of
// 0.
const Database::CarFormulasInfo* FindFormula(int32_t id) {
  const Database::CarFormulasInfo* row = engine::Hook<IGameSettingsStore>::Get().FindFormula(id);
  if (!row) Logger::LogError("Database don't find car formula ", id);
  return row;
}
}  // namespace

bool GameSessionData::IsNewVersionPopupOpen() {
  bool was = isNewVersionPopupOpen;
  isNewVersionPopupOpen = true;
  return was;
}

template <class T>
void GameSettingSaves::Save(const T& value, T& field) {
  // The field is written before the send because SaveSettings serialises the whole current record,
  // not this value.
  field = value;
  // Only the game's current record is sent; a copy being edited stays local.
  if (this == &GameSettings::gameSettingSaves) GameSettings::SaveSettings();
}

// Several system languages can share one game language. Portuguese gives BR, although FromJson
// also accepts a stored PT.
Localizer::Lang GameSettingSaves::MapSystemLanguage() {
  switch (CurrentSystemLanguage()) {
    case SystemLanguage::Belarusian:
    case SystemLanguage::Russian:
    case SystemLanguage::Ukrainian:
      return Localizer::Lang::RU;
    case SystemLanguage::English:
      return Localizer::Lang::EN;
    case SystemLanguage::French:
      return Localizer::Lang::FR;
    case SystemLanguage::German:
      return Localizer::Lang::DE;
    case SystemLanguage::Greek:
      return Localizer::Lang::GR;
    case SystemLanguage::Italian:
      return Localizer::Lang::IT;
    case SystemLanguage::Polish:
      return Localizer::Lang::PL;
    case SystemLanguage::Portuguese:
      return Localizer::Lang::BR;
    case SystemLanguage::Spanish:
      return Localizer::Lang::ES;
    default:
      return Localizer::Lang::Non;
  }
}

Localizer::Lang GameSettingSaves::Language() const {
  if (language == Localizer::Lang::Non) return MapSystemLanguage();
  return language;
}

void GameSettingSaves::SetLanguage(Localizer::Lang lang) {
  // Takes effect in the running localisation even when called on a copy, whose record is not sent.
  Localizer::currentLanguageType = lang;
  Save(lang, language);
}

std::string GameSettingSaves::ToJson() const {
  engine::Json j = engine::Json::object();
  // Writes the stored field, not the result of Language(), so a record without a choice still says
  // Non after the trip.
  j["language"] = static_cast<int>(language);
  j["isGameRateReady"] = isGameRateReady;
  j["isHardTutorialComplete"] = isHardTutorialComplete;
  j["isHardStoryComplete"] = isHardStoryComplete;
  j["isSoundOn"] = isSoundOn;
  j["isMusicOn"] = isMusicOn;
  return j.dump();
}

GameSettingSaves GameSettingSaves::FromJson(const engine::Json& j) {
  namespace ej = engine::json;
  // A fresh record supplies the fallback for each key below, so a missing isSoundOn reads as true.
  GameSettingSaves s;
  int lang = ej::GetInt(j, "language", -1, "settings record");
  Localizer::Lang parsed = Localizer::Lang::Non;
  bool known = false;
  for (auto l : kGameLanguages) known |= static_cast<int>(l) == lang;
  // PT is accepted whether or not kGameLanguages lists it. The cast below is made only for a known
  // number, so no undefined language enters the record; -1, the fallback for an absent key, passes
  // without a warning.
  if (lang == static_cast<int>(Localizer::Lang::PT)) known = true;
  if (known) parsed = static_cast<Localizer::Lang>(lang);
  else if (lang != -1) Logger::LogWarning("Settings record names an unknown language ", lang, "; none is kept");
  s.language = parsed;
  s.isGameRateReady = ej::GetBool(j, "isGameRateReady", s.isGameRateReady, "settings record");
  s.isHardTutorialComplete = ej::GetBool(j, "isHardTutorialComplete", s.isHardTutorialComplete, "settings record");
  s.isHardStoryComplete = ej::GetBool(j, "isHardStoryComplete", s.isHardStoryComplete, "settings record");
  s.isSoundOn = ej::GetBool(j, "isSoundOn", s.isSoundOn, "settings record");
  s.isMusicOn = ej::GetBool(j, "isMusicOn", s.isMusicOn, "settings record");
  return s;
}

void GameSettings::InitSettings() {
  // Assigned directly, not through the setters, so a reset sends nothing to the server.
  gameSettingSaves = GameSettingSaves();
  gameSessionData = GameSessionData();
}

void GameSettings::SaveSettings() {
  std::string json = gameSettingSaves.ToJson();
  engine::Hook<IGameSettingsStore>::Get().SaveRecord(json);
}

void GameSettings::ReadServerRecord(std::string_view extraText) {
  if (extraText.empty()) return;
  auto parsed = engine::json::Parse(extraText, "settings record");
  if (!parsed || !parsed->is_object()) {
    Logger::LogError("Settings record from the server is not a JSON object; the local one is kept");
    return;
  }
  gameSettingSaves = GameSettingSaves::FromJson(*parsed);
  // Runs on the global record after the assignment, not on a parsed copy, because Save sends only
  // the global one.
  if (gameSettingSaves.language == Localizer::Lang::Non) gameSettingSaves.SetLanguage(gameSettingSaves.Language());
  // Needed when the record already had a language, since SetLanguage was then not called.
  Localizer::currentLanguageType = gameSettingSaves.Language();
}

void IGameSettingsStore::SaveRecord(const std::string&) {
  Logger::LogWarning("Settings not sent: no server connection yet");
}

float GameSettings::CalcCarLevelValue(int32_t id, int32_t level) {
  // Checked before the lookup, so a level out of range gives 0 without a missing-formula error in
  // the log.
  if (level > 80 || level < 1) return 0;
  auto* row = FindFormula(id);
  // Level 1 is the zero point, leaving 79 steps up to 80. With a linear formula and rate 50, level
  // 41 gives 0.5 * 40 / 79, about 0.253.
  return row ? GetResultByFormula(row->level.formula, level - 1, 79, row->level.rate) : 0.f;
}

float GameSettings::CalcCarStarsValue(int32_t id, int32_t stars) {
  if (stars > 7 || stars < 1) return 0;
  auto* row = FindFormula(id);
  // Seven stars make six steps: 4 stars are 3 of 6, so a linear rate of 20 gives 0.1.
  return row ? GetResultByFormula(row->star.formula, stars - 1, 6, row->star.rate) : 0.f;
}

float GameSettings::CalcCarSetValue(int32_t id, int32_t set) {
  auto* row = FindFormula(id);
  // The set counts from 0, so nothing is subtracted as for level and stars; a negative one becomes
  // 0 in GetResultByFormula.
  return row ? GetResultByFormula(row->set.formula, set, 10, row->set.rate) : 0.f;
}

float GameSettings::CalcCarSlotValue(int32_t id) {
  auto* row = FindFormula(id);
  // One of one is a full share under each formula, which leaves just the rate.
  return row ? GetResultByFormula(row->slot.formula, 1, 1, row->slot.rate) : 0.f;
}

float GameSettings::GetResultByFormula(Database::FormulaType formula, int32_t number, int32_t max, int32_t influence) {
  // A negative count or an empty range has no share (rather than a negative or NaN one).
  if (number < 0 || max <= 0) return 0;
  // A formula value other than sqrt and sqr is treated as linear.
  switch (formula) {
    case Database::FormulaType::sqrt:
      return SQRTFormula(number, max, influence);
    case Database::FormulaType::sqr:
      return SQRFormula(number, max, influence);
    default:
      return LinearFormula(number, max, influence);
  }
}

float GameSettings::LinearFormula(int32_t number, int32_t max, int32_t influence) {
  float k = static_cast<float>(influence) / 100.f;
  return k * static_cast<float>(number) / static_cast<float>(max);
}

float GameSettings::SQRFormula(int32_t number, int32_t max, int32_t influence) {
  float k = static_cast<float>(influence) / 100.f;
  // Squared in 64 bits, as a number above 46340 would overflow 32. The share grows slowly at
  // first: 3 of 6 at influence 20 gives 0.2 * 9 / 36 = 0.05.
  int64_t n2 = static_cast<int64_t>(number) * number, m2 = static_cast<int64_t>(max) * max;
  return k * static_cast<float>(n2) / static_cast<float>(m2);
}

float GameSettings::SQRTFormula(int32_t number, int32_t max, int32_t influence) {
  float k = static_cast<float>(influence) / 100.f;
  // Grows fast at first: 3 of 6 at influence 20 gives about 0.141, against 0.1 for linear.
  return k * std::sqrt(static_cast<float>(number)) / std::sqrt(static_cast<float>(max));
}

// The body of Save is in this file while the header's inline setters call it, so the types they
// use must be instantiated here; a setter for a new type needs its own line.
template void GameSettingSaves::Save<bool>(const bool&, bool&);
template void GameSettingSaves::Save<Localizer::Lang>(const Localizer::Lang&, Localizer::Lang&);

namespace {
// Back to the start state (tests run every reset before each case).
[[maybe_unused]] const bool kStaticsReset = engine::Statics::OnReset([] { GameSettings::InitSettings(); });
}  // namespace
