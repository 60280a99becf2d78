#pragma once
// The mission object of the first tutorial race (the fast race): the tutorial builds its race
// record itself, nothing is sent to the server, and its finish opens the win screen with a fixed
// reward.
#include <functional>

#include "race/missions/GaragePrepareMissionBase.h"

namespace Menu::Tutorial::Radudera {

class RaduderaGPM : public ModeMission {
 public:
  explicit RaduderaGPM(Menu::GameplayModType mod = Menu::GameplayModType::Tutorial) : ModeMission(mod) {}

  int32_t compaignId = 0;
  int32_t compaignSeasonId = 0;
  int32_t compaignLevel = 0;
  /// Run after the race, before the win screen opens (the tutorial may set it).
  std::function<void()> callbackToMenu;

  /// The reward the fast race always gives: 20 of ingredient 3.
  static constexpr int kRewardIngredient = 3, kRewardCount = 20;
  /// The win screen's stars: first place for a raced race; none (no place title) for a race
  /// left from its line-up, whose reward the tutorial still hands over.
  static constexpr int kStars = 2, kLeftStars = 0;

  Menu::MissionPrepareType GetMissionPrepareType() const override { return Menu::MissionPrepareType::None; }
  int VisualLevel() const override { return 1; }
  int Level() const override { return 1; }
  int CompID() const override { return compaignId; }
  /// Only keeps the callback: the tutorial starts this race without a request.
  void StartRequestToServer(std::function<void(bool)> callback) override;
  /// Sends nothing: reports success, then opens the win screen with the fixed reward and two
  /// stars (no place after a race left from its line-up).
  void FinishRequestToServer(std::function<void(bool)> callback) override;
};

}  // namespace Menu::Tutorial::Radudera
