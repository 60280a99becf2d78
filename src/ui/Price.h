#pragma once
// A price as the menu shows it: the amount in the currency's number form, tinted by currency,
// with the currency's icon beside it.
#include <string>

#include "core/WidgetBinding.h"
#include "data/Loot.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
class Image;
}  // namespace engine

namespace Menu {

class Price : public engine::Component {
 public:
  /// Whether the label takes the currency's tint.
  bool isChangeColor = true;

  /// Authored values: "priceText" (path of the label), "currencyImage" (path of the icon; may be
  /// absent), "isChangeColor".
  void Configure(const engine::Json& values) override;

  /// Shows amount in currency: the currency's icon (none for real money; a currency without a
  /// row in the resource table keeps the icon it had), the tint of silver, gold and marathon
  /// points (the label's own colour for the others), and the amount: real money with up to two
  /// decimals grouped by " ", any other currency in the short form of its whole part.
  void SetCurrency(CurrencyType currency, float amount);
  /// Half-transparent label and icon while faded; their colours stay.
  void SetFaded(bool faded);

  /// "#,0.##" of the amount with " " between the groups ("1 234.5").
  static std::string RealMoneyText(float amount);
  /// The tint of a currency's prices, or none for a currency that keeps the label's colour.
  static bool CurrencyTint(CurrencyType currency, engine::Color& tint);

  engine::Text* PriceText();
  engine::Image* CurrencyImage();

 private:
  void Bind();
  engine::Ref<engine::Text> priceText;
  engine::Ref<engine::Image> currencyImage;
  engine::Color ownColor_ = engine::Color::White();
  static const WidgetTable kWidgets;
  WidgetBinding widgets_{kWidgets};
};

}  // namespace Menu
