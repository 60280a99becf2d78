#pragma once
// Upper-casing of UTF-8 text for Latin, Cyrillic and Greek letters; other characters and
// invalid bytes pass unchanged.
#include <string>
#include <string_view>

namespace engine {

std::string ToUpperUnicode(std::string_view utf8);
/// Upper-case form of one code point (the point itself when it has none in those scripts).
char32_t ToUpperCodePoint(char32_t c);

}  // namespace engine
