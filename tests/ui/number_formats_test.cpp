// The menu's number forms and the price widget: the short form at each threshold and count,
// the grouped and plain forms, the labels that reformat what they are given, and prices.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "ui/FormatIntText.h"
#include "ui/Price.h"

namespace {

// One row of the short form table; the loop passes the first three fields to Parse in this order,
// and `expected` is the exact text.
struct ShortCase {
  int32_t value;
  bool isDot;
  int32_t numCount;
  const char* expected;
};

// numCount moves the point where shortening starts: 12345 is "12,345" with a count of 5, since it
// is below 100000, but "12k" with 3 or 4. The negative rows stay grouped in full whatever their
// size, so -2000000 does not become "-2m".
TEST(NumberFormats, ShortFormAtEachThreshold) {
  // The rows sit on both sides of a step, such as 999 and 1000, 999999 and 1000000, or 999999999
  // and 1000000000, so a comparison that is off by one fails here.
  const ShortCase cases[] = {
      // Below 10^numCount: the grouped full form.
      {0, true, 3, "0"},
      {999, true, 3, "999"},
      {999, true, 5, "999"},
      {1000, true, 4, "1,000"},
      {9999, true, 4, "9,999"},
      {12345, true, 5, "12,345"},
      {99999, true, 5, "99,999"},
      {-5000, true, 3, "-5,000"},
      {-2000000, true, 3, "-2,000,000"},
      // Thousands.
      {1000, true, 3, "1k"},
      {1050, true, 3, "1k"},  // the first decimal would be 0
      {1099, true, 3, "1k"},
      {1100, true, 3, "1.1k"},
      {1234, true, 3, "1.2k"},
      {1234, false, 3, "1k"},   // no decimal without isDot
      {9999, true, 3, "9.9k"},  // cut, not rounded
      {10000, true, 3, "10k"},
      {12345, true, 3, "12k"},  // two digits: no decimal
      {12345, true, 4, "12k"},
      {150000, true, 3, "150k"},
      {150000, true, 5, "150k"},
      {999999, true, 3, "999k"},
      // Millions.
      {1000000, true, 3, "1m"},
      {1500000, true, 3, "1.5m"},
      {1500000, true, 5, "1.5m"},
      {1500000, false, 3, "1m"},
      {25600000, true, 3, "25m"},
      {999999999, true, 3, "999m"},
      // Billions, with their ">" in front.
      {1000000000, true, 3, ">1b"},
      {2000000000, true, 3, ">2b"},
      {2000000000, true, 5, ">2b"},
      {2147483647, true, 3, ">2.1b"},
      {2147483647, false, 3, ">2b"},
      // A count below 3 reaches the plain step.
      {150, true, 2, "150"},
      {99, true, 2, "99"},
  };
  // EXPECT lets the loop go on after a failing row, and the streamed inputs tell which row it was.
  for (const auto& c : cases)
    EXPECT_EQ(KFormatIntText::Parse(c.value, c.isDot, c.numCount), c.expected)
        << c.value << " isDot " << c.isDot << " numCount " << c.numCount;
}

// The argument's type picks the separator: the integer 1234567 gives "1,234,567", while the text
// "1234567" gives "1 234 567".
TEST(NumberFormats, GroupedAndPlainForms) {
  EXPECT_EQ(SpacesFormatIntText::Parse(0), "0");
  EXPECT_EQ(SpacesFormatIntText::Parse(123), "123");
  EXPECT_EQ(SpacesFormatIntText::Parse(1234567), "1,234,567");
  // The lowest 32-bit value is written as a subtraction because 2147483648 does not fit an int. It
  // has no positive counterpart in 32 bits, so grouping it by negating an int32_t would overflow.
  EXPECT_EQ(SpacesFormatIntText::Parse(-2147483647 - 1), "-2,147,483,648");
  // Texts get a space between groups of three characters, counted from the right.
  EXPECT_EQ(SpacesFormatIntText::Parse(std::string("123")), "123");
  EXPECT_EQ(SpacesFormatIntText::Parse(std::string("1234")), "1 234");
  // Six characters are exactly two groups and take one space between them; the start of the text
  // gets none.
  EXPECT_EQ(SpacesFormatIntText::Parse(std::string("123456")), "123 456");
  EXPECT_EQ(SpacesFormatIntText::Parse(std::string("1234567")), "1 234 567");
  EXPECT_EQ(SpacesFormatIntText::Parse(std::string("")), "");

  // A text that holds a whole number is written again from its value, which drops the blanks, the
  // plus sign and the leading zeros. A text that holds none, like "12.5" below, comes back
  // unchanged.
  EXPECT_EQ(DotFormatIntText::Parse(std::string(" +0042 ")), "42");
  EXPECT_EQ(DotFormatIntText::Parse(std::string("-7")), "-7");
  EXPECT_EQ(DotFormatIntText::Parse(std::string("12.5")), "12.5");
  EXPECT_EQ(DotFormatIntText::Parse(std::string("99999999999")), "99999999999") << "out of range stays text";
  EXPECT_EQ(DotFormatIntText::Parse(-3), "-3");

  // The whole text has to be a number: "12k" and "1 000" start with digits and still give no
  // value, and a lone sign has no digits to read.
  for (const char* notNumber : {"", "abc", "12k", "1 000", "++1", "0x10", "-"})
    EXPECT_FALSE(ParseWholeNumber(notNumber).has_value()) << notNumber;
}

class FormatLabels : public ::testing::Test {
 protected:
  engine::Runtime rt;
};

TEST_F(FormatLabels, LabelsReformatWhatTheyAreGivenAndKeepOtherTexts) {
  auto* g = engine::GameObject::Create("Labels");
  auto* k = g->AddComponent<KFormatIntText>();
  // With a count of 4, values below 10000 stay grouped, so 15000 becomes "15k" and the later 1234
  // becomes "1,234".
  k->Configure(engine::Json{{"numCount", 4}, {"isDot", false}, {"text", "15000"}});
  EXPECT_EQ(k->GetText(), "15k") << "the authored text is formatted too";
  k->SetText("1234");
  EXPECT_EQ(k->GetText(), "1,234");
  k->SetText("No fuel");
  EXPECT_EQ(k->GetText(), "No fuel");

  auto* spaces = engine::GameObject::Create("Spaces")->AddComponent<SpacesFormatIntText>();
  spaces->SetText("1234567");
  EXPECT_EQ(spaces->GetText(), "1 234 567");
  auto* dot = engine::GameObject::Create("Dot")->AddComponent<DotFormatIntText>();
  dot->SetText("007");
  EXPECT_EQ(dot->GetText(), "7");
  // Through the base type, as any caller that holds a label sets it.
  engine::Text* base = k;
  // The label's formatting has to run even when the caller only knows engine::Text. The settings
  // from Configure still hold: without isDot, 2500000 loses its half million and shows "2m".
  base->SetText("2500000");
  EXPECT_EQ(k->GetText(), "2m");
}

// Prices are rounded to two decimals, unlike the short form, which cuts: 2.006 gives "2.01" and
// 9.999 gives "10". Zeros at the end are then left out, so 1234.5 keeps one decimal and 4 has
// none. Only the whole part is grouped.
TEST(PriceFormat, RealMoneyWithTwoDecimalsAtMostAndSpaceGroups) {
  const std::pair<float, const char*> cases[] = {
      {1234.5f, "1 234.5"}, {0.99f, "0.99"},  {19.99f, "19.99"}, {4.f, "4"}, {1234567.f, "1 234 567"},
      {2.004f, "2"},        {2.006f, "2.01"}, {9.999f, "10"},    {0.f, "0"}, {-12.5f, "-12.5"},
      {0.001f, "0"},
  };
  for (auto [amount, text] : cases) EXPECT_EQ(Menu::Price::RealMoneyText(amount), text) << amount;
}

class PriceWidget : public ::testing::Test {
 protected:
  // Builds the widget's root with a label and an icon as children. Both exist, with their own
  // colour and sprite, before Configure names them by their paths under the root.
  void SetUp() override {
    auto* root = engine::GameObject::Create("Price");
    auto* label = engine::GameObject::Create("Label");
    label->GetTransform().SetParent(&root->GetTransform());
    text = label->AddComponent<KFormatIntText>();
    // This colour differs from the currency tints, so the tests can tell when the widget goes back
    // to it.
    text->SetColor({0.2f, 0.3f, 0.4f, 1});
    auto* icon = engine::GameObject::Create("Icon");
    icon->GetTransform().SetParent(&root->GetTransform());
    image = icon->AddComponent<engine::Image>();
    image->SetSprite("icons/res/none");
    price = root->AddComponent<Menu::Price>();
    price->Configure(engine::Json{{"priceText", "Label"}, {"currencyImage", "Icon"}});
  }
  engine::Runtime rt;
  KFormatIntText* text = nullptr;
  engine::Image* image = nullptr;
  Menu::Price* price = nullptr;
};

// One widget goes through all the currencies in turn, so each step also checks that nothing of the
// previous amount or tint is left.
TEST_F(PriceWidget, CurrencyTintsAndAmounts) {
  using Menu::CurrencyType;
  price->SetCurrency(CurrencyType::Gold, 250);
  EXPECT_EQ(text->GetText(), "250");
  EXPECT_EQ(text->GetColor(), (engine::Color{1, 0.87f, 0.176f, 1}));
  price->SetCurrency(CurrencyType::Silver, 120000);
  EXPECT_EQ(text->GetText(), "120k");
  EXPECT_EQ(text->GetColor(), (engine::Color{0.714f, 0.863f, 0.925f, 1}));
  price->SetCurrency(CurrencyType::MaraphonePoint, 12345.9f);
  EXPECT_EQ(text->GetText(), "12,345") << "the whole part, in full below five digits";
  EXPECT_EQ(text->GetColor(), (engine::Color{1, 0.863f, 0.3f, 1}));
  // Other currencies show in the label's own colour, not the last tint.
  price->SetCurrency(CurrencyType::Powder, 5);
  EXPECT_EQ(text->GetColor(), (engine::Color{0.2f, 0.3f, 0.4f, 1}));
  // A real money amount keeps its decimals and space groups. "1 234.5" is not a whole number, so
  // the label shows it as it is.
  price->SetCurrency(CurrencyType::RealMoney, 1234.5f);
  EXPECT_EQ(text->GetText(), "1 234.5");
  // Without a registry the currency row is missing: the icon stays as it was.
  EXPECT_EQ(image->Sprite(), "icons/res/none");

  // With the switch off, even Gold, which was tinted at the start of this test, leaves the label
  // in its own colour.
  price->isChangeColor = false;
  price->SetCurrency(CurrencyType::Gold, 1);
  EXPECT_EQ(text->GetColor(), (engine::Color{0.2f, 0.3f, 0.4f, 1}));
}

TEST_F(PriceWidget, FadingChangesOnlyTheAlpha) {
  price->SetCurrency(Menu::CurrencyType::Gold, 10);
  // The icon's colour is set before the fade so that its red, green and blue can be checked too,
  // not only those of the text.
  image->SetColor({0.5f, 0.6f, 0.7f, 1});
  price->SetFaded(true);
  EXPECT_EQ(text->GetColor(), (engine::Color{1, 0.87f, 0.176f, 0.5f}));
  EXPECT_EQ(image->GetColor(), (engine::Color{0.5f, 0.6f, 0.7f, 0.5f}));
  // Silver brings its own tint, whose alpha is 1, so SetCurrency has to apply the fade again after
  // tinting.
  price->SetCurrency(Menu::CurrencyType::Silver, 10);
  EXPECT_FLOAT_EQ(text->GetColor().a, 0.5f) << "a new currency keeps the fade";
  price->SetFaded(false);
  EXPECT_FLOAT_EQ(text->GetColor().a, 1.f);
  EXPECT_EQ(image->GetColor(), (engine::Color{0.5f, 0.6f, 0.7f, 1}));
}

}  // namespace
