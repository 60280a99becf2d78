#pragma once
// A request that pays or charges can get an answer that does not say whether the server made the
// change: one that stays blank after the same request went once more, or a car upgrade's answer
// without the car. The change is then "not confirmed": the player is told so, and what it may
// have changed is loaded again from the server, so that the client shows what the server holds
// and nothing is shown, granted or charged twice.
#include <functional>
#include <string>
#include <vector>

/// What the last answer of a request that pays or charges said of its change.
enum class PaidOutcome {
  /// The server made it; the answer's values are in.
  Accepted,
  /// The server said no: nothing was changed there.
  Refused,
  /// The answer does not say (or none came yet): the server may or may not have made it.
  Unconfirmed,
};

namespace Unconfirmed {

/// The language keys of the message after a purchase, and after a reward's claim.
inline constexpr const char* kPurchaseTitleKey = "sys_unconfirmed_buy_title";
inline constexpr const char* kRewardTitleKey = "sys_unconfirmed_reward_title";
inline constexpr const char* kTextKey = "sys_unconfirmed_desc";

/// The user-data sections of the player's money and stock (currencies, fuel, ingredients, cars
/// with their shards and skins, and the profile that their power shows in).
std::vector<std::string> MoneyAndStock();

/// Shows the "not confirmed" message (the texts of the two language keys) and loads the named
/// user-data sections again; the currency bars then hear of the server's amounts. done gets
/// whether an answer with the player's data came; it runs once, also when there is no transport
/// (false at once).
void Reload(const std::string& titleKey, const std::string& textKey, std::vector<std::string> sections,
            std::function<void(bool)> done);

}  // namespace Unconfirmed
