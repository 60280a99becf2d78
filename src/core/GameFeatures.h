#pragma once
// What each feature brings to the game, gathered by the feature's module function and applied by
// the composition root stage by stage: the component types that templates and scenes name, the
// data models with the user-data sections they receive, the hooks the feature implements for the
// layers below it and its parts of the runner's state report. A new screen or model is added in
// its own feature's module; the composition root does not change.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Templates.h"

class DataManager;
namespace engine {
class Runtime;
}

class GameFeatures {
 public:
  using ModelFactory = std::function<void(DataManager&)>;
  using SectionReceiver = std::function<void(const engine::Json& argument)>;
  using ReportProvider = std::function<engine::Json()>;

  struct ModelEntry {
    std::string name;
    ModelFactory create;
  };
  struct SectionEntry {
    std::string section;
    SectionReceiver receiver;
  };
  struct ReportEntry {
    std::string key;
    ReportProvider provider;
  };

  /// A component type that templates and scenes name.
  template <class T>
  GameFeatures& Component(const char* name) {
    components_.push_back([name] { engine::Templates::RegisterComponent<T>(name); });
    return *this;
  }

  /// A check of the package files under a prefix of the assets root, run as each is first read
  /// (registered with the component types: both say how the feature's templates are read).
  GameFeatures& FileCheck(std::string prefix, engine::Templates::FileCheck check) {
    components_.push_back([prefix = std::move(prefix), check = std::move(check)] {
      engine::Templates::RegisterFileCheck(prefix, check);
    });
    return *this;
  }

  /// A data model of type T, made by its default constructor or by make (returning a
  /// std::unique_ptr<T>); the registry creates it at its place in the game's model order.
  /// Defined in data/FeatureModels.h, which modules that declare models include.
  template <class T>
  GameFeatures& Model(const char* name);
  template <class T, class Make>
  GameFeatures& Model(const char* name, Make make);
  /// A user-data section that model T parses as its own answer (data/FeatureModels.h).
  template <class T>
  GameFeatures& Section(const char* section);

  GameFeatures& AddModel(std::string name, ModelFactory create) {
    models_.push_back({std::move(name), std::move(create)});
    return *this;
  }
  GameFeatures& AddSection(std::string section, SectionReceiver receiver) {
    sections_.push_back({std::move(section), std::move(receiver)});
    return *this;
  }
  /// A hook this feature implements for a lower layer, installed once at boot.
  GameFeatures& Hook(std::function<void()> install) {
    hooks_.push_back(std::move(install));
    return *this;
  }
  /// Work done only when the game itself boots (never in tests that assemble parts of it).
  GameFeatures& OnBoot(std::function<void(engine::Runtime&)> step) {
    boot_.push_back(std::move(step));
    return *this;
  }
  /// A part of the runner's state report.
  GameFeatures& Report(std::string key, ReportProvider provider) {
    reports_.push_back({std::move(key), std::move(provider)});
    return *this;
  }

  const std::vector<std::function<void()>>& Components() const { return components_; }
  const std::vector<ModelEntry>& Models() const { return models_; }
  const std::vector<SectionEntry>& Sections() const { return sections_; }
  const std::vector<std::function<void()>>& Hooks() const { return hooks_; }
  const std::vector<ReportEntry>& Reports() const { return reports_; }
  const std::vector<std::function<void(engine::Runtime&)>>& BootSteps() const { return boot_; }

 private:
  std::vector<std::function<void()>> components_;
  std::vector<ModelEntry> models_;
  std::vector<SectionEntry> sections_;
  std::vector<std::function<void()>> hooks_;
  std::vector<ReportEntry> reports_;
  std::vector<std::function<void(engine::Runtime&)>> boot_;
};
