#pragma once
// The first-run tutorial driver: a fixed sequence of stages made of steps, advanced by the
// screens of the whole game, with progress saved per completed stage.
#include <string>
#include <vector>

#include "engine/core/Component.h"

class TutorialBase : public engine::Component {
 public:
  enum class TutorType : int32_t { Tamok = 0, Original = 1, Radudera = 2 };

  /// One stage: its step count (the step objects come with the tutorial's screens).
  struct TStage {
    bool isComplete = false;
    int stepCount = 0;
  };

  void Configure(const engine::Json& values) override;

  /// Reads the saved stage and starts from the stage after it.
  virtual void Init();
  /// Advances one step when the type is this tutorial's own and it is not complete.
  virtual void Next(TutorType type);
  virtual TutorType GetTutorType() const = 0;

  int Stage() const { return stageIterator; }
  int Step() const { return stepIterator; }
  bool IsTutorialComplete() const { return isTutorialComplete; }
  const std::vector<TStage>& Stages() const { return stages; }
  void SkipTutorial();

  int stageIterator = 0;
  int stepIterator = 0;

 protected:
  void Awake() override;
  void FinishTutorial();
  void SaveStage(int stage);

  std::vector<TStage> stages;
  bool isTutorialComplete = false;
};

/// The only tutorial that ever runs.
class RaduderaTutorial : public TutorialBase {
 public:
  TutorType GetTutorType() const override { return TutorType::Radudera; }
};

/// The device-store key with the index of the last completed stage (-1 when absent).
inline constexpr const char* kTutorialStagesKey = "tutorial_stages";
