#pragma once
// The story's dialogue window: two portraits, the speaker lit and the other greyed, a bubble
// whose tail points to the speaker, the speaker's name and the line typed a letter at a time.
// A tap completes the typing; the next tap asks the owner for the next line.
#include <string>
#include <vector>

#include "core/WidgetBinding.h"
#include "engine/anim/Animator.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Gradient;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace Menu::Story {

enum class Side { Left = 0, Right = 1 };
enum class Personage { none = 0, Anna = 1, James = 2, Tessa = 3, Kris = 4, Lu = 5 };
enum class Emotion { Default = 0, Serious, Smile, Sad, Nervous, Doit, Displeased, Shock, Clever, Think };

/// One authored line of dialogue.
struct Dialog {
  std::string editor;  // a label for the authors, never shown
  Side mainSide = Side::Left;
  std::string message;  // key in the story localisation table
  Personage rightPerson = Personage::none;
  Personage leftPerson = Personage::none;
  Emotion emotion = Emotion::Default;
};
/// Reads a template's list of lines; entries that are not objects are logged and left out.
std::vector<Dialog> ReadDialogs(const engine::Json& v, const char* context);

struct PersonageEmotionSprite {
  Emotion emotion = Emotion::Default;
  std::string sprite;
};

struct PersonageInfo {
  std::string name;  // key of the display name in the story localisation table
  Personage personage = Personage::none;
  std::string sprite;
  std::vector<PersonageEmotionSprite> emotionsSprite;
  /// The sprite of the first entry with that emotion, or empty.
  std::string GetEmotionSprite(Emotion e) const;
};

/// A portrait slot.
class DPerson : public engine::Component {
 public:
  void Configure(const engine::Json& v) override;
  void Awake() override;
  void SetPersonage(const PersonageInfo& info);
  /// Shows the slot exactly when p is someone; whether p differs from the one shown.
  bool IsChanged(Personage p);
  /// White while speaking (and the slot's animations restart), grey otherwise.
  void SetActive(bool isActive);
  Personage Shown() const { return personage; }

  engine::Ref<engine::Image> personageImage;
  Personage personage = Personage::none;

 private:
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

struct DialoguePositions {
  engine::Vector2 dialogueRootPosition, nameRootPosition, dialogueTailPosition;
};

/// Places the bubble, the name plate and the tail on the speaker's side.
class DSideController : public engine::Component {
 public:
  void Configure(const engine::Json& v) override;
  void Awake() override;
  void SetSide(Side side);

  DialoguePositions leftDialoguesPositions, rightDialoguesPositions;
  engine::Ref<engine::RectTransform> dialogueRootRect, nameRootRect, dialogueTailRect;

 private:
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

/// The window's side-change and closing animation; the end of "Close" calls OnCloseAnimFinish
/// (an animation event of that name).
class DialogueAnimation : public engine::Component, public engine::AnimationEventReceiver {
 public:
  static constexpr float kPortraitOffset = 635.3f;

  void Configure(const engine::Json& v) override;
  void Awake() override;
  void ResetAnimation();
  void SetSideAnimation(Side side);
  void SetCloseAnimation(engine::Action<> action);
  void OnCloseAnimFinish();
  void OnAnimationEvent(const std::string& eventName) override;

  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::RectTransform> leftPersonRect, rightPersonRect, dialogueRoot;
  engine::Ref<engine::Gradient> uiGradient;
  engine::Action<> onClosingFinish;

 private:
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

class Dialogue : public engine::Component {
 public:
  void Configure(const engine::Json& v) override;
  void Awake() override;
  void OnEnable() override;

  /// Keeps the owner's next-line action and sets the tap hint.
  void Init(engine::Action<> onNext);
  void ShowDialogue(const Dialog& line);
  void OnNextEpisodeTap();
  void HideDialoge();
  void EpisodeComplete(engine::Action<> action);

  bool IsTyping() const { return typingRunning_; }
  /// Whether the window shows a line (its body is up).
  bool IsOnScreen() const;
  const std::string& Message() const { return msgText; }

  float latterPrintTime = 0.05f;
  engine::Ref<DSideController> sideController;
  engine::Ref<DialogueAnimation> dialogueAnimation;
  engine::Ref<engine::GameObject> clickZone;
  engine::Ref<DPerson> leftPerson, rightPerson;
  engine::Ref<engine::Text> nameTxt, messageTxt, tapTxt;
  std::vector<PersonageInfo> personagesInfo;
  engine::Action<> onNextEpisodeCallback;
  std::string msgText;
  Dialog previousDialog;

 private:
  const PersonageInfo* Info(Personage p) const;
  void ShowSlot(DPerson* slot, Personage p, bool speaks);
  void StartTyping();
  void FinishTyping();
  engine::Routine Typing();

  engine::RoutineHandle typing_;
  bool typingRunning_ = false;
  // A line is on screen and its next-line tap has not been used yet: after the last line's
  // tap the window only closes, so further taps must not run the owner's action again.
  bool lineOpen_ = false;
  static const Menu::WidgetTable kWidgets;
  Menu::WidgetBinding widgets_{kWidgets};
};

}  // namespace Menu::Story
