#pragma once
// The registry of every data model (one per type, for the whole run), of the reward handlers and
// of the static-table loaders.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "data/DataBase.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class DataManager : public engine::Component {
 public:
  static DataManager* Instance() { return instance.Get(); }

  /// Sorts out the reward handlers and table loaders among the registered models, then calls
  /// Init on each in registration order (once; the models are registered before).
  void Init();

  /// The registered model of type T; null and a warning when there is none.
  template <class T>
  T* GetDataModel() const {
    for (auto& e : models_)
      if (e.type == std::type_index(typeid(T))) return static_cast<T*>(e.model.get());
    MissingModel(typeid(T).name());
    return nullptr;
  }
  /// The first reward handler that claims the kind, or null.
  IDataRewardApply* GetRewardApply(Menu::ResType type) const;
  /// The first static-table loader with this server key (exact match), or null.
  IDataStaticSettings* GetStaticSettingsModel(const std::string& serverKey) const;

  /// Every model in registration order.
  std::vector<IData*> Models() const;
  size_t ModelCount() const { return models_.size(); }

  /// Adds a model of type T (one per type; a second registration is ignored with a log line).
  template <class T>
  T* Register(std::unique_ptr<T> model, const char* name) {
    for (auto& e : models_)
      if (e.type == std::type_index(typeid(T))) {
        DuplicateModel(name);
        return static_cast<T*>(e.model.get());
      }
    T* raw = model.get();
    models_.push_back({std::type_index(typeid(T)), name, std::move(model)});
    return raw;
  }

  /// How an achievement that an answer reports as reached is shown and recorded (the
  /// achievement feature installs it).
  static void SetAchievementHandler(std::function<void(int32_t achievementId)> handler);
  static void AchievementReached(int32_t achievementId);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  struct Entry {
    std::type_index type;
    const char* name;
    std::unique_ptr<IData> model;
  };
  static void MissingModel(const char* typeName);
  static void DuplicateModel(const char* name);

  std::vector<Entry> models_;
  std::vector<IDataRewardApply*> dataRewardAppliesModels;
  std::vector<IDataStaticSettings*> dataStaticModels;
  bool initialized_ = false;
  static engine::Ref<DataManager> instance;
};
