#pragma once
// The rules the loot search's rows follow, apart from their widgets: each row kind's order value
// (the screen lists the highest first), a campaign row's status and buttons, a shop row's kind by
// its offer's mod, and how a shop row writes a count that may encode a range.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/Loot.h"

namespace Menu::SearchIngr {

enum class SearchItemType : int32_t { Compaign = 0, ShopSmall = 1, Event = 2 };

/// A campaign row's state of its level.
enum class CompaignIRSStatus : int32_t { NoOpen = 0, OpenedButNoInstancly = 1, FullOpened = 2 };

/// A shop row's layout: one resource, a car's shard set, or a random amount.
enum class ShopItemKind : int32_t { Single = 0, Set = 1, Random = 2 };

/// Heroic levels are numbered from here on (1001 is the first heroic level).
constexpr int32_t kHeroicLevelBase = 1000;
/// Events sit below the open campaign levels, below locked levels 1 and 2, level with a locked
/// level 3 (the server's order decides) and above every later locked level.
constexpr int32_t kEventOrder = -3;

/// Open levels by fuel cost (heroic ones above the regular), locked levels below everything,
/// the nearest first.
int32_t CompainOrder(bool heroic, bool locked, int32_t fuelNeeded, int32_t level);
/// Shop rows first, by currency (gold, then silver, marathon points, anything else) and within a
/// currency the dearer first, in steps of 100.
int32_t ShopSmallOrder(CurrencyType currency, int32_t amount);
/// The big-offer row: above every small one.
int32_t ShopBigOrder(CurrencyType currency, int32_t amount);

/// Display positions for rows of these order values: the highest first, equal values in their
/// given order. Element k of the result is the index of the row shown k-th.
std::vector<size_t> SortedByGlobalOrder(const std::vector<int32_t>& orders);

/// A level's status from its mission record's stars; no record reads as not opened.
CompaignIRSStatus StatusOfStars(std::optional<int32_t> stars);

/// Which buttons a campaign row shows.
struct CompainButtons {
  bool race = false, instantly = false, buyTries = false;
};
/// triesLeft is the heroic level's tries left today (-1 unlimited; ignored for regular levels).
CompainButtons ButtonsOf(CompaignIRSStatus status, bool heroic, int32_t triesLeft);

/// The layout of an offer of that mod (none: the offer has no server options).
ShopItemKind ShopItemKindOfMod(std::optional<int32_t> mod);

/// A shop row's count: a plain count, or a range (counts above 100000 are min × 100000 + max)
/// written as max when both ends agree, else "min-max", each in the short number form.
std::string RangeCountText(int32_t count);

}  // namespace Menu::SearchIngr
