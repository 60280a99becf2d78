/*
 * Works out the system language as an enum value by looking up the name the application layer
 * reports in a fixed table. An override, once set, is returned before the platform is asked, and
 * it holds until it is cleared directly or by the statics reset. A name the table lacks gives
 * Unknown, so callers have to be ready for that value.
 */
#include "core/SystemLanguage.h"

#include <optional>
#include <utility>

#include "engine/core/Statics.h"
#include "engine/platform/Application.h"

namespace {
// Empty means no override. A reserved enum value could not serve as that mark, because Unknown can
// itself be forced: with Unknown set here, CurrentSystemLanguage returns it without asking the
// platform.
std::optional<SystemLanguage> gOverride;
// Romanian and Rumanian lead to the same value, so either spelling is understood.
// ChineseSimplified and ChineseTraditional have no row: the lookup gives plain Chinese for
// "Chinese", and the two variants can come only from an override. A language added to the enum
// needs a row here as well, or its name falls through to Unknown. The text is matched as written,
// so "Serbo-Croatian" keeps its hyphen although the enumerator has none.
constexpr std::pair<std::string_view, SystemLanguage> kNames[] = {{"Afrikaans", SystemLanguage::Afrikaans},
                                                                  {"Arabic", SystemLanguage::Arabic},
                                                                  {"Basque", SystemLanguage::Basque},
                                                                  {"Belarusian", SystemLanguage::Belarusian},
                                                                  {"Bulgarian", SystemLanguage::Bulgarian},
                                                                  {"Catalan", SystemLanguage::Catalan},
                                                                  {"Chinese", SystemLanguage::Chinese},
                                                                  {"Czech", SystemLanguage::Czech},
                                                                  {"Danish", SystemLanguage::Danish},
                                                                  {"Dutch", SystemLanguage::Dutch},
                                                                  {"English", SystemLanguage::English},
                                                                  {"Estonian", SystemLanguage::Estonian},
                                                                  {"Faroese", SystemLanguage::Faroese},
                                                                  {"Finnish", SystemLanguage::Finnish},
                                                                  {"French", SystemLanguage::French},
                                                                  {"German", SystemLanguage::German},
                                                                  {"Greek", SystemLanguage::Greek},
                                                                  {"Hebrew", SystemLanguage::Hebrew},
                                                                  {"Hungarian", SystemLanguage::Hungarian},
                                                                  {"Icelandic", SystemLanguage::Icelandic},
                                                                  {"Indonesian", SystemLanguage::Indonesian},
                                                                  {"Italian", SystemLanguage::Italian},
                                                                  {"Japanese", SystemLanguage::Japanese},
                                                                  {"Korean", SystemLanguage::Korean},
                                                                  {"Latvian", SystemLanguage::Latvian},
                                                                  {"Lithuanian", SystemLanguage::Lithuanian},
                                                                  {"Norwegian", SystemLanguage::Norwegian},
                                                                  {"Polish", SystemLanguage::Polish},
                                                                  {"Portuguese", SystemLanguage::Portuguese},
                                                                  {"Romanian", SystemLanguage::Rumanian},
                                                                  {"Rumanian", SystemLanguage::Rumanian},
                                                                  {"Russian", SystemLanguage::Russian},
                                                                  {"Serbo-Croatian", SystemLanguage::SerboCroatian},
                                                                  {"Slovak", SystemLanguage::Slovak},
                                                                  {"Slovenian", SystemLanguage::Slovenian},
                                                                  {"Spanish", SystemLanguage::Spanish},
                                                                  {"Swedish", SystemLanguage::Swedish},
                                                                  {"Thai", SystemLanguage::Thai},
                                                                  {"Turkish", SystemLanguage::Turkish},
                                                                  {"Ukrainian", SystemLanguage::Ukrainian},
                                                                  {"Vietnamese", SystemLanguage::Vietnamese}};
}  // namespace

// Compares the whole text and minds the case: "Russian" gives 30, while "russian" or an empty name
// runs through the table and gives Unknown, 42.
SystemLanguage SystemLanguageFromName(std::string_view name) {
  for (auto& [n, l] : kNames)
    if (n == name) return l;
  return SystemLanguage::Unknown;
}

SystemLanguage CurrentSystemLanguage() {
  // Nothing is cached: without an override each call asks for the platform's name again, so a
  // changed answer shows on the next call.
  if (gOverride) return *gOverride;
  return SystemLanguageFromName(engine::Application::SystemLanguage());
}

// A second override replaces the first and nothing is stacked, so clearing leads back to the
// platform's language and not to the earlier override.
void OverrideSystemLanguage(SystemLanguage language) { gOverride = language; }
// Clearing when no override is set does nothing, so the reset hook can run it at any time.
void ClearSystemLanguageOverride() { gOverride.reset(); }

namespace {
// Back to the start state (tests run every reset before each case).
[[maybe_unused]] const bool kStaticsReset = engine::Statics::OnReset([] { ClearSystemLanguageOverride(); });
}  // namespace
