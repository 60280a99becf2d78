#pragma once
// How a feature's module declares its data models and the user-data sections they receive
// (the member templates of GameFeatures that need the registry).
#include <memory>

#include "core/GameFeatures.h"
#include "core/Logger.h"
#include "data/DataManager.h"

template <class T>
GameFeatures& GameFeatures::Model(const char* name) {
  return AddModel(name, [name](DataManager& dm) { dm.Register(std::make_unique<T>(), name); });
}

template <class T, class Make>
GameFeatures& GameFeatures::Model(const char* name, Make make) {
  return AddModel(name, [name, make](DataManager& dm) { dm.Register(std::unique_ptr<T>(make()), name); });
}

template <class T>
GameFeatures& GameFeatures::Section(const char* section) {
  return AddSection(section, [section](const engine::Json& argument) {
    auto* dm = DataManager::Instance();
    if (auto* m = dm ? dm->GetDataModel<T>() : nullptr) m->ParseJson(argument);
    else Logger::LogError("No model for the user-data section ", section);
  });
}
