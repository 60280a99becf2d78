/*
 * Fills the avatar table from an authored JSON asset and resolves a car id by scanning it in
 * order, so the earliest of several rows with one id wins.
 */
#include "data/AvatarImagesDatabase.h"

#include "core/Logger.h"
#include "data/AuthoredAsset.h"
#include "engine/io/JsonAccess.h"

std::string AvatarImagesDatabase::GetAvatarByCarID(int32_t carId) const {
  for (const auto& a : avatarItems)
    if (a.carId == carId) return a.sprite;
  Logger::LogError("Don't find avatar image sprite in AvatarImagesDatabase with id: ", carId);
  // Calling front() on an empty vector is undefined, so the empty table is handled first.
  return avatarItems.empty() ? std::string() : avatarItems.front().sprite;
}

bool AvatarImagesDatabase::Load() { return AuthoredAsset::LoadInto(*this, "AvatarImagesDatabase"); }

void AvatarImagesDatabase::FromJson(const engine::Json& doc) {
  AuthoredAsset::ReadRows(doc, "avatarItems", avatarItems, [](const engine::Json& r) {
    return AvatarItemData{engine::json::GetInt(r, "carId", 0, "avatar pictures"),
                          engine::json::GetString(r, "sprite", "", "avatar pictures")};
  });
}
