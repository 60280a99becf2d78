#pragma once
// The banner variants of the big offer popup whose purchase differs from the common one: the
// currency banner (mod 1), whose first purchase ends its doubled display, and the free daily
// collect banner (mod 12), which counts its own daily quest and takes the next collect time
// from the answer.
#include <cstdint>

#include "shop/screens/BunnerVarientBase.h"

namespace Menu::Shop {

class OneModBanner : public BunnerVarientBase {
 public:
  int32_t GetModId() const override { return 1; }
  /// A confirmed first purchase (wasFirstBuy 0) sets wasFirstBuy to 1; then the common reaction.
  void OnBuyCallback(IData* answer) override;
};

class TwelveModBanner : public BunnerVarientBase {
 public:
  int32_t GetModId() const override { return 12; }
  bool IsShowOpenChestAnimation() const override { return true; }
  /// Every answer, confirming or not, counts daily quest 12; a confirmation gives the offer the
  /// answer's next collect time. Then the common reaction.
  void OnBuyCallback(IData* answer) override;
};

}  // namespace Menu::Shop
