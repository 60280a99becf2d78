#pragma once
// The player's profile services at the server: the nickname change and the avatar change (both
// "/auth/change", with different form fields) and the gift code ("/giftcode"), which answers with
// a reward that is granted at once, or with an error.
#include <cstdint>
#include <memory>
#include <string>

#include "data/DataBase.h"
#include "data/Loot.h"

class DataNickChange : public DataBase {
 public:
  RequestController::Request GetRequestType() const override { return RequestController::Request::NikChange; }
  /// args[0]: the new nickname (text).
  void LoadData(DataCallback callback, const DataArgs& args = {}) override;
  /// "User"."n" becomes the player's nickname. Without it the profile keeps its nickname (and a
  /// log line), and the caller still gets its callback.
  void ParseJson(const engine::Json& json) override;

  /// The nickname of the last answer.
  std::string nickname;
};

class DataAvatarChange : public DataBase {
 public:
  RequestController::Request GetRequestType() const override { return RequestController::Request::AvatarChange; }
  /// args[0]: the car id of the new avatar (int).
  void LoadData(DataCallback callback, const DataArgs& args = {}) override;
  /// "User"."avid" becomes the player's avatar; without it the profile keeps its avatar.
  void ParseJson(const engine::Json& json) override;
};

class DataGiftCode : public DataBase {
 public:
  RequestController::Request GetRequestType() const override { return RequestController::Request::Giftcode; }
  /// args[0]: the code as typed (text).
  void LoadData(DataCallback callback, const DataArgs& args = {}) override;
  /// An array "Loot" is granted at once and kept in loot; null "Loot" leaves loot null. "Error"
  /// is kept. An answer without a readable "Loot" and "Error" (a server error object) counts as
  /// a refused code, so that it never restarts the game.
  void ParseJson(const engine::Json& json) override;

  /// The reward of the last answer, or null.
  std::shared_ptr<Menu::Loot> loot;
  /// 0 when the code was accepted.
  int32_t error = 0;
};
