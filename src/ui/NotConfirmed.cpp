/*
 * Recognises a paying request whose outcome is unconfirmed and chains the reloads that bring the
 * screen up to date. The user data comes first, then the market list after a purchase, and the
 * waiting screen's callback runs last.
 */
#include "ui/NotConfirmed.h"

#include <utility>

#include "core/Logger.h"
#include "data/DataManager.h"
#include "data/Unconfirmed.h"
#include "shop/DataShop.h"
#include "shop/DataShopBuy.h"

namespace Menu::NotConfirmed {

bool Handled(IData* answer, std::function<void()> then, std::vector<std::string> moreSections) {
  auto* paid = dynamic_cast<PaidRequest*>(answer);
  if (!paid || paid->LastOutcome() != PaidOutcome::Unconfirmed) return false;
  // Worked out now and captured as a plain bool, so the later callback does not need the answer
  // object to be still alive.
  const bool purchase = dynamic_cast<DataShopBuy*>(answer) != nullptr;
  std::vector<std::string> sections = Unconfirmed::MoneyAndStock();
  sections.insert(sections.end(), moreSections.begin(), moreSections.end());
  // The callback ignores the flag it receives, so the chain goes on whatever the reload reports.
  Unconfirmed::Reload(purchase ? Unconfirmed::kPurchaseTitleKey : Unconfirmed::kRewardTitleKey, Unconfirmed::kTextKey,
                      std::move(sections), [purchase, then = std::move(then)](bool) {
                        // A purchase may have changed the offer too: its count, its next time, a
                        // one-time offer taken for good.
                        DataShop* market = purchase ? DataModel<DataShop>() : nullptr;
                        if (!market) {
                          if (then) then();
                          return;
                        }
                        Logger::Log("The market list is loaded again after the purchase not confirmed");
                        market->LoadData([then](IData*) {
                          if (then) then();
                        });
                      });
  return true;
}

}  // namespace Menu::NotConfirmed
