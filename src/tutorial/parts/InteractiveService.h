#pragma once
// A part tutorial: a short one-time guide over one feature screen. Its canvas loads its steps one
// at a time from templates named by stage and step, each reacting to the screens' events; the
// host's device key is written once the first step is done, and the canvas removes itself when
// no further step exists.
#include <string>

#include "core/WidgetBinding.h"
#include "engine/core/Ref.h"
#include "ui/PartTutorialHost.h"

namespace engine {
class CanvasGroup;
class Transform;
}
namespace Menu::Story {
class Dialogue;
}

namespace Menu::Interactive {

class IReleaseble;

enum class InteractiveType : int32_t { Story = 0, Tutorial = 1 };

class InteractiveService : public IPartTutorialRoot {
 public:
  void Configure(const engine::Json& v) override;
  void Awake() override;
  void Start() override;

  void Init(const std::string& key) override { keySaveTutor = key; }
  /// The resource folder of this part tutorial's steps.
  virtual std::string PathLoad() const = 0;
  virtual InteractiveType GetInteractiveType() const = 0;

  /// Ends the whole part tutorial at once (the skip button).
  void SkipStep();
  /// The current step is done: the next one is loaded, or the part tutorial ends.
  void OnCompleteStep();

  int Stage() const { return stageIterator; }
  int Step() const { return stepIterator; }
  Menu::Story::Dialogue* Dialogue() const { return dialogue.Get(); }
  engine::GameObject* SkipBtn() const { return skipBtn.Get(); }
  /// The step on screen, or null.
  IReleaseble* CurrentStep() const { return stepObject_.Get() ? curentStep : nullptr; }
  bool Finished() const { return finished_; }
  /// Whether its dialogue or its pointer is on screen (hidden behind a story line, it is not).
  bool IsShowing() const;

  /// The part tutorial of the menu for the state report: where it stands, and the screen
  /// rectangles (pixels, y down) of its skip button, its speech bubble and its pointer with the
  /// control the pointer is on, each while it shows.
  static engine::Json StateReport();

  engine::Ref<engine::GameObject> trTutorial;
  engine::Ref<Menu::Story::Dialogue> dialogue;
  engine::Ref<engine::GameObject> skipBtn;
  int stageIterator = 0, stepIterator = 0;
  IReleaseble* curentStep = nullptr;
  std::string keySaveTutor;

 protected:
  /// A story line goes first: meanwhile the part tutorial is drawn and tapped through as if it
  /// were not there, and it tells the other guides whether it is on screen.
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void TryLoadEpisodes();
  bool LoadEpisode();
  void SaveProgress();
  void Finish();

  engine::Ref<engine::GameObject> stepObject_;
  engine::Ref<engine::CanvasGroup> group_;
  bool finished_ = false, behindStory_ = false;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

/// The eight part tutorials differ only in where their steps are.
template <const char* Folder>
class PartTutorialAt : public InteractiveService {
 public:
  std::string PathLoad() const override { return Folder; }
  InteractiveType GetInteractiveType() const override { return InteractiveType::Tutorial; }
};

inline constexpr char kShopPartTutor[] = "PartTutorials/ShopPartTutor";
inline constexpr char kQuestPartTutor[] = "PartTutorials/QuestPartTutor";
inline constexpr char kFriendPartTutor[] = "PartTutorials/FriendPartTutor";
inline constexpr char kLobbyPartTutor[] = "PartTutorials/LobbyPartTutor";
inline constexpr char kMarathonePartTutor[] = "PartTutorials/MarathonePartTutor";
inline constexpr char kNewOpenContentPartTutor[] = "PartTutorials/NewOpenContentPartTutor";
inline constexpr char kHeroicPartTutor[] = "PartTutorials/HeroicPartTutor";
inline constexpr char kTournamentPartTutor[] = "PartTutorials/TournamentPartTutor";

class ShopMarathonePartTutorial : public PartTutorialAt<kShopPartTutor> {};
class QuestPartTutorial : public PartTutorialAt<kQuestPartTutor> {};
class FriendPartTutorial : public PartTutorialAt<kFriendPartTutor> {};
class LobbyHeroPartTutorial : public PartTutorialAt<kLobbyPartTutor> {};
class MarathonePartTutorial : public PartTutorialAt<kMarathonePartTutor> {};
class HeroOpenedPartTutorial : public PartTutorialAt<kNewOpenContentPartTutor> {};
class HeroicPartTutorial : public PartTutorialAt<kHeroicPartTutor> {};
class TournamentPartTutor : public PartTutorialAt<kTournamentPartTutor> {};

}  // namespace Menu::Interactive
