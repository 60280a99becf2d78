// Rich-text mark-up, literal outside text, upper-casing and line layout.
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Json.h"
#include "engine/platform/Application.h"
#include "engine/ui/TextCase.h"
#include "support/ui/UiFixture.h"

using namespace engine;

// Checks the path of a text from its string to the pieces that are drawn. Parse splits mark-up
// into styled spans, EscapeMarkup makes foreign text come through it unchanged, and ToUpperUnicode
// changes case. The layout tests then put a Text in a box of known size and read back its lines,
// piece positions and shown font size. Fonts measure differently, so those tests mostly check
// bounds and comparisons instead of exact widths.
TEST(RichText, MarkupIsReadIntoSpans) {
  struct Case {
    const char* input;
    // The three lists run in parallel, with one entry for each span expected from Parse.
    std::vector<std::string> texts;
    std::vector<bool> bold;
    std::vector<bool> coloured;
  };
  // A tag that Parse does not accept stays in the text as written: an unknown name, a colour it
  // cannot read, or a closing tag with nothing open. Entities are decoded without being read as
  // tags, so &lt;b&gt; shows as <b> and turns nothing bold.
  const Case cases[] = {
      {"<b>Win</b> now", {"Win", " now"}, {true, false}, {false, false}},
      {"<color=#FF0000>red</color>", {"red"}, {false}, {true}},
      {"<COLOR=RED>loud</COLOR>", {"loud"}, {false}, {true}},  // upper-cased mark-up still works
      {"<color=\"#00ff00cc\"><b>x</b></color>y", {"x", "y"}, {true, false}, {true, false}},
      {"a < b > c", {"a < b > c"}, {false}, {false}},
      {"<unknown>x</b>", {"<unknown>x</b>"}, {false}, {false}},
      {"<color=nonsense>x", {"<color=nonsense>x"}, {false}, {false}},
      {"&lt;b&gt; &amp;", {"<b> &"}, {false}, {false}},
  };
  for (auto& c : cases) {
    auto spans = Text::Parse(c.input, true);
    // This must be an ASSERT: the loop below indexes the expected lists by span, and a surplus
    // span would read past their end.
    ASSERT_EQ(spans.size(), c.texts.size()) << c.input;
    for (size_t i = 0; i < spans.size(); ++i) {
      EXPECT_EQ(spans[i].text, c.texts[i]) << c.input;
      EXPECT_EQ(spans[i].bold, c.bold[i]) << c.input;
      EXPECT_EQ(spans[i].hasColor, c.coloured[i]) << c.input;
    }
  }
  auto sized = Text::Parse("<size=30>big</size>", true);
  ASSERT_EQ(sized.size(), 1u);
  EXPECT_FLOAT_EQ(sized[0].size, 30);
  auto red = Text::Parse("<color=#ff0000>r</color>", true);
  // Six hex digits carry no alpha, so the colour comes out opaque.
  EXPECT_EQ(red[0].color, (Color{1, 0, 0, 1}));
  // Without rich text everything is literal.
  EXPECT_EQ(Text::Parse("<b>x</b>", false)[0].text, "<b>x</b>");
}

TEST(RichText, APlayersNameShowsItsMarkupAsText) {
  Runtime rt;
  const std::string name = "<color=red><b>Boss</b></color> & <size=90>";
  std::string shown = "Winner: " + Text::EscapeMarkup(name);
  auto spans = Text::Parse(shown, true);
  // A single span means that no tag in the name took effect. Unescaped, the same name would turn
  // Boss red and bold.
  ASSERT_EQ(spans.size(), 1u);
  EXPECT_EQ(spans[0].text, "Winner: " + name);
  EXPECT_FALSE(spans[0].hasColor);
  EXPECT_FALSE(spans[0].bold);
  // Mixed with the game's own mark-up, only the game's tags apply.
  auto mixed = Text::Parse("<b>" + Text::EscapeMarkup("</b><i>") + "</b>", true);
  ASSERT_EQ(mixed.size(), 1u);
  EXPECT_EQ(mixed[0].text, "</b><i>");
  EXPECT_TRUE(mixed[0].bold);
  EXPECT_FALSE(mixed[0].italic);
}

