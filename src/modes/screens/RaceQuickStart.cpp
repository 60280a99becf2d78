/*
 * Starts one preset campaign race from a button. The ids and the button path come from the
 * configuration, Awake hooks the click to that button, and a click builds a mission with the
 * level, map and car and asks it to start the race. The starting flag blocks a second start until
 * the mission calls back, and SetStarting keeps the button's look in step with it.
 */
#include "modes/screens/CampaignQuickStart.h"

#include "core/Logger.h"
#include "engine/core/GameObject.h"
#include "engine/io/JsonAccess.h"
#include "engine/ui/Selectable.h"
#include "engine/core/Json.h"
#include "race/CompainGPM.h"
#include "ui/ParentView.h"

namespace Menu::Race {

void CampaignQuickStart::Configure(const engine::Json& v) {
  engine::json::Reader(v, "CampaignQuickStart")
      .Read("campaignId", campaignId)
      .Read("level", level)
      .Read("mapId", mapId)
      .Read("carId", carId)
      .Read("button", button);
}

void CampaignQuickStart::Awake() {
  engine::Transform* t = button == "." ? &GetTransform() : GetTransform().Find(button);
  auto* b = t ? t->GetGameObject()->GetComponent<engine::Button>() : nullptr;
  if (!b) {
    Logger::LogError("CampaignQuickStart: no button at '", button, "'");
    return;
  }
  button_ = b;
  engine::Ref<CampaignQuickStart> self(this);
  // The handler holds a Ref instead of a bare this, so a click that outlives the component does
  // nothing.
  b->onClick.Add(engine::Action<>([self] {
    if (auto* s = self.Get()) s->StartCampaignRace();
  }));
}

void CampaignQuickStart::SetStarting(bool starting) {
  starting_ = starting;
  // While the start request runs, the button shows that it does not take another tap.
  if (auto* b = button_.Get()) b->SetInteractable(!starting);
}

void CampaignQuickStart::StartCampaignRace() {
  if (starting_) return;
  SetStarting(true);
  // A new mission for each start, so no car or level is left over from an earlier one.
  mission_ = std::make_shared<CompainGPM>();
  auto& mission = mission_;
  mission->compaignId = campaignId;
  mission->compaignLevel = level;
  Menu::Garage::MissionInfo info;
  info.mapID = mapId;
  info.userCarID = carId;
  mission->AddMisson(info);
  // Back in the menu, the lobby opens again.
  mission->parentView = std::make_shared<ParentView>(nullptr, Menu::ViewType::Lobby, nullptr);
  engine::Ref<CampaignQuickStart> self(this);
  mission->StartRace([self] {
    if (auto* s = self.Get()) s->SetStarting(false);
  });
}

}  // namespace Menu::Race
