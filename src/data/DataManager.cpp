#include "data/DataManager.h"

#include <cxxabi.h>

#include <cstdlib>

#include "core/Logger.h"
#include "engine/core/GameObject.h"
#include "engine/core/Statics.h"

engine::Ref<DataManager> DataManager::instance;

namespace {
std::function<void(int32_t)>& AchievementHandler() {
  static std::function<void(int32_t)> h;
  return h;
}

std::string Demangle(const char* name) {
  int status = 0;
  char* d = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  std::string out = (status == 0 && d) ? d : name;
  std::free(d);
  return out;
}
}  // namespace

void DataManager::Awake() {
  if (!instance) instance = this;
}

void DataManager::OnDestroy() {
  if (instance == this) instance.Reset();
}

void DataManager::Init() {
  instance = this;
  if (initialized_) return;
  initialized_ = true;

  // The models were registered by the composition root (RegisterDataModels), in the order of
  // the game's model list.
  if (models_.empty()) Logger::LogError("DataManager starts without models");
  for (auto& e : models_)
    if (auto* r = dynamic_cast<IDataRewardApply*>(e.model.get())) dataRewardAppliesModels.push_back(r);
  for (auto& e : models_)
    if (auto* s = dynamic_cast<IDataStaticSettings*>(e.model.get())) dataStaticModels.push_back(s);
  for (auto& e : models_) e.model->Init();
}

IDataRewardApply* DataManager::GetRewardApply(Menu::ResType type) const {
  for (auto* r : dataRewardAppliesModels)
    if (r->IsAddThing(type)) return r;
  return nullptr;
}

IDataStaticSettings* DataManager::GetStaticSettingsModel(const std::string& serverKey) const {
  for (auto* s : dataStaticModels)
    if (s->GetVersionServerKey() == serverKey) return s;
  return nullptr;
}

std::vector<IData*> DataManager::Models() const {
  std::vector<IData*> out;
  for (auto& e : models_) out.push_back(e.model.get());
  return out;
}

void DataManager::MissingModel(const char* typeName) {
  Logger::LogWarning("can't find ", Demangle(typeName), " in DataModels");
}

void DataManager::DuplicateModel(const char* name) {
  Logger::LogError("Model ", name, " is registered twice; the first one stays");
}

void DataManager::SetAchievementHandler(std::function<void(int32_t)> handler) {
  AchievementHandler() = std::move(handler);
}

void DataManager::AchievementReached(int32_t achievementId) {
  if (AchievementHandler()) AchievementHandler()(achievementId);
  else Logger::Log("Achievement ", achievementId, " reached (no achievement feature in this build)");
}

namespace {
// Back to the start state (tests run every reset before each case).
[[maybe_unused]] const bool kStaticsReset = engine::Statics::OnReset([] {
  DataManager::SetAchievementHandler(nullptr);
});
}  // namespace