TEST(TextCase, UpperCasesLatinCyrillicAndGreek) {
  struct Case {
    const char* in;
    const char* out;
  };
  // Characters without a change here, such as ß and the Japanese ones, come back as they are.
  // Bytes that are not valid UTF-8 are also kept, and the text after them is still upper-cased.
  // Both forms of the small sigma, σ and the final ς, become Σ.
  const Case cases[] = {
      {"hello, world 42", "HELLO, WORLD 42"},
      {"привет, ёжик", "ПРИВЕТ, ЁЖИК"},
      {"їжак ґанок", "ЇЖАК ҐАНОК"},
      // Greek capitals drop the tonos; an iota or upsilon read apart from the vowel before it
      // takes a dialytika instead.
      {"αβγ ωμέγα σοφός", "ΑΒΓ ΩΜΕΓΑ ΣΟΦΟΣ"},
      {"Εκστρατεία, Ηρωικό, Άννα", "ΕΚΣΤΡΑΤΕΙΑ, ΗΡΩΙΚΟ, ΑΝΝΑ"},
      {"τσάι, πλάι, ευρώ, αϊτός", "ΤΣΑΪ, ΠΛΑΪ, ΕΥΡΩ, ΑΪΤΟΣ"},
      {"çàéÿ", "ÇÀÉŸ"},
      {"łódź żółć ı", "ŁÓDŹ ŻÓŁĆ I"},
      {"日本 ß", "日本 ß"},
      {"\xff\xfe ok", "\xff\xfe OK"},
  };
  for (auto& c : cases) EXPECT_EQ(ToUpperUnicode(c.in), c.out) << c.in;
}

TEST(TextLayout, WrapsTruncatesAndAligns) {
  Runtime rt;
  Screen::SetSize(800, 600);
  Canvas* canvas = uitest::MakeCanvas("Canvas");
  RectTransform* r = uitest::MakeRect(&canvas->GetTransform(), "Label", {0.5f, 0.5f}, {}, {120, 200});
  auto* t = r->GetGameObject()->AddComponent<Text>();
  t->SetFontSize(20);
  t->SetText("one two three four five six seven");
  rt.RunFrames(1);
  int wrapped = t->LineCount();
  EXPECT_GT(wrapped, 2);
  // Piece positions are relative to the label's own box, so the right edge is compared with the
  // box width of 120, plus half a pixel of slack.
  for (auto& p : t->Layout()) EXPECT_LE(p.position.x + p.size.x, 120.5f) << p.text;
  t->SetHorizontalOverflow(Text::HorizontalOverflow::Overflow);
  // No frame runs between the setter and this call, so the line count has to reflect the new
  // setting at once.
  EXPECT_EQ(t->LineCount(), 1);
  EXPECT_GT(t->PreferredSize(0), 120);
  // Lines that do not fit the height are dropped (by a label that does not shrink).
  t->SetHorizontalOverflow(Text::HorizontalOverflow::Wrap);
  // With shrinking on, the label could reduce its font to show more of the text, and the dropped
  // lines would not be seen.
  t->SetShrinkToFit(false);
  r->SetSizeDelta({120, 30});
  rt.RunFrames(1);
  EXPECT_EQ(t->LineCount(), 1);
  EXPECT_FALSE(t->Fits());
  // Centred text sits in the middle of its rectangle.
  t->SetText("hi");
  t->SetAlignment(TextAnchor::MiddleCenter);
  rt.RunFrames(1);
  ASSERT_EQ(t->Layout().size(), 1u);
  const auto& p = t->Layout()[0];
  // The box is now 120x30, so its middle is at 60 and 15.
  EXPECT_NEAR(p.position.x + p.size.x / 2, 60, 1);
  EXPECT_NEAR(p.position.y + p.size.y / 2, 15, 2);
}

