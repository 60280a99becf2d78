#pragma once
// Upper-casing of UTF-8 text for Latin, Cyrillic and Greek letters (Greek capitals without their
// accents, as Greek is written in capitals); other characters and invalid bytes pass unchanged.
// And counting and cutting UTF-8 text by code points.
#include <string>
#include <string_view>

namespace engine {

std::string ToUpperUnicode(std::string_view utf8);
/// Upper-case form of one code point (the point itself when it has none in those scripts).
char32_t ToUpperCodePoint(char32_t c);
/// The number of code points (bytes that do not continue a sequence).
size_t CodePointCount(std::string_view utf8);
/// The first n code points, never ending inside a sequence (the whole text when it has fewer).
std::string FirstCodePoints(std::string_view utf8, size_t n);
/// Where the code point that starts at byte i ends (the text's size at most): text typed out a
/// letter at a time never shows half a letter.
size_t NextCodePoint(std::string_view utf8, size_t i);

}  // namespace engine
