/*
 * Holds the widget-free arithmetic behind the loot search's rows. The order functions give each
 * row one integer, and SortedByGlobalOrder turns the collected integers into display positions.
 * StatusOfStars feeds ButtonsOf, so a campaign row's buttons follow from its stars, its heroic
 * flag and its tries. Nothing here keeps state, so the functions need no particular call order.
 */
#include "modes/lootsearch/SearchLootOrder.h"

#include <algorithm>
#include <numeric>

#include "modes/events/EventPopups.h"
#include "ui/FormatIntText.h"

namespace Menu::SearchIngr {

namespace {

int32_t CurrencyBase(CurrencyType currency) {
  switch (currency) {
    case CurrencyType::Silver:
      return 5000;
    case CurrencyType::Gold:
      return 8000;
    case CurrencyType::MaraphonePoint:
      return 3000;
    default:
      return 1000;
  }
}

// Even with the lowest base a big row starts at 11000; a small gold row would need an amount of
// 300000 to reach that.
constexpr int32_t kBigRowLift = 10000;

}  // namespace

// A locked regular level 4 gives -4; an open one costing 6 fuel gives 26, or 126 when heroic.
int32_t CompainOrder(bool heroic, bool locked, int32_t fuelNeeded, int32_t level) {
  return (heroic ? 100 : 0) + (locked ? -level : fuelNeeded + 20);
}

int32_t ShopSmallOrder(CurrencyType currency, int32_t amount) { return amount / 100 + CurrencyBase(currency); }

int32_t ShopBigOrder(CurrencyType currency, int32_t amount) { return ShopSmallOrder(currency, amount) + kBigRowLift; }

std::vector<size_t> SortedByGlobalOrder(const std::vector<int32_t>& orders) {
  std::vector<size_t> at(orders.size());
  std::iota(at.begin(), at.end(), size_t{0});
  std::stable_sort(at.begin(), at.end(), [&](size_t a, size_t b) { return orders[a] > orders[b]; });
  return at;
}

CompaignIRSStatus StatusOfStars(std::optional<int32_t> stars) {
  if (!stars || *stars == 0) return CompaignIRSStatus::NoOpen;
  return *stars == 2 ? CompaignIRSStatus::FullOpened : CompaignIRSStatus::OpenedButNoInstancly;
}

CompainButtons ButtonsOf(CompaignIRSStatus status, bool heroic, int32_t triesLeft) {
  const bool open = status != CompaignIRSStatus::NoOpen;
  CompainButtons b;
  // Unlimited tries are -1, so they do not match 0 here. With 0 left the purchase replaces both
  // race buttons.
  b.buyTries = open && heroic && triesLeft == 0;
  b.instantly = status == CompaignIRSStatus::FullOpened && !b.buyTries;
  b.race = open && !b.buyTries;
  return b;
}

ShopItemKind ShopItemKindOfMod(std::optional<int32_t> mod) {
  if (!mod) return ShopItemKind::Single;
  switch (*mod) {
    case 3:
    case 4:
      return ShopItemKind::Set;
    case 5:
    case 6:
      return ShopItemKind::Random;
    default:
      return ShopItemKind::Single;
  }
}

std::string RangeCountText(int32_t count) {
  const Menu::Events::RewardRange r = Menu::Events::DecodeRange(count);
  const auto shortForm = [](int64_t n) { return KFormatIntText::Parse(static_cast<int32_t>(n), true, 3); };
  return r.min == r.max ? shortForm(r.max) : shortForm(r.min) + "-" + shortForm(r.max);
}

}  // namespace Menu::SearchIngr
