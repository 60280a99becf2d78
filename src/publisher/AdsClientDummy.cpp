/*
 * Takes the off-device client's ad-unit tables from a component on the kit object, and logs how
 * many ids each added network received.
 */
#include "publisher/AdsClientDummy.h"

#include "core/Logger.h"
#include "engine/core/GameObject.h"

namespace Darv::Ads::Platforms::Dummy {

engine::Ref<AdUnitsData> ClientDummy::GetAdUnitsData(engine::GameObject& kit) {
  auto* dummy = kit.GetComponent<AdUnitsDummy>();
  if (!dummy) {
    Logger::LogWarning("The ads kit object has no AdUnitsDummy tables for the off-device client");
    return nullptr;
  }
  // The client owns the tables and hands out only a reference; another successful call replaces
  // them.
  adUnits_ = dummy->SetData();
  return adUnits_.get();
}

void ClientDummy::LogNetwork(const char* call, const AdUnitStrings& units) {
  int set = 0;
  for (const auto& id : units) set += id.empty() ? 0 : 1;
  Logger::Log("Ads off-device client: ", call, " (", set, " of ", units.size(), " ids set)");
}

}  // namespace Darv::Ads::Platforms::Dummy
