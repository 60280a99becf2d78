#pragma once
// Buying an offer of the market for in-game currency ("/market/buy"): the server takes the price
// and answers with the reward, which the caller grants.
#include <cstdint>
#include <memory>
#include <string>

#include "data/DataBase.h"
#include "data/Loot.h"
#include "data/Unconfirmed.h"

class DataShopBuy : public PaidRequest {
 public:
  DataShopBuy() : PaidRequest(PaidOutcome::Refused) {}
  RequestController::Request GetRequestType() const override { return RequestController::Request::Buy; }
  /// args: the market id (string) and the number of units (int); sends "MarketID", "Count",
  /// "GoldBefore" (the player's gold now) and "TOS" (UTC seconds now).
  void LoadData(DataCallback callback, const DataArgs& args = {}) override;
  /// A blank answer ({} or every member null, {"error": null} among them, which the transport
  /// has asked for once more) leaves the purchase not confirmed; then one with an "error" key is
  /// the server's refusal; any other confirms the purchase: its "Loot" (none: an empty bundle)
  /// and "Options" are kept. Only a confirmation changes the fields but the success flag. Then
  /// the common tail.
  void ParseJson(const engine::Json& json) override;
  /// Whether the last answer confirmed the purchase.
  bool IsSucces() const { return isSucces; }

  int32_t isDisabled = 0;
  /// UTC seconds since 1970.
  int32_t nextAvailable = 0;
  /// The reward the purchase gave.
  std::shared_ptr<Menu::Loot> loot = std::make_shared<Menu::Loot>();
  bool isSucces = false;
  std::string marketID;
  int32_t count = 0;
};
