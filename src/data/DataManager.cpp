#include "data/DataManager.h"

#include <cxxabi.h>

#include <cstdlib>

#include "core/Logger.h"
#include "data/DataAnalyticServer.h"
#include "data/DataPlayerInit.h"
#include "data/DataSaves.h"
#include "data/DataUserData.h"
#include "engine/core/GameObject.h"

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

  // The registration order is the order of the game's model list; models of features that are
  // not part of this build are simply absent.
  Register(std::make_unique<DataPlayerInit>(), "DataPlayerInit");
  Register(std::make_unique<DataUserData>(), "DataUserData");
  Register(std::make_unique<DataMain>(), "DataMain");
  Register(std::make_unique<DataAnalyticServer>(), "DataAnalyticServer");
  Register(std::make_unique<DataSaves>(), "DataSaves");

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