TEST(TextLayout, ATextThatDoesNotFitShrinksDownToItsFloor) {
  Runtime rt;
  Screen::SetSize(800, 600);
  Canvas* canvas = uitest::MakeCanvas("Canvas");
  using H = Text::HorizontalOverflow;
  using V = Text::VerticalOverflow;
  struct Case {
    const char* what;
    const char* text;
    Vector2 box;
    H h;
    V v;
    int minFontSize;  // 0: the default floor
    bool fits;        // at the end, shrunk or not
    bool shrinks;
  };
  // The interesting cases are the last three. The very long word reaches the floor and still does
  // not fit. A floor of 24 equals the font size, so that label has no room to shrink and stays too
  // large. A width of 0 counts as no limit, so the word keeps its size and is reported as fitting.
  const Case cases[] = {
      {"a short word keeps its size", "Close", {200, 40}, H::Wrap, V::Truncate, 0, true, false},
      {"one long word in a button", "Einstellungen", {120, 40}, H::Wrap, V::Truncate, 0, true, true},
      {"two words in a one-line box", "Send gifts", {80, 30}, H::Wrap, V::Truncate, 0, true, true},
      {"a line that does not wrap", "Maximilian Wolkenkratzer", {220, 40}, H::Overflow, V::Overflow, 0, true, true},
      {"too long even at the floor", "Donaudampfschifffahrtsgesellschaft", {60, 30}, H::Wrap, V::Truncate, 0, false,
       true},
      {"a floor of the template's own", "Einstellungen", {120, 40}, H::Wrap, V::Truncate, 24, false, false},
      {"a box of no width bounds nothing", "Einstellungen", {0, 40}, H::Wrap, V::Truncate, 0, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RectTransform* r = uitest::MakeRect(&canvas->GetTransform(), c.what, {0.5f, 0.5f}, {}, c.box);
    auto* t = r->GetGameObject()->AddComponent<Text>();
    t->SetFontSize(24);
    t->SetHorizontalOverflow(c.h);
    t->SetVerticalOverflow(c.v);
    t->SetMinFontSize(c.minFontSize);
    t->SetText(c.text);
    rt.RunFrames(1);
    EXPECT_EQ(t->Fits(), c.fits);
    EXPECT_EQ(t->ShownFontSize() < 24, c.shrinks) << t->ShownFontSize();
    // Never below the floor, and the whole text shows wherever it fits.
    EXPECT_GE(t->ShownFontSize(), c.minFontSize > 0 ? c.minFontSize : Text::DefaultMinFontSize(24) - 0.5f);
    std::string shown;
    for (const auto& p : t->Layout()) {
      shown += p.text;
      // A text that does not fit even at its floor may run over the box, so the bounds are checked
      // only where a fit is expected.
      if (!c.fits) continue;
      // A box of no width sets no right edge to compare with, but its height still counts.
      if (c.box.x > 0) {
        EXPECT_LE(p.position.x + p.size.x, c.box.x + 0.5f) << p.text;
      }
      EXPECT_LE(p.position.y + p.size.y, c.box.y + 0.5f) << p.text;
    }
    // Compares without spaces, so the check does not depend on what becomes of a space where a
    // line breaks. The string is taken by value because erase changes it.
    auto letters = [](std::string s) {
      s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
      return s;
    };
    if (c.fits) {
      EXPECT_EQ(letters(shown), letters(c.text));
    }
    // The preferred size stays the text's natural size, for the layouts that size boxes by it.
    t->SetShrinkToFit(false);
    // Measured with shrinking off and compared with it on. If the shrunk size leaked into the
    // preferred size, a layout that sizes the box by it would settle on a box too small for the
    // text.
    const float natural = t->PreferredSize(0);
    t->SetShrinkToFit(true);
    EXPECT_FLOAT_EQ(t->PreferredSize(0), natural);
  }
  // Sized runs of rich text shrink with the label.
  RectTransform* r = uitest::MakeRect(&canvas->GetTransform(), "Rich", {0.5f, 0.5f}, {}, {160, 80});
  auto* t = r->GetGameObject()->AddComponent<Text>();
  t->SetFontSize(30);
  t->SetText("Zeit: <size=60>1:02.3</size>");
  rt.RunFrames(1);
  EXPECT_TRUE(t->Fits());
  ASSERT_EQ(t->Layout().size(), 2u);
  EXPECT_LT(t->ShownFontSize(), 30);
  // The second run asks for 60 against the label's 30, and the ratio of 2 must survive the
  // shrinking. The tolerance leaves room for rounding of the pixel sizes.
  EXPECT_NEAR(static_cast<float>(t->Layout()[1].pixelSize) / t->Layout()[0].pixelSize, 2.f, 0.15f);
  // A floor and the switch come from the template.
  t->Configure(Json{{"minFontSize", 18}, {"shrinkToFit", false}});
  EXPECT_EQ(t->MinFontSize(), 18);
  EXPECT_FALSE(t->ShrinkToFit());
}
