/*
 * Sends the player's profile requests and applies their answers. Each LoadData puts its argument
 * into the form fields of parametrsLoadData before handing over to DataBase::LoadData, and each
 * ParseJson sets isSuccess and its results before handing over to DataBase::ParseJson, so the base
 * runs on finished state. The two profile changes write the value the server returned, not the one
 * requested, into the user model. The gift code grants its loot while parsing.
 */
#include "social/DataProfile.h"

#include "core/Logger.h"
#include "data/DataArgs.h"
#include "data/DataManager.h"
#include "data/DataUserData.h"
#include "engine/core/Json.h"
#include "engine/io/JsonAccess.h"

namespace J = engine::json;

namespace {

Menu::User::User* Myself() {
  auto* dm = DataManager::Instance();
  auto* user = dm ? dm->GetDataModel<DataUserData>() : nullptr;
  return user ? user->Myself() : nullptr;
}

/// The answer's "User" object, or null with a log line.
const engine::Json* UserOf(const engine::Json& json, const char* ctx) {
  const engine::Json* user = J::Find(json, "User");
  if (user && user->is_object()) return user;
  Logger::LogWarning(ctx, ": the answer has no \"User\"; the profile stays as it is");
  return nullptr;
}

/// Codes never exceed this many bytes on the way out.
constexpr size_t kMaxCodeBytes = 64;

}  // namespace

void DataNickChange::LoadData(DataCallback callback, const DataArgs& args) {
  parametrsLoadData = {{"Nickname", args.empty() ? std::string() : ArgText(args.front())}};
  DataBase::LoadData(std::move(callback), args);
}

void DataNickChange::ParseJson(const engine::Json& json) {
  constexpr const char* ctx = "/auth/change nickname";
  isSuccess = false;
  if (const engine::Json* user = UserOf(json, ctx)) {
    if (const engine::Json* n = J::Find(*user, "n"); n && n->is_string()) {
      nickname = n->get<std::string>();
      // Without a user model the change still succeeds: nickname holds the server's value and just
      // the profile update is skipped.
      if (auto* me = Myself()) me->SetNickName(nickname);
      isSuccess = true;
    } else {
      Logger::LogWarning(ctx, ": \"User\" has no nickname \"n\"; the profile keeps its nickname");
    }
  }
  DataBase::ParseJson(json);
}

void DataAvatarChange::LoadData(DataCallback callback, const DataArgs& args) {
  parametrsLoadData = {{"AvatarID", std::to_string(ArgOr<int>(args, 0, 0))}};
  DataBase::LoadData(std::move(callback), args);
}

void DataAvatarChange::ParseJson(const engine::Json& json) {
  constexpr const char* ctx = "/auth/change avatar";
  isSuccess = false;
  if (const engine::Json* user = UserOf(json, ctx)) {
    if (J::Has(*user, "avid")) {
      if (auto* me = Myself()) me->SetAvatarID(J::GetInt(*user, "avid", me->AvatarID(), ctx));
      isSuccess = true;
    } else {
      Logger::LogWarning(ctx, ": \"User\" has no avatar \"avid\"; the profile keeps its avatar");
    }
  }
  DataBase::ParseJson(json);
}

void DataGiftCode::LoadData(DataCallback callback, const DataArgs& args) {
  std::string code = args.empty() ? std::string() : ArgText(args.front());
  // The limit counts bytes, not characters: a 70-byte code goes out as its first 64 bytes.
  if (code.size() > kMaxCodeBytes) code.resize(kMaxCodeBytes);
  parametrsLoadData = {{"Code", code}};
  DataBase::LoadData(std::move(callback), args);
}

void DataGiftCode::ParseJson(const engine::Json& json) {
  constexpr const char* ctx = "/giftcode";
  // Drops the reward of an earlier answer, so a refused code cannot show it again.
  loot = nullptr;
  // A missing key becomes a null pointer, which the check below keeps apart from a key that is
  // present with a JSON null.
  const engine::Json* lootValue = json.contains("Loot") ? &json["Loot"] : nullptr;
  const engine::Json* errorValue = json.contains("Error") ? &json["Error"] : nullptr;
  if (lootValue && lootValue->is_array()) {
    loot = Menu::Loot::FromArray(lootValue);
    Menu::GrantLoot(*loot);
  }
  const auto errorNumber = errorValue ? J::AsInt64(*errorValue) : std::nullopt;
  error = errorNumber ? static_cast<int32_t>(*errorNumber) : 0;
  // Only a readable "Error" of 0 with a null or array "Loot" says the code was taken; anything
  // else without a reward (a server error object, a garbled answer) counts as a refused code, so
  // that it never restarts the game.
  const bool readable = errorNumber && lootValue && (lootValue->is_null() || lootValue->is_array());
  if (!readable && error == 0) {
    Logger::LogWarning(ctx, ": the answer has no readable \"Loot\" and \"Error\"; the code counts as invalid");
    error = -1;
  }
  isSuccess = readable;
  DataBase::ParseJson(json);
}
