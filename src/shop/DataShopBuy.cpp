#include "shop/DataShopBuy.h"

#include "core/Logger.h"
#include "data/DataArgs.h"
#include "data/DataManager.h"
#include "data/DataMoney.h"
#include "engine/core/Clock.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"

void DataShopBuy::LoadData(DataCallback callback, const DataArgs& args) {
  marketID = ArgOr<std::string>(args, 0, "");
  count = ArgOr<int>(args, 1, 1);
  // An answer its model cannot read (an error status without a JSON body) is no purchase: the
  // flag of the one before must not stand for it.
  isSucces = false;
  auto* dm = DataManager::Instance();
  auto* money = dm ? dm->GetDataModel<DataMoney>() : nullptr;
  parametrsLoadData = {{"MarketID", marketID},
                       {"Count", std::to_string(count)},
                       {"GoldBefore", std::to_string(money ? money->Gold() : 0)},
                       {"TOS", std::to_string(engine::Clock::Current().UtcSeconds())}};
  Send(callback, args);
}

void DataShopBuy::ParseJson(const engine::Json& json) {
  namespace J = engine::json;
  constexpr std::string_view ctx = "market purchase answer";
  outcome = Unconfirmed::Classify(RequestController::Request::Buy, json, [&] { return Unconfirmed::NamesError(json); });
  // Asked for once more and still nothing in it: a server that sold would have sent its kept
  // answer, one that refused its error text; this says neither.
  if (outcome == PaidOutcome::Unconfirmed)
    Logger::LogWarning("The purchase of ", marketID, " is answered with nothing; it is not confirmed");
  isSucces = outcome == PaidOutcome::Accepted;
  if (isSucces) {
    const engine::Json* rewards = J::GetArray(json, "Loot", ctx);
    loot = Menu::Loot::FromArray(rewards);
    if (const engine::Json* options = J::GetObject(json, "Options", ctx)) {
      isDisabled = J::GetInt(*options, "Disabled", 0, ctx);
      if (J::Has(*options, "NextAvailable")) nextAvailable = J::GetInt(*options, "NextAvailable", nextAvailable, ctx);
    }
  }
  isSuccess = isSucces;
  DataBase::ParseJson(json);
}
