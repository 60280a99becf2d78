#pragma once
// Text lookup by key and language over the two localisation tables (main and story).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CSVReader;

class Localizer {
 public:
  /// The game's languages; table headers name them by these names. There is no 0.
  enum class Lang { Non = -1, EN = 1, RU = 2, GR = 3, PT = 4, DE = 5, FR = 6, BR = 7, IT = 8, ES = 9, PL = 10 };

  /// The language texts are looked up in (EN before start-up sets it).
  static Lang currentLanguageType;

  /// Builds the dictionaries from the reader's tables once per run.
  static void Init(const CSVReader& reader);
  /// Builds the dictionaries from table texts (the story text may be empty).
  static void InitFromText(std::string_view mainText, std::string_view storyText);
  static bool IsInitialized();
  /// Forgets the tables (tests).
  static void Reset();

  static std::string GetTextLocalize(const std::string& key);
  static std::string GetTextLocalize(const std::string& key, Lang lang);
  /// The text of key, or fallback when the tables hold no such key (the lookup gives the key back).
  static std::string GetTextLocalizeOr(const std::string& key, const std::string& fallback);
  static std::string GetTextLocalizeStory(const std::string& key);
  /// A localised format with its one argument in place of "{0}" (appended after a space when
  /// the text has none, as a table without the placeholder still shows the value).
  static std::string FormatOne(const std::string& format, const std::string& arg);
  static std::string GetLang(const std::string& key, Lang lang);
  static std::string GetLangStory(const std::string& key, Lang lang);
  static void ChangeLanguage(Lang lang);
  /// Every key of the main table, in table order.
  static std::vector<std::string> GetLocalizeAllSetkKeys();
  static size_t Count();
  static size_t StoryCount();

  /// The enumeration name of a language ("EN", "Non").
  static std::string LangName(Lang lang);
  /// Parses an enumeration name; false for anything else.
  static bool ParseLang(std::string_view name, Lang& out);
};

/// One row of a table: the text of each language column.
class Language {
 public:
  /// Adds a language's text; a language appears once per row (a second entry is ignored).
  void Add(Localizer::Lang lang, std::string text);
  /// The row's text in that language, or the empty text.
  std::string GetData(Localizer::Lang lang) const;
  bool Has(Localizer::Lang lang) const;

 private:
  std::vector<std::pair<Localizer::Lang, std::string>> local;
};

/// The languages the game offers, in the order of the language choosers.
inline constexpr Localizer::Lang kGameLanguages[] = {Localizer::Lang::EN, Localizer::Lang::RU, Localizer::Lang::GR,
                                                     Localizer::Lang::DE, Localizer::Lang::FR, Localizer::Lang::BR,
                                                     Localizer::Lang::IT, Localizer::Lang::ES, Localizer::Lang::PL};
