#include "shop/DataShopBuy.h"

#include "data/DataArgs.h"
#include "data/DataManager.h"
#include "data/DataMoney.h"
#include "engine/core/Clock.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"
#include "net/AnswerCheck.h"

void DataShopBuy::LoadData(DataCallback callback, const DataArgs& args) {
  marketID = ArgOr<std::string>(args, 0, "");
  count = ArgOr<int>(args, 1, 1);
  auto* dm = DataManager::Instance();
  auto* money = dm ? dm->GetDataModel<DataMoney>() : nullptr;
  parametrsLoadData = {{"MarketID", marketID},
                       {"Count", std::to_string(count)},
                       {"GoldBefore", std::to_string(money ? money->Gold() : 0)},
                       {"TOS", std::to_string(engine::Clock::Current().UtcSeconds())}};
  DataBase::LoadData(callback, args);
}

void DataShopBuy::ParseJson(const engine::Json& json) {
  namespace J = engine::json;
  constexpr std::string_view ctx = "market purchase answer";
  // An answer in which neither the reward nor the options hold anything says no more than an
  // empty one: the purchase was not confirmed.
  isSucces =
      json.is_object() && !AnswerCheck::IsBlank(RequestController::Request::Buy, json) && !json.contains("error");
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
