#include "ui/Price.h"

#include <cmath>
#include <cstdint>

#include "data/DataManager.h"
#include "data/LookupTables.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "ui/FormatIntText.h"

namespace Menu {

// The label is the price's own by default; the icon may be absent.
const WidgetTable Price::kWidgets{
    "Menu::Price",
    {
        {"priceText", &Price::priceText, ".", WidgetFlags::Relative | WidgetFlags::Required},
        {"currencyImage", &Price::currencyImage, "", WidgetFlags::Relative},
    }};

void Price::Configure(const engine::Json& v) {
  engine::json::Reader(v, "Menu::Price").Read("isChangeColor", isChangeColor);
  widgets_.Read(v);
}

void Price::Bind() {
  // Prices sit in views that are authored inactive and are filled before they first show, so
  // the parts are found on first use rather than on waking.
  if (widgets_.Resolved()) return;
  widgets_.Resolve(*this);
  if (auto* label = priceText.Get()) ownColor_ = label->GetColor();
}

engine::Text* Price::PriceText() {
  Bind();
  return priceText.Get();
}

engine::Image* Price::CurrencyImage() {
  Bind();
  return currencyImage.Get();
}

bool Price::CurrencyTint(CurrencyType currency, engine::Color& tint) {
  switch (currency) {
    case CurrencyType::Silver:
      tint = {0.714f, 0.863f, 0.925f, 1};
      return true;
    case CurrencyType::Gold:
      tint = {1, 0.87f, 0.176f, 1};
      return true;
    case CurrencyType::MaraphonePoint:
      tint = {1, 0.863f, 0.3f, 1};
      return true;
    default:
      return false;
  }
}

std::string Price::RealMoneyText(float amount) {
  const double value = static_cast<double>(amount);
  if (!std::isfinite(value)) return "0";
  const long long cents = std::llround(std::fabs(value) * 100.0);
  std::string whole = std::to_string(cents / 100);
  std::string out;
  for (size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) out += ' ';
    out += whole[i];
  }
  if (const long long frac = cents % 100; frac != 0) {
    out += '.';
    out += static_cast<char>('0' + frac / 10);
    if (frac % 10) out += static_cast<char>('0' + frac % 10);
  }
  return cents != 0 && value < 0 ? "-" + out : out;
}

void Price::SetCurrency(CurrencyType currency, float amount) {
  Bind();
  auto* dm = DataManager::Instance();
  const CurrencyInfo* row =
      dm && dm->resourceDatabase ? dm->resourceDatabase->GetCurrencyInfoAtType(currency) : nullptr;
  // Every currency shows its sign, real money too (its row carries the banknote): one price
  // widget serves every currency, so an image left as it was would show the last currency's
  // sign, or a blank plate where none was set.
  if (row)
    if (auto* icon = currencyImage.Get()) icon->SetSprite(row->icon);
  auto* label = priceText.Get();
  if (!label) return;
  if (isChangeColor) {
    engine::Color tint = ownColor_;
    CurrencyTint(currency, tint);
    tint.a = label->GetColor().a;
    label->SetColor(tint);
  }
  if (currency == CurrencyType::RealMoney) {
    label->SetText(RealMoneyText(amount));
    return;
  }
  // The whole part, kept within the 32-bit range.
  const double whole = std::trunc(static_cast<double>(amount));
  const int32_t count = !std::isfinite(whole) ? 0
                        : whole > INT32_MAX   ? INT32_MAX
                        : whole < INT32_MIN   ? INT32_MIN
                                              : static_cast<int32_t>(whole);
  label->SetText(KFormatIntText::Parse(count, true, 5));
}

void Price::SetFaded(bool faded) {
  Bind();
  const float alpha = faded ? 0.5f : 1.f;
  if (auto* label = priceText.Get()) {
    engine::Color c = label->GetColor();
    c.a = alpha;
    label->SetColor(c);
  }
  if (auto* icon = currencyImage.Get()) {
    engine::Color c = icon->GetColor();
    c.a = alpha;
    icon->SetColor(c);
  }
}

}  // namespace Menu
