#pragma once
// The empty-currency popup: a purchase needs more of a currency the market does not sell; it
// shows how much is needed and how much the player has, and where that currency is earned. For
// marathon points its continue button leads to the marathon screen once the marathon is open.
#include <cstdint>
#include <string>
#include <vector>

#include "core/WidgetBinding.h"
#include "data/Loot.h"
#include "engine/core/Ref.h"
#include "ui/BaseView.h"
#include "ui/IOpenInfo.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace Menu::Shop {

/// One currency's texts: localisation keys.
struct EmptyCurrencyInfo {
  CurrencyType currencyType = CurrencyType::Free;
  std::string title, descriptrion;
};

class PopupEmptyCurrency : public BaseView {
 public:
  ViewType GetViewType() const override { return ViewType::PopupEmptyCurrency; }
  /// Authored, besides the base's: "currencyInfos" ([{"currencyType", "title", "descriptrion"}]),
  /// "image", "titleText", "descriptionText", "needCountText", "currentCountText",
  /// "continueButton" (paths).
  void Configure(const engine::Json& values) override;
  void Init(UIManager* uiManager, DataManager* dataManager) override;
  /// Needs a Menu::Shop::PopupEmptyCurrencyOpenInfo.
  void Open(OpenInfoPtr openInfo, ParentViewPtr parentView) override;
  /// Marathon points once the marathon is open: every window closes and the marathon screen
  /// opens over the lobby. Then the popup closes.
  void OnContinueClick();

  std::vector<EmptyCurrencyInfo> currencyInfos;
  CurrencyType CurrentCurrency() const { return currencyType; }

 private:
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Text> titleText, descriptionText, needCountText, currentCountText;
  CurrencyType currencyType = CurrencyType::Free;
  static const WidgetTable kWidgets;
  WidgetBinding widgets_{kWidgets};
};

}  // namespace Menu::Shop
