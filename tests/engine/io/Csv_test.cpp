/*
 * Parses short texts and compares the resulting rows of cells with the expected ones. Quoting,
 * line breaks, a byte order mark and the choice of separator are covered, and malformed text still
 * gives rows instead of an error.
 */
#include "engine/io/Csv.h"

#include <gtest/gtest.h>

using engine::Csv;
using Rows = std::vector<std::vector<std::string>>;

TEST(Csv, ParsesTableOfCases) {
  struct Case {
    const char* name;
    std::string_view text;
    Rows want;
  };
  // A final line break ends the last row without starting another, while a blank line between rows
  // does give a row with one empty cell.
  const Case cases[] = {
      {"empty", "", {}},
      {"single", "a", {{"a"}}},
      {"lf", "a,b\nc,d\n", {{"a", "b"}, {"c", "d"}}},
      {"crlf", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}},
      {"no final break", "a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
      {"empty cells keep columns", "k2,,Bonjour,note", {{"k2", "", "Bonjour", "note"}}},
      {"trailing empty cell", "a,\n", {{"a", ""}}},
      {"blank line is one empty cell", "a\n\nb", {{"a"}, {""}, {"b"}}},
      {"quoted comma", "\"x,y\",z", {{"x,y", "z"}}},
      {"doubled quote", "\"say \"\"hi\"\"\",b", {{"say \"hi\"", "b"}}},
      {"line break in quotes", "\"two\nlines\",b\nc", {{"two\nlines", "b"}, {"c"}}},
      {"crlf in quotes reads as lf", "\"two\r\nlines\"\r\n", {{"two\nlines"}}},
      {"bom skipped", "\xEF\xBB\xBFkey,EN\n", {{"key", "EN"}}},
      {"utf8 kept", "ключ,Привет", {{"ключ", "Привет"}}},
      {"empty quoted", "\"\",a", {{"", "a"}}},
      {"unterminated quote keeps rest", "\"abc,d", {{"abc,d"}}},
      {"lone cr", "a\rb", {{"a"}, {"b"}}},
  };
  for (const auto& c : cases) EXPECT_EQ(Csv::Parse(c.text), c.want) << c.name;
}

TEST(Csv, OtherSeparator) {
  // With another separator the comma is ordinary text and stays in its cell.
  EXPECT_EQ(Csv::Parse("a;b,c\n", ';'), (Rows{{"a", "b,c"}}));
  // The quote sign cannot serve as separator as well, so the comma is used.
  EXPECT_EQ(Csv::Parse("a,b", '"'), (Rows{{"a", "b"}}));  // nonsense separator falls back
}
