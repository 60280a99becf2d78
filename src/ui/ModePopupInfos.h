#pragma once
// The open-infos of the campaign's popups that screens of several modes open: the instant race of
// a gold-cup level and the buy-back of heroic tries.
#include <functional>
#include <memory>
#include <string>

#include "modes/DataCompain.h"
#include "ui/IOpenInfo.h"

/// The instant-race popup: finishes a gold-cup level without racing.
class PopupInstantlyRaceOpenInfo : public IOpenInfo {
 public:
  /// The level to finish.
  DataCompain::IMissionReadData* mission = nullptr;
  /// Filled by some openers; the popup takes the cost from the requirement table.
  int32_t reqPowders = 1;
  Menu::ResType fuelType = Menu::ResType::Benzin;
  /// After an instant race has been answered (may be empty).
  std::function<void()> onInstRaceCallback;
  /// Whenever the popup closes (may be empty).
  std::function<void()> onCloseCallback;
};

namespace Menu::PopupTryReset {
/// The buy-back of a heroic level's (or the tournament's) tries for today.
class PopupMissionHeroTryResetOpenInfo : public IOpenInfo {
 public:
  /// The campaign id, or 31 for the tournament.
  int32_t compID = 0;
  /// The heroic level, or the tournament's current timetable id.
  int32_t missionID = 0;
  /// The record shown: the level's own, so a later update is seen on refresh.
  const EventData::HeroicData* heroicData = nullptr;
  /// Reported on a purchase.
  std::string eventLog;
  /// After a purchase was answered.
  std::function<void()> onReset;
  /// Whenever the popup closes.
  std::function<void()> onClose;
};

/// The buy-back of a heroic campaign level's tries: the level's ids, its own record, and the
/// purchase reported under the campaign's name.
inline std::shared_ptr<PopupMissionHeroTryResetOpenInfo> ForCampaignLevel(const DataCompain::IMissionReadData& level,
                                                                          std::function<void()> onReset,
                                                                          std::function<void()> onClose) {
  auto info = std::make_shared<PopupMissionHeroTryResetOpenInfo>();
  info->compID = level.CompId();
  info->missionID = level.Level();
  info->heroicData = &level.HeroicDataInfo();
  info->eventLog = "compaign" + std::to_string(level.CompId()) + "_buyTries";
  info->onReset = std::move(onReset);
  info->onClose = std::move(onClose);
  return info;
}
}  // namespace Menu::PopupTryReset
