/*
 * Judges answers to requests that pay or charge, and brings the client back in line with the
 * server when the judgement stays open. A request resets its outcome as it is sent, Classify turns
 * the answer into one of three outcomes, and Reload shows the message and fetches the named
 * sections again.
 */
#include "data/Unconfirmed.h"

#include "core/Localizer.h"
#include "core/Logger.h"
#include "data/DataManager.h"
#include "data/DataMoney.h"
#include "data/DataUserData.h"
#include "engine/core/Hook.h"
#include "engine/core/Json.h"
#include "net/AnswerCheck.h"
#include "net/TransportOverlay.h"

void PaidRequest::Send(DataCallback callback, const DataArgs& args) {
  // Must come before LoadData, or a send that gets no readable answer would still show the
  // previous request's outcome.
  outcome = beforeAnswer_;
  DataBase::LoadData(std::move(callback), args);
}

namespace Unconfirmed {

PaidOutcome Classify(RequestController::Request request, const engine::Json& answer,
                     const std::function<bool()>& refused) {
  if (AnswerCheck::IsBlank(request, answer)) return PaidOutcome::Unconfirmed;
  // An empty refused function means there is no such test, so a non-blank object is then accepted.
  if (!answer.is_object() || (refused && refused())) return PaidOutcome::Refused;
  return PaidOutcome::Accepted;
}

// The object test goes first, so contains() is asked only of an object; a list or a bare number
// counts as an error.
bool NamesError(const engine::Json& answer) { return !answer.is_object() || answer.contains("error"); }

std::vector<std::string> MoneyAndStock() { return {"Main", "Resources", "Energy", "Ingredients", "Cars"}; }

void Reload(const std::string& titleKey, const std::string& textKey, std::vector<std::string> sections,
            std::function<void(bool)> done) {
  Logger::LogWarning("Not confirmed by the server; the player's data is loaded again");
  // The server-error message of the overlay; it shows a language key's text in the game's language.
  engine::Hook<ITransportOverlay>::Get().OpenError(Localizer::GetTextLocalize(titleKey), textKey);
  auto* user = DataModel<DataUserData>();
  if (!user) {
    Logger::LogError("No user data model; nothing is loaded again");
    if (done) done(false);
    return;
  }
  // The callback takes over done, which may be empty and is therefore tested before the call.
  // After a failed load the currency events are skipped.
  user->ReloadSections(std::move(sections), [done = std::move(done)](bool ok) {
    // The money's section sets the amounts without events: the bars hear of them here.
    if (auto* money = ok ? DataModel<DataMoney>() : nullptr)
      for (Menu::ResType type : {Menu::ResType::Silver, Menu::ResType::Gold, Menu::ResType::Powder,
                                 Menu::ResType::MaraphonePoint, Menu::ResType::Compaign3Point})
        money->SetCurrencyCount(type, money->GetCurrencyCount(type));
    if (done) done(ok);
  });
}

}  // namespace Unconfirmed
