#pragma once
// A request that pays or charges can get an answer that does not say whether the server made the
// change: one that stays blank after the same request went once more, or a car upgrade's answer
// without the car. The change is then "not confirmed": the player is told so, and what it may
// have changed is loaded again from the server, so that the client shows what the server holds
// and nothing is shown, granted or charged twice.
#include <functional>
#include <string>
#include <vector>

#include "data/DataBase.h"
#include "engine/core/JsonFwd.h"
#include "net/RequestController.h"

/// What the last answer of a request that pays or charges said of its change.
enum class PaidOutcome {
  /// The server made it; the answer's values are in.
  Accepted,
  /// The server said no: nothing was changed there.
  Refused,
  /// The answer does not say (or none came yet): the server may or may not have made it.
  Unconfirmed,
};

/// A model of a request that pays or charges: it keeps what its last answer said of the change.
/// Before an answer is read, from each send on, the outcome is the one the subclass names:
/// Refused for the purchase, the quest's take, the mail claim and the gift exchange (an answer
/// that their models cannot read at all, an error status without a body, changed nothing that
/// they show), Unconfirmed for the car upgrades (no answer of the request's shape came).
class PaidRequest : public DataBase {
 public:
  PaidOutcome LastOutcome() const { return outcome; }

 protected:
  explicit PaidRequest(PaidOutcome beforeAnswer) : outcome(beforeAnswer), beforeAnswer_(beforeAnswer) {}
  /// Puts the outcome back to its value before an answer and queues the request.
  void Send(DataCallback callback, const DataArgs& args);
  PaidOutcome outcome;

 private:
  PaidOutcome beforeAnswer_;
};

namespace Unconfirmed {

/// The language keys of the message after a purchase, and after a reward's claim.
inline constexpr const char* kPurchaseTitleKey = "sys_unconfirmed_buy_title";
inline constexpr const char* kRewardTitleKey = "sys_unconfirmed_reward_title";
inline constexpr const char* kTextKey = "sys_unconfirmed_desc";

/// What a paying answer says of its change, judged in the same order for every such request:
/// 1. blank by the request's own rule (AnswerCheck::IsBlank: {}, every member null, or no key its
///    reader takes; {"error": null} among them): Unconfirmed, since it tells neither;
/// 2. no object, or what the request's reader takes as the server's refusal (refused, asked only
///    of an object that is not blank, so that a reader may read as it tests): Refused;
/// 3. anything else: Accepted, and the model reads it.
PaidOutcome Classify(RequestController::Request request, const engine::Json& answer,
                     const std::function<bool()>& refused);

/// The refusal of the purchase, the quest's take and the gift exchange: an "error" key, whatever
/// it holds, in an answer that is not blank ({"error": null, "Loot": [...]} is one).
bool NamesError(const engine::Json& answer);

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
