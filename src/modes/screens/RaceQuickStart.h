#pragma once
// A lobby button that starts one campaign level with the player's car, standing in for the
// campaign and car-selection screens until they exist.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace Menu::Race {

class CompainGPM;

class CampaignQuickStart : public engine::Component {
 public:
  int32_t campaignId = 1;
  int32_t level = 1;
  /// The map of that level (the race-start answer does not name it).
  int32_t mapId = 1;
  int32_t carId = 1;
  /// Path of the button below this object ("." for this object).
  std::string button = ".";

  void Configure(const engine::Json& values) override;
  /// Starts the race; ignored while one is being started.
  void StartCampaignRace();

 protected:
  void Awake() override;

 private:
  void SetStarting(bool starting);
  bool starting_ = false;
  engine::Ref<engine::Button> button_;
  /// Held here until the race record takes it over: the start answer reaches it weakly.
  std::shared_ptr<CompainGPM> mission_;
};

}  // namespace Menu::Race
